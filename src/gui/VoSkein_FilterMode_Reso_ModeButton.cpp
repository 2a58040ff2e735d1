/*
 * Horizontal selector of three RESO routing modes with one shared tooltip, laid out as a row by
 * the base class over a black rounded plate.
 */
#include "gui/VoSkein_FilterMode_Reso_ModeButton.h"

VoSkein_FilterMode_Reso_ModeButton::VoSkein_FilterMode_Reso_ModeButton()
    : VoSkein_RadioSelector ({ "Mode 1", "Mode 2", "Mode 3" }, 3, "ctrlSlider",
                             { 0.5f, juce::Colour (0xff363636), juce::Colour (0xff454545) })
{
    setTooltipOfEveryButton ("Mode  :  selects the filter mode");
}

void VoSkein_FilterMode_Reso_ModeButton::calcLayout()
{
    layoutRow (0.0235f, 0.305f, 0.029f);
}

void VoSkein_FilterMode_Reso_ModeButton::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
    g.setColour (juce::Colour (0xff000000));
    g.fillRoundedRectangle (localBoundsF, 4.0f);
}
