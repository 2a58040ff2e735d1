/*
 * Drives the plugin's SVF section through the host interface and checks its response by
 * measurement. Each test runs once per plugin format on a fresh fixture whose SetUp loads the
 * plugin and sets three parameters. The test then sets filter parameters with setReal, feeds noise
 * or a sine through processOffline, and compares averaged power spectra of input and output band
 * by band. Band edges come from realisedCutoffHz, which turns a cutoff knob position into Hz, so
 * they follow the knob rather than fixed frequencies.
 */
#include <juce_dsp/juce_dsp.h>
#include "ModuleTestSupport.h"
#include "processor/VoSkein_ParamTable.h"

using namespace ModuleTest;

namespace
{
    // All processing runs at 48 kHz; bandGainDb's bin width and every seconds-to-samples
    // conversion below use this value.
    constexpr double rate = 48000.0;
    constexpr int blockSize = 512;

    /** Sets a parameter by id to a real value (0..range end) through the host side. */
    void setReal (juce::AudioPluginInstance& plugin, const VoSkein_ParamTable& table, const char* id, float value)
    {
        // An unknown id gives a negative index, which the next assertion turns into a failure
        // naming the id.
        const auto index = table.ids.indexOf (id);
        ASSERT_GE (index, 0) << id;
        // Ranges start at 0, so dividing by the range end gives the normalised value:
        // svf_lfo_syncrate 12 of 26 becomes about 0.46.
        setParameter (plugin, index, value / table.getRangeEnd (index));
    }

    /** Averaged power per bin (Hann-windowed halves-overlapping frames of 4096) of one channel. */
    std::vector<double> powerSpectrum (const juce::AudioBuffer<float>& audio, int channel, int skip)
    {
        // Frames of 4096 points (order 12) give 2048 bins, each 48000 / 4096, about 11.7 Hz wide.
        constexpr int order = 12, size = 1 << order;
        juce::dsp::FFT fft (order);
        // The frequency-only transform needs a buffer twice the FFT size and writes magnitudes
        // back into its first half.
        std::vector<float> work (2 * size);
        std::vector<double> power (size / 2, 0.0);

        // Frames hop by half a frame; 3 s of noise with half a second skipped gives 57 frames. If
        // fewer than 4096 samples remain after skip, no frame runs and every bin stays zero.
        for (int start = skip; start + size <= audio.getNumSamples(); start += size / 2)
        {
            // The transform overwrites the buffer, so it is cleared before each frame.
            std::fill (work.begin(), work.end(), 0.0f);
            for (int i = 0; i < size; ++i)
                work[(size_t) i] = audio.getSample (channel, start + i)
                                   * (float) (0.5 - 0.5 * std::cos (juce::MathConstants<double>::twoPi * i / size));

            fft.performFrequencyOnlyForwardTransform (work.data());
            // Squared magnitudes are summed rather than divided by the frame count; input and
            // output have equal length and so equal frame counts, and the count cancels in
            // bandGainDb's ratio.
            for (int k = 0; k < size / 2; ++k)
                power[(size_t) k] += (double) work[(size_t) k] * work[(size_t) k];
        }

        return power;
    }

    /** Output over input power in a band, in dB. */
    double bandGainDb (const std::vector<double>& in, const std::vector<double>& out, double lowHz, double highHz)
    {
        // With 2048 bins this is 48000 / 4096, about 11.7 Hz per bin.
        const auto binHz = rate / (2.0 * (double) in.size());
        double sumIn = 0.0, sumOut = 0.0;
        // Sums bins from ceil(low / binHz) to floor(high / binHz), so only bins inside the band
        // count; 28.7 to 115 Hz gives bins 3 to 9. The size check keeps a high edge above Nyquist
        // inside the vector.
        for (auto k = (size_t) std::ceil (lowHz / binHz); k <= (size_t) (highHz / binHz) && k < in.size(); ++k)
        {
            sumIn += in[k];
            sumOut += out[k];
        }
        // A ratio of summed powers, hence 10 log10: -20 means the output band holds a hundredth of
        // the input's power.
        return 10.0 * std::log10 (sumOut / sumIn);
    }

    /** The cutoff in Hz that a knob gives at the host rate: the filter runs at twice the rate
        with g = tan(f / host rate), which puts it at 2 f / pi. */
    double realisedCutoffHz (float knob)
    {
        // Exponential mapping from 26 to 20060, times 2 / pi: knob 0 gives about 16.6 Hz, 0.4
        // about 236 Hz, 0.5 about 460 Hz, 0.6 about 894 Hz, 0.8 about 3380 Hz and 1 about 12.8
        // kHz.
        return 2.0 * 26.0 * std::pow (20060.0 / 26.0, (double) knob) / juce::MathConstants<double>::pi;
    }

