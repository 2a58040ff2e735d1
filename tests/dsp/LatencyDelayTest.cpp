/*
 * Checks VoLatencyDelay, which is configured by setup and run in place through process on a
 * replacing context with a sample count. It follows a stereo impulse across block boundaries for a
 * range of delays and block sizes. It checks that a delay of zero passes the block through and
 * drops the samples held before. It also checks that channels beyond those set up are left
 * untouched.
 */
#include <gtest/gtest.h>
#include "dsp/VoLatencyDelay.h"

namespace
{
    /** Runs a stereo impulse at sample 0 through the delay in blocks of blockSize and
        returns where each channel's impulse came out (-1 if nowhere). */
    std::pair<int, int> impulsePositions (int delay, int blockSize, int total)
    {
        VoLatencyDelay delayLine;
        // A length of 1024 and 2 channels; the largest delay tested is 1023.
        delayLine.setup (1024, 2, delay);

        juce::AudioBuffer<float> audio (2, total);
        audio.clear();
        audio.setSample (0, 0, 1.0f);
        audio.setSample (1, 0, -0.5f);

        for (int start = 0; start < total; start += blockSize)
        {
            // The last block is clamped to the samples that remain.
            const auto n = juce::jmin (blockSize, total - start);
            juce::dsp::AudioBlock<float> block (audio.getArrayOfWritePointers(), 2, (size_t) start, (size_t) n);
            juce::dsp::ProcessContextReplacing<float> context (block);
            delayLine.process (context, n);
        }

        // Returns the index of the first non-zero sample if it holds the expected value, -2 if
        // that first sample holds anything else, and -1 if the channel stayed silent.
        auto find = [&] (int ch, float value)
        {
            for (int i = 0; i < total; ++i)
                if (audio.getSample (ch, i) != 0.0f)
                    return audio.getSample (ch, i) == value ? i : -2;
            return -1;
        };

        return { find (0, 1.0f), find (1, -0.5f) };
    }
}

TEST (LatencyDelay, DelaysByExactlyItsSampleCountAcrossBlockBoundaries)
{
    struct Case { int delay; int blockSize; };
    // Covers single-sample blocks, block sizes that do not divide the delay (44 in blocks of 7), a
    // delay of 1023 in a line of 1024, and a 4096 block that is clamped to the 2048 total, making
    // the whole run a single call.
    for (auto c : { Case { 1, 1 }, Case { 2, 1 }, Case { 2, 3 }, Case { 4, 64 }, Case { 44, 7 }, Case { 1023, 256 }, Case { 300, 4096 } })
    {
        const auto [left, right] = impulsePositions (c.delay, c.blockSize, 2048);
        EXPECT_EQ (left, c.delay) << "delay " << c.delay << ", blocks of " << c.blockSize;
        EXPECT_EQ (right, c.delay) << "delay " << c.delay << ", blocks of " << c.blockSize;
    }
}

TEST (LatencyDelay, WithNoDelayPassesTheBlockAndForgetsWhatItHeld)
{
    VoLatencyDelay delayLine;
    delayLine.setup (64, 2, 8);

    juce::AudioBuffer<float> audio (2, 4);
    audio.clear();
    audio.setSample (0, 0, 1.0f);
    juce::dsp::AudioBlock<float> block (audio);
    juce::dsp::ProcessContextReplacing<float> context (block);
    // With a delay of 8, the impulse is still held in the line after these 4 samples and has not
    // yet come out.
    delayLine.process (context, 4);

    // delaySamples is changed directly, without calling setup again.
    delayLine.delaySamples = 0;
    audio.clear();
    audio.setSample (0, 1, 0.25f);
    delayLine.process (context, 4);
    // With no delay, the 0.25 stays at index 1.
    EXPECT_EQ (audio.getSample (0, 1), 0.25f);

    // The impulse held before the switch must not come back when a delay returns.
    delayLine.delaySamples = 8;
    juce::AudioBuffer<float> later (2, 16);
    later.clear();
    juce::dsp::AudioBlock<float> laterBlock (later);
    juce::dsp::ProcessContextReplacing<float> laterContext (laterBlock);
    // 16 samples at a delay of 8 would bring out anything still held from before the switch.
    delayLine.process (laterContext, 16);
    EXPECT_EQ (later.getMagnitude (0, 16), 0.0f);
}

TEST (LatencyDelay, ProcessesOnlyTheChannelsItHasRingsFor)
{
    VoLatencyDelay delayLine;
    delayLine.setup (32, 1, 3);

    juce::AudioBuffer<float> audio (2, 8);
    audio.clear();
    audio.setSample (0, 0, 1.0f);
    audio.setSample (1, 0, 1.0f);
    juce::dsp::AudioBlock<float> block (audio);
    juce::dsp::ProcessContextReplacing<float> context (block);
    delayLine.process (context, 8);

    // Channel 0, the only one set up, moves its impulse to sample 3; channel 1 keeps its impulse
    // at sample 0.
    EXPECT_EQ (audio.getSample (0, 3), 1.0f);
    EXPECT_EQ (audio.getSample (1, 0), 1.0f);
}
