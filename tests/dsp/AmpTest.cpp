/*
 * Drives the amp stage with a constant 1.0 input in 64-sample blocks at 44.1 kHz and reads the
 * last output frame, so what comes out is the stage's gain. The tests check the level's decibel
 * curve, a constant-power pan, the level ramp after a prepare, the pan glide and both modulation
 * rows. Each test gets a fresh fixture, prepared and with cleared modulation rows, so values start
 * from the stage's defaults. Knobs change by ID through parameterChanged before any block runs.
 * Every expected value carries makeUpGain, and with the pan left alone it also carries the centre
 * gain sqrt(0.5).
 */
#include <gtest/gtest.h>
#include "dsp/VoSkein_Amp.h"

namespace
{
    constexpr double rate = 44100.0;
    constexpr int blockSize = 64;

    struct AmpFixture : public ::testing::Test
    {
        AmpFixture()
        {
            // Zeroed rows leave level and pan on their knobs alone; the modulation tests fill a
            // row afterwards.
            modSources.clear();
            amp.prepare ({ rate, (juce::uint32) blockSize, 2 });
        }

        /** Runs blocks of constant 1.0 and returns the last output frame (left, right). */
        std::pair<float, float> run (int numBlocks, int numChannels = 2)
        {
            // The input is refilled with 1.0 on every block because processing replaces it in
            // place.
            juce::AudioBuffer<float> audio (numChannels, blockSize);
            for (int b = 0; b < numBlocks; ++b)
            {
                for (int ch = 0; ch < numChannels; ++ch)
                    juce::FloatVectorOperations::fill (audio.getWritePointer (ch), 1.0f, blockSize);

                juce::dsp::AudioBlock<float> block (audio);
                juce::dsp::ProcessContextReplacing<float> context (block);
                amp.process (context, modSources, blockSize);
            }

            // Both reads take the last sample of the final block; with one channel, both read
            // channel 0.
            return { audio.getSample (0, blockSize - 1), audio.getSample (numChannels - 1, blockSize - 1) };
        }

        /** Enough blocks for every glide and the level's 20 ms ramp. */
        std::pair<float, float> settled() { return run (40); }

        VoSkein_Amp amp;
        // One row per modulation source: the _m1 parameters follow row 0 and the _m2 parameters
        // row 1, as the modulation tests fill them.
        juce::AudioBuffer<float> modSources { 2, blockSize };
    };

    // Constant-power centre: sqrt(0.5) squared on each side, 0.5 + 0.5 = 1.
    const float centrePan = std::sqrt (0.5f);
}

TEST_F (AmpFixture, LevelKnobFollowsTheDecibelCurve)
{
    // Full knob is 0 dB and zero knob is -24 dB; the quarter and half points pin the curve between
    // them.
    const struct { float knob, decibels; } cases[] { { 1.0f, 0.0f }, { 0.5f, -7.0294f }, { 0.25f, -12.0f }, { 0.0f, -24.0f } };

    for (const auto& c : cases)
    {
        amp.parameterChanged ("filt_amp", c.knob);
        const auto [left, right] = settled();
        const auto expected = juce::Decibels::decibelsToGain (c.decibels) * centrePan * VoSkein_Amp::makeUpGain;
        EXPECT_NEAR (left, expected, 1.0e-4f) << c.knob;
        EXPECT_NEAR (right, expected, 1.0e-4f) << c.knob;
    }
}

TEST_F (AmpFixture, PanKeepsConstantPowerFromEndToEnd)
{
    // Each pair keeps left squared plus right squared at 1, e.g. 0.75 + 0.25 at knob 0.25; the
    // hard ends are exact 0 and 1, so they get a tighter tolerance.
    const struct { float knob, left, right, tolerance; } cases[] { { 0.0f, 1.0f, 0.0f, 1.0e-6f },
                                                                   { 0.25f, std::sqrt (0.75f), 0.5f, 1.0e-4f },
                                                                   { 0.5f, centrePan, centrePan, 1.0e-4f },
                                                                   { 1.0f, 0.0f, 1.0f, 1.0e-6f } };
    for (const auto& c : cases)
    {
        amp.parameterChanged ("filt_pan", c.knob);
        const auto [left, right] = settled();
        EXPECT_NEAR (left, c.left * VoSkein_Amp::makeUpGain, c.tolerance) << c.knob;
        EXPECT_NEAR (right, c.right * VoSkein_Amp::makeUpGain, c.tolerance) << c.knob;
    }
}

