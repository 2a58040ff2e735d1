#pragma once

#include <juce_dsp/juce_dsp.h>

/** The 3-band equaliser after the dry/wet mix. Until its bands are built it passes the audio unchanged. */
class VoSkein_Eq
{
public:
    void prepare (const juce::dsp::ProcessSpec& newSpec) { spec = newSpec; }
    void reset() {}
    void process (juce::dsp::ProcessContextReplacing<float>&) {}
    void parameterChanged (const juce::String&, float) {}

private:
    juce::dsp::ProcessSpec spec { 44100.0, 512, 2 };
};
