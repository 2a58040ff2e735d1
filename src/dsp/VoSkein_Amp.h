#pragma once

#include <atomic>
#include <juce_dsp/juce_dsp.h>
#include "VoMod_ModBufHandler.h"

/** The filter amp and pan stage after the equaliser: a level knob on a decibel curve
    (knob 1 = 0 dB, 0.25 = -12 dB, 0 = -24 dB), a constant-power pan (square-root law)
    and a fixed make-up gain of 1.3.

    Level and pan each have a modulation path fed by the engine's two modulation sources
    with two depths and smoothed by a 20 Hz low-pass; a path runs only while one of its
    depths is non-zero.

    Threads: parameterChanged() may come from any thread and only stores atomics; process()
    takes them over at the start of each block. */
class VoSkein_Amp : public VoMod_ModBufHandler
{
public:
    VoSkein_Amp();
    virtual ~VoSkein_Amp();

    /** Sizes the work buffers (allocates) and designs the smoothers for the rate. Not for the audio thread. */
    void prepare (const juce::dsp::ProcessSpec& newSpec);

    /** Clears the smoothers and work buffers; the level jumps to its current target. */
    void reset();

    /** A host's restart: as reset(), with the level and the pan standing at their knobs. */
    void restart();

    /** Applies level, pan and make-up to the first numSamples samples of the block.
        Channel 0 is left, channel 1 right; a mono block gets the left pan gain.
        modSources holds the two modulation sources (read only while a depth is non-zero). */
    void process (const juce::dsp::ProcessContextReplacing<float>& context,
                  juce::AudioBuffer<float>& modSources, int numSamples);

    /** "filt_amp", "filt_pan" (knobs 0..1) and the depths "filt_amp_m1/m2", "filt_pan_m1/m2"
        (0..1 -> -1..+1, 0.5 = none). */
    void parameterChanged (const juce::String& id, float value);

    /** Recomputes whether the level (which = 0) or pan (which = 1) modulation path is on. */
    void updateModActive (int which);

    /** The level curve: 24 * sqrt (knob) - 24 dB. */
    static float levelDecibels (float knob) noexcept;

    static constexpr float makeUpGain = 1.3f;

private:
    void applyLevel (const juce::dsp::AudioBlock<float>& block, const float* const* sources, int n);
    void applyPan (const juce::dsp::AudioBlock<float>& block, const float* const* sources, int n,
                   float position, bool fixedLevel);
    void fillModulation (float* destination, const float* const* sources, int n, float depth1, float depth2) const;
    void designSmoothers (double sampleRate);
    void followLevelKnob (float knob);

    juce::dsp::ProcessSpec spec {};

    // Written by parameterChanged on any thread, read at block start.
    std::atomic<float> ampKnob { 1.0f }, ampDepth1 { 0.0f }, ampDepth2 { 0.0f };
    std::atomic<float> panKnob { 0.5f }, panDepth1 { 0.0f }, panDepth2 { 0.0f };
    std::atomic<bool> ampModActive { false }, panModActive { false };

    juce::dsp::Gain<float> ampGain;
    juce::LinearSmoothedValue<float> panPosition;
    const juce::dsp::LookupTableTransform<float>& panTable;
    float levelKnobOfGain = -1.0f;   // the knob whose level ampGain was last given

    // A lock-free biquad per path: level, pan.
    juce::dsp::IIR::Filter<float> modSmoothers[2];

    juce::AudioBuffer<float> ampModBuffer, panModBuffer;

    static constexpr double ampRampSeconds = 0.02;
    static constexpr double panRampSeconds = 0.0004;
    static constexpr float modSmootherHz = 20.0f;
    static constexpr float modLevelCeiling = 1.05f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VoSkein_Amp)
};
