/*
 * Delays up to two channels by a whole number of samples, using one ring per channel inside a
 * single zeroed allocation. setup() sizes the rings and must run before process(). process() reads
 * each output d samples behind the write position and then stores the input there. clear() zeroes
 * the rings without moving the write positions.
 */
#include "VoLatencyDelay.h"

void VoLatencyDelay::setup (int size, int numChannels, int delay)
{
    ringSize = juce::jmax (1, size);
    numRingChannels = juce::jlimit (0, maxChannels, numChannels);
    memory.calloc ((size_t) juce::jmax (1, numRingChannels * (ringSize + 1)));

    for (auto& w : writePos)
        w = ringSize - 1;

    delaySamples = delay;
}

void VoLatencyDelay::process (const juce::dsp::ProcessContextReplacing<float>& context, int numSamples) noexcept
{
    if (delaySamples <= 0)
    {
        clear();
        return;
    }

    auto& block = context.getOutputBlock();
    const auto channels = juce::jmin ((int) block.getNumChannels(), numRingChannels);
    const auto n = juce::jmin (numSamples, (int) block.getNumSamples());
    // The delay is capped at ringSize - 1; with ringSize 8 and a delay of 20, d is 7.
    const auto d = juce::jmin (delaySamples, ringSize - 1);

    for (int ch = 0; ch < channels; ++ch)
    {
        auto* ring = memory.get() + ch * (ringSize + 1);
        auto* data = block.getChannelPointer ((size_t) ch);
        auto w = writePos[ch];

        for (int i = 0; i < n; ++i)
        {
            // Reading before writing gives a delay of exactly d: with ringSize 8, d 3 and w 1, r
            // is 6, the slot written three samples earlier.
            auto r = w - d;
            if (r < 0)
                r += ringSize;

            const auto delayed = ring[r];
            ring[w] = data[i];

            if (++w >= ringSize)
                w = 0;

            data[i] = delayed;
        }

        writePos[ch] = w;
    }
}

void VoLatencyDelay::clear() noexcept
{
    if (memory != nullptr)
        juce::FloatVectorOperations::clear (memory.get(), numRingChannels * (ringSize + 1));
}
