/*
 * Tests the resonator filter mode engine directly, without the main engine around it. The Engine
 * helper lends it ten zeroed modulation rows through setModBuffers before prepare. It then feeds
 * audio in pieces no longer than the prepared block, together with a sources buffer that stays
 * zero unless a test fills it. Results are read from the output channels, from rows 0 to 2, which
 * carry the cutoff modulation, and from the getters for spread, LFO rates, envelope and last
 * controls. Ramp lengths are checked in whole blocks, with rampBlocks turning a time into a block
 * count.
 */
#include <gtest/gtest.h>
#include "dsp/VoCurves.h"
#include "dsp/VoSkein_FilterModeEngine_Reso.h"

namespace
{
    using Reso = VoSkein_FilterModeEngine_Reso;
    using Placement = Reso::Placement;

    /** An engine prepared as the main engine prepares it: rows lent, then prepare. */
    struct Engine
    {
        explicit Engine (double rate = 48000.0, int blockSize = 64, int channels = 2)
            : block (blockSize), rows (10, blockSize), sources (2, blockSize)
        {
            // Rows and sources start cleared, so every row begins at zero and every modulation
            // source reads zero.
            rows.clear();
            sources.clear();
            engine.setModBuffers (rows.getArrayOfWritePointers(), blockSize, 10);
            engine.prepare ({ rate, (juce::uint32) blockSize, (juce::uint32) channels });
        }

        void set (const char* id, float value) { engine.parameterChanged (id, value); }

        /** Runs the buffer through in blocks of the prepared size. */
        void run (juce::AudioBuffer<float>& audio)
        {
            // Steps through the buffer one prepared block at a time, and the last piece may be
            // shorter: 100 samples at 64 run as 64 then 36.
            for (int start = 0; start < audio.getNumSamples(); start += block)
            {
                const auto n = juce::jmin (block, audio.getNumSamples() - start);
                juce::dsp::AudioBlock<float> whole (audio);
                auto sub = whole.getSubBlock ((size_t) start, (size_t) n);
                juce::dsp::ProcessContextReplacing<float> context (sub);
                // The same sources buffer goes with every piece, so a value a test writes into it
                // holds for each block.
                engine.process (context, sources, 0.0f, false, n);
            }
        }

        void runBlocks (int count, float level = 0.0f, int channels = 2)
        {
            juce::AudioBuffer<float> audio (channels, block * count);
            for (int ch = 0; ch < channels; ++ch)
                juce::FloatVectorOperations::fill (audio.getWritePointer (ch), level, audio.getNumSamples());
            run (audio);
        }

        const float* row (int index) const { return rows.getReadPointer (index); }

        Reso engine;
        int block;
        juce::AudioBuffer<float> rows, sources;
    };

    // Maps a band knob to a frequency on a log scale, from 64 Hz at 0 to 36 kHz at 1; 0.5 gives
    // about 1518 Hz.
    double bandCentreHz (float knob)
    {
        return 2.0 * 32.0 * std::pow (18000.0 / 32.0, (double) knob);
    }

    juce::AudioBuffer<float> sine (double rate, double hz, int numSamples)
    {
        juce::AudioBuffer<float> audio (2, numSamples);
        for (int i = 0; i < numSamples; ++i)
        {
            // Amplitude 0.1, identical on both channels, so any left-right difference comes from
            // the engine.
            const auto s = 0.1f * (float) std::sin (juce::MathConstants<double>::twoPi * hz * i / rate);
            audio.setSample (0, i, s);
            audio.setSample (1, i, s);
        }
        return audio;
    }

    // Floors rate x seconds into a block count: 48000 x 0.0009 = 43.2 gives 43, and 44100 x 0.0004
    // = 17.64 gives 17.
    int rampBlocks (double rate, double seconds) { return (int) std::floor (rate * seconds); }
}

