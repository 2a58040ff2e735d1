/*
 * Exercises the base that filter modes share, which turns parameter keys into two depths per
 * target. It fills lent rows with the clipped, depth-weighted sum of two modulation sources,
 * applies a normalised sine drive, holds an oversampler and provides BlockRamp glides counted in
 * blocks. RowEngine is the smallest subclass: it routes targets 3 and 4 and exposes the protected
 * row readers, while BareEngine never creates an oversampler. The fixture lends a 10-row buffer
 * through setModBuffers before any computeModBuffers call and then reads those rows directly.
 */
#include <gtest/gtest.h>
#include "dsp/VoSkein_FilterMode_Base.h"

namespace
{
    /** The smallest filter mode: routes two depth-driven targets (3 and 4) and fills their rows. */
    class RowEngine : public VoSkein_FilterMode_Base
    {
    public:
        // initialise runs in the constructor, so routing exists before prepare, as RowFixture
        // needs.
        RowEngine() { initialise(); }

        void prepare (const juce::dsp::ProcessSpec& newSpec) override { spec = newSpec; }
        void parameterChanged (const juce::String& id, float value) override { setModDepth (id, value); }
        void setModBuffers (float* const* rows, int numSamples, int numRows) override { storeModRows (rows, numSamples, numRows); }
        int getLatencySamples() override { return getOversamplerLatency(); }
        void computeModBuffers (juce::AudioBuffer<float>& modSources, int numSamples) override { fillDepthRows (modSources, numSamples); }

        void initialise() override
        {
            createOversampling (2, 1, false, 512);
            // A key is one of these prefixes followed by 1 or 2, which selects the first or second
            // source.
            fillModRouting ({ { 3, "test_reso_mod" }, { 4, "test_sprd_mod" } });
        }

        using VoSkein_FilterMode_Base::modAtRowStart;
        using VoSkein_FilterMode_Base::modRowMean;
        // Exposes the oversampler so the latency test can run audio through it.
        juce::dsp::Oversampling<float>& getOversampler() { return *oversampling; }
    };

    class BareEngine : public VoSkein_FilterMode_Base
    {
    public:
        void prepare (const juce::dsp::ProcessSpec&) override {}
        void parameterChanged (const juce::String&, float) override {}
        void initialise() override {}
        void computeModBuffers (juce::AudioBuffer<float>&, int) override {}
    };

    struct RowFixture : public ::testing::Test
    {
        void SetUp() override
        {
            // 10 cleared rows of 64 samples are lent; computeModBuffers writes rows 3 and 4
            // through these pointers.
            rows.setSize (10, 64);
            rows.clear();
            sources.setSize (2, 64);
            engine.setModBuffers (rows.getArrayOfWritePointers(), rows.getNumSamples(), rows.getNumChannels());
        }

        RowEngine engine;
        juce::AudioBuffer<float> rows, sources;
    };

    float drive (float input, float gain)
    {
        // One sample through a shaper built on driveSine, with applyDrive given the gain.
        juce::dsp::WaveShaper<float> shaper { driveSine };
        float sample = input;
        float* channels[] = { &sample };
        juce::dsp::AudioBlock<float> block (channels, 1, 1);
        juce::dsp::ProcessContextReplacing<float> context (block);
        applyDrive (shaper, context, gain);
        return sample;
    }
}

TEST_F (RowFixture, depthValuesMapOntoMinusOneToPlusOneAndHalfMeansNoModulation)
{
    // Depth is 2 × value - 1, so 0 gives -1, 1 gives +1 and 0.5 gives 0. A target counts as active
    // while either of its depths is non-zero.
    engine.parameterChanged ("test_reso_mod1", 0.0f);
    engine.parameterChanged ("test_reso_mod2", 1.0f);
    EXPECT_FLOAT_EQ (engine.getModDepth (3, 0), -1.0f);
    EXPECT_FLOAT_EQ (engine.getModDepth (3, 1), 1.0f);
    EXPECT_TRUE (engine.isModTargetActive (3));

    engine.parameterChanged ("test_reso_mod1", 0.5f);
    engine.parameterChanged ("test_reso_mod2", 0.5f);
    EXPECT_FLOAT_EQ (engine.getModDepth (3, 0), 0.0f);
    EXPECT_FALSE (engine.isModTargetActive (3));
}