    // Parameterised by plugin format; gtest builds a new fixture for every test, so parameter
    // changes never carry from one test to the next.
    class SvfModule : public testing::TestWithParam<Format>
    {
    protected:
        void SetUp() override
        {
            // Loads at 48 kHz with 512-sample blocks; a failed load stops SetUp, and gtest then
            // skips the test body.
            plugin = loadBuilt (GetParam(), rate, blockSize);
            ASSERT_NE (plugin, nullptr);
            // filt_mode 0 is the mode the randomize tests pair with the SVF rows; out_lim goes
            // from its default of 1 to 0 and svf_cf_smth from 0.5 to 0.
            setReal (*plugin, table, "filt_mode", 0.0f);
            setReal (*plugin, table, "out_lim", 0.0f);
            setReal (*plugin, table, "svf_cf_smth", 0.0f);
        }

        /** Runs white noise; returns the input and output spectra of both channels, past the
            first half second in which ramps and the start-up fade settle. */
        struct Spectra { std::vector<double> in[2], out[2]; };

        Spectra runNoise()
        {
            // Three seconds of noise at 0.25 amplitude; the output is a copy processed in place,
            // so input and output stay sample-aligned.
            auto input = whiteNoise (rate, 3.0, 0.25f);
            auto output = input;
            VoPluginHost::processOffline (*plugin, output, { blockSize });
            EXPECT_TRUE (allFinite (output));

            Spectra s;
            for (int ch = 0; ch < 2; ++ch)
            {
                // Half a second is 24000 samples, skipped equally in both signals so their frames
                // line up.
                s.in[ch] = powerSpectrum (input, ch, (int) (0.5 * rate));
                s.out[ch] = powerSpectrum (output, ch, (int) (0.5 * rate));
            }
            return s;
        }

        double band (const Spectra& s, int channel, double lowHz, double highHz)
        {
            return bandGainDb (s.in[channel], s.out[channel], lowHz, highHz);
        }

        VoSkein_ParamTable table;
        VoPluginHost::Instance plugin;
    };
}

TEST_P (SvfModule, LowPassKeepsTheLowsOfWhiteNoiseAndStopsItsHighs)
{
    setReal (*plugin, table, "svf_mode", 0.0f);
    setReal (*plugin, table, "svf_cf", 0.5f);
    // About 460 Hz, so the pass band below runs 29 to 115 Hz and the stop band 1.8 to 7.4 kHz, all
    // under Nyquist.
    const auto fc = realisedCutoffHz (0.5f);
    const auto s = runNoise();

    const auto pass = band (s, 0, fc / 16.0, fc / 4.0);
    // The stop band must sit more than 20 dB below the pass band.
    EXPECT_LT (band (s, 0, 4.0 * fc, 16.0 * fc) - pass, -20.0);
    // A tolerance of 3 around -3 accepts anything from -6 to 0 dB relative to the pass band,
    // between fc / 1.2 and fc * 1.2.
    EXPECT_NEAR (band (s, 0, fc / 1.2, fc * 1.2) - pass, -3.0, 3.0) << "around the cutoff";
}

TEST_P (SvfModule, HighPassKeepsTheHighsAndStopsTheLows)
{
    // svf_mode 1 against 0 for the low-pass; this test reads channel 1 and the low-pass test
    // channel 0.
    setReal (*plugin, table, "svf_mode", 1.0f);
    setReal (*plugin, table, "svf_cf", 0.5f);
    const auto fc = realisedCutoffHz (0.5f);
    const auto s = runNoise();

    // The 29 to 115 Hz band must be over 20 dB under the 1.8 to 7.4 kHz band.
    EXPECT_LT (band (s, 1, fc / 16.0, fc / 4.0) - band (s, 1, 4.0 * fc, 16.0 * fc), -20.0);
}

TEST_P (SvfModule, ResonantBandPassPeaksAtTheCutoff)
{
    // svf_mode is continuous; the test expects 0.5, between the low-pass at 0 and the high-pass at
    // 1, to give a band-pass.
    setReal (*plugin, table, "svf_mode", 0.5f);
    setReal (*plugin, table, "svf_reso", 0.8f);
    setReal (*plugin, table, "svf_cf", 0.6f);
    // About 894 Hz: the centre band runs 813 to 983 Hz, the side bands 56 to 112 Hz and 7.2 to
    // 14.3 kHz.
    const auto fc = realisedCutoffHz (0.6f);
    const auto s = runNoise();

    const auto centre = band (s, 0, fc / 1.1, fc * 1.1);
    // The peak must beat the side band on each side by over 15 dB.
    EXPECT_GT (centre - band (s, 0, fc / 16.0, fc / 8.0), 15.0);
    EXPECT_GT (centre - band (s, 0, fc * 8.0, fc * 16.0), 15.0);
}