TEST_F (AmpFixture, LevelRisesFromSilenceOverTwentyMillisecondsAfterThePrepare)
{
    // A fresh prepare with a 2048-sample block restarts the level ramp from silence, so one call
    // holds the whole rise.
    amp.prepare ({ rate, 2048, 2 });
    modSources.setSize (2, 2048);
    modSources.clear();

    juce::AudioBuffer<float> audio (2, 2048);
    for (int ch = 0; ch < 2; ++ch)
        juce::FloatVectorOperations::fill (audio.getWritePointer (ch), 1.0f, 2048);

    juce::dsp::AudioBlock<float> block (audio);
    juce::dsp::ProcessContextReplacing<float> context (block);
    amp.process (context, modSources, 2048);

    const auto full = centrePan * VoSkein_Amp::makeUpGain;
    // 20 ms at 44100 Hz is 882 samples: the first sample is near silence, sample 441 is about half
    // way, and ten samples past 882 the ramp is done.
    const auto rampSamples = (int) (0.02 * rate);
    EXPECT_LT (audio.getSample (0, 0), 0.01f * full);
    EXPECT_NEAR (audio.getSample (0, rampSamples / 2), 0.5f * full, 0.01f * full);
    EXPECT_NEAR (audio.getSample (0, rampSamples + 10), full, 1.0e-5f);
}

TEST_F (AmpFixture, PanGlidesOverSeventeenBlocksAt44100)
{
    // Settle at centre, then jump hard left: the right gain must stay above zero for 16 blocks
    // (1024 samples) and be exactly zero after the 17th (1088).
    settled();
    amp.parameterChanged ("filt_pan", 0.0f);

    for (int b = 1; b <= 17; ++b)
    {
        const auto right = run (1).second;
        EXPECT_EQ (right == 0.0f, b == 17) << "block " << b;
    }
}

TEST_F (AmpFixture, LevelModulationFollowsTheSourcesAndIsClippedAboveUnity)
{
    juce::FloatVectorOperations::fill (modSources.getWritePointer (0), 1.0f, blockSize);
    amp.parameterChanged ("filt_amp_m1", 1.0f);   // depth +1 on a source at +1: knob 1 + 1, clipped to 1.05

    const auto [left, right] = run (400);   // 0.58 s: the 20 Hz smoother has settled
    EXPECT_NEAR (left, 1.05f * centrePan * VoSkein_Amp::makeUpGain, 1.0e-3f);
    // Level modulation leaves the pan at centre, so both sides stay equal.
    EXPECT_NEAR (right, left, 1.0e-6f);

    amp.parameterChanged ("filt_amp_m1", 0.5f);   // depth 0: back on the plain level
    EXPECT_NEAR (settled().first, centrePan * VoSkein_Amp::makeUpGain, 1.0e-5f);
}

TEST_F (AmpFixture, PanModulationMovesTheImageWithTheSource)
{
    juce::FloatVectorOperations::fill (modSources.getWritePointer (1), -1.0f, blockSize);
    amp.parameterChanged ("filt_pan_m2", 0.75f);   // depth +0.5 on a source at -1: centre - 0.5 = hard left

    const auto [left, right] = run (400);
    // Hard left puts the whole made-up gain on the left and close to nothing on the right.
    EXPECT_NEAR (left, VoSkein_Amp::makeUpGain, 2.0e-3f);
    EXPECT_NEAR (right, 0.0f, 0.05f);
}

TEST_F (AmpFixture, MonoBlockGetsTheLeftGainWithoutTouchingAMissingChannel)
{
    amp.parameterChanged ("filt_pan", 0.25f);
    // A one-channel buffer: both returned values come from channel 0, which gets the left gain
    // sqrt(0.75) of a 0.25 pan.
    const auto [left, alsoLeft] = run (40, 1);
    EXPECT_NEAR (left, std::sqrt (0.75f) * VoSkein_Amp::makeUpGain, 1.0e-4f);
    EXPECT_EQ (left, alsoLeft);
}
