#pragma once

#include "VoSkein_FilterMode_Base.h"

/** Filter path of the "SVF" mode. Until its filter is built it passes the audio unchanged. */
class VoSkein_FilterModeEngine_SVF : public VoSkein_FilterMode_Base
{
public:
    VoSkein_FilterModeEngine_SVF() { initialise(); }

    void prepare (const juce::dsp::ProcessSpec& newSpec) override { spec = newSpec; }
    void parameterChanged (const juce::String&, float) override {}
    void initialise() override {}
    void computeModBuffers (juce::AudioBuffer<float>&, int) override {}
};
