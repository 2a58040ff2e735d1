/*
 * Checks three things: the tempo-sync rate table syncRateToHz, the shape functions from
 * makeLfoShape, and VoLfo, a block LFO with rate ramping, host sync, wave tables and a random
 * wave. LfoFixture prepares a one-channel LFO at 1 kHz so that rates in Hz become simple phase
 * steps. Its run method processes the first n samples of the buffer and returns that channel. Sync
 * tests set sync, division and tempo, then call syncToHost with a quarter-note position and a
 * playing flag and read back the phase. The last test compares the shared wave tables with
 * juce::dsp::LookupTableTransform bit for bit.
 */
#include <gtest/gtest.h>
#include "dsp/VoLfo.h"
#include "dsp/VoSyncRate.h"

namespace
{
    // Expected Hz for each division at 120 BPM, indexed by division; the tempo tests scale these
    // linearly.
    constexpr float ratesAt120[numSyncDivisions] = {
        32.0f, 24.0f, 21.44f, 16.0f, 12.0f, 10.72f, 8.0f, 6.0f, 5.36f, 4.0f, 3.0f, 2.68f, 2.0f, 1.5f,
        1.34f, 1.0f, 0.75f, 0.67f, 0.5f, 0.375f, 0.335f, 0.25f, 0.1875f, 0.1675f, 0.125f, 0.0625f, 0.03125f
    };

    struct LfoFixture : public ::testing::Test
    {
        void SetUp() override
        {
            buffer.setSize (1, 4096);
            // At 1 kHz, 10 Hz is a phase step of 0.01 per sample.
            prepare (1000.0);
        }

        void prepare (double rate)
        {
            lfo.prepare ({ rate, 4096, 1 });
        }

        /** Runs n samples and returns the first channel. */
        const float* run (int n)
        {
            juce::dsp::AudioBlock<float> block (buffer);
            // Only the first n samples are processed. The returned pointer covers the whole
            // channel, and samples past n keep their old values.
            auto part = block.getSubBlock (0, (size_t) n);
            lfo.process (part, n);
            return buffer.getReadPointer (0);
        }

        VoLfo lfo;
        juce::AudioBuffer<float> buffer;
    };
}

//==============================================================================
TEST (SyncRateTable, givesEveryDivisionsRateAt120Bpm)
{
    for (int d = 0; d < numSyncDivisions; ++d)
        EXPECT_NEAR (syncRateToHz (d, 120.0f), ratesAt120[d], ratesAt120[d] * 1.0e-5f) << "division " << d;
}

TEST (SyncRateTable, scalesEveryDivisionWithTheTempo)
{
    for (const auto bpm : { 60.0f, 90.0f, 140.0f, 174.0f })
        for (int d = 0; d < numSyncDivisions; ++d)
        {
            const auto expected = ratesAt120[d] * bpm / 120.0f;
            EXPECT_NEAR (syncRateToHz (d, bpm), expected, expected * 1.0e-5f) << bpm << " BPM, division " << d;
        }

    // Worked example: division 12 is 2 Hz at 120 BPM, so 2 x 90 / 120 = 1.5 and 2 x 140 / 120 =
    // 7/3.
    EXPECT_NEAR (syncRateToHz (12, 90.0f), 1.5f, 1.0e-6f);       // quarter notes at 90 BPM
    EXPECT_NEAR (syncRateToHz (12, 140.0f), 7.0f / 3.0f, 1.0e-6f);
}

TEST (SyncRateTable, givesZeroOutsideItsRows)
{
    // 27 is one past the last row and -1 is before the first; both give 0.
    EXPECT_EQ (syncRateToHz (27, 120.0f), 0.0f);
    EXPECT_EQ (syncRateToHz (-1, 120.0f), 0.0f);
}

//==============================================================================
TEST (LfoShapes, giveTheirListedValues)
{
    struct Case { int type; float phase, expected; };
    // Phases are not limited to 0..1: shape 8 is checked at -0.25. Types 13 and -1 must give shape
    // 0's values.
    const Case cases[] = {
        { 0, 0.0f, 0.0f }, { 0, 0.25f, 0.42f }, { 0, 0.5f, 1.0f },
        { 1, 0.0f, 1.0f }, { 1, 0.5f, 0.0f },
        { 2, 0.25f, 0.5f }, { 2, 0.5f, 1.0f }, { 2, 0.75f, 0.5f },
        { 3, 0.0f, 1.0f }, { 3, 0.5f, 0.0f },
        { 4, 0.3f, 0.3f }, { 5, 0.5f, 0.0625f }, { 6, 0.0625f, 0.5f }, { 7, 0.3f, 0.7f },
        { 8, 0.0625f, 0.5f }, { 8, -0.25f, -0.25f }, { 9, 0.5f, 0.9375f },
        { 10, 0.5f, 1.0f }, { 10, 0.51f, 0.0f }, { 11, 0.5f, 0.0f }, { 11, 0.51f, 1.0f }, { 12, 0.3f, 1.0f },
        { 13, 0.5f, 1.0f }, { -1, 0.25f, 0.42f },     // outside 1..12: shape 0
    };

    for (const auto& c : cases)
        EXPECT_NEAR (makeLfoShape (c.type) (c.phase), c.expected, 1.0e-5f) << "shape " << c.type << " at " << c.phase;
}

