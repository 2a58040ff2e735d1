#pragma once

#include <array>
#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/VoSkein_FilterMode_Reso_ModeButton.h"
#include "gui/VoSkein_GuiCommon.h"
#include "gui/VoSkein_KnobUnitWithModPanel.h"
#include "lookandfeel/VoCLAF_ButtonLooks.h"
#include "lookandfeel/VoCLAF_LabelLooks.h"
#include "lookandfeel/VoCLAF_Skein_FlatMenu.h"
#include "lookandfeel/VoSkein_CLAF_NumbBoxSlider.h"
#include "lookandfeel/VoSkein_CLAF_RoundKnobs.h"

/** The RESO filter mode's controls: a top strip with the LFO, envelope-follower and drive
    sections; the three band-pass cutoff knobs over the routing selector and the caption
    that spells out the selected routing; Reso and Spread units with the cutoff smoothing
    on the left, the LFO and envelope depth units on the right.
    Every control is bound to its parameter, also while the panel is hidden; the routing
    caption follows the selector on a 500 ms timer. */
class VoSkein_FilterMode_Reso : public VoSkein_GuiCommon
{
public:
    explicit VoSkein_FilterMode_Reso (juce::AudioProcessorValueTreeState& state);
    ~VoSkein_FilterMode_Reso() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void updateColours() override;
    void calcLayout() override;
    void timerCallback() override;
    void buttonClicked (juce::Button*) override;

    /** Rectangles of the last calcLayout. */
    struct Layout
    {
        std::array<juce::Rectangle<int>, 3> sectionLabels;              ///< "LFO", "EnvF", "Drive"
        std::array<juce::Rectangle<int>, 3> lfoCells, lfoControls;      ///< wave, rate, phase
        std::array<juce::Rectangle<int>, 3> envCells, envControls;      ///< attack, release, gain
        juce::Rectangle<int> driveCell, driveLevel, lfoSync, driveOnOff;
        std::array<juce::Rectangle<int>, 3> bpKnobs;
        juce::Rectangle<int> modeSelector, routingCaption;
        std::array<juce::Rectangle<int>, 4> units;                      ///< Reso, Spread, LFO, EnvF
        juce::Rectangle<int> cfSmooth;
    };

    const Layout& getLayout() const noexcept { return layout; }

    /** The RESO mode whose routing caption is drawn. */
    int getShownModeIndex() const noexcept { return lastModeIndex; }

    /** The routing caption of a RESO mode (0 to 2). */
    const juce::String& getRoutingCaption (int modeIndex) const { return routingCaptions[(size_t) modeIndex]; }

private:
    VoCLAF_FlatButton flatButtonLook;
    VoCLAF_PowerButton powerButtonLook;
    VoSkein_CLAF_NormalKnob normalKnobLook;
    VoSkein_CLAF_SectionLabel sectionLabelLook;
    VoSkein_CLAF_NumbBoxSlider numberBoxLook;
    VoCLAF_Skein_FlatMenu comboLook;

    std::array<juce::Slider, 3> bpKnobs;
    juce::Slider cfSmoothBox;
    VoSkein_FilterMode_Reso_ModeButton modeSelector;
    juce::OwnedArray<VoSkein_KnobUnitWithModPanel> knobUnits;
    std::array<juce::Label, 3> sectionLabels;
    juce::ComboBox lfoWaveCombo;
    juce::Slider lfoRateBox;
    juce::Slider lfoPhaseBox;
    juce::TextButton lfoSyncButton;
    juce::ComboBox lfoSyncRateCombo;
    std::array<juce::Slider, 3> envBoxes;
    juce::Slider driveLevelBox;
    juce::TextButton driveOnOffButton;

    // After the controls they bind, so that they go first.
    juce::OwnedArray<juce::AudioProcessorValueTreeState::SliderAttachment> sliderAttachments;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> driveOnOffAttachment, lfoSyncAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> lfoWaveAttachment, lfoSyncRateAttachment;

    Layout layout;
    juce::Path separatorPath;
    std::array<std::array<juce::String, 3>, 4> unitIds;
    int lastModeIndex = 0;
    const std::array<juce::String, 3> routingCaptions {
        "LFO1(+) > BP1,  LFO1(+) > BP2,  LFO1(+) > BP3",
        "LFO1(+) > BP1,  LFO2(+/-) > BP2,  LFO1(-) > BP3",
        "LFO1(+) > BP1,  LFO1(-) > BP2,  LFO2(+/-) > BP3",
    };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VoSkein_FilterMode_Reso)
};
