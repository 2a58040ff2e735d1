/*
 * Tests VoSvfUnit on its own. Runner prepares a stereo unit and feeds it audio in blocks, with one
 * constant modulation value per two samples. It measures the steady-state gain of a sine per
 * channel. expectedGainDb computes what a continuous-time second-order filter gives for the same
 * knob, resonance, mode and offset, using complex arithmetic. The tests compare the two across
 * modes, resonances and offsets. Further tests check the equal-power mode weights, the damping
 * range, limits on offset and modulation, smoothing times, stability at every extreme and rate,
 * denormal flushing and recovery from NaN input.
 */
#include <complex>
#include <gtest/gtest.h>
#include "dsp/VoSvfUnit.h"
#include "dsp/VoCurves.h"

namespace
{
    constexpr double twoPi = juce::MathConstants<double>::twoPi;

    struct Settings
    {
        // Fields in order: cutoff knob, resonance 0..1, mode 0..1, offset in octaves and cutoff
        // modulation. Brace lists in the tests fill them in this order, so { 0.6f, 0.0f, 1.0f } is
        // a high-pass at knob 0.6.
        float cutoff = 0.5f, resonance = 0.0f, mode = 0.0f, offset = 0.0f, modulation = 0.0f;
    };

    /** Runs a unit at its own rate, in blocks, with a constant cutoff modulation. */
    struct Runner
    {
        explicit Runner (double rate, int blockSize = 256) : sampleRate (rate), block (blockSize)
        {
            unit.prepare ({ rate, (juce::uint32) blockSize, 2 });
            // Knob 0 is the shortest smoothing, 6 ms by the smoothing test. That is short against
            // the quarter second gainDb lets pass before it measures.
            unit.setCutoffSmoothing (0.0f);
        }

        void run (juce::AudioBuffer<float>& audio, const Settings& s)
        {
            unit.setCutoff (s.cutoff);
            // One value per two samples, plus one for an odd length's last sample. Every value is
            // equal, so each block sees the same modulation.
            std::vector<float> mod ((size_t) block / 2 + 1, s.modulation);

            for (int start = 0; start < audio.getNumSamples(); start += block)
            {
                // The last block may be short. For example, 24000 samples at 256 give 93 full
                // blocks and one of 192.
                const auto n = juce::jmin (block, audio.getNumSamples() - start);
                juce::dsp::AudioBlock<float> whole (audio);
                auto part = whole.getSubBlock ((size_t) start, (size_t) n);
                juce::dsp::ProcessContextReplacing<float> context (part);
                unit.process (context, mod.data(), s.resonance, s.mode, s.offset, n);
            }
        }

        /** Steady-state gain in dB of a sine on both channels, per channel. */
        std::array<double, 2> gainDb (double frequency, const Settings& s)
        {
            // Half a second of sine. The first half absorbs the glide after reset and the filter's
            // transient; only the second half is measured.
            const auto n = (int) (0.5 * sampleRate);
            juce::AudioBuffer<float> audio (2, n);
            for (int i = 0; i < n; ++i)
                for (int ch = 0; ch < 2; ++ch)
                    audio.setSample (ch, i, (float) std::sin (twoPi * frequency * i / sampleRate));

            unit.reset();
            run (audio, s);

            const auto tail = n / 2;
            std::array<double, 2> result {};
            for (int ch = 0; ch < 2; ++ch)
                result[(size_t) ch] = juce::Decibels::gainToDecibels ((double) audio.getRMSLevel (ch, n - tail, tail) * std::sqrt (2.0), -200.0);
            return result;
        }

        double sampleRate;
        int block;
        VoSvfUnit unit;
    };

