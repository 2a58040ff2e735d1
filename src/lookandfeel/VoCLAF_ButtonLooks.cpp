/*
 * Draws the editor's six text-button looks, sharing file-local helpers for the bold point-height
 * font, single-line centred text and a hover-brightened off colour. A TextButton paints its
 * background before its text, and several looks rely on that order: drawButtonBackground stores
 * the bounds or plate areas in members, and drawButtonText then reads them for the same button.
 * The menu-button look instead builds its areas and arrow paths in updateGeometry. It asks a
 * VoGeometryCache, given the button's width and height, whether a rebuild is needed.
 */
#include "lookandfeel/VoCLAF_ButtonLooks.h"

using namespace juce;

namespace
{
    Font boldFont (float pointHeight)
    {
        // Goes through fontWithPointHeight, so the height is scaled by the resolved face's own
        // factor.
        return VoCLAF_Base::fontWithPointHeight ("Bold", true, pointHeight);
    }

    void drawCentredText (Graphics& g, const String& text, Rectangle<int> area)
    {
        // One line only; the text may be squeezed to 30% of its width before it is cut short.
        g.drawFittedText (text, area, Justification::centred, 1, 0.3f);
    }

    /** The text-off colour, brightened while the mouse is over the button itself. */
    Colour textOffColour (const Button& button, float brightenWhenOver)
    {
        return button.findColour (TextButton::textColourOffId)
            .brighter (button.isMouseOver() ? brightenWhenOver : 0.0f);
    }

    // One shared one-pixel stroke for the outlines drawn below.
    const PathStrokeType thinStroke (1.0f);
}

//==============================================================================
void VoCLAF_PowerButton::drawButtonBackground (Graphics& g, Button& button, const Colour&,
                                               bool isMouseOverButton, bool)
{
    const auto w = (float) button.getWidth(), h = (float) button.getHeight();

    // The toggle state picks the colour for both the ring and the bar.
    g.setColour (button.findColour (button.getToggleState() ? TextButton::buttonOnColourId
                                                            : TextButton::buttonColourId));

    // The ring's gap of 0.4 pi sits at the top, where the bar stands.
    Path ring;
    // The ring's square is 0.9 w wide, centred across the button and centred on half its height;
    // the angles run from 0.2 pi to 1.8 pi, and the 0.69 inner ratio sets the ring's thickness.
    // With w = 40 the square is 36 wide and starts at x = 2.
    ring.addPieSegment (0.05f * w, h / 2.0f - 0.45f * w, 0.9f * w, 0.9f * w,
                        0.2f * MathConstants<float>::pi, 1.8f * MathConstants<float>::pi, 0.69f);
    g.fillPath (ring);

    auto bar = button.getLocalBounds();
    // The bar keeps the top 55% of the height and about a tenth of the width. With a 40 by 40
    // button, 18 is cut from the bottom and 17 from each side, which leaves a 6 by 22 bar.
    bar.removeFromBottom ((int) (0.45f * h));
    const auto side = (int) (0.447f * w);
    bar.removeFromLeft (side);
    bar.removeFromRight (side);
    g.fillRoundedRectangle (bar.toFloat(), 3.0f);

    if (isMouseOverButton)
    {
        g.setColour (button.findColour (TextButton::buttonOnColourId).withAlpha (0.7f));
        g.drawRect (button.getLocalBounds(), 1);
    }
}

// Empty on purpose: the power look shows no caption.
void VoCLAF_PowerButton::drawButtonText (Graphics&, TextButton&, bool, bool) {}

//==============================================================================
void VoCLAF_FlatPushButton::drawButtonBackground (Graphics& g, Button& button, const Colour&,
                                                  bool isMouseOverButton, bool isButtonDown)
{
    // Stored for drawButtonText, which runs after this for the same button.
    buttonBounds = button.getLocalBounds();

    if (isButtonDown)
    {
        g.setColour (button.findColour (TextButton::buttonOnColourId));
        g.fillRect (buttonBounds);
    }
    else
    {
        g.setColour (button.findColour (TextButton::buttonColourId));
        g.drawRect (buttonBounds, 1);
    }

    // The hover outline is drawn last, over either the filled or the framed state.
    if (isMouseOverButton)
    {
        g.setColour (button.findColour (TextButton::buttonOnColourId));
        g.drawRect (buttonBounds, 1);
    }
}

void VoCLAF_FlatPushButton::drawButtonText (Graphics& g, TextButton& button, bool, bool)
{
    // A 20-high button gets a 13-point font.
    g.setFont (boldFont (0.65f * (float) buttonBounds.getHeight()));
    // This reads the button's own mouse-down state rather than the ignored parameter.
    g.setColour (button.isMouseButtonDown() ? button.findColour (TextButton::textColourOnId)
                                            : textOffColour (button, 0.3f));
    drawCentredText (g, button.getButtonText(), buttonBounds);
}

