// SVF mode cost: ns per stereo frame of the whole engine in SVF mode (LFO and drive on) at
// 48 kHz, timed in the same run beside a baseline built from the framework's stock processors
// doing comparable work: 2x half-band polyphase IIR oversampling, a sine drive, the
// framework's TPT state-variable filter and a sine LFO that moves its cutoff every sample.
// "ratio" is SVF mode over baseline (aim: at most 0.30); "defaults_ratio" is the whole engine
// with its default settings and the equaliser on (SVF mode, limiter on) over the same
// baseline (aim: at most 0.45).
#include "BenchTiming.h"
#include "dsp/VoSkein_MainEngine.h"
#include "processor/VoSkein_ParamTable.h"

namespace
{
    constexpr double sampleRate = 48000.0;

    void fillNoise (juce::AudioBuffer<float>& audio)
    {
        juce::Random random (3);
        for (int ch = 0; ch < audio.getNumChannels(); ++ch)
            for (int i = 0; i < audio.getNumSamples(); ++i)
                audio.setSample (ch, i, 0.5f * (random.nextFloat() * 2.0f - 1.0f));
    }

    std::unique_ptr<VoSkein_MainEngine> makeSvfEngine (int blockSize)
    {
        auto engine = std::make_unique<VoSkein_MainEngine>();
        engine->prepare ({ sampleRate, (juce::uint32) blockSize, 2 });

        const std::pair<const char*, float> settings[] = {
            { "filt_mode", 0.0f }, { "filt_dw", 1.0f }, { "eq_on", 0.0f }, { "out_lim", 0.0f }, { "out_byp", 0.0f },
            { "in_lev", 0.5f }, { "out_lev", 0.5f }, { "filt_amp", 1.0f }, { "filt_pan", 0.5f },
            { "svf_mode", 0.3f }, { "svf_cf", 0.5f }, { "svf_reso", 0.5f }, { "svf_offset", 0.7f },
            { "svf_drive", 0.5f }, { "svf_drive_prepost", 0.0f },
            { "svf_lfo_wave", 0.0f }, { "svf_lfo_rate", 0.6f }, { "svf_lfo_sync", 0.0f }, { "svf_lfo_depth", 0.8f },
        };

        for (const auto& [id, value] : settings)
            engine->routeParameter (id, value);

        return engine;
    }

    std::unique_ptr<VoSkein_MainEngine> makeDefaultsEngine (int blockSize)
    {
        auto engine = std::make_unique<VoSkein_MainEngine>();
        const VoSkein_ParamTable table;

        for (int i = 0; i < VoSkein_ParamTable::numParameters; ++i)
            engine->routeParameter (table.ids[i], table.getDefaultValue (i));

        engine->routeParameter ("eq_on", 1.0f);
        engine->prepare ({ sampleRate, (juce::uint32) blockSize, 2 });
        return engine;
    }

    /** The same kind of work from stock parts. */
    struct StockBaseline
    {
        explicit StockBaseline (int blockSize)
        {
            oversampling.initProcessing ((size_t) blockSize);
            filter.prepare ({ 2.0 * sampleRate, (juce::uint32) (2 * blockSize), 2 });
            filter.setType (juce::dsp::StateVariableTPTFilterType::lowpass);
            filter.setResonance (2.0f);
            lfo.prepare ({ sampleRate, (juce::uint32) blockSize, 1 });
            lfo.setFrequency (1.5f);
        }

        void process (juce::dsp::AudioBlock<float>& block)
        {
            auto up = oversampling.processSamplesUp (block);
            juce::dsp::ProcessContextReplacing<float> context (up);

            up.multiplyBy (driveGain);
            shaper.process (context);
            up.multiplyBy (1.0f / juce::dsp::FastMathApproximations::sin (driveGain));

            auto* left = up.getChannelPointer (0);
            auto* right = up.getChannelPointer (1);

            for (size_t i = 0; i < block.getNumSamples(); ++i)
            {
                filter.setCutoffFrequency (500.0f * std::exp2 (3.0f * lfo.processSample (0.0f)));

                for (size_t k = 2 * i; k < 2 * i + 2; ++k)
                {
                    left[k] = filter.processSample (0, left[k]);
                    right[k] = filter.processSample (1, right[k]);
                }
            }

            oversampling.processSamplesDown (block);
        }

        juce::dsp::Oversampling<float> oversampling { 2, 1, juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, false, false };
        juce::dsp::WaveShaper<float> shaper { juce::dsp::FastMathApproximations::sin };
        juce::dsp::StateVariableTPTFilter<float> filter;
        juce::dsp::Oscillator<float> lfo { [] (float x) { return std::sin (x); } };
        float driveGain = 1.2f;
    };

    void svfModeBesideStockBaseline (benchmark::State& state)
    {
        juce::ScopedNoDenormals noDenormals;
        const auto blockSize = (int) state.range (0);

        auto engine = makeSvfEngine (blockSize);
        auto defaults = makeDefaultsEngine (blockSize);
        StockBaseline baseline (blockSize);

        juce::AudioBuffer<float> input (2, blockSize), audio (2, blockSize);
        fillNoise (input);

        juce::dsp::AudioBlock<float> block (audio);
        juce::dsp::ProcessContextReplacing<float> context (block);

        // Past the start-up fade-in, so that the engines run as they do in use.
        for (int i = 0; i < 2000; ++i)
        {
            audio.makeCopyOf (input, true);
            engine->process (context);
            audio.makeCopyOf (input, true);
            defaults->process (context);
        }

        double svfNs = 0.0, defaultsNs = 0.0, baselineNs = 0.0;

        for (auto _ : state)
        {
            svfNs += timeBatch (audio, input, [&] { engine->process (context); });
            baselineNs += timeBatch (audio, input, [&] { baseline.process (block); });
            defaultsNs += timeBatch (audio, input, [&] { defaults->process (context); });
        }

        const auto frames = (double) blockSize * blocksPerBatch (blockSize) * (double) state.iterations();
        state.counters["svf_ns_per_frame"] = svfNs / frames;
        state.counters["defaults_ns_per_frame"] = defaultsNs / frames;
        state.counters["baseline_ns_per_frame"] = baselineNs / frames;
        state.counters["ratio"] = svfNs / baselineNs;
        state.counters["defaults_ratio"] = defaultsNs / baselineNs;
    }
}

BENCHMARK (svfModeBesideStockBaseline)->Arg (32)->Arg (128)->Arg (512);
