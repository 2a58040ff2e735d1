/*
 * Draws the main look: flat text buttons, alert windows with a drawn icon and a diagonal sheen,
 * outlined popup menus and tooltips, and combo boxes. Popup items and combo boxes go to the shared
 * VoMenuDrawing routines with mainProportions. Tooltip sizing and drawing both use
 * layoutTooltipText, so the measured box and the drawn text match. createAlertWindow clears the
 * button colours, and drawButtonBackground then fills the alert's buttons with that cleared
 * colour.
 */
#include "lookandfeel/VoCLAF_Skein_Main.h"

#include "lookandfeel/VoCLAF_MenuDrawing.h"

using namespace juce;

namespace
{
    // Compared with the flat look, this uses a medium typeface, a smaller item font (0.55 of the
    // item height), a font limit of (height - 2) / 1.3, a fifth of the width for the arrows, and
    // arrow corners at 0.3 and 0.7.
    const VoMenuDrawing::Proportions mainProportions { "Medium", 0.55f, 1.3f, 0.2f, 0.63f, 0.3f, 0.7f };
}

//==============================================================================
void VoCLAF_Skein_Main::drawButtonBackground (Graphics& g, Button& button, const Colour&, bool, bool)
{
    // The passed colour and the mouse states are ignored. Only the toggle state picks the fill, so
    // hover and press look the same as rest.
    g.setColour (button.findColour (button.getToggleState() ? TextButton::buttonOnColourId
                                                            : TextButton::buttonColourId));
    g.fillRect (0, 0, button.getWidth(), button.getHeight());
}

void VoCLAF_Skein_Main::drawButtonText (Graphics& g, TextButton& button, bool, bool)
{
    // The point height is 0.7 of the button height, so a 20-pixel button gets 14-point text.
    const auto font = fontWithPointHeight ("Medium", false, 0.7f * (float) button.getHeight());
    g.setFont (font);
    g.setColour (findColour (button.getToggleState() ? TextButton::textColourOnId
                                                     : TextButton::textColourOffId));

    const auto width = button.getWidth(), height = button.getHeight();
    // The vertical indent is 0.3 of the height but at most 4 pixels. A 10-pixel button gets 3, and
    // a 30-pixel one gets 4.
    const auto yIndent = jmin (4, roundToInt (0.3f * (float) height));
    const auto cornerSize = jmin (width, height) / 2;
    const auto fontHeight = roundToInt (font.getHeight() * 0.6f);
    // A side joined to a neighbour uses a quarter of the corner size instead of half. The font
    // size caps the indent. For an 80 x 20 button, cornerSize is 10, so a free side gets at most 2
    // + 5 = 7.
    const auto leftIndent = jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnLeft() ? 4 : 2));
    const auto rightIndent = jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnRight() ? 4 : 2));
    const auto textWidth = width - leftIndent - rightIndent;

    // Buttons too narrow for both indents draw no text.
    if (textWidth > 0)
        g.drawFittedText (button.getButtonText(), leftIndent, yIndent, textWidth, height - yIndent * 2,
                          Justification::centred, 1);
}

//==============================================================================
AlertWindow* VoCLAF_Skein_Main::createAlertWindow (const String& title, const String& message,
                                                   const String& button1, const String& button2,
                                                   const String& button3, MessageBoxIconType iconType,
                                                   int numButtons, Component* associatedComponent)
{
    // The window is made with new and returned. This method keeps no pointer to it.
    auto* alert = new AlertWindow (title, message, iconType, associatedComponent);
    // Colour() is transparent black. drawButtonBackground fills the alert's buttons with these
    // colours, so they show no fill.
    alert->setColour (TextButton::buttonColourId, Colour());
    alert->setColour (TextButton::buttonOnColourId, Colour());

    if (numButtons == 1)
    {
        // With a single button, both Escape and Return trigger it, and it returns 0.
        alert->addButton (button1, 0, KeyPress (KeyPress::escapeKey), KeyPress (KeyPress::returnKey));
        return alert;
    }

    // Shortcuts are the lowercased first letters. For "Save" and "Skip" both give 's', so only the
    // first button keeps its shortcut.
    const KeyPress shortcut1 ((int) CharacterFunctions::toLowerCase (button1[0]), 0, 0);
    KeyPress shortcut2 ((int) CharacterFunctions::toLowerCase (button2[0]), 0, 0);

    if (shortcut1 == shortcut2)
        shortcut2 = KeyPress();

    if (numButtons == 2)
    {
        // Return picks button1 (result 1) and Escape picks button2 (result 0).
        alert->addButton (button1, 1, KeyPress (KeyPress::returnKey), shortcut1);
        alert->addButton (button2, 0, KeyPress (KeyPress::escapeKey), shortcut2);
    }
    else if (numButtons == 3)
    {
        // With three buttons, button1 and button2 return 1 and 2, and Escape triggers button3 with
        // 0. Any other button count adds no buttons.
        alert->addButton (button1, 1, shortcut1);
        alert->addButton (button2, 2, shortcut2);
        alert->addButton (button3, 0, KeyPress (KeyPress::escapeKey));
    }

    return alert;
}