TEST (ResoEngine, PlacesEachBandWhereItsRoutingModeSays)
{
    const float knobs[] = { 0.3f, 0.5f, 0.7f };
    // Rows are routing modes and columns are bands: in each mode one band sits in the centre and
    // the other two go left and right.
    const Placement expected[3][3] = {
        { Placement::centre, Placement::left, Placement::right },
        { Placement::left, Placement::centre, Placement::right },
        { Placement::left, Placement::right, Placement::centre },
    };

    for (int mode = 0; mode < 3; ++mode)
        for (int band = 0; band < 3; ++band)
        {
            SCOPED_TRACE (testing::Message() << "mode " << mode << ", band " << (band + 1));
            EXPECT_EQ (Reso::placementOf (mode, band), expected[mode][band]);

            Engine e;
            e.set ("reso_mode", (float) mode);
            e.set ("reso_bp1", knobs[0]);
            e.set ("reso_bp2", knobs[1]);
            e.set ("reso_bp3", knobs[2]);
            e.set ("reso_reso", 1.0f);
            e.set ("reso_sprd", 1.0f);
            // 200 silent blocks let the spread and resonance ramps reach their targets before
            // measuring.
            e.runBlocks (200);

            // A sine at the band's centre passes that band alone; its level per side shows where it sits.
            auto audio = sine (48000.0, bandCentreHz (knobs[band]), 24000);
            e.run (audio);
            // RMS over the second half, samples 12000 to 23999, leaves out the filters' settling.
            const auto left = audio.getRMSLevel (0, 12000, 12000);
            const auto right = audio.getRMSLevel (1, 12000, 12000);
            ASSERT_GT (left + right, 0.1f);

            // Centre means within 5 % of equal levels; a side means at least five times the other
            // side's level.
            if (expected[mode][band] == Placement::centre)
                EXPECT_NEAR (left / right, 1.0f, 0.05f);
            else if (expected[mode][band] == Placement::left)
                EXPECT_GT (left / right, 5.0f);
            else
                EXPECT_GT (right / left, 5.0f);
        }
}

TEST (ResoEngine, MixesAllThreeBandsIntoAOneChannelBlock)
{
    Engine e (48000.0, 64, 2);
    e.set ("reso_bp1", 0.3f);
    e.set ("reso_bp2", 0.5f);
    e.set ("reso_bp3", 0.7f);
    e.set ("reso_reso", 1.0f);
    e.set ("reso_sprd", 1.0f);
    // Settles using a one-channel block.
    e.runBlocks (200, 0.0f, 1);

    for (const auto knob : { 0.3f, 0.5f, 0.7f })
    {
        auto stereo = sine (48000.0, bandCentreHz (knob), 24000);
        juce::AudioBuffer<float> mono (1, stereo.getNumSamples());
        mono.copyFrom (0, 0, stereo, 0, 0, stereo.getNumSamples());
        e.run (mono);
        // Each band's centre frequency must come through well above the input sine's RMS of about
        // 0.07, even with only one channel to place it on.
        EXPECT_GT (mono.getRMSLevel (0, 12000, 12000), 0.5f) << "band at knob " << knob;
    }
}

TEST (ResoEngine, SpreadGainsRunFromTheCentreToAlmostOneSide)
{
    Engine e;
    // Unspread, both gains are about 0.7071, equal power in the centre.
    EXPECT_NEAR (e.engine.getSpreadGainLeft(), 0.7071f, 1.0e-3f);
    EXPECT_NEAR (e.engine.getSpreadGainRight(), 0.7071f, 1.0e-3f);

    e.set ("reso_sprd", 1.0f);
    e.runBlocks (100);
    EXPECT_EQ (e.engine.getSpreadValue(), 1.0f);
    EXPECT_NEAR (e.engine.getSpreadGainLeft(), 0.995f, 2.0e-3f);
    EXPECT_NEAR (e.engine.getSpreadGainRight(), 0.099f, 2.0e-3f);
}

