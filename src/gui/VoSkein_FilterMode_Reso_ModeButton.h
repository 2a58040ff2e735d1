#pragma once

#include "gui/VoSkein_RadioSelector.h"

/** The RESO routing selector: "Mode 1" to "Mode 3" over "reso_mode", side by side on a
    black rounded plate. */
class VoSkein_FilterMode_Reso_ModeButton : public VoSkein_RadioSelector
{
public:
    VoSkein_FilterMode_Reso_ModeButton();

    void paint (juce::Graphics&) override;
    void calcLayout() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VoSkein_FilterMode_Reso_ModeButton)
};
