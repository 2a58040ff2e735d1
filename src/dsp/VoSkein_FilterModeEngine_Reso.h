#pragma once

#include "VoSkein_FilterMode_Base.h"

/** Filter path of the "RESO" mode. Until its filter is built it passes the audio unchanged. */
class VoSkein_FilterModeEngine_Reso : public VoSkein_FilterMode_Base
{
public:
    VoSkein_FilterModeEngine_Reso() { initialise(); }

    void prepare (const juce::dsp::ProcessSpec& newSpec) override { spec = newSpec; }
    void parameterChanged (const juce::String&, float) override {}
    void initialise() override {}
    void computeModBuffers (juce::AudioBuffer<float>&, int) override {}
};