TEST (ResoEngine, SpreadReachesItsGainsOneStepPerBlock)
{
    for (const auto rate : { 44100.0, 48000.0 })
    {
        SCOPED_TRACE (rate);
        Engine e (rate);
        // That is 43 blocks at 48000 Hz and 39 at 44100 Hz (44100 x 0.0009 = 39.69).
        const auto steps = rampBlocks (rate, 0.0009);
        e.set ("reso_sprd", 1.0f);

        // One block short of the count, the left gain is still below 0.99; the next block lands on
        // the full-spread value.
        e.runBlocks (steps - 1);
        EXPECT_LT (e.engine.getSpreadGainLeft(), 0.99f);
        e.runBlocks (1);
        EXPECT_NEAR (e.engine.getSpreadGainLeft(), 0.995f, 2.0e-3f);
    }
}

TEST (ResoEngine, APrepareDuringASpreadRampLeavesGainsThatMatchTheSpread)
{
    Engine e;
    e.set ("reso_sprd", 1.0f);
    e.runBlocks (10);
    // 10 blocks of a 43-block ramp leave the spread under half way.
    ASSERT_LT (e.engine.getSpreadValue(), 0.5f);

    // The ramp ends at its target on prepare; the gains must not stay at the value of block 10.
    e.engine.prepare ({ 48000.0, 64, 2 });
    EXPECT_EQ (e.engine.getSpreadValue(), 1.0f);
    EXPECT_NEAR (e.engine.getSpreadGainLeft(), 0.995f, 2.0e-3f);
    EXPECT_NEAR (e.engine.getSpreadGainRight(), 0.099f, 2.0e-3f);
}

TEST (ResoEngine, LimitsAModulatedSpreadJustBelowOne)
{
    Engine e;
    e.set ("reso_sprd", 1.0f);
    e.runBlocks (100);
    EXPECT_EQ (e.engine.getSpreadValue(), 1.0f);

    // Modulation slot 1 at full depth, with source 0 held at 1 in the shared sources buffer,
    // pushes the spread past 1, where it is held at 0.9999.
    e.set ("reso_sprd_mod1", 1.0f);
    juce::FloatVectorOperations::fill (e.sources.getWritePointer (0), 1.0f, e.block);
    e.runBlocks (100);
    EXPECT_FLOAT_EQ (e.engine.getSpreadValue(), 0.9999f);
}

TEST (ResoEngine, RoutesTheLfosToTheCutoffRowsAsTheModeSays)
{
    for (int mode = 0; mode < 3; ++mode)
    {
        SCOPED_TRACE (testing::Message() << "mode " << mode);
        Engine e;
        e.set ("reso_mode", (float) mode);
        e.set ("reso_lfo_dep", 1.0f);
        e.set ("reso_lfo_wave", 2.0f);   // rising ramp
        e.set ("reso_lfo_rate", 1.0f);   // 20 Hz, 26 Hz
        const auto* r0 = e.row (0);
        const auto* r1 = e.row (1);
        const auto* r2 = e.row (2);
        // Mode 1 puts the second LFO on row 1 and the inverted first on row 2, mode 2 swaps those
        // rows, and mode 0 copies row 0 to all three.
        const auto* lfo2Row = mode == 1 ? r1 : r2;
        float lowestLfo2 = 1.0f;

        // Two cycles of the second LFO, block by block.
        for (int b = 0; b < 80; ++b)
        {
            e.runBlocks (1);

            for (int i = 0; i < e.block; ++i)
            {
                // Row 0 stays at or above zero in every mode.
                ASSERT_GE (r0[i], 0.0f);
                lowestLfo2 = juce::jmin (lowestLfo2, lfo2Row[i]);

                if (mode == 0)
                {
                    ASSERT_EQ (r1[i], r0[i]);
                    ASSERT_EQ (r2[i], r0[i]);
                }
                else
                {
                    ASSERT_EQ ((mode == 1 ? r2 : r1)[i], -r0[i]);
                }
            }
        }

        if (mode != 0)
        {
            EXPECT_LT (lowestLfo2, 0.0f) << "the second LFO is bipolar";
        }

        // Free-running, the second LFO's rate target is 1.3 times the first's.
        EXPECT_NEAR (e.engine.getLfo (1).getRateTarget() / e.engine.getLfo (0).getRateTarget(), 1.3f, 1.0e-5f);
    }
}