//==============================================================================
float VoCLAF_FlatButton::textHeightFactor (const String& text)
{
    // Exact caption matches only; any other text, including an empty one, gets 0.6.
    if (text == "FX1" || text == "FX2" || text == "FX1 > FX2" || text == "FX2 > FX1")
        return 0.67f;

    if (text == "Mod Depth" || text == "FX Type")
        return 0.63f;

    if (text == "Mode 1" || text == "Mode 2" || text == "Mode 3")
        return 0.65f;

    return 0.6f;
}

void VoCLAF_FlatButton::drawButtonBackground (Graphics& g, Button& button, const Colour& backgroundColour,
                                              bool isMouseOverButton, bool isButtonDown)
{
    // Keyboard focus on the button or a child raises saturation by 1.3 times, and a disabled
    // button drops to 30% alpha. Down and hover then push the colour further from itself, by 0.2
    // and 0.1.
    auto base = backgroundColour.withMultipliedSaturation (button.hasKeyboardFocus (true) ? 1.3f : 1.0f)
                                .withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.3f);

    if (isButtonDown)
        base = base.contrasting (0.2f);
    else if (isMouseOverButton)
        base = base.contrasting (0.1f);

    const auto w = (float) button.getWidth(), h = (float) button.getHeight();

    // A button one pixel or less in either direction draws no background.
    if (w - 1.0f <= 0.0f || h - 1.0f <= 0.0f)
        return;

    const auto left = button.isConnectedOnLeft(), right = button.isConnectedOnRight();
    const auto top = button.isConnectedOnTop(), bottom = button.isConnectedOnBottom();

    Path outline;
    // A corner stays rounded only when neither of its two sides is connected. A button connected
    // on the left gets square top-left and bottom-left corners.
    outline.addRoundedRectangle (0.5f, 0.5f, w - 1.0f, h - 1.0f, 4.0f, 4.0f,
                                 ! (left || top), ! (right || top), ! (left || bottom), ! (right || bottom));

    g.setColour (base);
    g.strokePath (outline, thinStroke);

    if (isMouseOverButton)
    {
        g.setColour (button.findColour (TextButton::buttonOnColourId).brighter (0.3f).withAlpha (0.7f));
        g.strokePath (outline, thinStroke);
    }
}

void VoCLAF_FlatButton::drawButtonText (Graphics& g, TextButton& button, bool, bool)
{
    const auto area = button.getLocalBounds().reduced (2, 1);
    const auto text = button.getButtonText();

    // The height is cut to a whole number. A 26-high button has a 24-high area, so "FX1" gets
    // 16.08, cut to 16, and other text gets 14.4, cut to 14.
    g.setFont (boldFont ((float) (int) (textHeightFactor (text) * (float) area.getHeight())));
    g.setColour (button.getToggleState() ? button.findColour (TextButton::textColourOnId)
                                         : textOffColour (button, 0.3f));
    drawCentredText (g, text, area);
}

//==============================================================================
void VoCLAF_FlatButton2::drawButtonBackground (Graphics& g, Button& button, const Colour&,
                                               bool isMouseOverButton, bool)
{
    // The inner plate is inset by 9% of the height, at least 1: a 30-high button insets by 2.7.
    // drawButtonText reads innerPlateArea afterwards.
    buttonBoundsF = button.getLocalBounds().toFloat();
    plateArea = buttonBoundsF;
    innerPlateArea = plateArea.reduced (jmax (1.0f, 0.09f * (float) button.getHeight()));

    g.setColour (Colour (0xff050505));
    g.fillRoundedRectangle (plateArea, 4.0f);
    g.setColour (Colours::white.withAlpha (0.07f));
    g.drawRoundedRectangle (plateArea, 4.0f, 1.0f);

    const auto isOn = button.getToggleState();
    g.setColour (button.findColour (isOn ? TextButton::buttonOnColourId : TextButton::buttonColourId));
    g.fillRoundedRectangle (innerPlateArea, 4.0f);

    g.setColour (isOn ? button.findColour (TextButton::textColourOnId).brighter (0.18f).withAlpha (0.38f)
                      : Colours::white.withAlpha (0.1f));
    g.drawRoundedRectangle (innerPlateArea, 4.0f, 1.0f);

    if (isMouseOverButton)
    {
        g.setColour (button.findColour (TextButton::textColourOnId).brighter (0.2f).withAlpha (0.6f));
        g.drawRoundedRectangle (innerPlateArea, 4.0f, 1.0f);
    }
}

void VoCLAF_FlatButton2::drawButtonText (Graphics& g, TextButton& button, bool, bool)
{
    // The text box drops 3% of the inner plate's height (at least 1) from its top, and the font is
    // 52% of that height. A 30-high button has a 24.6-high plate, which gives about 12.8 points.
    const auto area = innerPlateArea.withTrimmedTop (jmax (1.0f, 0.03f * innerPlateArea.getHeight())).toNearestInt();

    g.setFont (boldFont (0.52f * innerPlateArea.getHeight()));
    g.setColour (button.findColour (button.getToggleState() ? TextButton::textColourOnId
                                                            : TextButton::textColourOffId));
    drawCentredText (g, button.getButtonText(), area);
}

