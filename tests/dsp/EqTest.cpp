// The equaliser against the textbook biquad formulas (peak and high shelf), evaluated here
// in double precision, independently of the framework's coefficient code.
#include <complex>
#include <gtest/gtest.h>
#include "dsp/VoSkein_Eq.h"

namespace
{
    // Second-order transfer function with a0 kept, evaluated in double precision.
    struct Biquad
    {
        double b0, b1, b2, a0, a1, a2;

        double magnitudeAt (double frequency, double sampleRate) const
        {
            // z1 is e^(-jw) on the unit circle and stands for z^-1, so the magnitude is the ratio
            // of the absolute values of the two polynomials.
            const auto z1 = std::polar (1.0, -juce::MathConstants<double>::twoPi * frequency / sampleRate);
            const auto z2 = z1 * z1;
            return std::abs (b0 + b1 * z1 + b2 * z2) / std::abs (a0 + a1 * z1 + a2 * z2);
        }
    };

    // A = sqrt (linear gain), alpha = sin (w0) / (2 Q).
    Biquad peakFilter (double sampleRate, double f0, double q, double gain)
    {
        // At w0 the magnitude works out to A² = gain, so +12 dB is reached in full at the centre.
        // With a gain of 1, numerator and denominator are equal at every frequency.
        const auto A = std::sqrt (gain);
        const auto w0 = juce::MathConstants<double>::twoPi * f0 / sampleRate;
        const auto alpha = std::sin (w0) / (2.0 * q);
        return { 1.0 + alpha * A, -2.0 * std::cos (w0), 1.0 - alpha * A,
                 1.0 + alpha / A, -2.0 * std::cos (w0), 1.0 - alpha / A };
    }

    Biquad highShelf (double sampleRate, double f0, double q, double gain)
    {
        // At the corner w0 the shelf's magnitude is A, half the dB gain, and it tends to the full
        // gain A² towards the Nyquist frequency.
        const auto A = std::sqrt (gain);
        const auto w0 = juce::MathConstants<double>::twoPi * f0 / sampleRate;
        const auto c = std::cos (w0);
        const auto rootAlpha = 2.0 * std::sqrt (A) * std::sin (w0) / (2.0 * q);
        return { A * ((A + 1) + (A - 1) * c + rootAlpha), -2.0 * A * ((A - 1) + (A + 1) * c), A * ((A + 1) + (A - 1) * c - rootAlpha),
                 (A + 1) - (A - 1) * c + rootAlpha, 2.0 * ((A - 1) - (A + 1) * c), (A + 1) - (A - 1) * c - rootAlpha };
    }

    struct BandInfo { const char* gainId; const char* frequencyId; double lo, hi, q; bool shelf; };
    // The frequency range, Q and parameter ids of each band; only the high band is a shelf.
    const BandInfo bands[] { { "eq_low_g", "eq_low_f", 20.0, 300.0, 0.5, false },
                             { "eq_mid_g", "eq_mid_f", 160.0, 10000.0, 0.73, false },
                             { "eq_hi_g", "eq_hi_f", 1000.0, 20000.0, 0.71, true } };

    // The mapping is geometric between lo (knob 0) and hi (knob 1). Knob 0.5 gives 20 × sqrt(15) ≈
    // 77.5 Hz for the low band, 160 × sqrt(62.5) ≈ 1265 Hz for the mid band and 1000 × sqrt(20) ≈
    // 4472 Hz for the high band.
    double knobToFrequency (const BandInfo& band, double knob) { return band.lo * std::pow (band.hi / band.lo, knob); }
    // Knobs 0, 0.5, 0.75 and 1 give -12, 0, +6 and +12 dB, that is, linear gains of 0.251, 1,
    // 1.995 and 3.981.
    double knobToGain (double knob) { return std::pow (10.0, (24.0 * knob - 12.0) / 20.0); }

    constexpr int blockSize = 256;

    void prepareStereo (VoSkein_Eq& eq, double sampleRate)
    {
        eq.prepare ({ sampleRate, (juce::uint32) blockSize, 2 });
    }

    // Audio is processed in sub-blocks of up to 256 samples plus a shorter remainder: one second
    // at 44100 Hz goes as 172 full blocks and one of 68.
    void processInBlocks (VoSkein_Eq& eq, juce::AudioBuffer<float>& audio)
    {
        for (int start = 0; start < audio.getNumSamples(); start += blockSize)
        {
            const auto n = juce::jmin (blockSize, audio.getNumSamples() - start);
            auto block = juce::dsp::AudioBlock<float> (audio).getSubBlock ((size_t) start, (size_t) n);
            juce::dsp::ProcessContextReplacing<float> context (block);
            eq.process (context);
        }
    }

