/*
 * Checks an envelope follower that rectifies a stereo or mono block into a smoothed level, scales
 * it by a gain that glides once per block, and writes it to a one-channel output clipped at one.
 * The attack and release knobs and the sample rate set the coefficients, and the follower picks up
 * knob changes at its next process call. Follower prepares one instance and feeds it constant
 * levels block by block, so each case reads the level after a known number of samples.
 */
#include <gtest/gtest.h>
#include "dsp/VoEnvFollower.h"

namespace
{
    /** A prepared follower with its one-channel output, fed constant levels block by block. */
    struct Follower
    {
        explicit Follower (double rate, int blockSize = 64, float gainKnob = 0.0f)
            : output (1, blockSize), block (blockSize)
        {
            // The gain is set even at knob 0, because an unset gain keeps the output silent (see
            // StaysSilentUntilItsGainIsSet). Knob 0 gives a current gain of exactly 1 after the
            // first block.
            follower.setGain (gainKnob);
            follower.prepare ({ rate, (juce::uint32) blockSize, 2 });
        }

        /** Feeds `numSamples` of a constant level on `channels` channels; returns the last output. */
        float feed (float level, int numSamples, int channels = 2)
        {
            juce::AudioBuffer<float> input (channels, block);
            float last = 0.0f;

            // Whole blocks go first, then a shorter remainder: 100 samples with a block of 64 go
            // as 64 then 36, and the value returned is output sample 35. The input is filled for a
            // full block, but process is told only n.
            for (int done = 0; done < numSamples; done += block)
            {
                const auto n = juce::jmin (block, numSamples - done);
                for (int ch = 0; ch < channels; ++ch)
                    juce::FloatVectorOperations::fill (input.getWritePointer (ch), level, block);

                juce::dsp::AudioBlock<float> inputBlock (input);
                juce::dsp::ProcessContextReplacing<float> context (inputBlock);
                juce::dsp::AudioBlock<float> outputBlock (output);
                follower.process (outputBlock, context, n);
                last = output.getSample (0, n - 1);
            }

            return last;
        }

        VoEnvFollower follower;
        juce::AudioBuffer<float> output;
        int block;
    };

    // Closed form of a one-pole smoother: from 0, with coefficient^elapsed = e^-1, it gives 0.632
    // × to, the one-time-constant point.
    float timeConstantResponse (float from, float to, int elapsed, float coefficient)
    {
        return to + (from - to) * std::pow (coefficient, (float) elapsed);
    }
}

TEST (EnvelopeFollower, ComputesAttackAndReleaseCoefficientsFromKnobAndRate)
{
    // Each coefficient is exp(-1 / (seconds × rate)); for example, 0.03 s at 48000 Hz is 1440
    // samples, giving about 0.999306.
    const struct { float attackKnob, releaseKnob; double rate; float attackSeconds, releaseSeconds; } cases[] = {
        { 0.0f, 1.0f, 48000.0, 0.03f, 1.0f },
        { 0.5f, 0.5f, 44100.0, 0.051929f, 0.248118f },
        { 1.0f, 0.0f, 96000.0, 0.15f, 0.08f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "attack " << c.attackKnob << ", release " << c.releaseKnob << ", " << c.rate);
        VoEnvFollower follower;
        follower.setAttack (c.attackKnob);
        follower.setRelease (c.releaseKnob);
        follower.prepare ({ c.rate, 64, 2 });

        EXPECT_NEAR (follower.getAttackCoefficient(), std::exp (-1.0 / (c.attackSeconds * c.rate)), 1.0e-6);
        EXPECT_NEAR (follower.getReleaseCoefficient(), std::exp (-1.0 / (c.releaseSeconds * c.rate)), 1.0e-6);
    }
}

TEST (EnvelopeFollower, ReplacesANonFiniteCoefficient)
{
    // A zero time with a zero rate, or a NaN time, falls back to 0.99.
    EXPECT_EQ (VoEnvFollower::coefficientFor (0.0f, 0.0), 0.99f);
    EXPECT_EQ (VoEnvFollower::coefficientFor (std::numeric_limits<float>::quiet_NaN(), 48000.0), 0.99f);
}

TEST (EnvelopeFollower, TakesAKnobChangeAtTheNextBlock)
{
    Follower f (48000.0);
    f.follower.setAttack (0.0f);
    // setAttack alone leaves the coefficient as it was. It becomes exp(-1 / 1440) only after one
    // sample has been processed.
    EXPECT_NE (f.follower.getAttackCoefficient(), (float) std::exp (-1.0 / 1440.0));

    f.feed (0.0f, 1);
    EXPECT_FLOAT_EQ (f.follower.getAttackCoefficient(), (float) std::exp (-1.0 / 1440.0));
}

