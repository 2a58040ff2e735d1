// Counts heap allocations and mutex locks made on the audio thread while the host automates
// parameters and the processor processes blocks after prepareToPlay. The counters only
// count while a test arms them on the calling thread, so the rest of the program
// allocates and locks as it likes.
#include <atomic>
#include <cstdlib>
#include <dlfcn.h>
#include <new>
#include <pthread.h>
#include <gtest/gtest.h>
#include "processor/Zivezuz_idurUrezeVuzivurav.h"

namespace
{
    thread_local bool armed = false;
    std::atomic<int> allocations { 0 };
    std::atomic<int> locks { 0 };

    void* countedAlloc (std::size_t size)
    {
        if (armed)
            ++allocations;

        if (auto* p = std::malloc (size == 0 ? 1 : size))
            return p;

        throw std::bad_alloc();
    }

    struct Armed
    {
        Armed()  { allocations = 0; locks = 0; armed = true; }
        ~Armed() { armed = false; }
    };
}

void* operator new (std::size_t size)                                  { return countedAlloc (size); }
void* operator new[] (std::size_t size)                                { return countedAlloc (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept  { try { return countedAlloc (size); } catch (...) { return nullptr; } }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { try { return countedAlloc (size); } catch (...) { return nullptr; } }
void operator delete (void* p) noexcept                                { std::free (p); }
void operator delete[] (void* p) noexcept                              { std::free (p); }
void operator delete (void* p, std::size_t) noexcept                   { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept                 { std::free (p); }

// JUCE's CriticalSection and most locks end in pthread_mutex_lock; this definition takes
// precedence over the C library's for the whole program and forwards to it.
extern "C" int pthread_mutex_lock (pthread_mutex_t* mutex)
{
    using LockFunction = int (*) (pthread_mutex_t*);
    static auto real = reinterpret_cast<LockFunction> (dlsym (RTLD_NEXT, "pthread_mutex_lock"));

    if (armed)
        ++locks;

    return real (mutex);
}

namespace
{
    struct Setting
    {
        const char* description;
        std::vector<std::pair<const char*, float>> parameters;   // normalised values
    };

    const Setting settings[] = {
        { "defaults", {} },
        { "SVF with drive, LFO and sync", { { "svf_drive", 0.8f }, { "svf_lfo_sync", 1.0f }, { "svf_lfo_depth", 0.9f }, { "svf_reso", 0.9f } } },
        { "RESO with everything on", { { "filt_mode", 1.0f }, { "reso_drive_onoff", 1.0f }, { "reso_lfo_dep", 0.7f }, { "reso_envf_dep", 0.9f }, { "reso_lfo_sync", 1.0f } } },
        { "dry/wet, equaliser and pan", { { "filt_dw", 0.4f }, { "eq_on", 1.0f }, { "eq_hi_g", 0.9f }, { "filt_pan", 0.2f } } },
        { "bypass ramp", { { "out_byp", 1.0f } } },
        { "limiter off", { { "out_lim", 0.0f }, { "out_lev", 1.0f } } },
    };

    juce::AudioBuffer<float> noise (int channels, int samples, juce::Random& random)
    {
        juce::AudioBuffer<float> audio (channels, samples);
        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < samples; ++i)
                audio.setSample (ch, i, random.nextFloat() * 2.0f - 1.0f);
        return audio;
    }
}

class RealtimeSafety : public testing::TestWithParam<Setting> {};

TEST_P (RealtimeSafety, AutomationAndProcessingNeitherAllocateNorLock)
{
    Zivezuz_idurUrezeVuzivurav processor;
    for (const auto& [id, value] : GetParam().parameters)
        processor.getParameterState().getParameter (id)->setValueNotifyingHost (value);

    processor.prepareToPlay (48000.0, 512);

    juce::Random random (42);
    juce::MidiBuffer midi;
    // Host buffers are made before the counting starts; a block longer than prepared,
    // a mono block and a non-finite block take the processor's special paths.
    std::vector<juce::AudioBuffer<float>> blocks;
    for (auto size : { 512, 1, 37, 256, 2048, 512 })
        blocks.push_back (noise (2, size, random));
    blocks.push_back (noise (1, 128, random));
    blocks.push_back (noise (2, 64, random));
    blocks.back().setSample (0, 3, std::numeric_limits<float>::quiet_NaN());

    // What a host's automation sets on the audio thread between blocks: switches that
    // change the path (mode, equaliser, limiter, bypass) and continuous values.
    std::vector<juce::AudioProcessorParameter*> automated;
    for (const auto* id : { "filt_mode", "svf_cf", "reso_bp2", "filt_dw", "eq_on", "eq_mid_g", "out_lim", "out_byp", "in_lev" })
        automated.push_back (processor.getParameterState().getParameter (id));

    int allocationsSeen = 0, locksSeen = 0;
    for (int round = 0; round < 40; ++round)
    {
        // A host's stop now and then: the restart runs at the next block's start.
        if (round % 4 == 1)
            processor.reset();

        for (auto& block : blocks)
        {
            auto copy = block;   // allocated here, outside the counted call
            Armed armedScope;

            for (auto* parameter : automated)
                parameter->setValue (random.nextFloat());

            processor.processBlock (copy, midi);
            allocationsSeen += allocations.load();
            locksSeen += locks.load();
        }

        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);   // meters fall due
    }

    EXPECT_EQ (allocationsSeen, 0) << GetParam().description;
    EXPECT_EQ (locksSeen, 0) << GetParam().description;
}

TEST (RealtimeSafetyCounters, CountAnAllocationAndALockMadeWhileArmed)
{
    Armed armedScope;
    auto* p = new int (3);
    juce::CriticalSection section;
    { const juce::ScopedLock lock (section); }
    delete p;
    EXPECT_GE (allocations.load(), 1);
    EXPECT_GE (locks.load(), 1);
}

INSTANTIATE_TEST_SUITE_P (Settings, RealtimeSafety, testing::ValuesIn (settings),
                          [] (const testing::TestParamInfo<Setting>& param)
                          {
                              return "Setting" + std::to_string (param.index);
                          });