TEST_P (SvfModule, RaisingTheCutoffOpensTheHighs)
{
    // svf_mode keeps its default of 0, the low-pass. Knob 0.4 puts the cutoff near 236 Hz, far
    // below the measured 3 to 6 kHz band; 0.8 puts it near 3.4 kHz, at the band's lower edge.
    setReal (*plugin, table, "svf_cf", 0.4f);
    const auto closed = band (runNoise(), 0, 3000.0, 6000.0);
    setReal (*plugin, table, "svf_cf", 0.8f);
    const auto open = band (runNoise(), 0, 3000.0, 6000.0);
    // The open setting must pass over 20 dB more of the 3 to 6 kHz band.
    EXPECT_GT (open - closed, 20.0);
}

TEST_P (SvfModule, StereoOffsetMovesTheLeftCutoffThreeOctavesUp)
{
    setReal (*plugin, table, "svf_cf", 0.4f);
    // Both parameters sit at the top of their ranges: offset range is stepped 0..2 and offset runs
    // 0..1.
    setReal (*plugin, table, "svf_offset_range", 2.0f);
    setReal (*plugin, table, "svf_offset", 1.0f);
    // About 236 Hz, so the compared band runs 708 to 1180 Hz.
    const auto fc = realisedCutoffHz (0.4f);
    const auto s = runNoise();

    // Around 4 fc the right channel is two octaves into its stop band, the left one passes.
    const auto left = band (s, 0, 3.0 * fc, 5.0 * fc);
    const auto right = band (s, 1, 3.0 * fc, 5.0 * fc);
    EXPECT_GT (left - right, 15.0);
    // The lows of both channels must match within 1 dB, so the offset moves cutoffs without
    // changing pass-band level.
    EXPECT_NEAR (band (s, 0, fc / 16.0, fc / 4.0), band (s, 1, fc / 16.0, fc / 4.0), 1.0) << "both pass the lows";
}

TEST_P (SvfModule, SyncedLfoFollowsTheHostTempo)
{
    // A square LFO at full depth opens the low-pass fully for half of each quarter note
    // and closes it for the other half; a 3 kHz tone shows where it stands.
    setReal (*plugin, table, "svf_mode", 0.0f);
    // Knob 0 puts the cutoff near 16.6 Hz, far below the 3 kHz tone, so the tone only comes
    // through while the LFO raises the cutoff.
    setReal (*plugin, table, "svf_cf", 0.0f);
    setReal (*plugin, table, "svf_lfo_wave", 6.0f);       // "Rect"
    setReal (*plugin, table, "svf_lfo_depth", 1.0f);
    setReal (*plugin, table, "svf_lfo_syncrate", 12.0f);  // "1/4"
    setReal (*plugin, table, "svf_lfo_sync", 1.0f);

    // Two tempos show the edge spacing follows the host's bpm; one plugin instance serves both
    // passes, and its state carries over.
    for (const auto bpm : { 90.0, 140.0 })
    {
        SCOPED_TRACE (juce::String (bpm) + " BPM");
        VoPluginHost::OfflinePlayHead playHead;
        playHead.bpm = bpm;
        playHead.sampleRate = rate;
        // The two-second pre-roll runs with the transport stopped.
        playHead.playing = false;

        auto preRoll = sine (rate, 3000.0, 2.0, 0.25f);       // past the start-up fade
        VoPluginHost::processOffline (*plugin, preRoll, { blockSize }, &playHead);

        playHead.playing = true;
        // Restarting at position 0 puts beats at multiples of 60 / bpm seconds from the start of
        // the measured audio.
        playHead.samplePosition = 0;
        auto audio = sine (rate, 3000.0, 4.0, 0.25f);
        VoPluginHost::processOffline (*plugin, audio, { blockSize }, &playHead);
        ASSERT_TRUE (allFinite (audio));

        constexpr int window = 240;   // 5 ms
        std::vector<float> envelope;
        // RMS of channel 0 over back-to-back 5 ms windows gives 800 envelope points across the 4
        // s.
        for (int start = 0; start + window <= audio.getNumSamples(); start += window)
            envelope.push_back (audio.getRMSLevel (0, start, window));

        // Half the loudest window separates open from closed, whatever level the tone reaches
        // through the filter.
        const auto threshold = 0.5f * *std::max_element (envelope.begin(), envelope.end());
        std::vector<double> risingEdges;
        // An edge is a window at or above threshold after one below it. Its time is that window's
        // start, so it can sit up to about one window from the true crossing.
        for (size_t w = 1; w < envelope.size(); ++w)
            if (envelope[w - 1] < threshold && envelope[w] >= threshold)
                risingEdges.push_back ((double) (w * window) / rate);

        // One cycle per beat, each starting on the beat: rising edges at every multiple of 60 / bpm.
        const auto beat = 60.0 / bpm;
        // At 90 bpm a beat is 0.667 s, so 4 s needs at least 5 edges; at 140 bpm a beat is 0.429 s
        // and at least 8 are needed. This also keeps risingEdges non-empty for front(), back() and
        // the division below.
        ASSERT_GE (risingEdges.size(), (size_t) (4.0 / beat) - 1);

        for (const auto t : risingEdges)
        {
            // Signed distance to the nearest beat: an edge at 1.34 s with a 0.667 s beat gives
            // 1.34 - 1.333, about 7 ms.
            const auto sinceBeat = t - beat * std::round (t / beat);
            // Accepts edges from 7 ms before to 17 ms after a beat, which leaves room for the 5 ms
            // windowing.
            EXPECT_NEAR (sinceBeat, 0.005, 0.012) << "edge at " << t << " s";
        }

        // The mean spacing between the first and last edge must be within 1% of a beat, a finer
        // check than the per-edge tolerance.
        const auto period = (risingEdges.back() - risingEdges.front()) / (double) (risingEdges.size() - 1);
        EXPECT_NEAR (period, beat, 0.01 * beat);
    }
}

