// Whole-engine cost: ns per stereo sample frame at 48 kHz for several block sizes, and
// the heap memory one plug-in instance takes once prepared.
#include <malloc.h>
#include <benchmark/benchmark.h>
#include "processor/Zivezuz_idurUrezeVuzivurav.h"

namespace
{
    void fillNoise (juce::AudioBuffer<float>& audio, juce::Random& random)
    {
        for (int ch = 0; ch < audio.getNumChannels(); ++ch)
            for (int i = 0; i < audio.getNumSamples(); ++i)
                audio.setSample (ch, i, 0.5f * (random.nextFloat() * 2.0f - 1.0f));
    }

    void wholeEngineDefaults (benchmark::State& state)
    {
        const auto blockSize = (int) state.range (0);
        Zivezuz_idurUrezeVuzivurav processor;
        processor.prepareToPlay (48000.0, blockSize);

        juce::Random random (1);
        juce::AudioBuffer<float> input (2, blockSize), audio (2, blockSize);
        fillNoise (input, random);
        juce::MidiBuffer midi;

        for (auto _ : state)
        {
            audio.makeCopyOf (input, true);
            processor.processBlock (audio, midi);
            benchmark::DoNotOptimize (audio.getReadPointer (0));
        }

        state.counters["ns_per_frame"] = benchmark::Counter ((double) blockSize * (double) state.iterations(),
                                                             benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }

    /** Heap in use, counting blocks the allocator maps on their own (large buffers) too. */
    double heapInUse()
    {
        const auto info = mallinfo2();
        return (double) (info.uordblks + info.hblkhd);
    }

    /** What one more instance costs once prepared: the first instance has already built
        what all instances share. */
    void memoryPerInstance (benchmark::State& state)
    {
        for (auto _ : state)
        {
            auto first = std::make_unique<Zivezuz_idurUrezeVuzivurav>();
            first->prepareToPlay (48000.0, 512);

            const auto before = heapInUse();
            auto second = std::make_unique<Zivezuz_idurUrezeVuzivurav>();
            second->prepareToPlay (48000.0, 512);
            const auto after = heapInUse();

            state.counters["KiB_per_instance"] = (after - before) / 1024.0;
            state.counters["KiB_limit"] = 200.0;
        }
    }
}

BENCHMARK (wholeEngineDefaults)->Arg (32)->Arg (128)->Arg (512)->Arg (2048);
BENCHMARK (memoryPerInstance)->Iterations (1);
