#pragma once

#include <array>
#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/VoRndRstButton.h"
#include "gui/VoSkein_GuiCommon.h"
#include "lookandfeel/VoCLAF_LabelLooks.h"
#include "lookandfeel/VoSkein_CLAF_NumbBoxSlider.h"

/** The randomizer section: six columns of caption, randomize/clear pair and range box.
    Only "Filter" and "AmpPan" act; the four "----" columns are shown but take no input.

    The panel interprets no click: the "R" and "C" buttons carry component IDs
    ("rnd_filt", "clr_amp", ...) and report to the button listener given to it. The
    first two range boxes are bound to "rndrg_f" and "rndrg_a". */
class VoSkein_RandomizerPanel : public VoSkein_GuiCommon
{
public:
    static constexpr int numColumns = 6, numActiveColumns = 2;

    /** Null listeners are skipped. */
    VoSkein_RandomizerPanel (juce::AudioProcessorValueTreeState& state,
                             juce::Slider::Listener* sliderListener,
                             juce::Button::Listener* buttonListener);

    void paint (juce::Graphics&) override;
    void resized() override;
    void updateColours() override;
    void calcLayout() override;

private:
    void setupNumberBox (juce::Slider& knob);
    void setNumberBoxColours (juce::Slider& knob);

    // Looks first: they outlive every control that uses them.
    VoSkein_CLAF_SectionLabel sectionLabelLook;
    VoSkein_CLAF_NumbBoxSlider numberBoxLook;

    std::array<VoRndRstButton, numColumns> rndRstButtons;
    std::array<juce::Slider, numColumns> rangeKnobs;

    // After the controls they bind: the attachments go first when the panel is destroyed.
    juce::OwnedArray<juce::AudioProcessorValueTreeState::SliderAttachment> sliderAttachments;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::ButtonAttachment> buttonAttachments;

    juce::Label captionLabel;

    juce::Rectangle<int> captionArea;
    std::array<juce::Rectangle<int>, numColumns> columnCaptionAreas, pairAreas, knobAreas;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VoSkein_RandomizerPanel)
};
