/*
 * Drives the built plug-in through the host with white noise in RESO mode and judges the filter by
 * averaged power spectra. The first test checks that each of the three bands peaks where its knob
 * puts it, with a clear dip between neighbours and the stereo side its mode assigns. The second
 * checks that the envelope follower moves the peak up, down or not at all with the input level.
 * The third checks that random settings give finite output that dies away after the noise stops.
 * Every test starts from loadInResoMode and then sets only the parameters it cares about.
 */
#include <juce_dsp/juce_dsp.h>
#include "ModuleTestSupport.h"

using namespace ModuleTest;

namespace
{
    // Used both as the host rate and in the Spectrum bin arithmetic, so one bin is 48000 / 8192 ≈
    // 5.86 Hz wide.
    constexpr double rate = 48000.0;
    constexpr int blockSize = 512;

    // Parameter indices in table order.
    enum Index
    {
        // Enumerators after resoMode count up from 16, so bp1 is 17, resonance 21, envDepth 24 and
        // envGain 34, while filtMode stays 0 and outLimit 48.
        filtMode = 0, resoMode = 16, bp1, bp2, bp3, cfSmooth, resonance, spread, lfoDepth, envDepth,
        driveOnOff, driveAmount, lfoWave, lfoRate, lfoSyncRate, lfoSync, lfoPhase, envAttack, envRelease, envGain,
        outLimit = 48
    };

    /** The band's centre in the output: the bands run on the 2x oversampled signal with
        coefficients for the host rate, so they sit at twice the mapped frequency. */
    double bandCentreHz (float knob)
    {
        // Exponential map from 32 Hz at knob 0 to 18 kHz at knob 1, then doubled: knob 0.3 gives
        // about 428 Hz, 0.4 about 806 Hz, 0.5 about 1518 Hz and 0.7 about 5386 Hz.
        return 2.0 * 32.0 * std::pow (18000.0 / 32.0, (double) knob);
    }

    /** A plug-in in RESO mode with the limiter off, so the spectrum is the filter's alone. */
    VoPluginHost::Instance loadInResoMode (Format format)
    {
        // May return null; parameters are set only on a loaded plug-in, and every caller asserts
        // on the result.
        auto plugin = loadBuilt (format, rate, blockSize);
        if (plugin != nullptr)
        {
            setParameter (*plugin, filtMode, 1.0f);
            setParameter (*plugin, outLimit, 0.0f);
        }
        return plugin;
    }

    /** Mean power spectrum of one channel over a range (Hann-windowed frames, half overlap). */
    struct Spectrum
    {
        // Frames of 8192 samples, so power holds 4096 bins from DC up to just below Nyquist.
        static constexpr int order = 13, size = 1 << order;

        Spectrum (const juce::AudioBuffer<float>& audio, int channel, int start, int length)
            : power (size / 2, 0.0)
        {
            juce::dsp::FFT fft (order);
            juce::dsp::WindowingFunction<float> window (size, juce::dsp::WindowingFunction<float>::hann, false);
            // The frequency-only transform works in place on 2 * size floats, so the frame is
            // zeroed before each copy to clear what the last transform left in its upper half.
            std::vector<float> frame (2 * size);
            int frames = 0;

            // Only whole frames inside [start, start + length) are used, each half a frame (4096
            // samples) after the last: a 48000-sample range gives floor((48000 - 8192) / 4096) + 1
            // = 10 frames.
            for (int at = start; at + size <= start + length; at += size / 2, ++frames)
            {
                std::fill (frame.begin(), frame.end(), 0.0f);
                std::copy_n (audio.getReadPointer (channel, at), size, frame.begin());
                window.multiplyWithWindowingTable (frame.data(), size);
                fft.performFrequencyOnlyForwardTransform (frame.data());

                // The transform leaves magnitudes, so squaring gives power, summed per bin across
                // frames.
                for (int bin = 0; bin < size / 2; ++bin)
                    power[(size_t) bin] += (double) frame[(size_t) bin] * frame[(size_t) bin];
            }

            // With a range shorter than one frame there are no frames; jmax keeps the divisor at 1
            // and power stays all zero.
            for (auto& p : power)
                p /= juce::jmax (1, frames);
        }

