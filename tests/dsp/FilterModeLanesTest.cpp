// The filter modes run in SIMD lanes; these tests hold them to the implementation they
// replaced (kept in reference/) on white noise with automated cutoff and resonance, and hold
// the scalar form of the lanes to the SSE2 form bit for bit.
#include <functional>
#include <gtest/gtest.h>
#include "dsp/VoSkein_FilterModeEngine_Reso.h"
#include "dsp/VoSkein_FilterModeEngine_SVF.h"
#include "reference/Ref_VoSkein_FilterModeEngine_Reso.h"
#include "reference/Ref_VoSkein_FilterModeEngine_SVF.h"

namespace
{
    constexpr int maxBlock = 512;

    /** A filter mode prepared as the main engine prepares it: rows lent, then prepare. */
    struct Harness
    {
        Harness (VoSkein_FilterMode_Base& e, double rate) : engine (e)
        {
            rows.clear();
            sources.clear();
            engine.setModBuffers (rows.getArrayOfWritePointers(), maxBlock, 10);
            engine.prepare ({ rate, (juce::uint32) maxBlock, 2 });
        }

        void process (juce::AudioBuffer<float>& audio, int start, int n)
        {
            juce::dsp::AudioBlock<float> whole (audio);
            auto part = whole.getSubBlock ((size_t) start, (size_t) n);
            juce::dsp::ProcessContextReplacing<float> context (part);
            engine.process (context, sources, 0.0f, false, n);
        }

        VoSkein_FilterMode_Base& engine;
        juce::AudioBuffer<float> rows { 10, maxBlock }, sources { 2, maxBlock };
    };

    /** Parameter values for the block that starts at time t (seconds). */
    using Automation = std::function<std::vector<std::pair<const char*, float>> (double t)>;

    juce::AudioBuffer<float> whiteNoise (int numSamples, int seed)
    {
        juce::Random random (seed);
        juce::AudioBuffer<float> audio (2, numSamples);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < numSamples; ++i)
                audio.setSample (ch, i, 0.5f * (random.nextFloat() * 2.0f - 1.0f));
        return audio;
    }

    struct Energies { double error, signal; };

    /** Runs both engines over the same noise in blocks of varying length (whole and partial
        coefficient chunks, single samples) with the same automation; returns the energy of
        the difference of the outputs and that of the reference's output. */
    Energies compare (VoSkein_FilterMode_Base& tested, VoSkein_FilterMode_Base& reference,
                      double rate, const Automation& automation, const Automation& testedOnly = {})
    {
        Harness a (tested, rate), b (reference, rate);

        const auto numSamples = (int) (1.5 * rate);
        auto outA = whiteNoise (numSamples, 7);
        auto outB = outA;

        const int blockSizes[] = { 512, 37, 128, 1, 300, 64, 16, 511 };
        int start = 0;

        for (int k = 0; start < numSamples; ++k)
        {
            const auto n = juce::jmin (blockSizes[k % 8], numSamples - start);

            for (const auto& [id, value] : automation (start / rate))
            {
                tested.parameterChanged (id, value);
                reference.parameterChanged (id, value);
            }

            if (testedOnly)
                for (const auto& [id, value] : testedOnly (start / rate))
                    tested.parameterChanged (id, value);

            a.process (outA, start, n);
            b.process (outB, start, n);
            start += n;
        }

        double error = 0.0, signal = 0.0;
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < numSamples; ++i)
            {
                const double x = outB.getSample (ch, i);
                error += juce::square (outA.getSample (ch, i) - x);
                signal += x * x;
            }

        return { error, signal };
    }

    /** The error of `tested` against `reference` in dB relative to the reference's output. */
    double errorDb (VoSkein_FilterMode_Base& tested, VoSkein_FilterMode_Base& reference,
                    double rate, const Automation& automation, const Automation& testedOnly = {})
    {
        const auto e = compare (tested, reference, rate, automation, testedOnly);
        return 10.0 * std::log10 (e.error / e.signal);
    }

    // Cutoff swept over most of its range and resonance over a moderate range, both moved
    // at every block (the engines smooth them), with LFO, drive and the stereo settings on.
    const Automation svfAutomation = [] (double t)
    {
        const auto sweep = (float) (0.5 + 0.4 * std::sin (juce::MathConstants<double>::twoPi * 0.7 * t));
        const auto reso = (float) (0.45 + 0.15 * std::sin (juce::MathConstants<double>::twoPi * 1.3 * t));
        return std::vector<std::pair<const char*, float>> {
            { "svf_cf", sweep }, { "svf_reso", reso }, { "svf_cf_smth", 0.3f }, { "svf_mode", 0.3f },
            { "svf_drive", 0.35f }, { "svf_offset", 0.65f }, { "svf_offset_range", 1.0f },
            { "svf_lfo_wave", 0.0f }, { "svf_lfo_rate", 0.6f }, { "svf_lfo_depth", 0.7f } };
    };

    const Automation resoAutomation = [] (double t)
    {
        const auto sweep = (float) (0.5 + 0.35 * std::sin (juce::MathConstants<double>::twoPi * 0.6 * t));
        const auto reso = (float) (0.45 + 0.15 * std::sin (juce::MathConstants<double>::twoPi * 1.1 * t));
        return std::vector<std::pair<const char*, float>> {
            { "reso_bp1", sweep }, { "reso_bp2", 0.55f }, { "reso_bp3", 1.0f - sweep }, { "reso_reso", reso },
            { "reso_cfsmooth", 0.3f }, { "reso_mode", 1.0f }, { "reso_sprd", 0.6f },
            { "reso_lfo_dep", 0.5f }, { "reso_lfo_rate", 0.6f }, { "reso_envf_dep", 0.8f }, { "reso_envf_gain", 0.5f },
            { "reso_drive_onoff", 1.0f }, { "reso_drive_drive", 0.3f } };
    };

    /** The same automation with one more setting. */
    Automation with (const Automation& base, const char* id, float value)
    {
        return [=] (double t)
        {
            auto settings = base (t);
            settings.emplace_back (id, value);
            return settings;
        };
    }
}