TEST_F (RowFixture, keysEndingInOneAndTwoSelectTheFirstAndSecondSource)
{
    sources.clear();
    juce::FloatVectorOperations::fill (sources.getWritePointer (0), 0.25f, 64);
    juce::FloatVectorOperations::fill (sources.getWritePointer (1), 0.5f, 64);

    engine.parameterChanged ("test_sprd_mod1", 1.0f);     // +1 x source 1
    engine.parameterChanged ("test_sprd_mod2", 0.25f);    // -0.5 x source 2
    engine.computeModBuffers (sources, 32);

    // Depth 0.25 gives 2 × 0.25 - 1 = -0.5, so the row is 1 × 0.25 - 0.5 × 0.5 = 0.
    EXPECT_FLOAT_EQ (rows.getSample (4, 0), 0.25f - 0.25f);
    engine.parameterChanged ("test_sprd_mod2", 0.75f);    // +0.5 x source 2
    engine.computeModBuffers (sources, 32);
    // 0.25 + 0.5 × 0.5 = 0.5, and modAtRowStart reads the row's first sample, the same 0.5.
    EXPECT_FLOAT_EQ (rows.getSample (4, 31), 0.5f);
    EXPECT_FLOAT_EQ (engine.modAtRowStart (4), 0.5f);
}

TEST_F (RowFixture, activeRowsAreClippedToPlusMinusOneEvenAtFullScaleSources)
{
    juce::FloatVectorOperations::fill (sources.getWritePointer (0), 1.0f, 64);
    juce::FloatVectorOperations::fill (sources.getWritePointer (1), 1.0f, 64);

    engine.parameterChanged ("test_reso_mod1", 1.0f);
    engine.parameterChanged ("test_reso_mod2", 1.0f);
    engine.computeModBuffers (sources, 64);

    // Both depths at +1 on full-scale sources sum to 2, which is written as 1; at -1 they give -2,
    // which is written as -1.
    EXPECT_FLOAT_EQ (rows.getSample (3, 10), 1.0f);

    engine.parameterChanged ("test_reso_mod1", 0.0f);
    engine.parameterChanged ("test_reso_mod2", 0.0f);
    engine.computeModBuffers (sources, 64);
    EXPECT_FLOAT_EQ (rows.getSample (3, 10), -1.0f);
}

TEST_F (RowFixture, inactiveRowsReadZeroOverTheirWholeLengthAndOtherRowsAreLeftAlone)
{
    for (int row : { 0, 3, 4 })
        juce::FloatVectorOperations::fill (rows.getWritePointer (row), 7.0f, 64);

    sources.clear();
    // With no depth set, a 16-sample call still zeroes all 64 samples of rows 3 and 4, while row 0
    // keeps its 7.
    engine.computeModBuffers (sources, 16);

    EXPECT_EQ (rows.getMagnitude (3, 0, 64), 0.0f);
    EXPECT_EQ (rows.getMagnitude (4, 0, 64), 0.0f);
    EXPECT_EQ (rows.getSample (0, 0), 7.0f) << "row 0 is not depth-driven here";
    EXPECT_EQ (engine.modAtRowStart (3), 0.0f);
}

TEST_F (RowFixture, rowMeanIsTheMeanOfFirstAndLastSampleOfTheBlock)
{
    // Source 1 ramps as i / 100 and source 2 is silent, so row 3 runs from 0 to 0.19 over 20
    // samples, and the mean of its first and last samples is 0.095. A length of 0 yields 0.
    for (int i = 0; i < 64; ++i)
        sources.setSample (0, i, (float) i / 100.0f);
    sources.clear (1, 0, 64);

    engine.parameterChanged ("test_reso_mod1", 1.0f);
    engine.computeModBuffers (sources, 20);

    EXPECT_NEAR (engine.modRowMean (3, 20), 0.5f * (0.0f + 0.19f), 1.0e-6f);
    EXPECT_NEAR (engine.modRowMean (3, 0), 0.0f, 1.0e-6f);
}

