/*
 * Checks VoHalfBandOversampler against the 2x half-band polyphase IIR stage of
 * juce::dsp::Oversampling, requiring bit-exact output. It tests both the oversampler's block calls
 * and its lane-set loops, in native and scalar lane forms. expectSameBitsAsTheFramework feeds
 * identical noise to both in cycling block sizes. It compares every up-sampled block before the
 * framework's down step, then compares the whole down-sampled signal at the end. Further tests
 * check the reported latency, that reset clears the filter state, and that driveSineLanes matches
 * driveSine over a dense ramp plus huge and non-finite inputs.
 */
#include <gtest/gtest.h>
#include "dsp/VoHalfBandOversampler.h"
#include "dsp/VoSkein_FilterMode_Base.h"

namespace
{
    using FrameworkOversampler = juce::dsp::Oversampling<float>;

    // Uniform noise in [-1, 1) from a fixed seed, so both paths get identical input and any
    // failure repeats from run to run.
    juce::AudioBuffer<float> noise (int channels, int numSamples, int seed)
    {
        juce::Random random (seed);
        juce::AudioBuffer<float> audio (channels, numSamples);
        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < numSamples; ++i)
                audio.setSample (ch, i, random.nextFloat() * 2.0f - 1.0f);
        return audio;
    }

    /** The same signal through the framework's 2x IIR oversampler and through ours, in blocks
        of the given sizes; every up-sampled and every down-sampled sample must be identical. */
    template <typename UpDown>
    void expectSameBitsAsTheFramework (int channels, std::initializer_list<int> blockSizes, UpDown&& upDown)
    {
        // Factor 1 is a single 2x stage; the two false flags turn off maximum quality and integer
        // latency.
        FrameworkOversampler framework ((size_t) channels, 1, FrameworkOversampler::filterHalfBandPolyphaseIIR, false, false);
        // The framework is sized for blocks of up to 512 samples, which is why no block size
        // passed in here exceeds 512.
        framework.initProcessing (512);
        VoHalfBandOversampler ours;

        auto theirs = noise (channels, 4000, 3);
        // A copy, so both paths start from the same samples; each is then processed in place.
        auto mine = theirs;
        // 1024 samples per channel holds the up-sampled output of the largest block, 2 x 512.
        juce::AudioBuffer<float> upMine (channels, 1024);

        int start = 0;
        for (int k = 0; start < theirs.getNumSamples(); ++k)
        {
            // Block sizes cycle through the list, and the last block is clamped. Worked example
            // for { 512, 1, 37, 128 }: one cycle is 678 samples, five cycles reach 3390, then 512,
            // 1 and 37 reach 3940, and the final 128 is clamped to the 60 that remain.
            const auto n = juce::jmin (*(blockSizes.begin() + (size_t) k % blockSizes.size()), theirs.getNumSamples() - start);
            juce::dsp::AudioBlock<float> theirBlock (theirs.getArrayOfWritePointers(), (size_t) channels, (size_t) start, (size_t) n);
            juce::dsp::AudioBlock<float> myBlock (mine.getArrayOfWritePointers(), (size_t) channels, (size_t) start, (size_t) n);

            // The framework returns a view of its own up-sampled buffer. It is compared before
            // processSamplesDown runs, because that call writes the down-sampled result back into
            // theirBlock.
            const auto upTheirs = framework.processSamplesUp (theirBlock);
            juce::dsp::AudioBlock<float> upBlock (upMine.getArrayOfWritePointers(), (size_t) channels, (size_t) (2 * n));
            // upDown must fill upBlock and write the down-sampled result back into myBlock in
            // place, as the framework does with theirBlock.
            upDown (ours, myBlock, upBlock);

            for (int ch = 0; ch < channels; ++ch)
                for (int i = 0; i < 2 * n; ++i)
                    ASSERT_EQ (upBlock.getSample (ch, i), upTheirs.getSample (ch, i)) << "up, channel " << ch << ", sample " << start * 2 + i;

            framework.processSamplesDown (theirBlock);
            start += n;
        }

        // The down-sampled comparison runs once over the whole signal, because every block was
        // already replaced in place by the loop.
        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < theirs.getNumSamples(); ++i)
                ASSERT_EQ (mine.getSample (ch, i), theirs.getSample (ch, i)) << "down, channel " << ch << ", sample " << i;
    }

    /** Ours through the block calls. */
    void blockCalls (VoHalfBandOversampler& ours, juce::dsp::AudioBlock<float>& host, juce::dsp::AudioBlock<float>& up)
    {
        // Up then down on the same up block, the same order the framework is driven in.
        ours.processUp (host, up);
        ours.processDown (up, host);
    }

    /** Ours through the lane-set loops the filter modes use, in the given lane form. */
    template <typename V>
    void laneLoops (VoHalfBandOversampler& ours, juce::dsp::AudioBlock<float>& host, juce::dsp::AudioBlock<float>& up)
    {
        const auto n = (int) host.getNumSamples();
        const auto stereo = host.getNumChannels() > 1;
        // Four floats per host sample: two up-rate samples for the left channel, then two for the
        // right. In mono the right pair is still allocated.
        std::vector<float> lanes (4 * (size_t) n);

        // The identity callback returns each lane value unchanged, and its int argument is
        // ignored. A null right pointer signals mono.
        ours.upToLanes<V> (host.getChannelPointer (0), stereo ? host.getChannelPointer (1) : nullptr, n, 1.0f, lanes.data(),
                           [] (V x, int) { return x; });

        // Unpacks the lanes into upBlock for comparison: lanes[4i] and lanes[4i+1] become left
        // up-rate samples 2i and 2i+1, and lanes[4i+2] and lanes[4i+3] the right's.
        for (int i = 0; i < n; ++i)
        {
            up.setSample (0, 2 * i, lanes[(size_t) (4 * i)]);
            up.setSample (0, 2 * i + 1, lanes[(size_t) (4 * i + 1)]);
            if (stereo)
            {
                up.setSample (1, 2 * i, lanes[(size_t) (4 * i + 2)]);
                up.setSample (1, 2 * i + 1, lanes[(size_t) (4 * i + 3)]);
            }
        }

        // Down-samples from the same lanes straight into the host block in place, passing the same
        // mono convention as the up call.
        ours.downFromLanes<V> (lanes.data(), n, 1.0f, host.getChannelPointer (0), stereo ? host.getChannelPointer (1) : nullptr);
    }
}

