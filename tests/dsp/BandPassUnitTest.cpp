/*
 * Checks the band-pass unit's knob mappings, its damping, its measured response, its cutoff
 * smoother, and how it handles modulation rows, resets, extreme settings and non-finite input.
 * Band wraps a prepared unit and feeds it as the engine does: 64-sample blocks with a 32-value
 * modulation row, one value per pair of samples. sineGain and noise build signals on top of it.
 * Response tests run a sine for 1.5 s and compare channel 0's RMS over the last half second before
 * and after the in-place processing. Smoother tests read getSmoothedCutoff, which starts at 0
 * after prepare or reset and glides toward knob plus modulation, clamped to 0..1.
 */
#include <gtest/gtest.h>
#include "dsp/VoBandPassUnit.h"

namespace
{
    constexpr float pi = juce::MathConstants<float>::pi;

    float mappedCutoffHz (float knob)
    {
        // Exponential map from 32 Hz at knob 0 to 18 kHz at knob 1: knob 0.5 gives 32 x
        // sqrt(562.5), about 759 Hz. The unit's cap at rate / pi is applied by the callers.
        return 32.0f * std::pow (18000.0f / 32.0f, knob);
    }

    /** A unit prepared at a rate, fed in blocks of 64 like the engine feeds it (2 x 32). */
    struct Band
    {
        explicit Band (double rate, float knob = 0.5f, float smoothingKnob = 0.0f)
        {
            // Cutoff and smoothing are set after prepare; a smoothing knob of 0 is the shortest
            // time, 0.00825 s.
            unit.prepare ({ rate, 64, 2 });
            unit.setCutoff (knob);
            unit.setCutoffSmoothing (smoothingKnob);
        }

        /** Runs the buffer through in blocks of up to 64 samples with one modulation value. */
        void run (juce::AudioBuffer<float>& audio, float resonance, float mod = 0.0f)
        {
            // All 32 values are the same, so the cutoff target does not depend on how much of the
            // row a block reads.
            std::vector<float> row (32, mod);
            for (int start = 0; start < audio.getNumSamples(); start += 64)
            {
                // The last block is shorter when the length is not a multiple of 64.
                const auto n = juce::jmin (64, audio.getNumSamples() - start);
                juce::dsp::AudioBlock<float> block (audio);
                auto sub = block.getSubBlock ((size_t) start, (size_t) n);
                juce::dsp::ProcessContextReplacing<float> context (sub);
                unit.process (context, row.data(), resonance, n);
            }
        }

        void runSilence (int numSamples, float resonance = 0.0f)
        {
            juce::AudioBuffer<float> silence (2, numSamples);
            silence.clear();
            run (silence, resonance);
        }

        VoBandPassUnit unit;
    };

    juce::AudioBuffer<float> sine (double rate, double hz, int numSamples)
    {
        juce::AudioBuffer<float> audio (2, numSamples);
        for (int i = 0; i < numSamples; ++i)
        {
            const auto s = (float) std::sin (juce::MathConstants<double>::twoPi * hz * i / rate);
            audio.setSample (0, i, s);
            audio.setSample (1, i, s);
        }
        return audio;
    }

    /** Gain of the settled unit for a sine: output RMS over input RMS on the last half second. */
    float sineGain (double rate, float knob, float resonance, double hz)
    {
        Band band (rate, knob);
        // 1.5 s of sine with RMS over the last 0.5 s, after the cutoff has glided up from 0; the
        // input RMS is read first because run overwrites the buffer.
        const auto total = (int) (rate * 1.5);
        const auto window = (int) (rate * 0.5);
        auto audio = sine (rate, hz, total);
        const auto inputRms = audio.getRMSLevel (0, total - window, window);
        band.run (audio, resonance);
        return audio.getRMSLevel (0, total - window, window) / inputRms;
    }

    juce::AudioBuffer<float> noise (int numSamples, juce::int64 seed)
    {
        // Seeded, so each test's noise is the same on every run; values span -1..1 on both
        // channels.
        juce::Random random (seed);
        juce::AudioBuffer<float> audio (2, numSamples);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < numSamples; ++i)
                audio.setSample (ch, i, random.nextFloat() * 2.0f - 1.0f);
        return audio;
    }
}

