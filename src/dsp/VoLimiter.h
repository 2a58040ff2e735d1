#pragma once

#include <juce_dsp/juce_dsp.h>

/** The output peak limiter. Until its detector is built it passes the audio unchanged
    and has no look-ahead, so it adds nothing to the latency. */
class VoLimiter
{
public:
    void prepare (const juce::dsp::ProcessSpec& newSpec) { spec = newSpec; }
    void reset() {}
    void process (juce::dsp::ProcessContextReplacing<float>&, int) {}

    void setAttack (float seconds) { juce::ignoreUnused (seconds); }
    void setRelease (float seconds) { juce::ignoreUnused (seconds); }
    void setThreshold (float decibels) { juce::ignoreUnused (decibels); }

    /** Samples by which the limiter delays the audio. */
    int getLookAheadSamples() const noexcept { return 0; }

private:
    juce::dsp::ProcessSpec spec { 44100.0, 512, 2 };
};