//==============================================================================
void VoCLAF_MenuButton::updateGeometry (const Button& button)
{
    const auto w = button.getWidth(), h = button.getHeight();

    // An early return keeps the stored areas and paths from the last rebuild.
    if (! geometryCache.needsRebuild (w, h))
        return;

    buttonBounds = button.getLocalBounds();
    frameArea = buttonBounds.reduced (1);
    textArea = frameArea.reduced (1, 0);
    buttonBoundsF = buttonBounds.toFloat();

    const auto fw = (float) w, fh = (float) h;
    leftArrowPath.clear();
    // Both triangles span 25% to 75% of the height. The left arrow points to 0.3 w and the right
    // arrow to 0.7 w.
    leftArrowPath.addTriangle (0.7f * fw, 0.75f * fh, 0.7f * fw, 0.25f * fh, 0.3f * fw, 0.5f * fh);
    rightArrowPath.clear();
    rightArrowPath.addTriangle (0.3f * fw, 0.75f * fh, 0.3f * fw, 0.25f * fh, 0.7f * fw, 0.5f * fh);
}

void VoCLAF_MenuButton::drawButtonBackground (Graphics& g, Button& button, const Colour&,
                                              bool isMouseOverButton, bool isButtonDown)
{
    // Called from both draw methods so that whichever runs has current areas; drawButtonText skips
    // it for arrow captions.
    updateGeometry (button);

    const auto buttonColour = button.findColour (TextButton::buttonColourId);
    const auto onColour = button.findColour (TextButton::buttonOnColourId);

    // The whole button is filled first; a held button then gets the on colour inside the one-pixel
    // outer border.
    g.fillAll (buttonColour);

    if (isButtonDown)
    {
        g.setColour (onColour);
        g.fillRect (frameArea);
    }

    g.setColour (buttonColour);
    g.drawRect (buttonBounds, 1);
    // The inner frame is 83% opaque on hover and 29% otherwise.
    g.setColour (onColour.withAlpha (isMouseOverButton ? 0.83f : 0.29f));
    g.drawRect (frameArea, 1);

    const auto text = button.getButtonText();

    // The arrow captions are drawn here as paths, and drawButtonText returns early for them, so
    // the characters are never printed as well.
    if (text == "<" || text == ">")
    {
        g.setColour (isButtonDown ? button.findColour (TextButton::textColourOnId)
                                  : button.findColour (TextButton::textColourOffId)
                                        .withAlpha (isMouseOverButton ? 1.0f : 0.9f));
        g.fillPath (text == "<" ? leftArrowPath : rightArrowPath);
    }
}

void VoCLAF_MenuButton::drawButtonText (Graphics& g, TextButton& button, bool, bool)
{
    const auto text = button.getButtonText();

    if (text == "<" || text == ">")
        return;

    updateGeometry (button);

    g.setColour (button.getState() == Button::buttonDown ? button.findColour (TextButton::textColourOnId)
                                                         : textOffColour (button, 0.8f));
    // This is a plain Font height, not a point height. A 24-high button has a 22-high text area,
    // which gives 16.5, cut to 16.
    g.setFont (Font ("Bold", (float) (int) (0.75f * (float) textArea.getHeight()), Font::bold));
    drawCentredText (g, text, textArea);
}

//==============================================================================
void VoCLAF_ColorButton::drawButtonBackground (Graphics& g, Button& button, const Colour&,
                                               bool isMouseOverButton, bool)
{
    const auto bounds = button.getLocalBounds().toFloat();
    const auto base = button.findColour (TextButton::buttonColourId);

    // A radial fill from the centre out to a point 1.1 widths down. For a 20 by 20 swatch that
    // runs from (10, 10) to (10, 22), a radius of 12, and the centre brightens by 1.0 on hover
    // instead of 0.1.
    g.setGradientFill (ColourGradient (base.brighter (isMouseOverButton ? 1.0f : 0.1f),
                                       bounds.getX() + bounds.getWidth() / 2.0f, bounds.getY() + bounds.getHeight() / 2.0f,
                                       base.brighter (0.1f).withAlpha (0.035f),
                                       bounds.getX() + bounds.getWidth() / 2.0f, 1.1f * bounds.getWidth(),
                                       true));
    g.fillRoundedRectangle (bounds, 4.0f);

    g.setColour (Colours::white.withAlpha (0.3f));
    g.drawRoundedRectangle (bounds, 4.0f, 1.0f);
}

// Empty on purpose: the swatch shows no caption.
void VoCLAF_ColorButton::drawButtonText (Graphics&, TextButton&, bool, bool) {}