TEST (ResoEngine, LeavesTheCutoffRowsAtZeroWithoutLfoOrEnvelopeDepth)
{
    Engine e;
    // Row 1 is pre-filled with 0.5, so a row the engine left untouched would fail the zero check.
    std::fill_n (e.rows.getWritePointer (1), e.block, 0.5f);
    e.set ("reso_lfo_dep", 0.0f);
    // 0.5 lies between the knob ends that move the rows up (1) and down (0).
    e.set ("reso_envf_dep", 0.5f);
    // One block at level 0.5: even with signal present, the follower stays at 0.
    e.runBlocks (1, 0.5f);

    for (int r = 0; r < 3; ++r)
        EXPECT_EQ (e.rows.getMagnitude (r, 0, e.block), 0.0f) << "row " << r;
    EXPECT_EQ (e.engine.getEnvFollower().getEnvelope(), 0.0f) << "the follower stays idle";
}

TEST (ResoEngine, MovesEveryCutoffWithTheEnvelopeInTheDepthsDirection)
{
    // Knob 1 gives positive and knob 0 negative depth; in every routing mode all three rows follow
    // the envelope with that sign.
    for (const auto& [knob, sign] : { std::pair { 1.0f, 1.0f }, std::pair { 0.0f, -1.0f } })
        for (int mode = 0; mode < 3; ++mode)
        {
            SCOPED_TRACE (testing::Message() << "depth knob " << knob << ", mode " << mode);
            Engine e;
            e.set ("reso_mode", (float) mode);
            e.set ("reso_envf_dep", knob);
            e.set ("reso_envf_gain", 0.0f);
            e.runBlocks (200, 0.5f);

            // Both channels at 0.5, scaled by 0.7 on the way in: the envelope settles at 0.707 x 0.7.
            for (int r = 0; r < 3; ++r)
                EXPECT_NEAR (e.row (r)[e.block - 1], sign * 0.707f * 0.7f, 0.01f) << "row " << r;
        }
}

TEST (ResoEngine, GivesBothLfosTheSameRateWhileSyncedAndTheRatioWhenFree)
{
    Engine e;
    e.set ("reso_lfo_rate", 0.5f);
    e.set ("reso_lfo_syncrate", 12.0f);
    e.set ("reso_lfo_sync", 1.0f);
    e.set ("reso_lfo_rate", 0.8f);   // stored while synced
    e.runBlocks (1);
    // While synced, both LFOs share one rate with no 1.3 ratio.
    EXPECT_EQ (e.engine.getLfo (0).getRateTarget(), e.engine.getLfo (1).getRateTarget());

    e.set ("reso_lfo_sync", 0.0f);
    e.runBlocks (1);
    // Turning sync off applies the rate stored while synced, 0.8, through the log curve from 0.01
    // to 20.
    const auto free = VoCurves::logRangeCurve (0.8f, 0.01f, 20.0f);
    EXPECT_FLOAT_EQ (e.engine.getLfo (0).getRateTarget(), free);
    EXPECT_FLOAT_EQ (e.engine.getLfo (1).getRateTarget(), 1.3f * free);
}

TEST (ResoEngine, TruncatesTheModeAndKeepsItInRange)
{
    Reso engine;
    // Values are truncated toward zero and clamped to 0 to 2: 1.7 gives 1, 7 gives 2 and -1 gives
    // 0.
    const struct { float value; int mode; } cases[] = { { 1.7f, 1 }, { 2.0f, 2 }, { 0.2f, 0 }, { 7.0f, 2 }, { -1.0f, 0 } };

    for (const auto& c : cases)
    {
        engine.parameterChanged ("reso_mode", c.value);
        EXPECT_EQ (engine.getMode(), c.mode) << c.value;
    }
}