// Both implementations compute the same filters in single precision; the oversampler, the
// drive and the cutoff smoothing give the same bits, and only the filter recursion is
// rearranged for the lanes (and the SVF output taken from the state before each sample).
// Those roundings differ by about 1e-7 of the signal, which resonance and feedback raise to
// around -130 dB of it here. -80 dB leaves that a wide margin, while a real fault (a wrong
// coefficient, a lost or shifted sample, a cutoff a hundredth off) lands far above it.
TEST (FilterModeLanes, svfModeMatchesTheFormerImplementationOnAutomatedNoise)
{
    for (const auto rate : { 44100.0, 96000.0 })
        for (const auto post : { 0.0f, 1.0f })
        {
            VoSkein_FilterModeEngine_SVF tested;
            VoReference::VoSkein_FilterModeEngine_SVF reference;
            const auto db = errorDb (tested, reference, rate, with (svfAutomation, "svf_drive_prepost", post));
            EXPECT_LT (db, -80.0) << rate << " Hz, drive post " << post;
        }
}

TEST (FilterModeLanes, resoModeMatchesTheFormerImplementationOnAutomatedNoise)
{
    for (const auto rate : { 44100.0, 96000.0 })
        for (const auto routing : { 0.0f, 1.0f, 2.0f })
        {
            VoSkein_FilterModeEngine_Reso tested;
            VoReference::VoSkein_FilterModeEngine_Reso reference;
            const auto db = errorDb (tested, reference, rate, with (resoAutomation, "reso_mode", routing));
            EXPECT_LT (db, -80.0) << rate << " Hz, routing " << routing;
        }
}

TEST (FilterModeLanes, theComparisonSeesACutoffOffByOneHundredth)
{
    // A small but real fault, far above the limit the comparisons use.
    VoSkein_FilterModeEngine_SVF tested;
    VoReference::VoSkein_FilterModeEngine_SVF reference;
    const Automation cutoffUp = [] (double t)
    {
        return std::vector<std::pair<const char*, float>> { { "svf_cf", svfAutomation (t).front().second + 0.01f } };
    };

    EXPECT_GT (errorDb (tested, reference, 44100.0, svfAutomation, cutoffUp), -50.0);
}

TEST (FilterModeLanes, scalarLanesGiveTheSameBitsAsSimdLanes)
{
    for (const auto drive : { 0.0f, 1.0f })
    {
        VoSkein_FilterModeEngine_SVF simd, scalar;
        scalar.useScalarLanes (true);
        EXPECT_EQ (compare (scalar, simd, 48000.0, with (svfAutomation, "svf_drive", drive)).error, 0.0) << "SVF, drive " << drive;
    }

    for (const auto drive : { 0.0f, 1.0f })
    {
        VoSkein_FilterModeEngine_Reso simd, scalar;
        scalar.useScalarLanes (true);
        EXPECT_EQ (compare (scalar, simd, 48000.0, with (resoAutomation, "reso_drive_drive", drive)).error, 0.0) << "RESO, drive " << drive;
    }
}