        // Rounds hz * 8192 / 48000 to a bin, e.g. 1518 Hz to bin 259, clamped to 1..4095 so DC is
        // never chosen and frequencies out of range saturate at an edge.
        int binOf (double hz) const { return juce::jlimit (1, size / 2 - 1, (int) std::round (hz * size / rate)); }

        /** Power summed over a band of +-octaves around hz, in dB. */
        double levelDb (double hz, double octaves = 1.0 / 6.0) const
        {
            double sum = 0.0;
            // For 1518 Hz with the default sixth of an octave this sums bins 231 to 291, about
            // 1352 to 1704 Hz.
            for (int bin = binOf (hz * std::pow (2.0, -octaves)); bin <= binOf (hz * std::pow (2.0, octaves)); ++bin)
                sum += power[(size_t) bin];
            // The tiny offset keeps an all-zero band at about -300 dB instead of taking the log of
            // zero.
            return 10.0 * std::log10 (sum + 1.0e-30);
        }

        /** Frequency of the strongest bin between lo and hi, after a 5-bin moving average. */
        double peakHz (double lo, double hi) const
        {
            int best = binOf (lo);
            // Power is never negative, so the first bin always beats -1; the strict comparison
            // keeps the lowest bin on a tie.
            double bestPower = -1.0;
            for (int bin = binOf (lo); bin <= binOf (hi); ++bin)
            {
                double smoothed = 0.0;
                for (int j = -2; j <= 2; ++j)
                    smoothed += power[(size_t) juce::jlimit (0, size / 2 - 1, bin + j)];
                if (smoothed > bestPower)
                {
                    bestPower = smoothed;
                    best = bin;
                }
            }
            // Converts the bin back to Hz, so the answer comes in steps of about 5.86 Hz.
            return best * rate / size;
        }

        std::vector<double> power;
    };

    enum class Place { centre, left, right };

    const char* placeName (Place p) { return p == Place::centre ? "centre" : (p == Place::left ? "left" : "right"); }
}

class ResoModule : public testing::TestWithParam<std::tuple<Format, int>> {};

TEST_P (ResoModule, ShowsThreePeaksOfWhiteNoiseWhereTheKnobsPutThemPlacedAsTheModeSays)
{
    const auto [format, mode] = GetParam();
    auto plugin = loadInResoMode (format);
    ASSERT_NE (plugin, nullptr);

    const float knobs[] = { 0.3f, 0.5f, 0.7f };
    // Maps modes 0, 1 and 2 to the normalised values 0, 0.5 and 1.
    setParameter (*plugin, resoMode, (float) mode / 2.0f);
    setParameter (*plugin, bp1, knobs[0]);
    setParameter (*plugin, bp2, knobs[1]);
    setParameter (*plugin, bp3, knobs[2]);
    // High resonance and spread at its maximum before the peaks and sides are measured.
    setParameter (*plugin, resonance, 0.9f);
    setParameter (*plugin, spread, 1.0f);

    // Four seconds of noise at amplitude 0.1.
    auto audio = whiteNoise (rate, 4.0, 0.1f);
    VoPluginHost::processOffline (*plugin, audio, { blockSize });
    ASSERT_TRUE (allFinite (audio));

    // The analysis leaves the first second out and uses everything after it.
    const auto start = (int) rate, length = audio.getNumSamples() - start;
    const Spectrum left (audio, 0, start, length), right (audio, 1, start, length);

    // One row per mode, one column per band: mode 1, for example, puts band 1 left, band 2 in the
    // centre and band 3 right.
    const Place placements[3][3] = {
        { Place::centre, Place::left, Place::right },
        { Place::left, Place::centre, Place::right },
        { Place::left, Place::right, Place::centre },
    };

    double centres[3];
    for (int b = 0; b < 3; ++b)
        centres[b] = bandCentreHz (knobs[b]);

    for (int b = 0; b < 3; ++b)
    {
        const auto place = placements[mode][b];
        SCOPED_TRACE (testing::Message() << "band " << (b + 1) << " at " << centres[b] << " Hz, " << placeName (place));

        // The louder side carries the peak.
        const auto& loud = place == Place::right ? right : left;
        // Searches from centre / 1.4 to centre * 1.4; for knob 0.5 that is about 1084 to 2125 Hz,
        // and the peak must land within 4% of 1518 Hz, about 61 Hz either way.
        const auto peak = loud.peakHz (centres[b] / 1.4, centres[b] * 1.4);
        EXPECT_NEAR (peak / centres[b], 1.0, 0.04) << "peak at " << peak << " Hz";

        for (const auto neighbour : { b - 1, b + 1 })
            if (neighbour >= 0 && neighbour < 3)
            {
                // The geometric mean is the midpoint on a log axis: between 1518 and 5386 Hz it is
                // about 2859 Hz.
                const auto between = std::sqrt (centres[b] * centres[neighbour]);
                // Each band must stand more than 10 dB above the point midway to each neighbour;
                // the outer bands have only one neighbour.
                EXPECT_GT (loud.levelDb (centres[b]) - loud.levelDb (between), 10.0) << "dip at " << between << " Hz";
            }

        // A centred band must match on both sides within 1.5 dB; a side band must be more than 10
        // dB louder on its own side.
        const auto leftOverRight = left.levelDb (centres[b]) - right.levelDb (centres[b]);
        if (place == Place::centre)
            EXPECT_NEAR (leftOverRight, 0.0, 1.5);
        else if (place == Place::left)
            EXPECT_GT (leftOverRight, 10.0);
        else
            EXPECT_LT (leftOverRight, -10.0);
    }
}