    /** The analogue prototype the trapezoidal filter matches once frequencies are pre-warped:
        its realised cutoff sits where tan(pi fc / rate) equals the unit's g = tan(f / rate). */
    double expectedGainDb (double rate, double frequency, const Settings& s, double octaveShift = 0.0)
    {
        // The knob maps onto 26..20060 Hz; the octave shift scales that, and the result is clamped
        // to 26..20065 Hz, the limits checked for the offset.
        const auto f = juce::jlimit (26.0, 20065.0, (double) VoCurves::logRangeCurve (s.cutoff, 26.0f, 20060.0f) * std::pow (2.0, octaveShift));
        // The unit's g is tan(f / rate), with no pi, and its argument is capped at 1.
        const auto g = std::tan (juce::jmin (1.0, f / rate));
        // The test frequency is pre-warped and divided by g, so w = 1 where tan(pi x frequency /
        // rate) equals g.
        const auto w = std::tan (juce::MathConstants<double>::pi * frequency / rate) / g;
        const auto r = 0.868 * std::pow ((double) s.resonance, 0.21) + 0.13;
        // r runs from 0.13 at resonance 0 to 0.998 at resonance 1, so k = 2 - 2r runs from 1.74 to
        // 0.004, with a floor at 0.001.
        const auto k = juce::jmax (0.001, 2.0 - 2.0 * r);

        double low = 1.0, band = 0.0, high = 0.0;
        // The weights crossfade at equal power. Mode 0.25 gives low = band = sqrt(0.5) = 0.7071,
        // and mode 0.75 gives band = high = 0.7071.
        if (s.mode > 0.0f && s.mode < 0.5f)        { low = std::sqrt (1.0 - 2.0 * s.mode); band = std::sqrt (2.0 * s.mode); }
        else if (s.mode == 0.5f)                   { low = 0.0; band = 1.0; }
        else if (s.mode > 0.5f && s.mode < 1.0f)   { low = 0.0; band = std::sqrt (2.0 - 2.0 * s.mode); high = std::sqrt (2.0 * s.mode - 1.0); }
        else if (s.mode >= 1.0f)                   { low = 0.0; high = 1.0; }

        const std::complex<double> jw (0.0, w);
        // H(s) = (low + band x s + high x s^2) / (1 + k x s + s^2), taken at s = jw.
        const auto denominator = 1.0 + k * jw + jw * jw;
        const auto response = (low + band * jw + high * jw * jw) / denominator;
        return juce::Decibels::gainToDecibels (std::abs (response), -200.0);
    }

    double realisedCutoffHz (double rate, float knob)
    {
        // Gives rate x g / pi, which serves as the frequency scale for the ratios; the exact
        // expected gain still comes from expectedGainDb.
        return rate * std::tan ((double) VoCurves::logRangeCurve (knob, 26.0f, 20060.0f) / rate) / juce::MathConstants<double>::pi;
    }
}

TEST (SvfUnit, magnitudeResponseMatchesItsPrototypeForEveryModeAndResonance)
{
    constexpr double rate = 48000.0;
    Runner runner (rate);

    for (const auto mode : { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f })
        for (const auto resonance : { 0.0f, 0.5f })
        {
            const Settings s { 0.6f, resonance, mode };
            const auto fc = realisedCutoffHz (rate, s.cutoff);

            for (const auto ratio : { 0.125, 0.5, 1.0, 2.0, 8.0 })
            {
                const auto measured = runner.gainDb (fc * ratio, s);
                const auto expected = expectedGainDb (rate, fc * ratio, s);
                // The right channel is held to the prototype within 0.3 dB. With no offset, the
                // left must match the right within 0.001 dB.
                EXPECT_NEAR (measured[1], expected, 0.3) << "mode " << mode << ", resonance " << resonance << ", f/fc " << ratio;
                EXPECT_NEAR (measured[0], measured[1], 1.0e-3) << "no offset: both channels alike";
            }
        }
}

TEST (SvfUnit, pureResponsesPassAndStopWhereTheyShould)
{
    constexpr double rate = 48000.0;
    Runner runner (rate);
    const auto fc = realisedCutoffHz (rate, 0.6f);

    EXPECT_NEAR (runner.gainDb (fc / 16.0, { 0.6f, 0.0f, 0.0f })[0], 0.0, 0.1) << "low-pass passes lows";
    // A second-order slope is about -12 dB per octave, so three octaves out lies near -36 dB, past
    // the -30 dB bound.
    EXPECT_LT (runner.gainDb (fc * 8.0, { 0.6f, 0.0f, 0.0f })[0], -30.0) << "low-pass stops highs";
    EXPECT_NEAR (runner.gainDb (fc * 8.0, { 0.6f, 0.0f, 1.0f })[0], 0.0, 0.1) << "high-pass passes highs";
    EXPECT_LT (runner.gainDb (fc / 8.0, { 0.6f, 0.0f, 1.0f })[0], -30.0) << "high-pass stops lows";

    // The band-pass at its centre must stand at least 6 dB above the points two octaves either
    // side.
    const auto bandAtCentre = runner.gainDb (fc, { 0.6f, 0.0f, 0.5f })[0];
    EXPECT_GT (bandAtCentre, runner.gainDb (fc / 4.0, { 0.6f, 0.0f, 0.5f })[0] + 6.0);
    EXPECT_GT (bandAtCentre, runner.gainDb (fc * 4.0, { 0.6f, 0.0f, 0.5f })[0] + 6.0);
}