TEST_F (LfoFixture, everyTableWaveTracesItsShapeOverOneCycle)
{
    // 10 Hz at 1 kHz: the phase steps by 0.01 per sample.
    const int shapeOfWave[] = { 0, 2, 4, 7, 5, 8, 10 };
    lfo.setRateHz (10.0f);

    for (int wave = 0; wave < 7; ++wave)
    {
        // Resetting before each wave starts the cycle at phase 0; 100 samples of 0.01 cover
        // exactly one cycle.
        lfo.reset();
        lfo.setWave ((float) wave);
        const auto* out = run (100);
        const auto shape = makeLfoShape (shapeOfWave[wave]);

        for (int i = 0; i < 100; ++i)
        {
            const auto p = (float) i * 0.01f;
            // The 64-point table rounds corners (Tri at 0.5) by up to 1/63; near a jump (Rect at 0.5)
            // or an infinite slope (Curve2 at 0) by more.
            if ((wave == 6 && std::abs (p - 0.5f) < 0.03f) || (wave == 5 && p < 0.035f))
                continue;
            // 0.02 leaves room above the 1/63 corner error of the table.
            EXPECT_NEAR (out[i], shape (p), 0.02f) << "wave " << wave << " at phase " << p;
        }
    }
}

TEST_F (LfoFixture, phaseOffsetActsOnlyWhileSynced)
{
    lfo.setWave (2.0f);     // "Up": the output is the phase
    lfo.setPhaseOffset (0.25f);
    lfo.setRateHz (10.0f);
    lfo.reset();
    // Free running, the 0.25 offset has no effect: the first sample after reset is at phase 0.
    EXPECT_NEAR (run (4)[0], 0.0f, 1.0e-6f);

    // Synced quarter notes at 120 BPM and 1 kHz: one cycle per beat, so the phase is the ppq fraction.
    lfo.setSync (1.0f);
    lfo.setSyncRate (12.0f);
    // Division 12 is 2 Hz at 120 BPM, which is one cycle per beat, so a host position of 0.9
    // quarters sets the phase to 0.9.
    lfo.syncToHost (0.9f, true);
    EXPECT_NEAR (lfo.getPhase(), 0.9f, 1.0e-5f);
    // getPhase leaves out the offset, but the output includes it: 0.9 + 0.25 = 1.15, which wraps
    // to 0.15.
    EXPECT_NEAR (run (4)[0], 0.15f, 1.0e-3f);
}

TEST_F (LfoFixture, resynchronisesToTheHostPositionOnlyWhilePlayingAndSynced)
{
    lfo.setSyncRate (15.0f);      // half notes
    lfo.setSync (1.0f);
    // Division 15 is 1 Hz at 120 BPM, so 0.75 Hz at 90 BPM.
    lfo.setBpm (90.0f);           // 0.75 Hz: half a cycle per quarter note
    // Worked example: 3.5 quarters x 0.5 cycles = 1.75, which gives phase 0.75; 1.0 quarter gives
    // 0.5.
    lfo.syncToHost (3.5f, true);
    EXPECT_NEAR (lfo.getPhase(), 0.75f, 1.0e-4f);
    lfo.syncToHost (1.0f, true);
    EXPECT_NEAR (lfo.getPhase(), 0.5f, 1.0e-4f);

    run (100);
    const auto running = lfo.getPhase();
    lfo.syncToHost (0.0f, false);
    EXPECT_EQ (lfo.getPhase(), running) << "a stopped host leaves the phase running";

    lfo.setSync (0.0f);
    lfo.syncToHost (1.25f, true);
    EXPECT_EQ (lfo.getPhase(), running) << "a free LFO ignores the host position";
}

TEST_F (LfoFixture, syncedRateFollowsTheHostTempo)
{
    lfo.setSyncRate (12.0f);
    lfo.setSync (1.0f);

    for (const auto bpm : { 90.0f, 140.0f, 120.0f })
    {
        lfo.setBpm (bpm);
        run (8);
        // Division 12 tracks bpm / 60, for example 1.5 Hz at 90 BPM. At 1 kHz a beat is 1000 x 60
        // / 90, about 666.67 samples.
        EXPECT_NEAR (lfo.getRateTarget(), bpm / 60.0f, 1.0e-5f) << bpm << " BPM";
        EXPECT_NEAR (lfo.getSamplesPerBeat(), 1000.0f * 60.0f / bpm, 1.0e-2f);
    }
}

