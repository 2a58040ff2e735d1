#pragma once

#include <array>
#include <atomic>
#include <juce_dsp/juce_dsp.h>
#include "Ref_VoTptCore.h"

// Kept unchanged from before the filter modes ran in SIMD lanes: the comparison tests
// hold the engines to this implementation.
namespace VoReference
{

/** Stereo state-variable filter (trapezoidal integrators) whose output morphs from low-pass
    (mode 0) through band-pass (0.5) to high-pass (1), with resonance, a per-sample cutoff
    modulation input, one-pole cutoff smoothing and a stereo offset that shifts the left
    channel's cutoff by a number of octaves against the right channel's.

    Coefficients are computed for `sampleRate` with g = tan(f / sampleRate) and refreshed at
    the first sample of every block and then every 32 samples. One or two channels; further
    channels are left untouched. setCutoff and setCutoffSmoothing may be called from any
    thread and take effect at the next block. */
class VoSvfUnit
{
public:
    VoSvfUnit();

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset() noexcept;

    /** Factor on the sample rate in the smoothing coefficient. */
    void setRateMultiplier (float m) noexcept     { rateMultiplier = m; }

    /** Normalised cutoff 0..1, mapped exponentially onto 26..20060 Hz. */
    void setCutoff (float v) noexcept             { cutoff.store (v); }

    /** Knob 0..1 onto a smoothing time of 6 ms (0) through 30 ms (0.5) to 480 ms (1). */
    void setCutoffSmoothing (float v) noexcept;

    /** Filters the block in place. cutoffMod holds one value per two samples (numSamples / 2
        values); resonance and mode are 0..1, offset in octaves. */
    void process (juce::dsp::ProcessContextReplacing<float>& context, const float* cutoffMod,
                  float resonance, float mode, float offset, int numSamples) noexcept;

    void updateCoefficients (float smoothedCutoffValue, float resonanceCoefficient, float offset) noexcept;
    void computeModeWeights (float mode) noexcept;

    using Coefficients = VoTptCore::Coefficients;

    const Coefficients& getCoefficients (int set) const noexcept { return coefficients[(size_t) juce::jlimit (0, 1, set)]; }
    float getModeWeight (int response) const noexcept           { return modeWeights[(size_t) juce::jlimit (0, 2, response)]; }
    float getSmoothingTime() const noexcept                     { return smoothingTime.load(); }
    float getSmoothedCutoff() const noexcept                    { return smoothedCutoff; }
    float getSampleRate() const noexcept                        { return sampleRate; }

    static constexpr int updateInterval = 32;
    static constexpr float minCutoffHz = 26.0f, maxCutoffHz = 20060.0f, maxOffsetCutoffHz = 20065.0f;

private:
    void filterChunk (float* const* channels, int numChannels, int start, int length) noexcept;
    void flushTinyStates() noexcept;

    float sampleRate = 44100.0f;
    float rateMultiplier = 1.0f;
    std::atomic<float> cutoff { 1.0f };
    std::atomic<float> smoothingTime { 0.015f };
    int updateCountdown = 0;

    std::array<float, 2> ic1eq {}, ic2eq {};
    std::array<Coefficients, 2> coefficients;   // 0 left (offset), 1 right
    std::array<float, 3> modeWeights { 1.0f, 0.0f, 0.0f };
    float smoothedCutoff = 0.0f;
    float smoothingCoefficient = 0.0f;

    juce::dsp::LookupTableTransform<float> sqrtTable, tanTable;
};
}