TEST (HalfBandOversampler, givesTheFrameworksSamplesBitForBitInEveryForm)
{
    for (const auto channels : { 1, 2 })
    {
        SCOPED_TRACE (channels);
        // Block calls get a full 512 block, single samples and an odd 37; the lane loops get
        // smaller sizes, including 3.
        expectSameBitsAsTheFramework (channels, { 512, 1, 37, 128 }, blockCalls);
        expectSameBitsAsTheFramework (channels, { 16, 3, 64 }, laneLoops<VoLanes::Native>);
        expectSameBitsAsTheFramework (channels, { 16, 3, 64 }, laneLoops<VoLanes::Scalar>);
    }
}

TEST (HalfBandOversampler, hasTheFrameworksLatencyAndResetsToSilence)
{
    const FrameworkOversampler framework (2, 1, FrameworkOversampler::filterHalfBandPolyphaseIIR, false, false);
    // The latency must equal the framework's and also be exactly 2 samples.
    EXPECT_EQ (VoHalfBandOversampler::getLatencyInSamples(), framework.getLatencyInSamples());
    EXPECT_EQ ((int) VoHalfBandOversampler::getLatencyInSamples(), 2);

    VoHalfBandOversampler ours;
    auto audio = noise (2, 64, 5);
    juce::AudioBuffer<float> up (2, 128);
    juce::dsp::AudioBlock<float> host (audio), upBlock (up);
    // The first pass loads the filter state with noise. After reset, an all-zero input must give
    // exact zeros at both rates, or some noise would leak through.
    ours.processUp (host, upBlock);
    ours.reset();

    audio.clear();
    ours.processUp (host, upBlock);
    ours.processDown (upBlock, host);
    EXPECT_EQ (up.getMagnitude (0, 128), 0.0f);
    EXPECT_EQ (audio.getMagnitude (0, 64), 0.0f);
}

//==============================================================================
TEST (DriveStage, lanesGiveTheScalarShapersBitsForEveryInput)
{
    std::vector<float> inputs;
    for (int i = -4000; i <= 4000; ++i)
        inputs.push_back ((float) i * 0.0025f * juce::MathConstants<float>::pi);   // -10 pi .. 10 pi, both edges of +-pi

    // Huge, infinite, NaN and negative-zero inputs, checked alongside the ramp.
    for (const auto x : { 3.0e9f, -1.0e7f, 3.4e38f, std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(), -0.0f })
        inputs.push_back (x);

    // 8001 ramp values plus 7 specials make 8008, already a multiple of 4, so this adds nothing
    // now. It keeps every load reading a full group of four if the list changes.
    while (inputs.size() % 4 != 0)
        inputs.push_back (0.0f);

    const auto check = [&] (auto lanesOfType)
    {
        using V = decltype (lanesOfType);
        for (size_t i = 0; i < inputs.size(); i += 4)
        {
            float out[4];
            // Loads four inputs into one lane set, shapes them together and stores all four.
            driveSineLanes (V::load (inputs.data() + i)).store (out);

            for (size_t k = 0; k < 4; ++k)
            {
                const auto expected = driveSine (inputs[i + k]);
                // NaN never equals itself, so two NaNs count as a match. -0.0f equals 0.0f, so the
                // sign of a zero result is not checked.
                EXPECT_TRUE (out[k] == expected || (std::isnan (out[k]) && std::isnan (expected))) << inputs[i + k];
            }
        }
    };

    check (VoLanes::Native {});
    check (VoLanes::Scalar {});
}
