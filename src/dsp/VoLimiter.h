#pragma once

#include <array>
#include <atomic>
#include <juce_dsp/juce_dsp.h>
#include "EnvDetectorForLimiter.h"

/** The output peak limiter, with look-ahead.

    The audio is delayed by getLookAheadSamples(); the gain is computed from the undelayed
    input: the largest peak inside the look-ahead window (never below the threshold) is
    followed by an envelope with separate attack and release, and the delayed audio is
    multiplied by threshold / envelope. A peak is inside the window for the look-ahead + 1
    envelope steps before it is played, which with the attack time equal to the look-ahead
    closes at least 99 % of the distance to it: the output stays below
    threshold / 0.99 (+0.087 dB) for any input.

    Threads: the setters may be called from any thread; they store atomics that process()
    takes over at the start of the next block. prepare() allocates and is not for the
    audio thread. */
class VoLimiter
{
public:
    /** An envelope coefficient that covers 99 % of a step after the detector's time. */
    class FastEnvelope : public EnvDetectorForLimiter
    {
    public:
        FastEnvelope (float timeSeconds, float sampleRateHz);
        ~FastEnvelope() override;

        /** 0.01^(1 / (time * rate)); a non-finite result falls back to 0.009. */
        void updateCoefficient() override;
    };

    VoLimiter();

    /** Back to the construction state: 1 kHz, 1 ms attack and a 1-sample look-ahead, 10 ms release. */
    void initialise();

    /** Stores the rate in both detectors and sizes the ring and scratch memory (allocates).
        The look-ahead keeps its sample count until the next setAttack(). */
    void prepare (const juce::dsp::ProcessSpec& spec);

    /** Clears the delay and the envelope: the gain restarts at 1. */
    void reset();

    /** Sets the attack time and the look-ahead to trunc (seconds * rate) samples, kept within 1..1023. */
    void setAttack (float seconds);
    void setRelease (float seconds);

    /** At or below -100 dB the threshold is 0, and so is the gain. */
    void setThreshold (float decibels);

    /** Samples by which the limiter delays the audio: its latency. */
    int getLookAheadSamples() const noexcept { return lookAheadRequest.load(); }

    /** Limits the first numSamples samples of the block in place. */
    void process (const juce::dsp::ProcessContextReplacing<float>& context, int numSamples);

    /** The output never exceeds the threshold by more than this factor (1 / 0.99). */
    static constexpr float maxOvershoot = 1.0f / 0.99f;

    static constexpr int ringSize = 1024;

private:
    /** Running maximum over the last `length` values pushed (a monotonic queue: amortised O(1)). */
    struct PeakWindow
    {
        void clear() noexcept { head = tail = now = 0; }
        float push (float value, juce::uint32 length) noexcept;

        std::array<float, ringSize> values {};
        std::array<juce::uint32, ringSize> times {};
        juce::uint32 head = 0, tail = 0, now = 0;
    };

    void applyControls();
    void processChunk (const juce::dsp::AudioBlock<float>& block, int numChannels, int n) noexcept;

    juce::dsp::ProcessSpec spec { 1000.0, 10, 2 };

    float thresholdDb = 0.0f;
    float thresholdGain = 1.0f;
    int lookAhead = 1;
    float heldPeak = 1.0f;
    FastEnvelope attackDetector { 0.001f, 44100.0f };
    FastEnvelope releaseDetector { 0.001f, 44100.0f };
    float gainEnvelope = 1.0f;
    int writeIndex = 0;
    static constexpr int ringMask = ringSize - 1;

    juce::AudioBuffer<float> delayRing;
    juce::AudioBuffer<float> scratch;   // detector, rectified channel, gain
    PeakWindow peakWindow;

    // Written by the setters on any thread, taken over at block start.
    std::atomic<float> attackRequest { 0.001f }, releaseRequest { 0.01f }, thresholdRequest { 0.0f };
    std::atomic<int> lookAheadRequest { 1 };
    std::atomic<float> detectorRate { 1000.0f };
    std::atomic<bool> controlsChanged { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VoLimiter)
};