TEST (SvfUnit, morphWeightsCrossfadeAtEqualPower)
{
    VoSvfUnit unit;
    // Twenty-one modes from 0 to 1 in steps of 0.05; the squared weights must sum to 1 within
    // 0.01.
    for (int i = 0; i <= 20; ++i)
    {
        const auto mode = (float) i / 20.0f;
        unit.computeModeWeights (mode);
        const auto power = std::pow (unit.getModeWeight (0), 2.0f) + std::pow (unit.getModeWeight (1), 2.0f) + std::pow (unit.getModeWeight (2), 2.0f);
        EXPECT_NEAR (power, 1.0f, 0.01f) << mode;
    }

    unit.computeModeWeights (0.25f);
    EXPECT_NEAR (unit.getModeWeight (0), 0.7071f, 2.0e-3f);
    EXPECT_NEAR (unit.getModeWeight (1), 0.7071f, 2.0e-3f);
    // Below mode 0.5 the high-pass weight is exactly zero.
    EXPECT_EQ (unit.getModeWeight (2), 0.0f);
}

TEST (SvfUnit, resonanceSpansDampingFrom174To0004)
{
    VoSvfUnit unit;
    // The second argument is r itself: 0.868 x 0^0.21 + 0.13 = 0.13, giving k = 1.74. Index 1 is
    // the right channel.
    unit.updateCoefficients (0.5f, 0.868f * std::pow (0.0f, 0.21f) + 0.13f, 0.0f);
    EXPECT_NEAR (unit.getCoefficients (1).k, 1.74f, 1.0e-4f);
    unit.updateCoefficients (0.5f, 0.868f + 0.13f, 0.0f);
    EXPECT_NEAR (unit.getCoefficients (1).k, 0.004f, 1.0e-4f);

    // The resonant peak grows to 1 / k at the cutoff.
    constexpr double rate = 48000.0;
    Runner runner (rate);
    const auto fc = realisedCutoffHz (rate, 0.5f);
    // At resonance 0.9, r is about 0.979 and k about 0.042, so the peak is near 1 / k, about 23.8
    // or 27.5 dB.
    const auto peak = runner.gainDb (fc, { 0.5f, 0.9f, 0.0f })[0];
    EXPECT_NEAR (peak, expectedGainDb (rate, fc, { 0.5f, 0.9f, 0.0f }), 0.5);
    EXPECT_GT (peak, 20.0);
}

TEST (SvfUnit, offsetShiftsOnlyTheLeftCutoffByOctaves)
{
    constexpr double rate = 48000.0;
    Runner runner (rate);
    const auto fc = realisedCutoffHz (rate, 0.5f);

    // The offset is in octaves and moves only the left channel; a fractional value such as 2.5 is
    // tested too.
    for (const auto octaves : { 1.0f, -1.0f, 2.5f, -3.0f })
    {
        const Settings s { 0.5f, 0.0f, 0.0f, octaves };
        const auto measured = runner.gainDb (fc * 2.0, s);
        EXPECT_NEAR (measured[0], expectedGainDb (rate, fc * 2.0, s, octaves), 0.3) << octaves << " octaves, left";
        EXPECT_NEAR (measured[1], expectedGainDb (rate, fc * 2.0, s), 0.3) << octaves << " octaves, right";
    }
}

TEST (SvfUnit, offsetIsLimitedTo26To20065Hz)
{
    VoSvfUnit unit;
    unit.prepare ({ 48000.0, 64, 2 });

    // Knob 1 (20060 Hz) shifted up 3 octaves is clamped to 20065 Hz, so the left a2 lands within
    // 0.1 % of the right one.
    unit.updateCoefficients (1.0f, 0.13f, 3.0f);
    const auto upLeft = unit.getCoefficients (0).a2, upRight = unit.getCoefficients (1).a2;
    EXPECT_NEAR (upLeft, upRight, upRight * 1.0e-3f) << "20060 Hz shifted up stops at 20065 Hz";

    unit.updateCoefficients (0.0f, 0.13f, -3.0f);
    EXPECT_FLOAT_EQ (unit.getCoefficients (0).a2, unit.getCoefficients (1).a2) << "26 Hz shifted down stays at 26 Hz";
}

TEST (SvfUnit, modulationIsLimitedToTheKnobRangeBeforeSmoothing)
{
    Runner runner (48000.0);
    juce::AudioBuffer<float> silence (2, 48000);
    silence.clear();

    // 0.8 + 0.5 = 1.3 is clamped to 1 before smoothing, and one second of the shortest glide
    // reaches it.
    runner.run (silence, { 0.8f, 0.0f, 0.0f, 0.0f, 0.5f });
    EXPECT_NEAR (runner.unit.getSmoothedCutoff(), 1.0f, 1.0e-4f);

    silence.clear();
    // With no reset between runs, this run starts from 1. Then 0.2 - 0.5 = -0.3 is clamped to 0.
    runner.run (silence, { 0.2f, 0.0f, 0.0f, 0.0f, -0.5f });
    EXPECT_NEAR (runner.unit.getSmoothedCutoff(), 0.0f, 1.0e-4f);
}