    /** Lets every glide finish (one step per block) and clears the filters again. */
    void settle (VoSkein_Eq& eq, int numChannels = 2)
    {
        // 64 blocks outlast the longest glide checked here, which is 38 blocks at 96000 Hz. reset
        // then clears the filter state, so the measurement starts from rest with the settings
        // reached.
        juce::AudioBuffer<float> silence (numChannels, blockSize * 64);
        silence.clear();
        processInBlocks (eq, silence);
        eq.reset();
    }

    /** Gain in dB of a steady sine through the equaliser, on every channel (they must agree). */
    double measureGainDb (VoSkein_Eq& eq, double sampleRate, double frequency)
    {
        // One second of a 0.25-amplitude sine, the same on both channels.
        const auto total = (int) sampleRate;
        const auto w = juce::MathConstants<double>::twoPi * frequency / sampleRate;
        juce::AudioBuffer<float> audio (2, total);

        for (int i = 0; i < total; ++i)
            for (int ch = 0; ch < 2; ++ch)
                audio.setSample (ch, i, (float) (0.25 * std::sin (w * i)));

        processInBlocks (eq, audio);

        // The second half, cut to whole periods, projected on sine and cosine.
        const auto periods = juce::jmax (1.0, std::floor (0.5 * sampleRate / (sampleRate / frequency)));
        const auto length = (int) std::round (periods * sampleRate / frequency);
        double gains[2] {};

        for (int ch = 0; ch < 2; ++ch)
        {
            double s = 0.0, c = 0.0;
            for (int i = total - length; i < total; ++i)
            {
                s += audio.getSample (ch, i) * std::sin (w * i);
                c += audio.getSample (ch, i) * std::cos (w * i);
            }
            gains[ch] = 2.0 * std::sqrt (s * s + c * c) / length / 0.25;
        }

        // Both channels carry the same sine through the same settings, so their gains must agree.
        EXPECT_NEAR (gains[0], gains[1], 1.0e-6);
        return juce::Decibels::gainToDecibels (gains[0]);
    }

    struct MagnitudeCase { int band; double frequencyKnob, gainKnob, probeRatio, sampleRate; };

    // Lets each parameterised case appear by band id and settings in failure output.
    std::ostream& operator<< (std::ostream& os, const MagnitudeCase& c)
    {
        return os << bands[c.band].gainId << " f=" << c.frequencyKnob << " g=" << c.gainKnob
                  << " probe x" << c.probeRatio << " @" << c.sampleRate;
    }

    class EqMagnitude : public ::testing::TestWithParam<MagnitudeCase> {};
}

TEST_P (EqMagnitude, EachBandFollowsItsFilterFormulaAtAndAroundItsFrequency)
{
    const auto& c = GetParam();
    const auto& band = bands[c.band];

    VoSkein_Eq eq;
    prepareStereo (eq, c.sampleRate);
    // The knobs are set and then the filters are settled, so the glides finish before the
    // measurement.
    eq.parameterChanged (band.frequencyId, (float) c.frequencyKnob);
    eq.parameterChanged (band.gainId, (float) c.gainKnob);
    settle (eq);

    // The design frequency is held below the Nyquist frequency at low sample rates.
    const auto f0 = juce::jmin (knobToFrequency (band, c.frequencyKnob), (double) VoSkein_Eq::maxFrequencyRatio * c.sampleRate);
    const auto gain = knobToGain (c.gainKnob);
    const auto filter = band.shelf ? highShelf (c.sampleRate, f0, band.q, gain) : peakFilter (c.sampleRate, f0, band.q, gain);
    const auto probe = f0 * c.probeRatio;

    // The probe is f0 times the case's ratio, at, below or above the centre or corner, and the two
    // gains must agree within 0.03 dB.
    EXPECT_NEAR (measureGainDb (eq, c.sampleRate, probe), juce::Decibels::gainToDecibels (filter.magnitudeAt (probe, c.sampleRate)), 0.03);
}

