#pragma once

#include <chrono>
#include <benchmark/benchmark.h>
#include <juce_audio_basics/juce_audio_basics.h>

/** How many blocks one timed batch holds: about 4096 frames. */
inline int blocksPerBatch (int blockSize) { return juce::jmax (1, 4096 / juce::jmax (1, blockSize)); }

/** Times a batch of blocks at once, each block starting from the same input, so that the
    clock's own cost (tens of nanoseconds a reading) does not weigh on short blocks. Both
    sides of a comparison pay the same copy of the input. Returns nanoseconds per batch. */
template <typename Work>
double timeBatch (juce::AudioBuffer<float>& audio, const juce::AudioBuffer<float>& input, Work&& work)
{
    const auto blocks = blocksPerBatch (input.getNumSamples());
    const auto start = std::chrono::steady_clock::now();

    for (int b = 0; b < blocks; ++b)
    {
        for (int ch = 0; ch < input.getNumChannels(); ++ch)
            juce::FloatVectorOperations::copy (audio.getWritePointer (ch), input.getReadPointer (ch), input.getNumSamples());

        work();
        benchmark::DoNotOptimize (audio.getReadPointer (0));
    }

    return std::chrono::duration<double, std::nano> (std::chrono::steady_clock::now() - start).count();
}
