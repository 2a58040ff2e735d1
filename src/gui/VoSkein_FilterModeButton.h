#pragma once

#include "gui/VoSkein_RadioSelector.h"

/** The filter-mode selector: "SVF" and "Reso" over "filt_mode", and three "----"
    placeholders, stacked in a column on a dark rounded plate. */
class VoSkein_FilterModeButton : public VoSkein_RadioSelector
{
public:
    VoSkein_FilterModeButton();

    using VoSkein_RadioSelector::attachParameter;

    /** Binds the selector to "filt_mode". */
    void attachParameter (juce::AudioProcessorValueTreeState& state);

    void paint (juce::Graphics&) override;
    void calcLayout() override;

private:
    juce::Rectangle<int> backgroundArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VoSkein_FilterModeButton)
};
