#pragma once

#include <juce_dsp/juce_dsp.h>

/** A per-channel ring delay of a whole number of samples for at most two channels;
    the dry path runs through it so that it lines up with the oversampled wet path. */
class VoLatencyDelay
{
public:
    /** Allocates and zeroes the rings; not for the audio thread. */
    void setup (int size, int numChannels, int delay);

    /** Delays the first numSamples samples of each channel of the context's block by
        delaySamples; with delaySamples <= 0 the rings are cleared and the block passes. */
    void process (const juce::dsp::ProcessContextReplacing<float>& context, int numSamples) noexcept;

    void clear() noexcept;

    int getRingSize() const noexcept { return ringSize; }

    int delaySamples = 0;

private:
    static constexpr int maxChannels = 2;

    juce::HeapBlock<float> memory;
    int ringSize = 0;
    int numRingChannels = 0;
    int writePos[maxChannels] {};
};
