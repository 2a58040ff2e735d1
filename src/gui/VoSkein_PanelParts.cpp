/*
 * Two set-up helpers for section panels: one adds and styles a centred section caption, the other
 * resets a knob's four colours after a base-colour change, with outline and text colours fixed and
 * the text-box outline and thumb given by the caller.
 */
#include "gui/VoSkein_PanelParts.h"

namespace VoSkein_PanelParts
{
    void setupSectionCaption (juce::Component& panel, juce::Label& caption,
                              juce::LookAndFeel& look, const juce::String& text)
    {
        panel.addAndMakeVisible (caption);
        caption.setLookAndFeel (&look);
        // Setting the text notifies no listener.
        caption.setText (text, juce::dontSendNotification);
        caption.setJustificationType (juce::Justification::centred);
        caption.setColour (juce::Label::textColourId, juce::Colour (0xffbfbfbf));
        caption.setColour (juce::Label::backgroundColourId, juce::Colour (0xff707070));
    }

    void setKnobColours (juce::Slider& knob, juce::Colour textBoxOutline, juce::Colour thumb)
    {
        knob.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (0xff000000));
        knob.setColour (juce::Slider::textBoxOutlineColourId, textBoxOutline);
        knob.setColour (juce::Slider::thumbColourId, thumb);
        knob.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffcccccc));
    }
}