TEST (SvfUnit, cutoffSmoothingTimesFollowTheKnob)
{
    struct Case { float knob, seconds; };
    // Smoothing time runs from 6 ms at knob 0 through 30 ms at 0.5 to 480 ms at 1.
    const Case cases[] = { { 0.0f, 0.006f }, { 0.25f, 0.018f }, { 0.5f, 0.03f }, { 0.75f, 0.1506f }, { 1.0f, 0.48f } };

    for (const auto& c : cases)
    {
        VoSvfUnit unit;
        unit.prepare ({ 48000.0, 512, 2 });
        unit.setCutoffSmoothing (c.knob);
        EXPECT_NEAR (unit.getSmoothingTime(), c.seconds, 2.0e-4f) << c.knob;

        // From 0 after a reset, the smoothed cutoff is half-way to a knob of 1 after
        // smoothing time x rate samples.
        unit.setCutoff (1.0f);
        // The smoothing time acts as a half-life. For example, knob 0.5 gives 1440 samples, after
        // which a fresh unit's cutoff is half-way from 0 to 1.
        const auto halfWay = (int) std::round (c.seconds * 48000.0f);
        juce::AudioBuffer<float> silence (2, halfWay);
        silence.clear();
        std::vector<float> mod ((size_t) halfWay, 0.0f);
        juce::dsp::AudioBlock<float> block (silence);
        juce::dsp::ProcessContextReplacing<float> context (block);
        unit.process (context, mod.data(), 0.0f, 0.0f, 0.0f, halfWay);

        EXPECT_NEAR (unit.getSmoothedCutoff(), 0.5f, 0.01f) << c.knob;
    }
}

TEST (SvfUnit, staysFiniteAndBoundedAtEveryExtremeAndRate)
{
    juce::Random random (1234);

    // Covers 4 rates x 2 cutoffs x 2 resonances x 3 modes x 2 offsets, 96 cases. Each uses a fresh
    // Runner with the slowest (480 ms) smoothing and a quarter second of full-scale noise.
    for (const auto rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
        for (const auto cutoff : { 0.0f, 1.0f })
            for (const auto resonance : { 0.0f, 1.0f })
                for (const auto mode : { 0.0f, 0.5f, 1.0f })
                    for (const auto offset : { -3.0f, 3.0f })
                    {
                        Runner runner (rate, 128);
                        runner.unit.setCutoffSmoothing (1.0f);
                        juce::AudioBuffer<float> audio (2, (int) (rate * 0.25));
                        for (int ch = 0; ch < 2; ++ch)
                            for (int i = 0; i < audio.getNumSamples(); ++i)
                                audio.setSample (ch, i, random.nextFloat() * 2.0f - 1.0f);

                        // The modulation swings across its whole range.
                        for (const auto modulation : { 1.0f, -1.0f })
                            runner.run (audio, { cutoff, resonance, mode, offset, modulation });

                        // Only the left channel's peak is checked, to be finite and below 1000.
                        const auto peak = audio.getMagnitude (0, audio.getNumSamples());
                        EXPECT_TRUE (std::isfinite (peak)) << rate << " Hz, cutoff " << cutoff << ", resonance " << resonance;
                        EXPECT_LT (peak, 1000.0f) << rate << " Hz, cutoff " << cutoff << ", resonance " << resonance << ", mode " << mode;
                    }
}

TEST (SvfUnit, decaysToExactZeroInsteadOfDenormals)
{
    Runner runner (48000.0);
    juce::AudioBuffer<float> audio (2, 48000);
    audio.clear();
    // A tiny impulse must decay to exactly 0 by the end of one second, rather than linger as a
    // denormal.
    audio.setSample (0, 0, 1.0e-6f);
    audio.setSample (1, 0, 1.0e-6f);

    runner.run (audio, { 0.5f, 0.0f, 0.0f });
    EXPECT_EQ (audio.getSample (0, 47999), 0.0f);
    EXPECT_EQ (audio.getSample (1, 47999), 0.0f);
}

TEST (SvfUnit, aNonFiniteInputRestartsFromSilenceInsteadOfRingingOn)
{
    Runner runner (48000.0);
    juce::AudioBuffer<float> audio (2, 256);
    audio.clear();
    // A NaN at sample 10 of the left channel clears the state. The next run, fed a constant 0.5,
    // must then give finite, non-zero output.
    audio.setSample (0, 10, std::numeric_limits<float>::quiet_NaN());
    runner.run (audio, { 0.5f, 0.0f, 0.0f });

    for (int i = 0; i < 256; ++i)
        audio.setSample (0, i, 0.5f);
    runner.run (audio, { 0.5f, 0.0f, 0.0f });

    EXPECT_TRUE (std::isfinite (audio.getMagnitude (0, 256)));
    EXPECT_GT (audio.getMagnitude (0, 256), 0.0f);
}
