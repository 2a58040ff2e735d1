#pragma once

#include <array>
#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/VoLevelMeterUnit.h"
#include "gui/VoSkein_GuiCommon.h"
#include "lookandfeel/VoCLAF_LabelLooks.h"
#include "lookandfeel/VoSkein_CLAF_RoundKnobs.h"

/** What the input and the output panel share: a caption with a lock button under it,
    a centre-snapping level knob and a two-bar level meter, bound to a level and a lock
    parameter. The lock shows an open padlock when off and a closed one when on. */
class VoSkein_LevelSectionPanel : public VoSkein_GuiCommon
{
public:
    /** Hands a copy of one of the engine's meter Values to the meter (channel 0 or 1). */
    void setMeterValue (juce::Value value, int channel);

    void paint (juce::Graphics&) override;
    void updateColours() override;

protected:
    struct Ids
    {
        const char* caption;
        const char* levelId;
        const char* levelTooltip;
        const char* lockId;
    };

    /** Factors of the caption and knob placement, which differ between the two panels. */
    struct CaptionAndKnobLayout
    {
        float captionInsetX, captionTrimRight, captionX, knobGap;
    };

    VoSkein_LevelSectionPanel (juce::AudioProcessorValueTreeState& state, const Ids& ids);

    /** Stores the bounds and places caption, lock and knob; the panels place the rest. */
    void layoutCaptionLockAndKnob (const CaptionAndKnobLayout& factors);

    /** Sets the caption, knob, lock and meter bounds from the last layout. */
    void placeCommonChildren();

    juce::Rectangle<int> captionArea, knobArea, meterArea, lockArea;

private:
    void createLockButton (const juce::String& tooltip);

    // Looks first: they outlive every control that uses them.
    VoSkein_CLAF_SectionLabel sectionLabelLook;
    VoSkein_CLAF_BipolarKnob bipolarKnobLook;

    juce::Label captionLabel;
    SnapSlider_Center levelKnob;
    VoLevelMeterUnit meter;
    std::unique_ptr<juce::DrawableButton> lockButton;
    std::array<std::unique_ptr<juce::Drawable>, 2> lockIcons;

    // After the controls: the attachments go first when the panel is destroyed.
    juce::OwnedArray<juce::AudioProcessorValueTreeState::SliderAttachment> sliderAttachments;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::ButtonAttachment> buttonAttachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VoSkein_LevelSectionPanel)
};