TEST_F (LfoFixture, randomWaveHoldsZeroUntilTheFirstWrapThenOneValuePerWrappingBlock)
{
    lfo.setWave (7.0f);
    lfo.setRateHz (10.0f);     // a wrap every 100 samples
    lfo.reset();

    // previous starts at 0 to match the value held before the first wrap.
    float previous = 0.0f;
    int changes = 0;

    for (int block = 0; block < 20; ++block)
    {
        const auto before = lfo.getPhase();
        const auto* out = run (30);
        // A wrap shows up as the phase being lower after the block than before it.
        const auto wrapped = lfo.getPhase() < before;

        for (int i = 1; i < 30; ++i)
            ASSERT_EQ (out[i], out[0]) << "held through the block";

        // Blocks 0 to 2 cover samples 0 to 89, all before the first wrap at sample 100.
        if (block < 3)
        {
            EXPECT_EQ (out[0], 0.0f) << "no wrap yet in block " << block;
        }

        // Any change in the held value must come with a wrap in that block.
        if (out[0] != previous)
        {
            EXPECT_TRUE (wrapped) << "changed in block " << block << " without a wrap";
            ++changes;
        }

        EXPECT_GE (out[0], 0.0f);
        EXPECT_LT (out[0], 1.0f);
        previous = out[0];
    }

    // 600 samples at one wrap per 100 samples; at least four changes are required.
    EXPECT_GE (changes, 4);
}

TEST_F (LfoFixture, aRateChangeRampsOverOneMillisecondWhileThePhaseKeepsRunning)
{
    // At 48 kHz, 1 ms is 48 samples.
    prepare (48000.0);
    lfo.setWave (2.0f);
    lfo.setRateHz (100.0f);
    // 64 samples outlasts the 48-sample ramp, so the next change starts from a settled 100 Hz.
    run (64);                    // from the initial 0.1 Hz to 100 Hz
    lfo.setRateHz (1000.0f);
    const auto* out = run (100);

    // The "Up" output is the phase, so each difference is the per-sample phase step, with 1 added
    // back across a wrap.
    auto step = [out] (int i) { auto d = out[i + 1] - out[i]; return d < 0.0f ? d + 1.0f : d; };

    // 48 steps of 900 / 48 Hz each, the first taken right after the first sample.
    for (int i : { 0, 23, 46 })
        EXPECT_NEAR (step (i), (100.0f + 900.0f * (float) (i + 1) / 48.0f) / 48000.0f, 1.0e-5f) << i;
    // After 48 samples the ramp has ended and the full 1000 Hz step holds.
    EXPECT_NEAR (step (60), 1000.0f / 48000.0f, 1.0e-5f);
    EXPECT_EQ (lfo.getCurrentRate(), 1000.0f);
}

TEST_F (LfoFixture, settersLimitTheirValues)
{
    // The offset is held to the range 0 to 0.9999.
    lfo.setPhaseOffset (1.0f);
    EXPECT_FLOAT_EQ (lfo.getPhaseOffset(), 0.9999f);
    lfo.setPhaseOffset (-0.2f);
    EXPECT_EQ (lfo.getPhaseOffset(), 0.0f);

    // Tempo is held at a minimum of 10 BPM: 6 s per beat, which is 6000 samples at 1 kHz.
    lfo.setBpm (5.0f);
    run (1);
    EXPECT_EQ (lfo.getTempo(), 10.0f);
    EXPECT_FLOAT_EQ (lfo.getSamplesPerBeat(), 1000.0f * 6.0f);

    lfo.setSync (1.0f);
    lfo.setBpm (120.0f);
    // 12.9 is truncated to division 12 (2 Hz at 120 BPM), not rounded up to 13.
    lfo.setSyncRate (12.9f);
    run (1);
    EXPECT_FLOAT_EQ (lfo.getRateTarget(), 2.0f);

    lfo.setWave (9.0f);
    // A wave of 9 is held at 7.
    EXPECT_EQ (lfo.getWave(), 7);
}

TEST_F (LfoFixture, aSampleRateBelow1kHzIsTreatedAs1kHz)
{
    prepare (100.0);
    // A 100 Hz rate is read back as 1000.
    EXPECT_EQ (lfo.getSampleRate(), 1000.0f);
}

TEST (LfoWaveTables, giveTheFrameworksTableTransformBitForBit)
{
    constexpr int shapeOfWave[] = { 0, 2, 4, 7, 5, 8, 10 };
    const auto& tables = VoLfo::sharedWaveTables();

    std::vector<float> phases;
    for (int i = 0; i <= 20000; ++i)
        phases.push_back ((float) i / 20000.0f);
    // Adds phases outside 0..1 on both sides, one just below 1, and 1/63 and 62/63, which are grid
    // points of 64 points over 0..1.
    for (const auto p : { -0.5f, 1.5f, 0.999999f, 1.0f / 63.0f, 62.0f / 63.0f })
        phases.push_back (p);

    for (size_t w = 0; w < tables.size(); ++w)
    {
        const juce::dsp::LookupTableTransform<float> framework (makeLfoShape (shapeOfWave[w]), 0.0f, 1.0f, 64);
        auto looked = phases;
        // lookUp works in place on a copy; at() is then checked against it sample by sample.
        tables[w].lookUp (looked.data(), (int) looked.size());

        for (size_t i = 0; i < phases.size(); ++i)
        {
            ASSERT_EQ (looked[i], framework.processSample (phases[i])) << "wave " << w << ", phase " << phases[i];
            ASSERT_EQ (tables[w].at (phases[i]), looked[i]) << "wave " << w << ", phase " << phases[i];
        }
    }
}
