/*
 * Tests the SVF filter-mode engine as a whole. A fixture lends it ten modulation rows and two
 * source channels, feeds it seeded white noise in blocks, and sets parameters by string id as a
 * listener would. The tests then check the outcome in two ways. Some read the RMS levels of the
 * output. Others read what the engine exposes: getLastControls, the offset range, the drive
 * placement, the LFO and the SVF unit. Between them they cover reported latency, cutoff and mode,
 * stereo offset, per-block ramps, LFO sync, reset, modulation depth, and blocks narrower or
 * shorter than prepared.
 */
#include <gtest/gtest.h>
#include "dsp/VoSkein_FilterModeEngine_SVF.h"
#include "dsp/VoCurves.h"

namespace
{
    struct SvfEngineFixture : public ::testing::Test
    {
        // Every test starts at 48 kHz, 128-sample blocks and stereo; a test that needs another
        // rate or size calls prepare again.
        void SetUp() override { prepare (48000.0, 128, 2); }

        void prepare (double rate, int blockSize, int channels)
        {
            sampleRate = rate;
            rows.setSize (10, blockSize);
            sources.setSize (2, blockSize);
            sources.clear();
            // At least three channels, so the channel test can keep a marker on channel 2 that the
            // engine only sees when a block is built with three channels.
            audio.setSize (juce::jmax (3, channels), blockSize);
            // Lending the rows zeroes them, as the modulation test checks by filling row 3 with 9
            // first.
            engine.setModBuffers (rows.getArrayOfWritePointers(), blockSize, 10);
            engine.prepare ({ rate, (juce::uint32) blockSize, (juce::uint32) channels });
        }

        void set (const juce::String& id, float value) { engine.parameterChanged (id, value); }

        /** Processes blocks of white noise; returns the RMS per channel over the last half. */
        std::array<float, 2> runNoise (int numBlocks, int channels = 2, int blockSize = -1, float ppq = 0.0f, bool playing = false)
        {
            // A blockSize of -1 means the buffer's full length, 128 at the default.
            const auto n = blockSize > 0 ? blockSize : audio.getNumSamples();
            std::array<double, 2> sum {};
            int counted = 0;

            for (int b = 0; b < numBlocks; ++b)
            {
                // Only the first two channels get noise; channel 2 keeps whatever the test put
                // there.
                for (int ch = 0; ch < juce::jmin (2, channels); ++ch)
                    for (int i = 0; i < n; ++i)
                        audio.setSample (ch, i, random.nextFloat() - 0.5f);

                // The block covers only the first `channels` channels and n samples, so the engine
                // can get a narrower or shorter view than audio holds.
                juce::dsp::AudioBlock<float> block (audio.getArrayOfWritePointers(), (size_t) channels, (size_t) n);
                juce::dsp::ProcessContextReplacing<float> context (block);
                engine.process (context, sources, ppq, playing, n);

                // Only the second half of the blocks is measured, so ramps and filter settling are
                // left out; with 200 blocks, blocks 100 to 199 are counted.
                if (b >= numBlocks / 2)
                {
                    for (int ch = 0; ch < juce::jmin (2, channels); ++ch)
                        sum[(size_t) ch] += std::pow (audio.getRMSLevel (ch, 0, n), 2.0);
                    ++counted;
                }
            }

            return { (float) std::sqrt (sum[0] / counted), (float) std::sqrt (sum[1] / counted) };
        }

        // Discards the levels; used only to advance the engine's per-block ramps.
        void runBlocks (int numBlocks) { runNoise (numBlocks); }

        double sampleRate = 48000.0;
        VoSkein_FilterModeEngine_SVF engine;
        juce::AudioBuffer<float> rows, sources, audio;
        juce::Random random { 42 };
    };
}

TEST_F (SvfEngineFixture, reportsTheOversamplersTruncatedLatencyOfTwoAtEveryRate)
{
    for (const auto rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        prepare (rate, 256, 2);
        EXPECT_EQ (engine.getLatencySamples(), 2) << rate;
    }
}

TEST_F (SvfEngineFixture, lowPassCutoffDarkensNoiseAndHighPassThinsIt)
{
    set ("svf_cf_smth", 0.0f);
    set ("svf_cf", 1.0f);
    // Index 1 is the right channel, which the offset never moves.
    const auto open = runNoise (200)[1];
    set ("svf_cf", 0.3f);
    const auto closed = runNoise (200)[1];
    EXPECT_LT (closed, 0.5f * open);

    set ("svf_mode", 1.0f);
    const auto highPassLowCut = runNoise (200)[1];
    set ("svf_cf", 1.0f);
    const auto highPassHighCut = runNoise (200)[1];
    // White noise carries most of its power in the highs, so even a high cut leaves much.
    EXPECT_LT (highPassHighCut, 0.7f * highPassLowCut);
}

