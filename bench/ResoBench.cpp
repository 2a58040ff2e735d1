// RESO mode cost: ns per stereo frame for the whole main engine in RESO mode (three bands,
// LFOs, envelope follower and drive all working) at 48 kHz, beside a baseline made of the
// framework's stock processors doing comparable work: 2x oversampling with the same filter
// type, three state-variable band-passes on copies of the oversampled block mixed back
// together, and a ballistics envelope follower at the host rate.
#include "BenchTiming.h"
#include "dsp/VoSkein_MainEngine.h"
#include "processor/VoSkein_ParamTable.h"

namespace
{
    // Host sample rate for both paths; the baseline's band-passes run at twice this rate, 96 kHz.
    constexpr double rate = 48000.0;

    // The generator is seeded with 1 on every call, so every call writes the same noise, with each
    // sample within ±0.5.
    void fillNoise (juce::AudioBuffer<float>& audio)
    {
        juce::Random random (1);
        for (int ch = 0; ch < audio.getNumChannels(); ++ch)
            for (int i = 0; i < audio.getNumSamples(); ++i)
                audio.setSample (ch, i, 0.5f * (random.nextFloat() * 2.0f - 1.0f));
    }

    struct ResoEngine
    {
        // Every parameter first gets its table default, so any setting not overridden below starts
        // from a defined value rather than whatever the engine holds.
        explicit ResoEngine (int blockSize)
        {
            for (int i = 0; i < VoSkein_ParamTable::numParameters; ++i)
                engine.routeParameter (table.ids[i], table.getDefaultValue (i));

            // Normalised values that switch to RESO mode and turn on the three bands, LFO,
            // envelope follower and drive; they overwrite the defaults just routed.
            const std::pair<const char*, float> settings[] = {
                { "filt_mode", 1.0f }, { "out_lim", 0.0f }, { "reso_mode", 1.0f }, { "reso_reso", 0.7f }, { "reso_sprd", 0.6f },
                { "reso_bp1", 0.3f }, { "reso_bp2", 0.5f }, { "reso_bp3", 0.7f },
                { "reso_lfo_dep", 0.5f }, { "reso_lfo_rate", 0.6f }, { "reso_envf_dep", 0.9f },
                { "reso_envf_gain", 0.5f }, { "reso_drive_onoff", 1.0f }, { "reso_drive_drive", 0.3f },
            };
            for (const auto& [id, value] : settings)
                engine.routeParameter (id, value);

            // Prepared only after every value has been routed, for stereo with the bench's block
            // size.
            engine.prepare ({ rate, (juce::uint32) blockSize, 2 });
        }

        /** Runs past the start-up fade-in and the glides, so the engine works as it does in use. */
        void warmUp (const juce::AudioBuffer<float>& input)
        {
            // A local buffer that makeCopyOf resizes to the input on each pass; 2000 blocks of 32
            // frames are 64000 frames, about 1.33 s at 48 kHz, and 2000 blocks of 512 frames are
            // about 21 s.
            juce::AudioBuffer<float> audio;
            for (int i = 0; i < 2000; ++i)
            {
                audio.makeCopyOf (input, true);
                process (audio);
            }
        }

        void process (juce::AudioBuffer<float>& audio)
        {
            // The block and replacing context wrap the caller's buffer, so the engine writes its
            // output over its input.
            juce::dsp::AudioBlock<float> block (audio);
            juce::dsp::ProcessContextReplacing<float> context (block);
            engine.process (context);
        }

        VoSkein_ParamTable table;
        VoSkein_MainEngine engine;
    };

    struct StockBaseline
    {
        // Two channels, one 2x stage, half-band polyphase IIR, neither maximum quality nor integer
        // latency.
        explicit StockBaseline (int blockSize)
            : oversampling (2, 1, juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, false, false)
        {
            const juce::dsp::ProcessSpec hostSpec { rate, (juce::uint32) blockSize, 2 };
            // The oversampled side runs at twice the rate on twice the frames; for example 512
            // host frames become 1024 at 96 kHz.
            const juce::dsp::ProcessSpec overSpec { 2.0 * rate, (juce::uint32) (2 * blockSize), 2 };
            oversampling.initProcessing ((size_t) blockSize);

            const float centres[] = { 430.0f, 1520.0f, 5400.0f };
            for (size_t b = 0; b < bands.size(); ++b)
            {
                bands[b].prepare (overSpec);
                bands[b].setType (juce::dsp::StateVariableTPTFilterType::bandpass);
                bands[b].setCutoffFrequency (centres[b]);
                bands[b].setResonance (4.0f);
                // Each band gets its own buffer sized for the largest oversampled block, so the
                // bands filter separate copies rather than running in series.
                bandBuffers[b].setSize (2, 2 * blockSize);
            }

            follower.prepare (hostSpec);
            follower.setAttackTime (50.0f);
            follower.setReleaseTime (250.0f);
            envelope.setSize (2, blockSize);
        }