TEST (BandPassUnit, MapsTheSmoothingKnobOntoItsTimes)
{
    // The listed points rise linearly over the lower half, 0.00825 + 0.0495 x knob, reaching 0.033
    // s at 0.5; above that they add 0.495 times a 1.9-power rise, reaching 0.528 s at 1.
    const struct { float knob, seconds; } cases[] = {
        { 0.0f, 0.00825f }, { 0.25f, 0.020625f }, { 0.5f, 0.033f },
        { 0.75f, 0.495f * std::pow (0.5f, 1.9f) + 0.033f }, { 1.0f, 0.528f },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (VoBandPassUnit::smoothingSecondsFor (c.knob), c.seconds, 1.0e-6f) << "knob " << c.knob;
}

TEST (BandPassUnit, DampingRunsFromOnePointEightAtNoResonanceToAlmostNoneAtFull)
{
    VoBandPassUnit unit;
    // k is 2 - 2 x the resonance coefficient: 1.8 at resonance 0, 0.908 at 0.25 and 0.016 at full.
    // The 0.5 cutoff is only there because updateCoefficients takes both.
    const struct { float resonance, k; } cases[] = { { 0.0f, 1.8f }, { 0.25f, 1.8f - 0.892f }, { 1.0f, 0.016f } };

    for (const auto& c : cases)
    {
        unit.updateCoefficients (0.5f, VoBandPassUnit::resonanceCoefficientFor (c.resonance));
        EXPECT_NEAR (unit.getK(), c.k, 1.0e-5f) << "resonance " << c.resonance;
    }
}

// Rate, knob, resonance: the band peaks at the mapped frequency with a gain of 1 / k, and
// falls off half an octave to either side.
class BandPassCentre : public testing::TestWithParam<std::tuple<double, float, float>> {};

TEST_P (BandPassCentre, PeaksAtTheMappedFrequencyWithAGainOfOneOverK)
{
    const auto [rate, knob, resonance] = GetParam();
    // The expected peak is at the mapped frequency unless that passes rate / pi, which at 44.1 kHz
    // is about 14 kHz.
    const auto centre = juce::jmin ((double) mappedCutoffHz (knob), rate / pi);
    // Peak gain is 1 / k: about 0.556 at resonance 0 (k = 1.8) and 62.5 at full (k = 0.016); the
    // tolerance is one percent of it.
    const auto k = 2.0f - 2.0f * VoBandPassUnit::resonanceCoefficientFor (resonance);

    const auto atCentre = sineGain (rate, knob, resonance, centre);
    EXPECT_NEAR (atCentre, 1.0f / k, 0.01f / k) << centre << " Hz";
    // Half an octave up and down (times and divided by sqrt 2) must each fall below 95% of the
    // peak.
    EXPECT_LT (sineGain (rate, knob, resonance, centre * std::sqrt (2.0)), 0.95f * atCentre);
    EXPECT_LT (sineGain (rate, knob, resonance, centre / std::sqrt (2.0)), 0.95f * atCentre);
}

// 4 rates x 2 knobs x 3 resonances: 24 cases.
INSTANTIATE_TEST_SUITE_P (RatesKnobsAndResonances, BandPassCentre,
                          testing::Combine (testing::Values (44100.0, 48000.0, 96000.0, 192000.0),
                                            testing::Values (0.35f, 0.75f),
                                            testing::Values (0.0f, 0.5f, 1.0f)));

TEST (BandPassUnit, CapsTheCutoffWhereTheTangentTableEnds)
{
    // At 44.1 kHz every knob above about 0.961 lands on the table's end, sampleRate / pi.
    VoBandPassUnit unit;
    unit.prepare ({ 44100.0, 64, 2 });
    const auto rc = VoBandPassUnit::resonanceCoefficientFor (0.5f);

    // 32 x 562.5^knob reaches 44100 / pi, about 14037 Hz, at a knob of about 0.961. So 0.962 and
    // 1.0 must give identical coefficients, while 0.95, below the cap, must not.
    unit.updateCoefficients (0.962f, rc);
    const auto capped = unit.getCoefficients();
    unit.updateCoefficients (1.0f, rc);
    EXPECT_EQ (unit.getCoefficients(), capped);

    unit.updateCoefficients (0.95f, rc);
    EXPECT_NE (unit.getCoefficients(), capped);
}

TEST (BandPassUnit, TheSmoothedCutoffCoversHalfItsWayInTheSmoothingTime)
{
    const struct { double rate; float smoothingKnob, multiplier; } cases[] = {
        { 48000.0, 0.5f, 1.0f }, { 44100.0, 0.0f, 1.0f }, { 96000.0, 1.0f, 1.0f }, { 44100.0, 0.5f, 2.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.rate << " Hz, knob " << c.smoothingKnob << ", x" << c.multiplier);
        Band band (c.rate, 0.8f, c.smoothingKnob);
        band.unit.setRateMultiplier (c.multiplier);
        // The smoothing time in samples, scaled by the multiplier: 48 kHz at knob 0.5 is 0.033 s,
        // or 1584 samples, and a multiplier of 2 doubles that.
        const auto halfWay = (int) std::round (c.multiplier * c.rate * VoBandPassUnit::smoothingSecondsFor (c.smoothingKnob));

        band.runSilence (halfWay);
        // Gliding from 0 toward 0.8, one smoothing time reaches 0.4; the next halves what is left,
        // giving 0.6.
        EXPECT_NEAR (band.unit.getSmoothedCutoff(), 0.4f, 0.005f);
        band.runSilence (halfWay);
        EXPECT_NEAR (band.unit.getSmoothedCutoff(), 0.6f, 0.005f);
    }
}

TEST (BandPassUnit, StartsItsGlideFromTheBottomAgainAfterReset)
{
    Band band (48000.0, 1.0f);
    // One second at 48 kHz settles the glide on knob 1.
    band.runSilence (48000);
    EXPECT_NEAR (band.unit.getSmoothedCutoff(), 1.0f, 1.0e-3f);

    // reset drops the smoothed cutoff to 0 at once; one sample later it has barely moved, so the
    // glide restarts from the bottom.
    band.unit.reset();
    EXPECT_EQ (band.unit.getSmoothedCutoff(), 0.0f);
    band.runSilence (1);
    EXPECT_LT (band.unit.getSmoothedCutoff(), 0.01f);
}

TEST (BandPassUnit, ClampsKnobPlusModulationToTheUnitRange)
{
    // Knob plus modulation, clamped: 0.9 + 0.5 settles at 1, 0.3 - 1 at 0, and 0.3 + 0.25 at 0.55.
    const struct { float knob, mod, settled; } cases[] = { { 0.9f, 0.5f, 1.0f }, { 0.3f, -1.0f, 0.0f }, { 0.3f, 0.25f, 0.55f } };

    for (const auto& c : cases)
    {
        Band band (48000.0, c.knob);
        juce::AudioBuffer<float> silence (2, 48000);
        silence.clear();
        band.run (silence, 0.5f, c.mod);
        EXPECT_NEAR (band.unit.getSmoothedCutoff(), c.settled, 1.0e-3f) << c.knob << " + " << c.mod;
    }
}

TEST (BandPassUnit, ReadsOneModulationValuePerTwoSamplesAndNoneBeyondHalfTheBlock)
{
    // Values past the first half of the row are poison: reading one would spoil the cutoff.
    std::vector<float> row (64, std::numeric_limits<float>::quiet_NaN());
    // A 64-sample block reads only the first 32 values, so the cutoff settles at 0.75 - 0.25 =
    // 0.5; reading any NaN would leave it non-finite.
    std::fill (row.begin(), row.begin() + 32, -0.25f);

    Band band (48000.0, 0.75f);
    auto audio = noise (64, 3);
    // 2000 blocks of 64 at 48 kHz, about 2.7 s, processed again and again through the same buffer.
    for (int b = 0; b < 2000; ++b)
    {
        juce::dsp::AudioBlock<float> block (audio);
        juce::dsp::ProcessContextReplacing<float> context (block);
        band.unit.process (context, row.data(), 0.5f, 64);
    }

    EXPECT_NEAR (band.unit.getSmoothedCutoff(), 0.5f, 1.0e-3f);
    EXPECT_TRUE (std::isfinite (audio.getSample (1, 63)));
}

TEST (BandPassUnit, TakesOneAndThreeSampleCallsWithTheirSingleModulationValue)
{
    for (const auto length : { 1, 3 })
    {
        SCOPED_TRACE (length);
        Band band (48000.0, 0.5f);
        // A 1- or 3-sample call reads only mod[0], leaving the NaN behind it unread; 0.5 - 0.5
        // settles the cutoff at 0.
        const float mod[] = { -0.5f, std::numeric_limits<float>::quiet_NaN() };
        juce::AudioBuffer<float> audio (2, length);

        // 48000 / length calls add up to one second of samples for either length.
        for (int b = 0; b < 48000 / length; ++b)
        {
            audio.clear();
            juce::dsp::AudioBlock<float> block (audio);
            juce::dsp::ProcessContextReplacing<float> context (block);
            band.unit.process (context, mod, 0.5f, length);
        }

        EXPECT_NEAR (band.unit.getSmoothedCutoff(), 0.0f, 1.0e-3f);
    }
}

TEST (BandPassUnit, StaysStableAndRingsOutAtEveryExtremeAndRate)
{
    struct ModPattern { const char* name; std::function<float (int)> value; };
    const ModPattern patterns[] = {
        { "none", [] (int) { return 0.0f; } },
        { "full up", [] (int) { return 1.0f; } },
        { "full down", [] (int) { return -1.0f; } },
        { "alternating", [] (int j) { return (j & 1) != 0 ? 1.0f : -1.0f; } },
    };

    // 4 rates x 2 knobs x 2 resonances x 2 smoothings x 4 patterns: 128 runs, each at the extremes
    // of its settings.
    for (const auto rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
        for (const auto knob : { 0.0f, 1.0f })
            for (const auto resonance : { 0.0f, 1.0f })
                for (const auto smoothing : { 0.0f, 1.0f })
                    for (const auto& pattern : patterns)
                    {
                        SCOPED_TRACE (testing::Message() << rate << " Hz, knob " << knob << ", resonance " << resonance
                                                         << ", smoothing " << smoothing << ", mod " << pattern.name);
                        VoBandPassUnit unit;
                        unit.prepare ({ rate, 512, 2 });
                        unit.setCutoff (knob);
                        unit.setCutoffSmoothing (smoothing);

                        std::vector<float> row (256);
                        for (int j = 0; j < 256; ++j)
                            row[(size_t) j] = pattern.value (j);

                        // One second of noise, then three seconds of silence, so the tail shows
                        // whether the unit rings out.
                        const auto noiseLength = (int) rate;
                        auto audio = noise (noiseLength + 3 * (int) rate, 11);
                        audio.clear (noiseLength, audio.getNumSamples() - noiseLength);

                        // 512-sample blocks read up to 256 row values, one per two samples, so the
                        // alternating pattern flips the modulation every pair.
                        for (int start = 0; start < audio.getNumSamples(); start += 512)
                        {
                            const auto n = juce::jmin (512, audio.getNumSamples() - start);
                            juce::dsp::AudioBlock<float> block (audio);
                            auto sub = block.getSubBlock ((size_t) start, (size_t) n);
                            juce::dsp::ProcessContextReplacing<float> context (sub);
                            unit.process (context, row.data(), resonance, n);
                        }

                        const auto window = (int) (rate * 0.05);
                        const auto whileNoise = audio.getRMSLevel (0, noiseLength - window, window);
                        const auto early = audio.getRMSLevel (0, noiseLength, window);
                        // 50 ms windows: the end of the noise, the start of the silence and the
                        // end of the tail.
                        const auto late = audio.getRMSLevel (0, audio.getNumSamples() - window, window);

                        // ASSERT ends the test at the first non-finite output, before the RMS
                        // checks compare NaNs.
                        ASSERT_TRUE (std::isfinite (audio.getMagnitude (0, audio.getNumSamples())));
                        EXPECT_GT (whileNoise, 1.0e-4f);
                        // The tail must at least halve from the start of the silence; the 1e-6
                        // lets an already silent run pass.
                        EXPECT_LT (late, 0.5f * early + 1.0e-6f);
                    }
}

TEST (BandPassUnit, ForgetsANonFiniteInputInsteadOfRingingOnWithIt)
{
    Band band (48000.0, 0.5f);
    auto audio = noise (64, 5);
    // An infinite input at sample 10 of channel 0.
    audio.setSample (0, 10, std::numeric_limits<float>::infinity());
    band.run (audio, 0.5f);
    EXPECT_TRUE (std::isfinite (audio.getMagnitude (0, 64)));

    auto next = noise (64, 6);
    band.run (next, 0.5f);
    EXPECT_TRUE (std::isfinite (next.getMagnitude (0, 64)));
    // A following block of fresh noise must come out finite and non-zero, so the unit keeps
    // passing signal after the infinite sample.
    EXPECT_GT (next.getMagnitude (0, 64), 0.0f);
}