// Every format from bothFormats is combined with modes 0 to 2, and each test is named like
// "<format>_mode1".
INSTANTIATE_TEST_SUITE_P (FormatsAndModes, ResoModule,
                          testing::Combine (bothFormats(), testing::Values (0, 1, 2)),
                          [] (const testing::TestParamInfo<std::tuple<Format, int>>& info)
                          {
                              return std::string (formatName (std::get<0> (info.param))) + "_mode"
                                   + std::to_string (std::get<1> (info.param));
                          });

class ResoModuleFormat : public testing::TestWithParam<Format> {};

TEST_P (ResoModuleFormat, TheEnvelopeFollowerMovesTheBandsWithTheInputLevel)
{
    // Bounds on loudPeak / quietPeak: full depth must raise the peak by at least 1.3x, zero depth
    // lower it to 0.77x or less, and the middle knob keep it within 5%.
    const struct { float depthKnob; const char* direction; double lowest, highest; } cases[] = {
        { 1.0f, "up", 1.3, 100.0 },
        { 0.0f, "down", 0.0, 0.77 },
        { 0.5f, "not at all", 0.95, 1.05 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "depth knob " << c.depthKnob << " moves the bands " << c.direction);
        // A fresh plug-in for each case, so no follower state carries from one case to the next.
        auto plugin = loadInResoMode (GetParam());
        ASSERT_NE (plugin, nullptr);

        // All three bands at 0.4 sit together near 806 Hz, giving a single peak for peakHz to
        // find.
        for (const auto band : { bp1, bp2, bp3 })
            setParameter (*plugin, band, 0.4f);
        setParameter (*plugin, resonance, 0.9f);
        // Attack and release at their lowest knob values before the two levels are compared.
        setParameter (*plugin, envAttack, 0.0f);
        setParameter (*plugin, envRelease, 0.0f);
        setParameter (*plugin, envGain, 1.0f);
        setParameter (*plugin, envDepth, c.depthKnob);

        // Each segment is two seconds, 96000 samples.
        const auto segment = (int) rate * 2;
        auto audio = whiteNoise (rate, 4.0, 0.5f);
        // The first segment is scaled to 0.5 * 0.02 = 0.01, about 34 dB below the second.
        audio.applyGain (0, segment, 0.02f);
        VoPluginHost::processOffline (*plugin, audio, { blockSize });
        ASSERT_TRUE (allFinite (audio));

        // Only the second half of each segment is analysed, samples 48000 to 96000 and 144000 to
        // 192000, leaving a second after each level change out of the spectra.
        const Spectrum quiet (audio, 0, segment / 2, segment / 2), loud (audio, 0, segment + segment / 2, segment / 2);
        const auto quietPeak = quiet.peakHz (40.0, 20000.0);
        const auto loudPeak = loud.peakHz (40.0, 20000.0);

        // The quiet peak must sit within 5% of the 806 Hz the knobs give.
        EXPECT_NEAR (quietPeak / bandCentreHz (0.4f), 1.0, 0.05);
        EXPECT_GE (loudPeak / quietPeak, c.lowest) << quietPeak << " Hz quiet, " << loudPeak << " Hz loud";
        EXPECT_LE (loudPeak / quietPeak, c.highest) << quietPeak << " Hz quiet, " << loudPeak << " Hz loud";
    }
}