TEST_F (RowFixture, unknownKeysAndMissingRowsAreHarmless)
{
    // An unknown key activates none of the maxModTargets targets.
    engine.parameterChanged ("not_a_key1", 1.0f);
    for (int t = 0; t < VoSkein_FilterMode_Base::maxModTargets; ++t)
        EXPECT_FALSE (engine.isModTargetActive (t));

    // An engine without rows writes nothing, and modAtRowStart reads 0.
    RowEngine withoutRows;
    withoutRows.parameterChanged ("test_reso_mod1", 1.0f);
    withoutRows.computeModBuffers (sources, 64);
    EXPECT_EQ (withoutRows.modAtRowStart (3), 0.0f);

    juce::AudioBuffer<float> oneSource (1, 64);
    oneSource.clear();
    engine.parameterChanged ("test_reso_mod2", 1.0f);
    // With one source channel, a depth on the second source leaves row 3 at 0, since the first
    // depth is still 0.
    engine.computeModBuffers (oneSource, 64);
    EXPECT_EQ (rows.getSample (3, 5), 0.0f);
}

//==============================================================================
TEST (DriveStage, followsTheScaledSineAtSeveralDrives)
{
    struct Case { float gain, input, expected; };
    const Case cases[] = {
        { 1.0f,  1.0f,   1.0f },
        { 1.0f,  0.5f,   0.50623f },     // sin(0.314 x) / sin(0.314)
        { 1.0f,  -0.5f,  -0.50623f },
        { 4.0f,  1.0f,   1.0f },          // a = 1.2566 is still below pi/2: 1 stays 1
        { 4.0f,  0.5f,   0.61803f },
        { 30.0f, 0.1f,   0.80902f },      // a = 9.42, normalised by sin(pi/2)
        { 30.0f, 0.25f,  0.70711f },
        { 30.0f, 0.5f,   -1.0f },         // 1.5 pi
        { 30.0f, 1.0f,   0.0f },          // 3 pi: folded back, where the bare approximation gives -6.82
    };

    // The expected values are sin(a × input) / sin(min(a, pi/2)) with a = 0.314 × gain. At gain 4
    // and input 0.5, that is sin(0.628) / sin(1.2566) = 0.588 / 0.951 ≈ 0.618; at gain 30 and
    // input 1, it is sin(3 pi) = 0.
    for (const auto& c : cases)
        EXPECT_NEAR (drive (c.input, c.gain), c.expected, 5.0e-3f) << "gain " << c.gain << ", input " << c.input;
}

TEST (DriveStage, isTheFrameworksFastSineWithinPlusMinusPi)
{
    for (int i = -1000; i <= 1000; ++i)
    {
        const auto x = juce::MathConstants<float>::pi * (float) i / 1000.0f;
        // Over 2001 points within ±pi, the two sines must be exactly equal.
        EXPECT_EQ (driveSine (x), juce::dsp::FastMathApproximations::sin (x)) << x;
    }
}

TEST (DriveStage, staysBoundedForHotInputAndFiniteForAnyInput)
{
    // The inputs reach the float maximum, infinity and NaN. Every output must be finite and within
    // 3.3, just above 1 / sin(0.314) ≈ 3.24.
    const float inputs[] = { 1.0f, 5.0f, -17.3f, 250.0f, 1.0e5f, -3.0e9f, 3.4e38f,
                             std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN() };

    for (const auto gain : { 1.0f, 8.0f, 30.0f })
        for (const auto input : inputs)
        {
            const auto y = drive (input, gain);
            EXPECT_TRUE (std::isfinite (y)) << "gain " << gain << ", input " << input;
            // The largest normalisation is 1 / sin(0.314) at gain 1.
            EXPECT_LE (std::abs (y), 3.3f) << "gain " << gain << ", input " << input;
        }
}