void VoCLAF_Skein_Main::drawAlertBox (Graphics& g, AlertWindow& alert, const Rectangle<int>& textArea,
                                      TextLayout& textLayout)
{
    g.fillAll (Colour (0xaa000000));

    // The icon is the alert height plus 20, capped at 130. With extra components or more than two
    // buttons it is also held to the text height plus 50, so a 40-pixel text area gives at most
    // 90.
    auto iconSize = jmin (alert.getHeight() + 20, 130);

    if (alert.containsAnyExtraComponents() || alert.getNumButtons() > 2)
        iconSize = jmin (iconSize, textArea.getHeight() + 50);

    // The icon starts a tenth of its size above and left of the origin. A 130-pixel icon begins at
    // (-13, -13).
    const Rectangle<int> iconRect (iconSize / -10, iconSize / -10, iconSize, iconSize);
    auto iconSpace = 0;

    if (alert.getAlertType() != MessageBoxIconType::NoIcon)
    {
        Path icon;
        juce_wchar character;
        uint32 colour;

        // Warnings get a rounded triangle. Every other icon type gets a circle, with 'i' for info
        // and '?' otherwise.
        if (alert.getAlertType() == MessageBoxIconType::WarningIcon)
        {
            character = '!';
            colour = 0x55ff5555;
            icon.addTriangle ((float) iconRect.getX() + (float) iconRect.getWidth() * 0.5f, (float) iconRect.getY(),
                              (float) iconRect.getRight(), (float) iconRect.getBottom(),
                              (float) iconRect.getX(), (float) iconRect.getBottom());
            icon = icon.createPathWithRoundedCorners (5.0f);
        }
        else
        {
            const auto isInfo = alert.getAlertType() == MessageBoxIconType::InfoIcon;
            character = isInfo ? 'i' : '?';
            colour = isInfo ? 0x605555ff : 0x40b69900;
            icon.addEllipse (iconRect.toFloat());
        }

        GlyphArrangement glyphs;
        // The glyph is set in bold at 0.9 of the icon height. It is added to the same path as the
        // shape.
        glyphs.addFittedText (Font ((float) iconRect.getHeight() * 0.9f, Font::bold),
                              String::charToString (character),
                              (float) iconRect.getX(), (float) iconRect.getY(),
                              (float) iconRect.getWidth(), (float) iconRect.getHeight(),
                              Justification::centred, 1);
        glyphs.createPath (icon);

        // Even-odd filling leaves the character as a hole in the shape.
        icon.setUsingNonZeroWinding (false);
        g.setColour (Colour (colour));
        g.fillPath (icon);

        // The text moves right by a fixed 80 pixels whenever an icon is drawn, whatever the icon's
        // size.
        iconSpace = 80;
    }

    g.setColour (alert.findColour (AlertWindow::textColourId));
    textLayout.draw (g, Rectangle<int> (textArea.getX() + iconSpace, textArea.getY(),
                                        textArea.getWidth() - iconSpace, textArea.getHeight()).toFloat());

    g.setColour (alert.findColour (AlertWindow::outlineColourId));
    g.drawRect (alert.getLocalBounds().toFloat(), 2.0f);

    // The sheen is a quadrilateral. It runs from the top-left corner across 55% of the top edge,
    // down to 10% of the bottom edge, and is filled with white at 9% alpha.
    const auto w = (float) alert.getWidth(), h = (float) alert.getHeight();
    Path sheen;
    sheen.startNewSubPath (0.0f, 0.0f);
    sheen.lineTo (0.55f * w, 0.0f);
    sheen.lineTo (0.1f * w, h);
    sheen.lineTo (0.0f, h);
    sheen.closeSubPath();
    g.setColour (Colours::white.withAlpha (0.09f));
    g.fillPath (sheen);
}

int VoCLAF_Skein_Main::getAlertBoxWindowFlags()
{
    return ComponentPeer::windowAppearsOnTaskbar | ComponentPeer::windowHasDropShadow;
}

