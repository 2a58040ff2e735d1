/*
 * Draws the tooltip line and the section captions. Each picks its own font size from the label's
 * height and ignores the label's font, while getLabelFont returns that font for the label's
 * editor.
 */
#include "lookandfeel/VoCLAF_LabelLooks.h"

using namespace juce;

void VoCLAF_TooltipLabel::drawLabel (Graphics& g, Label& label)
{
    g.fillAll (label.findColour (Label::backgroundColourId));

    // The point height is 80% of the label height, rounded: a 20-high line gets 16.
    g.setFont (fontWithPointHeight ("Bold", false, (float) roundToInt (0.8f * (float) label.getHeight())));
    g.setColour (label.findColour (Label::textColourId));
    g.drawFittedText (label.getText(), label.getLocalBounds().reduced (1), label.getJustificationType(), 1, 0.1f);
}

Font VoCLAF_TooltipLabel::getLabelFont (Label& label)
{
    return label.getFont();
}

//==============================================================================
void VoSkein_CLAF_SectionLabel::drawLabel (Graphics& g, Label& label)
{
    g.setColour (label.findColour (Label::backgroundColourId));
    g.drawRect (label.getLocalBounds().toFloat(), 1.0f);

    // "Randomizer" is matched exactly; it gets 0.49 of the height instead of 0.6.
    const auto factor = label.getText() == "Randomizer" ? 0.49f : 0.6f;
    g.setFont (fontWithPointHeight ("Medium", false, (float) roundToInt (factor * (float) label.getHeight())));
    g.setColour (label.findColour (Label::textColourId));
    // The text is fitted inside the label's border size, not its full bounds.
    g.drawFittedText (label.getText(), label.getBorderSize().subtractedFrom (label.getLocalBounds()),
                      Justification::centred, 1, 0.3f);
}

Font VoSkein_CLAF_SectionLabel::getLabelFont (Label& label)
{
    return label.getFont();
}
