#pragma once

#include <array>
#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/VoSkein_GuiCommon.h"
#include "lookandfeel/VoSkein_CLAF_RoundKnobs.h"

/** The filter output's amp knob above its pan knob, both bound to their parameters. */
class VoSkein_LevelPanPanel : public VoSkein_GuiCommon
{
public:
    explicit VoSkein_LevelPanPanel (juce::AudioProcessorValueTreeState& state);

    void paint (juce::Graphics&) override;
    void resized() override;
    void updateColours() override;
    void calcLayout() override;

private:
    using Attachments = juce::OwnedArray<juce::AudioProcessorValueTreeState::SliderAttachment>;

    // Looks first: they outlive every control that uses them.
    VoSkein_CLAF_NormalKnob normalKnobLook;
    VoSkein_CLAF_BipolarKnob bipolarKnobLook;

    juce::Slider ampKnob;
    SnapSlider_Center panKnob;

    // After the controls: the attachments go first when the panel is destroyed.
    Attachments sliderAttachments;

    juce::Rectangle<int> ampArea, panArea;

    // Each knob's parameter and the names of its two modulation depths, which no
    // parameter carries in this product.
    const std::array<juce::String, 3> ampParameterIds { "filt_amp", "filt_amp_m1", "filt_amp_m2" };
    const std::array<juce::String, 3> panParameterIds { "filt_pan", "filt_pan_m1", "filt_pan_m2" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VoSkein_LevelPanPanel)
};