TEST_F (SvfEngineFixture, offsetMovesTheLeftCutoffAgainstTheRightOneWithinItsRange)
{
    set ("svf_cf_smth", 0.0f);
    set ("svf_cf", 0.5f);

    // Selector 2 gives a range of 3 octaves, so offset knob 1 reads back as +3 and knob 0 as -3,
    // moving the left cutoff that far from the right.
    set ("svf_offset_range", 2.0f);
    set ("svf_offset", 1.0f);
    auto levels = runNoise (200);
    EXPECT_GT (levels[0], 1.5f * levels[1]) << "left three octaves up is brighter";
    EXPECT_FLOAT_EQ (engine.getLastControls().offset, 3.0f);

    set ("svf_offset", 0.0f);
    levels = runNoise (200);
    EXPECT_LT (levels[0], 0.67f * levels[1]);
    EXPECT_FLOAT_EQ (engine.getLastControls().offset, -3.0f);

    // Selectors 0, 1 and 2 map to 1, 2 and 3 octaves; an out-of-range 7 still gives 3.
    for (const auto& [selector, octaves] : { std::pair { 0.0f, 1.0f }, { 1.0f, 2.0f }, { 2.0f, 3.0f }, { 7.0f, 3.0f } })
    {
        set ("svf_offset_range", selector);
        EXPECT_EQ (engine.getOffsetRange(), octaves) << selector;
    }
}

TEST_F (SvfEngineFixture, resonanceRampsOverFloorOf04MsTimesRateBlocksWhileLfoDepthJumps)
{
    // Two blocks first, so the ramps start from the default values.
    runBlocks (2);
    set ("svf_reso", 1.0f);
    set ("svf_lfo_depth", 1.0f);

    runBlocks (1);
    EXPECT_FLOAT_EQ (engine.getLastControls().lfoDepth, 0.9999f) << "depth takes its value at once";
    // The ramp length is floor(0.4 ms x 48000) = floor(19.2) = 19 blocks, so one block in
    // resonance sits at 1/19. After 18 blocks it is still below 1, and the 19th block lands on
    // exactly 1.
    EXPECT_NEAR (engine.getLastControls().resonance, 1.0f / 19.0f, 1.0e-5f) << "19 steps at 48 kHz";

    runBlocks (17);
    EXPECT_LT (engine.getLastControls().resonance, 1.0f);
    runBlocks (1);
    EXPECT_EQ (engine.getLastControls().resonance, 1.0f);

    set ("svf_lfo_depth", 0.0f);
    runBlocks (1);
    // Depth is bipolar with no ramp: knob 1 gives 0.9999, knob 0 gives -0.9999 and knob 0.5 gives
    // 0.
    EXPECT_FLOAT_EQ (engine.getLastControls().lfoDepth, -0.9999f);
    set ("svf_lfo_depth", 0.5f);
    runBlocks (1);
    EXPECT_EQ (engine.getLastControls().lfoDepth, 0.0f);
}

TEST_F (SvfEngineFixture, driveKnobSetsAShaperGainFrom1To30)
{
    runBlocks (1);
    EXPECT_EQ (engine.getLastControls().driveGain, 1.0f);

    set ("svf_drive", 1.0f);
    // Forty blocks outlast the ramp, so the gain reaches its top value of 30.
    runBlocks (40);
    EXPECT_FLOAT_EQ (engine.getLastControls().driveGain, 30.0f);

    set ("svf_drive_prepost", 1.0f);
    EXPECT_TRUE (engine.isDrivePost());
    const auto levels = runNoise (20);
    EXPECT_TRUE (std::isfinite (levels[0]));
    // Even with the drive after the filter at gain 30, the output stays finite and its RMS stays
    // below 2.
    EXPECT_LT (levels[0], 2.0f);
}

TEST_F (SvfEngineFixture, lfoRateKnobWaitsWhileSyncedAndTakesOverWhenSyncIsSwitchedOff)
{
    set ("svf_lfo_syncrate", 12.0f);
    set ("svf_lfo_sync", 1.0f);
    engine.setBpm (140.0f);
    // While sync is on, this rate knob is ignored; selector 12 at 140 BPM yields 140 / 60 Hz
    // instead.
    set ("svf_lfo_rate", 1.0f);
    runBlocks (1);
    EXPECT_NEAR (engine.getLfo().getRateTarget(), 140.0f / 60.0f, 1.0e-5f) << "synced to the host tempo";

    set ("svf_lfo_sync", 0.0f);
    runBlocks (1);
    // Once sync is off, the stored knob value of 1 takes over as a 20 Hz target.
    EXPECT_NEAR (engine.getLfo().getRateTarget(), 20.0f, 1.0e-3f);
}

