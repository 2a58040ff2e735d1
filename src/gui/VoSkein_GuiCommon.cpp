/*
 * Shared helpers for every panel: recolouring through setBaseColour, the standard rotary knob
 * set-up, storing the bounds that calcLayout works from, and a slider that snaps to its centre.
 */
#include "gui/VoSkein_GuiCommon.h"

void VoSkein_GuiCommon::setBaseColour (juce::Colour colour)
{
    baseColour = colour;
    // updateColours runs even when the colour is unchanged, so calling this also forces a
    // recolour.
    updateColours();
}

void VoSkein_GuiCommon::setupKnob (juce::Slider& knob, juce::LookAndFeel* look,
                                   juce::String name, juce::String tooltip)
{
    addAndMakeVisible (knob);
    knob.setName (name);
    knob.setTooltip (tooltip);
    knob.setLookAndFeel (look);
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    // The sweep runs from 1.3 pi to 2.7 pi, 1.4 pi in all, and does not stop at the end.
    knob.setRotaryParameters (juce::MathConstants<float>::pi * 1.3f,
                              juce::MathConstants<float>::pi * 2.7f, false);
    // An interval of 0 leaves the value continuous.
    knob.setRange (0.0, 1.0, 0.0);
    knob.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (0xff000000));
    knob.setColour (juce::Slider::textBoxOutlineColourId, blackColour);
    knob.setColour (juce::Slider::thumbColourId, baseColour.darker (0.1f));
    knob.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffcccccc));
}

void VoSkein_GuiCommon::storeLocalBounds()
{
    localBounds = getLocalBounds();
    localBoundsF = localBounds.toFloat();
}

double VoSkein_GuiCommon::SnapSlider_Center::snapValue (double attemptedValue, juce::Slider::DragMode)
{
    // The bounds are single-precision constants compared in double, as the knobs always did.
    constexpr double lower = static_cast<double> (0.47f);
    constexpr double upper = static_cast<double> (0.53f);
    // Both bounds are strict: 0.49 becomes 0.5, while a value equal to either bound passes through
    // unchanged.
    return (attemptedValue > lower && attemptedValue < upper) ? 0.5 : attemptedValue;
}
