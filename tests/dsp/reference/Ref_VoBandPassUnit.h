#pragma once

#include <array>
#include <atomic>
#include <juce_dsp/juce_dsp.h>
#include "Ref_VoTptCore.h"

// Kept unchanged from before the filter modes ran in SIMD lanes: the comparison tests
// hold the engines to this implementation.
namespace VoReference
{

/** One resonant band of the RESO mode: a state-variable core (trapezoidal integrators) of
    which only the band-pass output is used. Its gain at the centre frequency is 1 / k.

    The normalised cutoff knob is mapped exponentially onto 32..18000 Hz, moved per sample by
    a modulation row (one value per two samples) and followed by a one-pole smoother; the
    coefficients follow the smoothed cutoff at the first sample of every block and then every
    32 samples, with the tangent taken from a 128-point table over 0..1 (so the realised
    cutoff is capped at sampleRate / pi).

    Everything is computed for the rate given to prepare, whatever rate the samples actually
    arrive at. One or two channels; further channels are left untouched. setCutoff and
    setCutoffSmoothing may be called from any thread and take effect at the next block. */
class VoBandPassUnit
{
public:
    VoBandPassUnit();

    /** Rate (at least 1000 Hz) for coefficients and smoothing; clears the state. */
    void prepare (const juce::dsp::ProcessSpec& spec);

    /** Integrators and smoothed cutoff to 0, so the band glides up from 32 Hz again. */
    void reset() noexcept;

    /** Factor on the sample rate in the smoothing length only. */
    void setRateMultiplier (float m) noexcept      { rateMultiplier = m; }

    /** Cutoff knob 0..1. */
    void setCutoff (float v) noexcept              { cutoff.store (v); }

    /** Knob 0..1 onto a smoothing time of 8.25 ms (0) through 33 ms (0.5) to 528 ms (1). */
    void setCutoffSmoothing (float v) noexcept     { smoothingTime.store (smoothingSecondsFor (v)); }

    static float smoothingSecondsFor (float knob) noexcept;

    /** Filters the context's block in place over numSamples. cutoffMod holds one value in
        -1..1 per two samples (at least one value; nullptr means none); resonance is 0..1. */
    void process (juce::dsp::ProcessContextReplacing<float>& context, const float* cutoffMod,
                  float resonance, int numSamples) noexcept;

    /** k = 2 - 2 x resonanceCoefficient and the three TPT coefficients for the normalised
        cutoff, which is limited to 0..1. */
    void updateCoefficients (float cutoffNorm, float resonanceCoefficient) noexcept;

    /** 0.892 x sqrt(resonance) + 0.1: k runs from 1.8 (resonance 0) to 0.016 (resonance 1). */
    static float resonanceCoefficientFor (float resonance) noexcept;

    float getK() const noexcept                    { return coefficients.k; }
    std::array<float, 3> getCoefficients() const noexcept { return { coefficients.a1, coefficients.a2, coefficients.a3 }; }
    float getSmoothedCutoff() const noexcept       { return smoothedCutoff; }
    float getSmoothingTime() const noexcept        { return smoothingTime.load(); }
    float getSmoothingCoefficient() const noexcept { return smoothingCoefficient; }
    float getSampleRate() const noexcept           { return sampleRate; }

    static constexpr int updateInterval = 32;
    static constexpr float minCutoffHz = 32.0f, maxCutoffHz = 18000.0f;

private:
    void filterChunk (float* const* channels, int numChannels, int start, int length) noexcept;
    void clearState() noexcept;

    float sampleRate = 44100.0f;
    float rateMultiplier = 1.0f;

    // Written by the parameter thread, read at block start.
    std::atomic<float> cutoff { 0.5f };
    std::atomic<float> smoothingTime { 0.015f };

    float smoothedCutoff = 0.0f;
    float smoothingCoefficient = 0.0f;

    std::array<float, 2> ic1eq {}, ic2eq {};
    VoTptCore::Coefficients coefficients;

    juce::dsp::LookupTableTransform<float> tanTable;
};
}
