#pragma once

#include <atomic>
#include <juce_dsp/juce_dsp.h>

/** Follows the level of a stereo input as a control signal 0..1: the mono sum (x 0.707) is
    rectified and followed by a one-pole with separate attack and release coefficients, then
    scaled by an output gain (0..+2 dB) that ramps one step per block and clipped to 0..1.

    The setters may be called from any thread: they store atomics that the next block takes
    over (coefficients recomputed, gain ramp retargeted) before it does any work. */
class VoEnvFollower
{
public:
    VoEnvFollower();

    /** Sizes the work buffer (allocates), jumps the gain to its target and recomputes the
        coefficients at the new rate. */
    void prepare (const juce::dsp::ProcessSpec& newSpec);

    /** Clears the work buffer only: the envelope carries on from where it was. */
    void reset() noexcept;

    /** A host's restart: the envelope starts again from 0 and the gain stands at its setting,
        as after a long silence. */
    void restart() noexcept;

    /** Attack knob 0..1: 30 ms to 150 ms. */
    void setAttack (float v) noexcept;

    /** Release knob 0..1: 80 ms to 1 s. */
    void setRelease (float v) noexcept;

    /** Gain knob 0..1: 0 dB to +2 dB. */
    void setGain (float v) noexcept;

    /** Attack and release coefficients from the knobs at the current rate. */
    void updateCoefficients() noexcept;

    /** Writes the envelope of the input's first numSamples samples (one or two channels)
        into channel 0 of `output`. numSamples is limited to the prepared block size. */
    void process (juce::dsp::AudioBlock<float>& output,
                  const juce::dsp::ProcessContextReplacing<float>& input, int numSamples) noexcept;

    static float attackSecondsFor (float knob) noexcept;
    static float releaseSecondsFor (float knob) noexcept;

    /** exp(-1 / (seconds x sampleRate)); 0.99 when that is not finite. */
    static float coefficientFor (float seconds, double sampleRate) noexcept;

    float getEnvelope() const noexcept            { return envelope; }
    float getAttackCoefficient() const noexcept   { return attackCoefficient; }
    float getReleaseCoefficient() const noexcept  { return releaseCoefficient; }
    float getCurrentGain() const noexcept         { return outputGain.getCurrentValue(); }

    static constexpr double gainRampSeconds = 0.0005;

private:
    void takeOverSettings() noexcept;

    juce::dsp::ProcessSpec spec { 44100.0, 512, 2 };
    float envelope = 0.0f;

    // Written by the setters on any thread.
    std::atomic<float> attack { 0.5f }, release { 0.5f };
    std::atomic<bool> coefficientsDue { false };
    std::atomic<float> gainTarget { 0.0f };

    float attackCoefficient = 0.0f;
    float releaseCoefficient = 0.0f;
    juce::LinearSmoothedValue<float> outputGain { 0.0f };
    juce::AudioBuffer<float> workBuffer;   // 0: rectified mono sum, 1: mono sum
};
