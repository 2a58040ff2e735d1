/*
 * A two-button radio selector, "Pre" then "Post", both selectable, placed by layoutRow in one row
 * centred across the width.
 */
#include "gui/VoSkein_PrePostButton.h"

VoSkein_PrePostButton::VoSkein_PrePostButton()
    : VoSkein_RadioSelector ({ "Pre", "Post" }, 2, "ctrlSlider",
                             { 0.85f, juce::Colour (0xff656565), juce::Colour (0xff757575) })
{
}

void VoSkein_PrePostButton::calcLayout()
{
    layoutRow (0.01f, 0.475f, 0.06f);
}

void VoSkein_PrePostButton::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
}