INSTANTIATE_TEST_SUITE_P (Bands, EqMagnitude, ::testing::Values (
    MagnitudeCase { 0, 0.5, 1.0, 1.0, 44100.0 },    // low 77.5 Hz, +12 dB: the full gain at the centre
    MagnitudeCase { 0, 0.5, 1.0, 0.5, 44100.0 },
    MagnitudeCase { 0, 0.5, 1.0, 2.0, 44100.0 },
    MagnitudeCase { 0, 0.0, 0.0, 1.0, 48000.0 },    // low 20 Hz, -12 dB
    MagnitudeCase { 0, 1.0, 0.0, 3.0, 48000.0 },    // low 300 Hz
    MagnitudeCase { 1, 0.5, 0.75, 1.0, 44100.0 },   // mid 1265 Hz, +6 dB
    MagnitudeCase { 1, 0.5, 0.75, 0.5, 44100.0 },
    MagnitudeCase { 1, 0.5, 0.75, 2.0, 44100.0 },
    MagnitudeCase { 1, 1.0, 0.0, 1.0, 48000.0 },    // mid 10 kHz, -12 dB
    MagnitudeCase { 1, 1.0, 0.0, 0.7, 96000.0 },
    MagnitudeCase { 2, 0.5, 1.0, 1.0, 44100.0 },    // high shelf 4.47 kHz, +12 dB: half the gain at the corner
    MagnitudeCase { 2, 0.5, 1.0, 0.25, 44100.0 },
    MagnitudeCase { 2, 0.5, 1.0, 4.0, 48000.0 },
    MagnitudeCase { 2, 0.0, 0.25, 1.0, 48000.0 },   // high shelf 1 kHz, -6 dB
    MagnitudeCase { 2, 0.0, 0.25, 8.0, 96000.0 },
    MagnitudeCase { 2, 1.0, 1.0, 0.5, 32000.0 },    // 20 kHz set, held at 15.68 kHz
    MagnitudeCase { 1, 1.0, 1.0, 1.0, 22050.0 }));  // 10 kHz set, held at 10.8 kHz

TEST (Eq, CentredGainsPassTheSignalUnchangedWhateverTheFrequencies)
{
    // With every gain at 0.5 (0 dB), a peak or a shelf has an identical numerator and denominator.
    // The output must therefore match the input within 1e-6 at any frequency, while the
    // frequencies glide, and also when no parameter is sent.
    for (const auto frequencyKnob : { -1.0f, 0.0f, 0.5f, 1.0f })   // -1: no parameter has arrived yet
    {
        VoSkein_Eq eq;
        prepareStereo (eq, 48000.0);

        if (frequencyKnob >= 0.0f)
            for (const auto& band : bands)
            {
                eq.parameterChanged (band.frequencyId, frequencyKnob);
                eq.parameterChanged (band.gainId, 0.5f);
            }

        // The fixed seed gives the same noise on every run.
        juce::Random random (7);
        juce::AudioBuffer<float> audio (2, 4800), original (2, 4800);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < audio.getNumSamples(); ++i)
                original.setSample (ch, i, random.nextFloat() * 2.0f - 1.0f);

        audio.makeCopyOf (original);
        processInBlocks (eq, audio);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < audio.getNumSamples(); ++i)
                ASSERT_NEAR (audio.getSample (ch, i), original.getSample (ch, i), 1.0e-6f)
                    << "knob " << frequencyKnob << " channel " << ch << " sample " << i;
    }
}

TEST (Eq, StaysStableWithEveryBandAtTheTopOfItsRangeAtLowSampleRates)
{
    // At these rates the high band's 20 kHz lies above both Nyquist frequencies (11025 and 16000
    // Hz), and every band boosts by 12 dB.
    for (const auto rate : { 22050.0, 32000.0 })
    {
        VoSkein_Eq eq;
        prepareStereo (eq, rate);

        for (const auto& band : bands)
        {
            eq.parameterChanged (band.frequencyId, 1.0f);
            eq.parameterChanged (band.gainId, 1.0f);
        }

        juce::Random random (3);
        juce::AudioBuffer<float> audio (2, (int) rate * 2);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < audio.getNumSamples(); ++i)
                audio.setSample (ch, i, random.nextFloat() - 0.5f);

        processInBlocks (eq, audio);

        for (int ch = 0; ch < 2; ++ch)
        {
            // Two seconds of noise at ±0.5 must stay finite and below 20 in magnitude on both
            // channels.
            const auto range = juce::FloatVectorOperations::findMinAndMax (audio.getReadPointer (ch), audio.getNumSamples());
            EXPECT_TRUE (std::isfinite (range.getStart()) && std::isfinite (range.getEnd())) << rate;
            EXPECT_LT (juce::jmax (-range.getStart(), range.getEnd()), 20.0f) << rate;   // at most 3 x 12 dB on 0.5
        }
    }
}

TEST (Eq, GlidesToANewSettingOverPointFourMillisecondsOfBlocks)
{
    // The glide lasts floor(rate × 0.0004) blocks: 17.64 gives 17 at 44100 Hz and 38.4 gives 38 at
    // 96000 Hz. Using 16-sample blocks shows that the glide counts blocks, not samples.
    for (const auto& [rate, steps] : { std::pair { 44100.0, 17 }, std::pair { 96000.0, 38 } })
    {
        VoSkein_Eq eq;
        prepareStereo (eq, rate);
        eq.parameterChanged ("eq_mid_g", 1.0f);
        eq.parameterChanged ("eq_mid_f", 0.0f);

        juce::AudioBuffer<float> one (2, 16);
        one.clear();

        for (int block = 1; block <= steps; ++block)
        {
            processInBlocks (eq, one);
            const auto done = block == steps;
            // Both checks must be false on every block before the last and true on the last, the
            // targets being +12 dB (3.981) and the mid band's 160 Hz floor.
            EXPECT_EQ (std::abs (eq.getBandGain (VoSkein_Eq::mid) - knobToGain (1.0)) < 1.0e-4, done) << rate << " block " << block;
            EXPECT_EQ (std::abs (eq.getBandFrequency (VoSkein_Eq::mid) - 160.0) < 0.01, done) << rate << " block " << block;
        }
    }
}