TEST_P (ResoModuleFormat, RandomSettingsNeverGiveNonFiniteOrStuckOutput)
{
    auto plugin = loadInResoMode (GetParam());
    ASSERT_NE (plugin, nullptr);

    // Every parameter from resoMode to envGain, in table order; filtMode and outLimit keep the
    // values loadInResoMode gave them.
    const Index resoParameters[] = { resoMode, bp1, bp2, bp3, cfSmooth, resonance, spread, lfoDepth, envDepth,
                                     driveOnOff, driveAmount, lfoWave, lfoRate, lfoSyncRate, lfoSync, lfoPhase,
                                     envAttack, envRelease, envGain };
    // A fixed seed, so the settings in a failing round come out the same on every run.
    juce::Random random (2024);
    // lfoSync can be switched on among the random settings, so the host is given a playing
    // transport at the test rate.
    VoPluginHost::OfflinePlayHead playHead;
    playHead.sampleRate = rate;
    playHead.playing = true;

    for (int round = 0; round < 25; ++round)
    {
        SCOPED_TRACE (testing::Message() << "round " << round);
        juce::String settings;
        for (const auto index : resoParameters)
        {
            // Extremes as often as values in between.
            const auto pick = random.nextInt (4);
            const auto value = pick == 0 ? 0.0f : (pick == 1 ? 1.0f : random.nextFloat());
            setParameter (*plugin, index, value);
            settings << index << "=" << value << " ";
        }
        SCOPED_TRACE (settings);

        const auto noiseSeconds = 0.5, silenceSeconds = 2.5;
        // A different noise seed each round, round + 1.
        auto audio = whiteNoise (rate, noiseSeconds + silenceSeconds, 0.25f, round + 1);
        const auto noiseLength = (int) (rate * noiseSeconds);
        // Keeps 24000 samples of noise and zeroes the rest, 2.5 s of silence for the filter to
        // ring out in.
        audio.clear (noiseLength, audio.getNumSamples() - noiseLength);
        VoPluginHost::processOffline (*plugin, audio, { 1, 64, 512, 7, 300 }, &playHead);

        ASSERT_TRUE (allFinite (audio));
        // 4800 samples, the last 100 ms of the noise and the last 100 ms of the whole render.
        const auto window = (int) (rate * 0.1);
        const auto whileNoise = audio.getRMSLevel (0, noiseLength - window, window);
        const auto ringOut = audio.getRMSLevel (0, audio.getNumSamples() - window, window);
        // The filter must let something through while the noise plays.
        EXPECT_GT (whileNoise, 1.0e-4f);
        EXPECT_GT (audio.getMagnitude (0, noiseLength - window, window), 0.0f);
        // The tail must fall below 5% of the RMS during the noise, about 26 dB down; the 1e-6
        // floor is for a very quiet setting.
        EXPECT_LT (ringOut, 0.05f * whileNoise + 1.0e-6f);
    }
}

INSTANTIATE_TEST_SUITE_P (Formats, ResoModuleFormat, bothFormats(), formatParamName);
