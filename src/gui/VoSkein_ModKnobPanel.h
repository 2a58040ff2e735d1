#pragma once

#include <array>
#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/VoSkein_GuiCommon.h"
#include "lookandfeel/VoSkein_CLAF_ModKnob.h"

/** The pair of modulation-depth knobs "1" and "2" of a knob unit. Bound to no parameter:
    no parameter sets a modulation depth in this product. */
class VoSkein_ModKnobPanel : public VoSkein_GuiCommon
{
public:
    VoSkein_ModKnobPanel();
    ~VoSkein_ModKnobPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void updateColours() override;
    void calcLayout() override;

    juce::Slider& getDepthKnob (int index) noexcept { return depthKnobs[(size_t) index]; }
    juce::Rectangle<int> getDepthKnobBounds (int index) const noexcept { return depthKnobBounds[(size_t) index]; }

private:
    void setupModKnob (juce::Slider& knob, const juce::String& name, const juce::String& tooltip);

    VoSkein_CLAF_ModKnob modKnobLook;
    std::array<VoSkein_GuiCommon::SnapSlider_Center, 2> depthKnobs;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::SliderAttachment> depthAttachments;
    std::array<juce::Rectangle<int>, 2> depthKnobBounds;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VoSkein_ModKnobPanel)
};
