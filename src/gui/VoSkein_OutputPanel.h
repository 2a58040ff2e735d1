#pragma once

#include <array>

#include "gui/VoSkein_LevelSectionPanel.h"
#include "lookandfeel/VoCLAF_ButtonLooks.h"

/** The output section: caption "Output", lock, output level knob, the limiter and bypass
    toggles, and the output meter. */
class VoSkein_OutputPanel : public VoSkein_LevelSectionPanel
{
public:
    explicit VoSkein_OutputPanel (juce::AudioProcessorValueTreeState& state);

    void resized() override;
    void updateColours() override;
    void calcLayout() override;

private:
    void setupToggleButton (juce::TextButton& button, const juce::String& text, const juce::String& tooltip);

    VoCLAF_FlatButton2 toggleLook;
    std::array<juce::TextButton, 2> toggleButtons; // limiter, bypass
    juce::OwnedArray<juce::AudioProcessorValueTreeState::ButtonAttachment> toggleAttachments;

    juce::Rectangle<int> toggleColumn, limiterArea, bypassArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VoSkein_OutputPanel)
};
