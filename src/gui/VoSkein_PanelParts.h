#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Set-up steps that several section panels share. */
namespace VoSkein_PanelParts
{
    /** A section caption: added to the panel, drawn by the section-label look, centred,
        light text inside a grey outline. */
    void setupSectionCaption (juce::Component& panel, juce::Label& caption,
                              juce::LookAndFeel& look, const juce::String& text);

    /** A knob's colours after a base-colour change: black outline, the given text-box
        outline and thumb, light text. */
    void setKnobColours (juce::Slider& knob, juce::Colour textBoxOutline, juce::Colour thumb);
}
