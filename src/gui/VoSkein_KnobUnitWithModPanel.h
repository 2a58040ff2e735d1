#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/VoSkein_GuiCommon.h"
#include "gui/VoSkein_ModKnobPanel.h"
#include "lookandfeel/VoSkein_CLAF_RoundKnobs.h"

/** A filter-mode panel's main knob with its pair of modulation-depth knobs.

    The knob carries the unit's name (its looks draw it as the caption) and is a centre-
    snapping slider drawn by the bipolar look when the unit is bipolar. The depth pair is
    built but given no bounds, so it takes no room and no mouse. */
class VoSkein_KnobUnitWithModPanel : public VoSkein_GuiCommon
{
public:
    VoSkein_KnobUnitWithModPanel (juce::String name, juce::String tooltip, bool bipolar);
    ~VoSkein_KnobUnitWithModPanel() override;

    /** Binds the main knob to a parameter, replacing an earlier binding. */
    void attachKnob (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId);

    void paint (juce::Graphics&) override;
    void resized() override;
    void updateColours() override;
    void calcLayout() override;

    juce::Slider& getMainKnob() noexcept { return *mainKnob; }
    VoSkein_ModKnobPanel& getModKnobs() noexcept { return *modKnobs; }
    juce::Rectangle<int> getKnobBounds() const noexcept { return knobBounds; }

private:
    // Looks first and the attachment last: members go in reverse order, so the attachment
    // stops listening before its knob goes, and the looks outlive the knob.
    VoSkein_CLAF_NormalKnob normalKnobLook;
    VoSkein_CLAF_BipolarKnob bipolarKnobLook;
    std::unique_ptr<juce::Slider> mainKnob;
    std::unique_ptr<VoSkein_ModKnobPanel> modKnobs;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> knobAttachment;
    juce::Rectangle<int> knobBounds;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VoSkein_KnobUnitWithModPanel)
};