TEST (Eq, FiltersAMonoBlockLikeTheFirstChannelOfAStereoOne)
{
    // The same settings and block sizes keep the two glides in step.
    VoSkein_Eq stereo, mono;
    for (auto* eq : { &stereo, &mono })
    {
        prepareStereo (*eq, 44100.0);
        eq->parameterChanged ("eq_low_g", 1.0f);
        eq->parameterChanged ("eq_hi_g", 0.0f);
    }

    juce::AudioBuffer<float> two (2, 2048), one (1, 2048);
    for (int i = 0; i < 2048; ++i)
    {
        const auto x = (float) std::sin (0.05 * i);
        two.setSample (0, i, x);
        // The second channel is the negation of the first, and the mono output must equal the
        // stereo first channel bit for bit.
        two.setSample (1, i, -x);
        one.setSample (0, i, x);
    }

    processInBlocks (stereo, two);
    processInBlocks (mono, one);

    for (int i = 0; i < 2048; ++i)
        ASSERT_EQ (one.getSample (0, i), two.getSample (0, i)) << i;
}

TEST (Eq, CascadeMatchesThreeFrameworkBiquadsInSeriesAcrossBlocks)
{
    constexpr double sampleRate = 48000.0;
    VoSkein_Eq eq;
    prepareStereo (eq, sampleRate);
    const float gainKnobs[] { 0.9f, 0.2f, 0.7f }, frequencyKnobs[] { 0.4f, 0.6f, 0.3f };

    for (int b = 0; b < 3; ++b)
    {
        eq.parameterChanged (bands[b].gainId, gainKnobs[b]);
        eq.parameterChanged (bands[b].frequencyId, frequencyKnobs[b]);
    }

    // The glides have finished, so getBandFrequency and getBandGain read the final settings.
    settle (eq);

    // The framework's own filters, designed for exactly the settings the equaliser reached.
    using Stock = juce::dsp::ProcessorDuplicator<juce::dsp::IIR::Filter<float>, juce::dsp::IIR::Coefficients<float>>;
    Stock stock[3];

    for (int b = 0; b < 3; ++b)
    {
        // The same frequency cap the equaliser applies, so both sides design at one frequency.
        const auto f = VoSkein_Eq::limitedFrequency (eq.getBandFrequency (b), sampleRate);
        const auto g = eq.getBandGain (b);
        const auto q = (float) bands[b].q;
        *stock[b].state = bands[b].shelf ? juce::dsp::IIR::ArrayCoefficients<float>::makeHighShelf (sampleRate, f, q, g)
                                         : juce::dsp::IIR::ArrayCoefficients<float>::makePeakFilter (sampleRate, f, q, g);
        // The coefficients are assigned before prepare, and the filters of all channels read the
        // shared state.
        stock[b].prepare ({ sampleRate, (juce::uint32) blockSize, 2 });
    }

    juce::Random random (21);
    juce::AudioBuffer<float> ours (2, 5000), theirs (2, 5000);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < ours.getNumSamples(); ++i)
            ours.setSample (ch, i, random.nextFloat() * 2.0f - 1.0f);
    theirs.makeCopyOf (ours);

    // Cycling through lengths 1, 17, 256, 100, 255 and 3 (632 samples per round) moves the block
    // edges on each round. Bit-equal output shows the cascade carries its state across edges just
    // as the three stock filters do in series.
    const int sizes[] { 1, 17, 256, 100, 255, 3 };
    for (int start = 0, next = 0; start < ours.getNumSamples(); ++next)
    {
        const auto n = juce::jmin (sizes[next % 6], ours.getNumSamples() - start);
        auto ourBlock = juce::dsp::AudioBlock<float> (ours).getSubBlock ((size_t) start, (size_t) n);
        auto theirBlock = juce::dsp::AudioBlock<float> (theirs).getSubBlock ((size_t) start, (size_t) n);
        eq.process (juce::dsp::ProcessContextReplacing<float> (ourBlock));
        // Each block runs through the stock filters in band order: low, mid, high.
        for (auto& band : stock)
            band.process (juce::dsp::ProcessContextReplacing<float> (theirBlock));
        start += n;
    }

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < ours.getNumSamples(); ++i)
            ASSERT_EQ (ours.getSample (ch, i), theirs.getSample (ch, i)) << "channel " << ch << ", sample " << i;
}