TEST (ResoEngine, RampsDriveAndResonanceOneStepPerBlock)
{
    const auto rate = 44100.0;
    Engine e (rate);
    e.set ("reso_drive_onoff", 1.0f);
    e.set ("reso_drive_drive", 1.0f);
    e.set ("reso_reso", 1.0f);
    // That is 17 blocks at 44100 Hz; with drive on at full knob, the drive gain's target is 30 and
    // resonance's is 1.
    const auto steps = rampBlocks (rate, 0.0004);

    // After 16 blocks both are still short of their targets; the 17th block reaches them exactly.
    e.runBlocks (steps - 1, 0.1f);
    EXPECT_LT (e.engine.getLastControls().driveGain, 30.0f);
    EXPECT_LT (e.engine.getLastControls().resonance, 1.0f);

    e.runBlocks (1, 0.1f);
    EXPECT_FLOAT_EQ (e.engine.getLastControls().driveGain, 30.0f);
    EXPECT_FLOAT_EQ (e.engine.getLastControls().resonance, 1.0f);
}

TEST (ResoEngine, ReportsTheOversamplersLatency)
{
    Engine e;
    // The expected latency is that of a two-channel JUCE oversampler with one 2x half-band
    // polyphase IIR stage, prepared for 64 samples.
    juce::dsp::Oversampling<float> reference (2, 1, juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, false, false);
    reference.initProcessing (64);
    EXPECT_EQ (e.engine.getLatencySamples(), (int) reference.getLatencyInSamples());
}

TEST (ResoEngine, TakesAnyBlockShapeTheMainEngineCanHandOver)
{
    Engine e (48000.0, 64, 2);
    e.set ("reso_lfo_dep", 1.0f);
    e.set ("reso_envf_dep", 1.0f);
    e.set ("reso_reso", 1.0f);
    e.set ("reso_drive_onoff", 1.0f);

    // Seed 9 makes the random input the same on every run.
    juce::Random random (9);
    // Mono and stereo shapes, from 1 sample up to the prepared 64, with odd lengths in between.
    const struct { int channels, length; } shapes[] = { { 2, 1 }, { 1, 1 }, { 1, 64 }, { 2, 63 }, { 2, 64 }, { 1, 17 } };

    for (int round = 0; round < 50; ++round)
        for (const auto& shape : shapes)
        {
            juce::AudioBuffer<float> audio (shape.channels, shape.length);
            for (int ch = 0; ch < shape.channels; ++ch)
                for (int i = 0; i < shape.length; ++i)
                    audio.setSample (ch, i, random.nextFloat() - 0.5f);

            juce::dsp::AudioBlock<float> block (audio);
            juce::dsp::ProcessContextReplacing<float> context (block);
            e.engine.process (context, e.sources, 0.0f, false, shape.length);
            // Only finiteness is checked, over 50 rounds of every shape with LFO, envelope,
            // resonance and drive all active.
            ASSERT_TRUE (std::isfinite (audio.getMagnitude (0, shape.length)));
        }

    // Longer than prepared: left alone rather than written past the buffers.
    juce::AudioBuffer<float> tooLong (2, 65);
    tooLong.clear();
    tooLong.setSample (0, 64, 0.25f);
    juce::dsp::AudioBlock<float> block (tooLong);
    juce::dsp::ProcessContextReplacing<float> context (block);
    e.engine.process (context, e.sources, 0.0f, false, 65);
    EXPECT_EQ (tooLong.getSample (0, 64), 0.25f);
}

TEST (ResoEngine, KeepsANonFiniteInputSampleOutOfItsFilters)
{
    for (const auto bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
    {
        SCOPED_TRACE (bad);
        Engine e;
        e.set ("reso_reso", 0.5f);

        auto audio = sine (48000.0, bandCentreHz (0.5f), 4800);
        // One bad sample on channel 1 at index 100.
        audio.setSample (1, 100, bad);
        e.run (audio);
        // The whole output stays finite on both channels.
        ASSERT_TRUE (std::isfinite (audio.getMagnitude (0, audio.getNumSamples())));

        // Still filtering afterwards: the band units and the oversampler let go of the bad value.
        auto after = sine (48000.0, bandCentreHz (0.5f), 4800);
        e.run (after);
        // RMS over the last 2400 samples of channel 1 must exceed 0.05, so the channel that
        // received the bad sample still produces filtered output.
        EXPECT_GT (after.getRMSLevel (1, 2400, 2400), 0.05f);
    }
}