        void process (juce::AudioBuffer<float>& audio)
        {
            juce::dsp::AudioBlock<float> block (audio);
            juce::dsp::AudioBlock<float> envelopeBlock (envelope);
            juce::dsp::ProcessContextNonReplacing<float> envelopeContext (block, envelopeBlock);
            // Non-replacing, so the follower reads the audio and writes only into `envelope`, and
            // the audio reaches the oversampler unchanged.
            follower.process (envelopeContext);

            // `up` views the oversampler's own buffer, holding twice the block's frames.
            auto up = oversampling.processSamplesUp (block);
            for (size_t b = 0; b < bands.size(); ++b)
            {
                juce::dsp::AudioBlock<float> bandBlock (bandBuffers[b]);
                // Trimmed to the oversampled length, so a shorter block uses only the front of
                // each band buffer.
                auto sub = bandBlock.getSubBlock (0, up.getNumSamples());
                sub.copyFrom (up);
                juce::dsp::ProcessContextReplacing<float> context (sub);
                bands[b].process (context);
            }

            for (size_t b = 0; b < bands.size(); ++b)
            {
                juce::dsp::AudioBlock<float> bandBlock (bandBuffers[b]);
                auto sub = bandBlock.getSubBlock (0, up.getNumSamples());
                // The first band overwrites `up` and the next two add to it, each at 0.707; three
                // in-phase unit peaks would sum to about 2.12.
                if (b == 0)
                    up.replaceWithProductOf (sub, 0.707f);
                else
                    up.addProductOf (sub, 0.707f);
            }

            // Downsampling writes the mixed result back into the caller's buffer.
            oversampling.processSamplesDown (block);
        }

        juce::dsp::Oversampling<float> oversampling;
        std::array<juce::dsp::StateVariableTPTFilter<float>, 3> bands;
        std::array<juce::AudioBuffer<float>, 3> bandBuffers;
        juce::dsp::BallisticsFilter<float> follower;
        juce::AudioBuffer<float> envelope;
    };

    /** Both paths timed batch by batch in the same loop, so both see the same machine load.
        "ratio" is RESO mode over baseline (aim: at most 0.25). */
    void resoModeBesideStockBaseline (benchmark::State& state)
    {
        // Denormals are flushed for the whole run, for both paths alike.
        juce::ScopedNoDenormals noDenormals;
        const auto blockSize = (int) state.range (0);
        ResoEngine reso (blockSize);
        StockBaseline baseline (blockSize);
        juce::AudioBuffer<float> input (2, blockSize), audio (2, blockSize);
        fillNoise (input);
        // Only the engine is warmed up; the baseline starts from its prepared state.
        reso.warmUp (input);

        double resoNs = 0.0, baselineNs = 0.0;
        for (auto _ : state)
        {
            // The two paths alternate within each iteration, batch after batch.
            resoNs += timeBatch (audio, input, [&] { reso.process (audio); });
            baselineNs += timeBatch (audio, input, [&] { baseline.process (audio); });
        }

        // Frames per path; for example 128-frame blocks give 32 blocks, which is 4096 frames per
        // batch and per iteration.
        const auto frames = (double) blockSize * blocksPerBatch (blockSize) * (double) state.iterations();
        state.counters["reso_ns_per_frame"] = resoNs / frames;
        state.counters["baseline_ns_per_frame"] = baselineNs / frames;
        // The ratio of the summed times, so iterations weigh by their duration rather than being
        // averaged one by one.
        state.counters["ratio"] = resoNs / baselineNs;
    }
}

BENCHMARK (resoModeBesideStockBaseline)->Arg (32)->Arg (128)->Arg (512);