TEST (EnvelopeFollower, RisesTowardsAStepWithTheAttackTimeAndFallsWithTheReleaseTime)
{
    const auto rate = 48000.0;
    Follower f (rate);
    f.follower.setAttack (0.5f);
    f.follower.setRelease (0.5f);
    // A silent block applies the knob changes before the step begins.
    f.feed (0.0f, 64);

    // Both channels at 0.25: the rectified mono sum is 0.707 x 0.5.
    const auto level = 0.707f * 0.5f;
    // 0.051929 s × 48000 rounds to 2493 samples, after which the output should be about 0.632 ×
    // 0.3535 ≈ 0.2235.
    const auto attackSamples = (int) std::round (VoEnvFollower::attackSecondsFor (0.5f) * rate);
    const auto risen = f.feed (0.25f, attackSamples);
    EXPECT_NEAR (risen, level * (1.0f - std::exp (-1.0f)), 0.002f);
    EXPECT_NEAR (risen, timeConstantResponse (0.0f, level, attackSamples, f.follower.getAttackCoefficient()), 1.0e-4f);

    // A full second at the level lets the envelope settle at 0.3535, so the release should bring
    // it to e^-1 of that, about 0.130.
    f.feed (0.25f, (int) rate);
    const auto releaseSamples = (int) std::round (VoEnvFollower::releaseSecondsFor (0.5f) * rate);
    const auto fallen = f.feed (0.0f, releaseSamples);
    EXPECT_NEAR (fallen, level * std::exp (-1.0f), 0.002f);
}

TEST (EnvelopeFollower, UsesTheFirstChannelAloneForAMonoInput)
{
    Follower f (48000.0);
    // One channel at -0.5 settles where the stereo pair at 0.25 does, so the negative level is
    // rectified and no second channel is summed in.
    EXPECT_NEAR (f.feed (-0.5f, 48000, 1), 0.707f * 0.5f, 1.0e-4f);
}

TEST (EnvelopeFollower, ClipsItsOutputAtOne)
{
    // Two full-scale channels take the envelope to 0.707 × 2 = 1.414, which getEnvelope reports
    // unclipped, while the output is held at exactly 1.
    Follower f (48000.0, 64, 1.0f);
    EXPECT_EQ (f.feed (1.0f, 48000), 1.0f);
    EXPECT_NEAR (f.follower.getEnvelope(), 1.414f, 1.0e-3f);
}

TEST (EnvelopeFollower, StaysSilentUntilItsGainIsSet)
{
    VoEnvFollower follower;
    follower.prepare ({ 48000.0, 64, 2 });
    juce::AudioBuffer<float> input (2, 64), output (1, 64);

    for (int b = 0; b < 100; ++b)
    {
        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::fill (input.getWritePointer (ch), 0.5f, 64);
        juce::dsp::AudioBlock<float> inputBlock (input), outputBlock (output);
        juce::dsp::ProcessContextReplacing<float> context (inputBlock);
        follower.process (outputBlock, context, 64);
    }

    // The envelope still follows the input; only the output stays at zero.
    EXPECT_GT (follower.getEnvelope(), 0.5f);
    EXPECT_EQ (output.getMagnitude (0, 64), 0.0f);
}

TEST (EnvelopeFollower, RampsItsGainOneStepPerBlock)
{
    // Knob 1 glides the gain from 1 to 1.258925 (+2 dB), one step per block. That takes 22 blocks
    // at 44100 Hz and 24 at 48000 Hz, about 32 ms of 64-sample blocks at each rate, and only the
    // last block reaches the target.
    for (const auto& [rate, steps] : { std::pair { 44100.0, 22 }, std::pair { 48000.0, 24 } })
    {
        SCOPED_TRACE (rate);
        Follower f (rate);
        f.feed (0.0f, 64);
        EXPECT_EQ (f.follower.getCurrentGain(), 1.0f);

        f.follower.setGain (1.0f);
        f.feed (0.0f, 64 * (steps - 1));
        EXPECT_LT (f.follower.getCurrentGain(), 1.2589f);
        EXPECT_GT (f.follower.getCurrentGain(), 1.24f);

        f.feed (0.0f, 64);
        EXPECT_NEAR (f.follower.getCurrentGain(), 1.258925f, 1.0e-5f);
    }
}

TEST (EnvelopeFollower, CarriesItsEnvelopeThroughReset)
{
    Follower f (48000.0);
    f.feed (0.5f, 4800);
    const auto before = f.follower.getEnvelope();

    // reset keeps the envelope, so the next output continues from it rather than from zero.
    f.follower.reset();
    EXPECT_EQ (f.follower.getEnvelope(), before);
    EXPECT_NEAR (f.feed (0.5f, 1), before, 1.0e-3f);
}

TEST (EnvelopeFollower, RecoversFromANonFiniteInput)
{
    Follower f (48000.0);
    // A NaN input must not leave NaN in the output, and after reset a 0.5 input must again raise
    // the output above 0.3 within a second.
    f.feed (std::numeric_limits<float>::quiet_NaN(), 64);
    EXPECT_TRUE (std::isfinite (f.output.getMagnitude (0, 64)));

    f.follower.reset();
    EXPECT_GT (f.feed (0.5f, 48000), 0.3f);
}
