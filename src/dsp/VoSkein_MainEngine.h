#pragma once

#include <atomic>
#include "VoProcBase.h"
#include "VoLatencyDelay.h"
#include "VoSafeTimer.h"
#include "VoLimiter.h"
#include "VoSkein_Amp.h"
#include "VoSkein_Eq.h"
#include "VoSkein_FilterMode_Base.h"

/** The whole signal path behind the processor: routes parameter changes by id to the
    stage that owns them and runs each block through input level, the selected filter
    mode with its dry path, equaliser, amp/pan, output level, limiter, bypass and the
    start-up fade-in. The bypassed copy of the input is delayed by the path's latency, so
    a bypassed block comes out exactly as late as the processed one and the bypass ramp
    mixes two aligned signals.

    Threads: process() runs on the audio thread; routeParameter() on whichever thread
    changed a parameter, so everything it writes is atomic and taken over at the start
    of the next block; the meter levels travel the other way through atomics that the
    45 ms timer hands to the meter Values on the message thread. The engine may be
    deleted on any thread. */
class VoSkein_MainEngine : public VoProcBase
{
public:
    VoSkein_MainEngine();
    ~VoSkein_MainEngine() override;

    void initialise() override;
    void prepare (const juce::dsp::ProcessSpec& hostSpec);
    void reset() override;

    /** A host's stop, deactivation or restart with the same settings: nothing of the
        earlier audio stays (filters, oversamplers, dry and bypass delays, limiter,
        envelope follower, meters), and every smoothed control, level gain and filter
        cutoff stands at its setting, so the next block sounds as that of an engine long
        running at these settings on silence (the LFOs start again from their phase).
        A running start-up fade ends; the fade and the cutoff glides from the bottom belong
        to a prepare for new settings and a filter-mode switch. Allocates nothing, so a
        block start may call it. */
    void restart();

    /** Where the next process call starts within the host's block, for a host block that
        is processed in pieces: the tempo position advances by this many samples. */
    void setPieceOffset (int samplesIntoHostBlock) noexcept { pieceOffset = samplesIntoHostBlock; }

    void process (juce::dsp::ProcessContextReplacing<float>& context) override;
    void routeParameter (const juce::String& id, float value) override;

    /** The stage that receives a parameter id: the first routing list holding it. */
    enum class Route { svf, reso, eq, amp, main, none };
    Route routeOf (const juce::String& id) const;

    /** Latency of the path in samples: the filter mode's plus the limiter's look-ahead
        while the limiter is on. Known after prepare and updated by every block. */
    int getEngineLatencySamples() const noexcept { return latencySamples.load(); }

    bool isReady() const noexcept { return isPrepared; }

    /** The transport flag the filter modes saw in the last block. */
    bool wasPlayingInLastBlock() const noexcept { return playingInLastBlock; }

    /** Cubase and Logic report a running transport before their position is settled;
        with this set the filter modes see "playing" only after 7,900 playing samples. */
    void setDelayedTransportStart (bool shouldDelay) noexcept { delayedTransportStart = shouldDelay; }

    juce::Value getInputMeterValue (int channel);
    juce::Value getOutputMeterValue (int channel);

    /** Meter levels as last measured on the audio thread (0 left, 1 right). */
    float getInputMeterLevel (int channel) const noexcept  { return meterLevels[juce::jlimit (0, 1, channel)].load(); }
    float getOutputMeterLevel (int channel) const noexcept { return meterLevels[2 + juce::jlimit (0, 1, channel)].load(); }

    /** Hands the measured levels to the meter Values; the timer calls it every 45 ms. */
    void publishMeterLevels();

    VoSkein_FilterMode_Base& getFilterModeEngine (int index) noexcept { return *filterModeEngines.getUnchecked (index); }

    static constexpr int numModRows = 10;
    static constexpr int transportDelaySamples = 7900;

private:
    void meterTick();

    void fillRoutingLists();
    void takeOverControlTargets();
    /** Meters, work buffers, delays, gains and limiter back to silence; the filter modes, the
        equaliser and the amp stage are left to reset() and restart(). */
    void clearPath();
    void computeLatency();
    void updateTransport (int numSamples, float& ppq, bool& isPlaying);
    float levelGainFor (const juce::dsp::Gain<float>& gain, float decibels) noexcept;
    void applyLevel (juce::dsp::Gain<float>& gain, float decibels, juce::dsp::ProcessContextReplacing<float>& context);
    void delayBypassCopy (const juce::dsp::AudioBlock<float>& block, int numChannels, int n, int latency, float bypass);
    void measureLevels (const juce::dsp::AudioBlock<float>& block, int firstSlot, float offset) noexcept;
    void allocateDryBlock (int numChannels, int numSamples);
    void lendModRows();

    bool isPrepared = false;

    juce::OwnedArray<VoSkein_FilterMode_Base> filterModeEngines;
    std::unique_ptr<VoSkein_Eq> equaliser;
    std::unique_ptr<VoSkein_Amp> ampStage;
    VoLimiter limiter;

    // Written by routeParameter on any thread, read at block start.
    std::atomic<int> filterMode { 0 };
    std::atomic<bool> filterModeChanged { true };
    std::atomic<bool> eqOn { false }, eqSwitched { false };
    std::atomic<bool> limiterOn { false }, limiterSwitched { false };
    std::atomic<float> inputLevelDb { 0.0f }, outputLevelDb { 0.0f };
    std::atomic<float> wetTarget { 0.0f }, bypassTarget { 0.0f };

    juce::dsp::Gain<float> inputLevelGain, outputLevelGain, processedGain;
    struct LevelCache { float decibels = std::numeric_limits<float>::quiet_NaN(), gain = 0.0f; };
    LevelCache inputLevelCache, outputLevelCache;   // the last level in dB and its gain

    juce::AudioBuffer<float> modSources, modTargets;

    juce::StringArray svfIds, resoIds, eqIds, ampIds, mainIds;

    juce::LinearSmoothedValue<float> bypassAmount, wetAmount, fadeIn;
    juce::AudioBuffer<float> bypassBuffer;

    juce::HeapBlock<char> dryMemory;
    juce::dsp::AudioBlock<float> dryBlock;
    VoLatencyDelay dryDelay, bypassDelay;

    juce::Value inputMeterValues[2], outputMeterValues[2];
    std::atomic<float> meterLevels[4] {};   // input L, R, output L, R
    std::atomic<bool> metersDue { false };
    juce::Random meterRandom;

    std::atomic<int> latencySamples { 0 };

    int playingSamples = 0;
    int pieceOffset = 0;
    bool playingInLastBlock = false;
    bool delayedTransportStart = false;

    // Last, so that it is disconnected before anything its callback touches goes.
    VoSafeTimer meterTimer { [this] { meterTick(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VoSkein_MainEngine)
};
