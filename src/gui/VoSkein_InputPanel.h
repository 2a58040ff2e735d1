#pragma once

#include "gui/VoSkein_LevelSectionPanel.h"

/** The input section: caption "Input", lock, input level knob and input meter. */
class VoSkein_InputPanel : public VoSkein_LevelSectionPanel
{
public:
    explicit VoSkein_InputPanel (juce::AudioProcessorValueTreeState& state);

    void resized() override;
    void calcLayout() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VoSkein_InputPanel)
};
