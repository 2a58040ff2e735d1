#pragma once

#include <array>
#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/VoSkein_GuiCommon.h"
#include "gui/VoSkein_KnobUnitWithModPanel.h"
#include "gui/VoSkein_PrePostButton.h"
#include "lookandfeel/VoCLAF_ButtonLooks.h"
#include "lookandfeel/VoCLAF_LabelLooks.h"
#include "lookandfeel/VoCLAF_Skein_FlatMenu.h"
#include "lookandfeel/VoSkein_CLAF_NumbBoxSlider.h"

/** The SVF filter mode's controls: a settings strip (drive position, cutoff smoothing,
    offset range), five knob units (Drive, filter output, Cutoff, Reso, Offset) and the
    LFO strip, whose free rate and tempo division take turns with the sync toggle.
    Every control is bound to its parameter, also while the panel is hidden. */
class VoSkein_FilterMode_SVF : public VoSkein_GuiCommon
{
public:
    explicit VoSkein_FilterMode_SVF (juce::AudioProcessorValueTreeState& state);
    ~VoSkein_FilterMode_SVF() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void updateColours() override;
    void calcLayout() override;
    void buttonClicked (juce::Button*) override;

    /** Rectangles of the last calcLayout. */
    struct Layout
    {
        juce::Rectangle<int> settingsLabel;
        std::array<juce::Rectangle<int>, 3> captions, controls;  ///< pre/post, CF smooth, offset range
        std::array<juce::Rectangle<int>, 5> units;               ///< in list order: Cutoff, filter output, Drive, Reso, Offset
        juce::Rectangle<int> lfoStrip, lfoCaption, lfoWave, lfoRate, lfoSync, lfoPhase, lfoDepth;
    };

    const Layout& getLayout() const noexcept { return layout; }
    const juce::Path& getLfoPointerPath() const noexcept { return lfoPointerPath; }

private:
    VoSkein_CLAF_SectionLabel sectionLabelLook;
    VoSkein_CLAF_NumbBoxSlider numberBoxLook;
    VoCLAF_Skein_FlatMenu comboLook;
    VoCLAF_FlatButton flatButtonLook;

    juce::OwnedArray<VoSkein_KnobUnitWithModPanel> knobUnits;

    juce::Label settingsLabel;
    VoSkein_PrePostButton prePostSelector;
    juce::Slider cfSmoothBox;
    juce::ComboBox offsetRangeCombo;
    juce::ComboBox lfoWaveCombo;
    juce::Slider lfoRateBox;
    juce::Slider lfoPhaseBox;
    juce::TextButton lfoSyncButton;
    juce::ComboBox lfoSyncRateCombo;
    juce::Slider lfoDepthBox;

    // After the controls they bind, so that they go first.
    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    using ComboBoxAttachment = juce::AudioProcessorValueTreeState::ComboBoxAttachment;
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;
    std::unique_ptr<SliderAttachment> cfSmoothAttachment, lfoRateAttachment, lfoPhaseAttachment, lfoDepthAttachment;
    std::unique_ptr<ComboBoxAttachment> offsetRangeAttachment, lfoWaveAttachment, lfoSyncRateAttachment;
    std::unique_ptr<ButtonAttachment> lfoSyncAttachment;

    Layout layout;
    juce::Path separatorPath, lfoPointerPath;
    std::array<std::array<juce::String, 3>, 5> unitIds;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VoSkein_FilterMode_SVF)
};