TEST_F (SvfEngineFixture, syncedLfoPhaseFollowsTheHostPositionWhilePlaying)
{
    set ("svf_lfo_syncrate", 15.0f);    // half notes: 0.75 Hz at 90 BPM
    set ("svf_lfo_sync", 1.0f);
    set ("svf_lfo_phase", 0.0f);
    engine.setBpm (90.0f);
    runBlocks (1);      // lets the 1 ms rate ramp settle

    // At ppq 1.5, a half-note cycle puts the phase at 0.75. Then 128 samples at 0.75 Hz add 0.002,
    // for about 0.752.
    runNoise (1, 2, -1, 1.5f, true);
    // Re-synchronised to 0.75 cycles at the block start, then one block of 0.75 Hz.
    EXPECT_NEAR (engine.getLfo().getPhase(), 0.75f + 128.0f * 0.75f / 48000.0f, 1.0e-4f);
}

TEST_F (SvfEngineFixture, resetRestartsTheCutoffGlideFrom26Hz)
{
    set ("svf_cf", 1.0f);
    set ("svf_cf_smth", 1.0f);
    runBlocks (4);
    // After four blocks of a slow glide towards 1, reset sends the smoothed cutoff back to 0, and
    // one block later it is still below 0.01.
    engine.reset();
    runBlocks (1);
    EXPECT_LT (engine.getSvfUnit().getSmoothedCutoff(), 0.01f);
}

TEST_F (SvfEngineFixture, modulationRowsRaiseTheirKnobWhenADepthIsSet)
{
    // Row 3 is filled with 9 before being lent again, to show that lending zeroes it.
    juce::FloatVectorOperations::fill (rows.getWritePointer (3), 9.0f, rows.getNumSamples());
    engine.setModBuffers (rows.getArrayOfWritePointers(), rows.getNumSamples(), 10);
    EXPECT_EQ (rows.getMagnitude (3, 0, rows.getNumSamples()), 0.0f) << "lent rows start zeroed";

    juce::FloatVectorOperations::fill (sources.getWritePointer (0), 0.5f, sources.getNumSamples());
    set ("svf_reso", 0.25f);
    set ("svf_reso_mod1", 1.0f);       // + 1 x source 1
    runBlocks (40);
    // 0.25 plus 1 x 0.5 from source 0 gives 0.75, and row 3 carries the 0.5 of modulation per
    // sample.
    EXPECT_FLOAT_EQ (engine.getLastControls().resonance, 0.75f);
    EXPECT_FLOAT_EQ (rows.getSample (3, 0), 0.5f);

    // Knob 0.5 is a depth of 0, so resonance goes back to 0.25 and row 3 back to 0.
    set ("svf_reso_mod1", 0.5f);
    runBlocks (40);
    EXPECT_FLOAT_EQ (engine.getLastControls().resonance, 0.25f);
    EXPECT_EQ (rows.getSample (3, 0), 0.0f);
}

TEST_F (SvfEngineFixture, servesFewerChannelsAndShorterBlocksThanPreparedAndLeavesExtraChannelsAlone)
{
    // Depth and drive at their maximum, to stress the odd sizes.
    set ("svf_lfo_depth", 1.0f);
    set ("svf_drive", 1.0f);

    // The sizes include a one-sample block, odd lengths and three channels, one more than
    // prepared.
    for (const auto& [channels, blockSize] : { std::pair { 1, 128 }, { 2, 1 }, { 1, 37 }, { 2, 127 }, { 3, 64 } })
    {
        // The marker is refilled every round, because the three-channel round passes channel 2 to
        // the engine.
        for (int i = 0; i < audio.getNumSamples(); ++i)
            audio.setSample (2, i, 0.25f);

        const auto levels = runNoise (8, channels, blockSize);
        EXPECT_TRUE (std::isfinite (levels[0]) && std::isfinite (levels[1])) << channels << " x " << blockSize;
        // Only the left level must be non-zero, since a mono round leaves the right at 0.
        EXPECT_GT (levels[0], 0.0f);

        if (channels == 3)
        {
            // Sample 5 lies inside the 64-sample block, and runNoise never writes channel 2, so a
            // changed value would come from the engine.
            EXPECT_EQ (audio.getSample (2, 5), 0.25f) << "beyond the prepared channels";
        }
    }
}
