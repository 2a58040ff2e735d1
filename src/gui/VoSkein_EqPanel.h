#pragma once

#include <array>
#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/VoSkein_GuiCommon.h"
#include "lookandfeel/VoCLAF_ButtonLooks.h"
#include "lookandfeel/VoCLAF_LabelLooks.h"
#include "lookandfeel/VoSkein_CLAF_RoundKnobs.h"

/** The 3-band equaliser of the filter section: a power button left of the caption "EQ",
    a band-shape icon over each column, gain knobs above frequency knobs (low, mid, high).
    Every control is bound to its parameter; the panel listens to nothing. */
class VoSkein_EqPanel : public VoSkein_GuiCommon
{
public:
    explicit VoSkein_EqPanel (juce::AudioProcessorValueTreeState& state);

    void paint (juce::Graphics&) override;
    void resized() override;
    void updateColours() override;
    void calcLayout() override;

private:
    using Attachments = juce::OwnedArray<juce::AudioProcessorValueTreeState::SliderAttachment>;
    using ButtonAttachments = juce::OwnedArray<juce::AudioProcessorValueTreeState::ButtonAttachment>;

    void setPowerButtonColours();
    void buildBandIcons();

    // Looks first: they outlive every control that uses them.
    VoSkein_CLAF_SectionLabel sectionLabelLook;
    VoSkein_CLAF_BipolarKnob bipolarKnobLook;
    VoCLAF_PowerButton powerButtonLook;

    juce::Label captionLabel;
    std::array<SnapSlider_Center, 3> freqKnobs;
    std::array<SnapSlider_Center, 3> gainKnobs;
    juce::TextButton powerButton;

    // After the controls: the attachments go first when the panel is destroyed.
    Attachments sliderAttachments;
    ButtonAttachments buttonAttachments;

    juce::Rectangle<int> captionArea, iconStrip, powerButtonArea;
    std::array<juce::Rectangle<int>, 3> freqKnobAreas, gainKnobAreas;
    std::array<juce::Rectangle<float>, 3> iconAreas;
    std::array<juce::Path, 3> bandIcons;
    float iconStrokeThickness = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VoSkein_EqPanel)
};
