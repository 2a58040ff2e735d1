/*
 * Shared drawing for pop-up menu items, their sizes and combo boxes, parameterised by a
 * Proportions set of factors. The look passed in supplies the colours, the tick shape and the menu
 * font used for sub-menu arrows and item sizing.
 */
#include "lookandfeel/VoCLAF_MenuDrawing.h"

#include "lookandfeel/VoCLAF_Base.h"

#include <cmath>

namespace VoMenuDrawing
{
using namespace juce;

void drawPopupMenuItem (LookAndFeel& look, const Proportions& p, Graphics& g,
                        const Rectangle<int>& area, bool isSeparator, bool isActive,
                        bool isHighlighted, bool isTicked, bool hasSubMenu,
                        const String& text, const String& shortcutKeyText,
                        const Drawable* icon, const Colour* textColourToUse)
{
    if (isSeparator)
    {
        // A separator is a one-pixel line at the item's vertical middle, inset by 5: an 11-high
        // item drops 5 rows first.
        auto r = area.reduced (5, 0);
        r.removeFromTop (roundToInt ((float) r.getHeight() * 0.5f - 0.5f));

        g.setColour (look.findColour (PopupMenu::textColourId).withAlpha (0.3f));
        g.fillRect (r.removeFromTop (1));
        return;
    }

    // A colour passed in overrides the menu's text colour for this item.
    const auto textColour = textColourToUse != nullptr ? *textColourToUse
                                                       : look.findColour (PopupMenu::textColourId);
    auto r = area.reduced (1);

    // Only an active item shows the highlight; inactive items use their text colour at half alpha.
    if (isHighlighted && isActive)
    {
        g.setColour (look.findColour (PopupMenu::highlightedBackgroundColourId));
        g.fillRect (r);
        g.setColour (look.findColour (PopupMenu::highlightedTextColourId));
    }
    else
    {
        g.setColour (textColour.withMultipliedAlpha (isActive ? 1.0f : 0.5f));
    }

    // Side inset of width/20, at most 5: a 60-wide item insets by 3.
    r.reduce (jmin (5, area.getWidth() / 20), 0);

    // The item font is itemFontFactor times the item height, cut to an integer, then capped at the
    // reduced height over maxFontDivisor. With a factor of 0.6 and divisor 1.3, a 24-high item
    // gets 14, under its cap of about 16.9.
    Font font (p.itemTypeface, (float) (int) (p.itemFontFactor * (float) area.getHeight()), Font::plain);
    const auto maxFontHeight = (float) r.getHeight() / p.maxFontDivisor;

    if (font.getHeight() > maxFontHeight)
        font.setHeight (maxFontHeight);

    g.setFont (font);

    // The icon column is always reserved, even with no icon or tick, so item texts line up.
    const auto iconArea = r.removeFromLeft (roundToInt (maxFontHeight));

    if (icon != nullptr)
    {
        icon->drawWithin (g, iconArea.toFloat(),
                          RectanglePlacement::centred | RectanglePlacement::onlyReduceInSize, 1.0f);
    }
    else if (isTicked)
    {
        const auto tick = look.getTickShape (1.0f);
        // The tick is scaled into the icon column, inset by a fifth of its width on each side.
        g.fillPath (tick, tick.getTransformToScaleToFit (iconArea.reduced (iconArea.getWidth() / 5, 0).toFloat(), true));
    }

    if (hasSubMenu)
    {
        // The arrow size comes from the look's menu font, not the item font. The arrow takes its
        // width from the right and is stroked as a two-pixel chevron.
        const auto arrowH = 0.6f * look.getPopupMenuFont().getAscent();
        const auto x = (float) r.removeFromRight ((int) arrowH).getX();
        const auto halfH = (float) r.getCentreY();

        Path arrow;
        arrow.startNewSubPath (x, halfH - arrowH * 0.5f);
        arrow.lineTo (x + arrowH * 0.6f, halfH);
        arrow.lineTo (x, halfH + arrowH * 0.5f);
        g.strokePath (arrow, PathStrokeType (2.0f));
    }

    r.removeFromRight (3);
    g.drawFittedText (text, r, Justification::centredLeft, 1);

    if (shortcutKeyText.isNotEmpty())
    {
        auto shortcutFont = font;
        // The shortcut text uses three quarters of the item font height, at 95% width,
        // right-aligned in the same area as the label.
        shortcutFont.setHeight (font.getHeight() * 0.75f);
        shortcutFont.setHorizontalScale (0.95f);
        g.setFont (shortcutFont);
        g.drawText (shortcutKeyText, r, Justification::centredRight, true);
    }
}

void getIdealPopupMenuItemSize (LookAndFeel& look, const String& text, bool isSeparator,
                                int standardMenuItemHeight, int& idealWidth, int& idealHeight)
{
    if (isSeparator)
    {
        idealWidth = 50;
        // A separator is 50 wide and a tenth of the standard height, or 10 when no standard height
        // is given.
        idealHeight = standardMenuItemHeight > 0 ? standardMenuItemHeight / 10 : 10;
        return;
    }

    auto font = look.getPopupMenuFont();

    if (standardMenuItemHeight > 0)
    {
        // The measuring font is capped at the standard height over 1.2: a 24 standard height
        // allows at most 20.
        if (font.getHeight() > (float) standardMenuItemHeight / 1.2f)
            font.setHeight ((float) standardMenuItemHeight / 1.2f);

        idealHeight = standardMenuItemHeight;
    }
    else
    {
        // With no standard height, the item is 1.3 font heights tall.
        idealHeight = roundToInt (font.getHeight() * 1.3f);
    }

    // Text width, rounded up, plus two item heights: 80.3 pixels of text in a 24-high item gives
    // 81 + 48 = 129.
    idealWidth = (int) std::ceil (font.getStringWidthFloat (text)) + idealHeight * 2;
}

void drawComboBox (const Proportions& p, Graphics& g, int width, int height,
                   int buttonX, int buttonY, int buttonW, int buttonH, ComboBox& box)
{
    const Rectangle<float> bounds (0.0f, 0.0f, (float) width, (float) height);

    g.setColour (box.findColour (ComboBox::backgroundColourId));
    g.fillRoundedRectangle (bounds, 1.0f);

    g.setColour (box.findColour (ComboBox::outlineColourId));
    g.drawRect (bounds, 1.0f);

    const auto x = (float) buttonX, y = (float) buttonY, w = (float) buttonW, h = (float) buttonH;

    Path arrows;
    // The up triangle's tip is at 25% of the button's height, with its base at 45%; the down
    // triangle mirrors it from 75% to 55%. arrowLeft and arrowRight set the base width.
    arrows.addTriangle (x + 0.5f * w, y + 0.25f * h,
                        x + p.arrowRight * w, y + 0.45f * h,
                        x + p.arrowLeft * w, y + 0.45f * h);
    arrows.addTriangle (x + 0.5f * w, y + 0.75f * h,
                        x + p.arrowRight * w, y + 0.55f * h,
                        x + p.arrowLeft * w, y + 0.55f * h);

    // The arrows are drawn at 60% alpha when enabled and 30% when disabled.
    g.setColour (box.findColour (ComboBox::arrowColourId).withMultipliedAlpha (box.isEnabled() ? 0.6f : 0.3f));
    g.fillPath (arrows);
}

Font getComboBoxFont (const Proportions& p, ComboBox& box)
{
    return VoCLAF_Base::fontWithPointHeight ("Bold", true, (float) roundToInt (p.comboFontFactor * (float) box.getHeight()));
}

void positionComboBoxText (const Proportions& p, ComboBox& box, Label& label, const Font& font)
{
    // The label sits at (1, 2) and leaves labelWidthFactor of the width free on the right: a
    // 100-wide box with a factor of 0.2 gets an 80-wide label.
    label.setBounds (1, 2,
                     box.getWidth() - roundToInt (p.labelWidthFactor * (float) box.getWidth()),
                     box.getHeight() - roundToInt (0.03f * (float) box.getHeight()));
    label.setFont (font);
    label.setJustificationType (Justification::centredLeft);
    // Long texts may be squeezed to a tenth of their width before being cut.
    label.setMinimumHorizontalScale (0.1f);
}
}
