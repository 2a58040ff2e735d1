// The output stages (equaliser, amp/pan, limiter) beside stock JUCE processors doing the
// same work, at 48 kHz in stereo. Each benchmark times both sides in alternating batches and
// reports ns per stereo frame for each and their ratio (ours / JUCE; below 1 means ours is faster).
// Each processed block is first refreshed from a source signal, on both sides alike, so
// repeated processing neither grows nor decays the signal.
#include <benchmark/benchmark.h>
#include <chrono>
#include "dsp/VoLimiter.h"
#include "dsp/VoSkein_Amp.h"
#include "dsp/VoSkein_Eq.h"

namespace
{
    // Every processor is prepared for 512-frame stereo blocks, the largest block size the
    // benchmarks pass.
    constexpr double rate = 48000.0;
    constexpr int maxBlock = 512;
    const juce::dsp::ProcessSpec spec { rate, (juce::uint32) maxBlock, 2 };

    // The generator is seeded with 42, so every benchmark gets the same noise scaled by
    // `amplitude`; with 2.0, samples lie within ±2, about +6 dBFS.
    juce::AudioBuffer<float> makeSource (float amplitude)
    {
        juce::Random random (42);
        juce::AudioBuffer<float> source (2, maxBlock);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < maxBlock; ++i)
                source.setSample (ch, i, amplitude * (random.nextFloat() * 2.0f - 1.0f));
        return source;
    }

    /** Runs `ours` and `stock` on blocks of state.range (0) frames and reports both costs and their ratio. */
    template <typename Ours, typename Stock>
    void compare (benchmark::State& state, float amplitude, Ours&& ours, Stock&& stock)
    {
        juce::ScopedNoDenormals noDenormals;
        using Clock = std::chrono::steady_clock;

        const auto block = (int) state.range (0);
        // Batches hold 8192 frames at either block size: 32-frame blocks give 256 per batch,
        // 512-frame blocks give 16, and jmax keeps at least one block.
        const auto blocksPerBatch = juce::jmax (1, 8192 / block);
        // Always 512 frames long; a batch copies only its first `block` frames.
        const auto source = makeSource (amplitude);
        juce::AudioBuffer<float> work (2, block);

        // Generic so the same timing loop serves either processor; each receives the context and
        // the frame count, since some of ours take it.
        auto runBatch = [&] (auto& process)
        {
            const auto start = Clock::now();
            for (int b = 0; b < blocksPerBatch; ++b)
            {
                // Restores the same input before each block, so the result does not depend on what
                // the previous block left in `work`.
                for (int ch = 0; ch < 2; ++ch)
                    juce::FloatVectorOperations::copy (work.getWritePointer (ch), source.getReadPointer (ch), block);

                juce::dsp::AudioBlock<float> audio (work);
                juce::dsp::ProcessContextReplacing<float> context (audio);
                process (context, block);
                benchmark::DoNotOptimize (work.getReadPointer (0));
            }
            return std::chrono::duration<double, std::nano> (Clock::now() - start).count();
        };

        // Warm-up: glides and ramps settle, caches fill.
        for (int i = 0; i < 4; ++i)
        {
            runBatch (ours);
            runBatch (stock);
        }

        double oursNs = 0.0, stockNs = 0.0;
        juce::int64 frames = 0;

        for (auto _ : state)
        {
            oursNs += runBatch (ours);
            stockNs += runBatch (stock);
            // Counted in 64 bits because totals grow with the iteration count.
            frames += (juce::int64) block * blocksPerBatch;
        }

        state.counters["ours_ns_per_frame"] = oursNs / (double) frames;
        state.counters["juce_ns_per_frame"] = stockNs / (double) frames;
        // Above 1 means ours took longer over the whole run.
        state.counters["ratio_ours_to_juce"] = oursNs / stockNs;
    }

    using Context = juce::dsp::ProcessContextReplacing<float>;
    using StockBand = juce::dsp::ProcessorDuplicator<juce::dsp::IIR::Filter<float>, juce::dsp::IIR::Coefficients<float>>;

    void Equaliser (benchmark::State& state)
    {
        VoSkein_Eq eq;
        eq.prepare (spec);
        // Normalised gain and frequency for low, mid and high bands, sent to our equaliser by
        // parameter id.
        const struct { const char* gainId; const char* frequencyId; float gain, frequency; } settings[] {
            { "eq_low_g", "eq_low_f", 0.75f, 0.3f }, { "eq_mid_g", "eq_mid_f", 0.33f, 0.5f }, { "eq_hi_g", "eq_hi_f", 0.62f, 0.7f } };
        for (const auto& s : settings)
        {
            eq.parameterChanged (s.gainId, s.gain);
            eq.parameterChanged (s.frequencyId, s.frequency);
        }

        // The same three designs, settled, in the framework's own filters.
        StockBand stock[3];
        for (int b = 0; b < 3; ++b)
        {
            const auto& s = settings[b];
            const float lo[] { 20.0f, 160.0f, 1000.0f }, hi[] { 300.0f, 10000.0f, 20000.0f }, q[] { 0.5f, 0.73f, 0.71f };
            // Frequency is mapped through the equaliser's own log mapping over each band's range;
            // gain spans -12 to +12 dB, so 0.75 gives +6 dB, 0.33 gives -4.08 dB and 0.62 gives
            // +2.88 dB.
            const auto f = VoSkein_Eq::mapLogRange (s.frequency, lo[b], hi[b]);
            const auto g = juce::Decibels::decibelsToGain (24.0f * s.gain - 12.0f);
            *stock[b].state = b == 2 ? juce::dsp::IIR::ArrayCoefficients<float>::makeHighShelf (rate, f, q[b], g)
                                     : juce::dsp::IIR::ArrayCoefficients<float>::makePeakFilter (rate, f, q[b], g);
            // Coefficients are set before prepare; the first two bands are peaks and the third a
            // high shelf.
            stock[b].prepare (spec);
        }

        compare (state, 0.5f,
                 [&] (Context& c, int) { eq.process (c); },
                 [&] (Context& c, int) { for (auto& band : stock) band.process (c); });
    }

    void AmpPan (benchmark::State& state)
    {
        VoSkein_Amp amp;
        amp.prepare (spec);
        amp.parameterChanged ("filt_amp", 0.8f);
        amp.parameterChanged ("filt_pan", 0.3f);
        // Zeroed, so our amp runs with no modulation input.
        juce::AudioBuffer<float> modSources (2, maxBlock);
        modSources.clear();

        juce::dsp::Gain<float> gain;
        gain.prepare (spec);
        gain.setRampDurationSeconds (0.02);
        // The stock gain is the sum of our level curve at 0.8 and our make-up gain, both in
        // decibels, ramped over 20 ms.
        gain.setGainDecibels (VoSkein_Amp::levelDecibels (0.8f) + juce::Decibels::gainToDecibels (VoSkein_Amp::makeUpGain));
        juce::dsp::Panner<float> panner;
        panner.setRule (juce::dsp::PannerRule::squareRoot3dB);
        panner.prepare (spec);
        // Maps the normalised pan to -1..1: 0.3 becomes -0.4.
        panner.setPan (2.0f * 0.3f - 1.0f);

        compare (state, 0.5f,
                 [&] (Context& c, int n) { amp.process (c, modSources, n); },
                 [&] (Context& c, int) { gain.process (c); panner.process (c); });
    }

    void Limiter (benchmark::State& state)
    {
        VoLimiter limiter;
        limiter.prepare (spec);
        limiter.setAttack (0.001f);
        limiter.setRelease (0.01f);
        limiter.setThreshold (-0.1f);
        // Reset after the settings, so the limiter starts from cleared state with them in place.
        limiter.reset();

        juce::dsp::Limiter<float> stock;
        stock.prepare (spec);
        stock.setThreshold (-0.1f);
        // Stock threshold matches ours at -0.1; its release is 10 ms.
        stock.setRelease (10.0f);

        // Loud enough that both really limit.
        compare (state, 2.0f,
                 [&] (Context& c, int n) { limiter.process (c, n); },
                 [&] (Context& c, int) { stock.process (c); });
    }
}

// Each comparison runs at the smallest and largest block sizes.
BENCHMARK (Equaliser)->Arg (32)->Arg (512);
BENCHMARK (AmpPan)->Arg (32)->Arg (512);
BENCHMARK (Limiter)->Arg (32)->Arg (512);
