#pragma once

#include <juce_dsp/juce_dsp.h>
#include "VoMod_ModBufHandler.h"

/** The filter amp and pan stage. Until its curves are built it passes the audio unchanged. */
class VoSkein_Amp : public VoMod_ModBufHandler
{
public:
    virtual ~VoSkein_Amp() = default;

    void prepare (const juce::dsp::ProcessSpec& newSpec) { spec = newSpec; }
    void reset() {}
    void process (juce::dsp::ProcessContextReplacing<float>&, juce::AudioBuffer<float>&, int) {}
    void parameterChanged (const juce::String&, float) {}

private:
    juce::dsp::ProcessSpec spec { 44100.0, 512, 2 };
};
