#pragma once

#include "gui/VoSkein_RadioSelector.h"

/** The drive position selector: "Pre" and "Post" over "svf_drive_prepost". */
class VoSkein_PrePostButton : public VoSkein_RadioSelector
{
public:
    VoSkein_PrePostButton();

    /** Gives both buttons the tooltip. */
    void setTooltipText (const juce::String& tooltip) { setTooltipOfEveryButton (tooltip); }

    void paint (juce::Graphics&) override;
    void calcLayout() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VoSkein_PrePostButton)
};
