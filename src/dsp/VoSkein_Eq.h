#pragma once

#include <array>
#include <atomic>
#include <vector>
#include <juce_dsp/juce_dsp.h>

/** The 3-band equaliser after the dry/wet mix: a low peak, a mid peak and a high shelf.

    Gains and frequencies glide over 0.4 ms worth of blocks (one step per block); while a
    band glides its coefficients are recomputed once per block. The three biquads run as one
    cascade, sample by sample, on both channels at once: the six recursions then overlap
    instead of waiting on each other, with the same arithmetic as three separate
    dsp::IIR::Filter passes.

    Threads: parameterChanged() may come from any thread; it only stores targets in atomics,
    which the next update() (at block start, on the audio thread) hands to the smoothers. */
class VoSkein_Eq
{
public:
    VoSkein_Eq();

    /** Back to the construction state: 44.1 kHz, stereo, every band flat at its centre knob. */
    void initialise();

    /** Sizes the per-channel filter state (allocates), lets every glide jump to its target and
        computes the coefficients for the new rate. Not for the audio thread. */
    void prepare (const juce::dsp::ProcessSpec& hostSpec);

    /** Clears the filter state of every channel; coefficients and glides stay. */
    void reset();

    /** A host's restart: clears the filter state and lets every glide jump to its latest
        target, with the coefficients for it. Allocates nothing. */
    void restart();

    /** Takes over new targets and advances the glides by one step. Called by process(). */
    void update();

    /** Filters the block in place, low, mid then high band; channels beyond the prepared
        count (two at least) are left untouched. */
    void process (const juce::dsp::ProcessContextReplacing<float>& context);

    /** "eq_low_g", "eq_mid_g", "eq_hi_g": knob 0..1 -> -12..+12 dB;
        "eq_low_f", "eq_mid_f", "eq_hi_f": knob 0..1 -> the band's range, exponentially. */
    void parameterChanged (const juce::String& id, float value);

    /** lo * (hi / lo)^x. */
    static float mapLogRange (float x, float lo, float hi);

    /** Band frequencies are kept at or below this fraction of the sample rate: at and above
        the Nyquist frequency the peak and shelf designs have poles outside the unit circle. */
    static constexpr float maxFrequencyRatio = 0.49f;

    static constexpr int numBands = 3;
    enum BandIndex { low = 0, mid = 1, high = 2 };

    /** The frequency (Hz) and linear gain a band is set to right now. */
    float getBandFrequency (int band) const noexcept { return bandFrequency[band].getCurrentValue(); }
    float getBandGain (int band) const noexcept      { return bandGain[band].getCurrentValue(); }

    /** The frequency the band's coefficients are designed for at the given rate. */
    static float limitedFrequency (float frequency, double sampleRate) noexcept;

private:
    struct FrequencyRange { float lo, hi; };

    /** Transposed direct form II memory of one biquad on one channel. */
    struct BiquadState { float s1 = 0.0f, s2 = 0.0f; };
    using ChannelState = std::array<BiquadState, numBands>;

    /** Runs the low, mid and high biquads in series over `lanes` channels at once. */
    template <size_t lanes>
    void filterLanes (float* const* channels, ChannelState* states, int numSamples) const noexcept;

    /** The same for two channels side by side in SIMD lanes (left in lanes 0 and 2, right in
        1 and 3), operation for operation, so with the same bits. */
    void filterPair (float* left, float* right, ChannelState* states, int numSamples) const noexcept;

    void takeOverTargets (bool changed[numBands]);
    void resetSmoothers();
    void computeCoefficients (int band);

    juce::dsp::ProcessSpec spec { 44100.0, 512, 2 };

    // One coefficient set per band (b0, b1, b2, a1, a2 over a0), shared by every channel.
    juce::dsp::IIR::Coefficients<float> bandCoefficients[numBands];
    std::vector<ChannelState> channelState;

    juce::LinearSmoothedValue<float> bandGain[numBands], bandFrequency[numBands];

    static constexpr FrequencyRange frequencyRange[numBands] { { 20.0f, 300.0f }, { 160.0f, 10000.0f }, { 1000.0f, 20000.0f } };
    static constexpr float bandQ[numBands] { 0.5f, 0.73f, 0.71f };
    static constexpr double rampSeconds = 0.0004;

    // Written by parameterChanged on any thread, taken over at block start.
    std::atomic<float> gainTarget[numBands];
    std::atomic<float> frequencyTarget[numBands];
    std::atomic<bool> targetsChanged { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VoSkein_Eq)
};