//==============================================================================
TEST (FilterModeOversampling, reportsTwoSamplesAndDelaysBetweenTwoAndThree)
{
    RowEngine engine;
    // The reported latency is the integer 2, while the oversampler's fractional latency lies in
    // [2, 3); BareEngine reports 0.
    EXPECT_EQ (engine.getLatencySamples(), 2);
    EXPECT_EQ (BareEngine().getLatencySamples(), 0);

    // The measured delay of a low tone through up- and down-sampling lies in [2, 3).
    auto& oversampler = engine.getOversampler();
    const auto fractional = oversampler.getLatencyInSamples();
    EXPECT_GE (fractional, 2.0f);
    EXPECT_LT (fractional, 3.0f);

    constexpr int n = 4096;
    constexpr double frequency = 100.0, rate = 48000.0;
    juce::AudioBuffer<float> audio (2, n), original (1, n);
    for (int i = 0; i < n; ++i)
    {
        const auto x = (float) std::sin (juce::MathConstants<double>::twoPi * frequency * i / rate);
        audio.setSample (0, i, x);
        audio.setSample (1, i, x);
        original.setSample (0, i, x);
    }

    engine.createOversampling (2, 1, false, 512);
    for (int start = 0; start < n; start += 512)
    {
        // Each 512-sample stereo window goes up and back down in place; the upsampled block itself
        // is ignored.
        juce::dsp::AudioBlock<float> block (audio.getArrayOfWritePointers(), 2, (size_t) start, 512);
        auto up = engine.getOversampler().processSamplesUp (block);
        juce::ignoreUnused (up);
        engine.getOversampler().processSamplesDown (block);
    }

    // Best-matching whole-plus-tenths delay of the output against the input.
    double bestDelay = 0.0, bestError = 1.0e9;
    // Delays from 0.0 to 5.0 in tenths are tried against the ideal sine, using only samples from
    // 2048 on so the oversampler's start-up is excluded.
    for (int tenth = 0; tenth <= 50; ++tenth)
    {
        const auto delay = tenth / 10.0;
        double error = 0.0;
        for (int i = 2048; i < n; ++i)
        {
            const auto expected = std::sin (juce::MathConstants<double>::twoPi * frequency * (i - delay) / rate);
            error += std::pow (audio.getSample (0, i) - expected, 2.0);
        }
        if (error < bestError)
        {
            bestError = error;
            bestDelay = delay;
        }
    }

    EXPECT_GE (bestDelay, 2.0);
    EXPECT_LT (bestDelay, 3.0);
}

//==============================================================================
TEST (BlockRamp, aRampOfNStepsLastsNBlocks)
{
    // A ramp that starts at 0 and lasts floor(rate × 0.0004) blocks.
    VoSkein_FilterMode_Base::BlockRamp ramp (0.0f, 0.0004);
    ramp.reset (44100.0);     // floor(17.64) = 17 steps

    int blocks = 0;
    float value = 0.0f;
    // Each step covers 1/17 of the way, so 1 is reached exactly on the 17th call; the 100-block
    // limit only ends a ramp that never arrives.
    while (value < 1.0f && blocks < 100)
    {
        value = ramp.step (1.0f);
        ++blocks;
    }

    EXPECT_EQ (blocks, 17);

    // reset at a new rate keeps the value reached (1) and sets 19 steps. Two steps towards 0 then
    // give 1 - 2/19, so a repeated target continues the ramp rather than restarting it.
    ramp.reset (48000.0);     // 19 steps
    ramp.step (0.0f);
    EXPECT_NEAR (ramp.step (0.0f), 1.0f - 2.0f / 19.0f, 1.0e-5f) << "the same target keeps its ramp going";
}

TEST (BlockRamp, aRampShorterThanOneStepJumpsAtTheNextBlock)
{
    VoSkein_FilterMode_Base::BlockRamp ramp (0.0f, 0.0004);
    // Below one step, the first call goes straight to the target.
    ramp.reset (2000.0);      // 0.8 steps
    EXPECT_EQ (ramp.step (0.7f), 0.7f);
}