int VoCLAF_Skein_Main::getAlertWindowButtonHeight()     { return 28; }
Font VoCLAF_Skein_Main::getAlertWindowTitleFont()       { return fontWithPointHeight ("Bold", false, 16.24f); }
Font VoCLAF_Skein_Main::getAlertWindowMessageFont()     { return fontWithPointHeight ("Bold", false, 15.96f); }
Font VoCLAF_Skein_Main::getAlertWindowFont()            { return fontWithPointHeight ("Bold", false, 11.2f); }

//==============================================================================
void VoCLAF_Skein_Main::drawPopupMenuBackground (Graphics& g, int width, int height)
{
    // The background is outlined 1 pixel wide in the menu text colour at 60% alpha.
    g.fillAll (findColour (PopupMenu::backgroundColourId));
    g.setColour (findColour (PopupMenu::textColourId).withAlpha (0.6f));
    g.drawRect (Rectangle<float> ((float) width, (float) height), 1.0f);
}

void VoCLAF_Skein_Main::drawPopupMenuItem (Graphics& g, const Rectangle<int>& area,
                                           bool isSeparator, bool isActive, bool isHighlighted, bool isTicked,
                                           bool hasSubMenu, const String& text, const String& shortcutKeyText,
                                           const Drawable* icon, const Colour* textColour)
{
    VoMenuDrawing::drawPopupMenuItem (*this, mainProportions, g, area, isSeparator, isActive, isHighlighted,
                                      isTicked, hasSubMenu, text, shortcutKeyText, icon, textColour);
}

Font VoCLAF_Skein_Main::getPopupMenuFont()
{
    // The shared getIdealPopupMenuItemSize measures items with this font.
    return Font (17.0f);
}

void VoCLAF_Skein_Main::getIdealPopupMenuItemSize (const String& text, bool isSeparator, int standardMenuItemHeight,
                                                   int& idealWidth, int& idealHeight)
{
    VoMenuDrawing::getIdealPopupMenuItemSize (*this, text, isSeparator, standardMenuItemHeight, idealWidth, idealHeight);
}

//==============================================================================
void VoCLAF_Skein_Main::drawComboBox (Graphics& g, int width, int height, bool,
                                      int buttonX, int buttonY, int buttonW, int buttonH, ComboBox& box)
{
    VoMenuDrawing::drawComboBox (mainProportions, g, width, height, buttonX, buttonY, buttonW, buttonH, box);
}

Font VoCLAF_Skein_Main::getComboBoxFont (ComboBox& box)
{
    return VoMenuDrawing::getComboBoxFont (mainProportions, box);
}

void VoCLAF_Skein_Main::positionComboBoxText (ComboBox& box, Label& label)
{
    VoMenuDrawing::positionComboBoxText (mainProportions, box, label, getComboBoxFont (box));
}

//==============================================================================
TextLayout VoCLAF_Skein_Main::layoutTooltipText (const String& text, Colour colour) const
{
    // The text is centred, bold and 13 high. Lines are balanced within a maximum width of 400.
    AttributedString s;
    s.setJustification (Justification::centred);
    s.append (text, Font (13.0f, Font::bold), colour);

    TextLayout layout;
    layout.createLayoutWithBalancedLineLengths (s, 400.0f);
    return layout;
}

Rectangle<int> VoCLAF_Skein_Main::getTooltipBounds (const String& tipText, Point<int> screenPos,
                                                    Rectangle<int> parentArea)
{
    // Colour has no effect on size, so black is used only to measure.
    const auto layout = layoutTooltipText (tipText, Colours::black);
    // Padding adds 14 across and 6 down, so a 100 x 16 layout gives a 114 x 22 box.
    const auto w = (int) (layout.getWidth() + 14.0f);
    const auto h = (int) (layout.getHeight() + 6.0f);

    // In the right half of the parent, the box sits w + 12 left of the cursor; otherwise it sits
    // 24 to the right. In the lower half it sits h + 6 above; otherwise 6 below. It is then pushed
    // back inside parentArea.
    return Rectangle<int> (screenPos.x > parentArea.getCentreX() ? screenPos.x - (w + 12) : screenPos.x + 24,
                           screenPos.y > parentArea.getCentreY() ? screenPos.y - (h + 6) : screenPos.y + 6,
                           w, h)
        .constrainedWithin (parentArea);
}

void VoCLAF_Skein_Main::drawTooltip (Graphics& g, const String& text, int width, int height)
{
    const Rectangle<float> bounds ((float) width, (float) height);

    // The fill comes first, then the outline, then the text over the full bounds.
    g.fillAll (findColour (TooltipWindow::backgroundColourId));
    g.setColour (findColour (TooltipWindow::outlineColourId));
    g.drawRect (bounds, 1.0f);

    layoutTooltipText (text, findColour (TooltipWindow::textColourId)).draw (g, bounds);
}