TEST_P (SvfModule, RandomSettingsNeverGiveNonFiniteOrStuckOutput)
{
    // A fixed seed, so each run draws the same 40 combinations.
    juce::Random random (2024);
    // Relies on table order: every parameter from svf_mode through svf_lfo_depth, indices 2 to 15,
    // gets a random value.
    const auto first = table.ids.indexOf ("svf_mode"), last = table.ids.indexOf ("svf_lfo_depth");
    ASSERT_LT (first, last);

    for (int combination = 0; combination < 40; ++combination)
    {
        SCOPED_TRACE (combination);

        for (int index = first; index <= last; ++index)
        {
            // Each value is 0 a quarter of the time, 1 a quarter of the time and uniform
            // otherwise, so the range ends come up often.
            const auto pick = random.nextInt (4);
            auto value = pick == 0 ? 0.0f : (pick == 1 ? 1.0f : random.nextFloat());
            if (table.isStepped (index))
                value = std::round (value * table.getRangeEnd (index)) / table.getRangeEnd (index);
            setParameter (*plugin, index, value);
        }

        // svf_lfo_sync is inside the loop's range and is drawn again here as a plain 0 or 1.
        setParameter (*plugin, table.ids.indexOf ("svf_lfo_sync"), (float) random.nextInt (2));

        VoPluginHost::OfflinePlayHead playHead;
        // Tempo between 60 and 180 bpm, with the transport randomly playing or stopped.
        playHead.bpm = 60.0 + 120.0 * random.nextDouble();
        playHead.playing = random.nextBool();

        // 0.2 s of noise (9600 samples) at 0.5 or 4.0 amplitude, seeded by the combination index.
        auto audio = whiteNoise (rate, 0.2, random.nextBool() ? 0.5f : 4.0f, combination);
        // The list of block sizes includes 1 and 300, so single-sample and uneven blocks get
        // processed too.
        VoPluginHost::processOffline (*plugin, audio, { 512, 128, 1, 300, 64 }, &playHead);

        ASSERT_TRUE (allFinite (audio));

        // A stuck output repeats one value; a live one moves from sample to sample.
        for (int ch = 0; ch < 2; ++ch)
        {
            double movement = 0.0;
            // Sums absolute sample-to-sample steps over the second half, 4800 samples; an output
            // held at one value sums to zero.
            for (int i = audio.getNumSamples() / 2; i < audio.getNumSamples(); ++i)
                movement += std::abs (audio.getSample (ch, i) - audio.getSample (ch, i - 1));
            EXPECT_GT (movement, 1.0e-4) << "channel " << ch;
        }
    }

    // Back to a plain open low-pass, the noise comes through again.
    for (const auto& [id, value] : { std::pair { "svf_mode", 0.0f }, { "svf_cf", 1.0f }, { "svf_reso", 0.0f },
                                     { "svf_drive", 0.0f }, { "svf_lfo_depth", 0.5f }, { "svf_offset", 0.5f } })
        setReal (*plugin, table, id, value);

    // One second of 0.25-amplitude noise must come out with RMS above 0.05, so no earlier
    // combination left the filter silent.
    auto audio = whiteNoise (rate, 1.0, 0.25f);
    VoPluginHost::processOffline (*plugin, audio, { blockSize });
    EXPECT_GT (VoPluginHost::measure (audio).rms, 0.05f);
}

// Runs every TEST_P once for each format bothFormats returns, with test names from
// formatParamName.
INSTANTIATE_TEST_SUITE_P (BothFormats, SvfModule, bothFormats(), formatParamName);
