#pragma once

#include <array>
#include <atomic>
#include <juce_dsp/juce_dsp.h>
#include "VoCutoffSmoother.h"
#include "VoSharedTables.h"
#include "VoTptCore.h"

/** One resonant band of the RESO mode: a state-variable core (trapezoidal integrators) of
    which only the band-pass output is used. Its gain at the centre frequency is 1 / k.

    The normalised cutoff knob is mapped exponentially onto 32..18000 Hz, moved per sample by
    a modulation row (one value per two samples) and followed by a one-pole smoother; the
    coefficients follow the smoothed cutoff at the first sample of every block and then every
    32 samples, with the tangent taken from a 128-point table over 0..1 (so the realised
    cutoff is capped at sampleRate / pi).

    Everything is computed for the rate given to prepare, whatever rate the samples actually
    arrive at. One or two channels; further channels are left untouched. setCutoff and
    setCutoffSmoothing may be called from any thread and take effect at the next block.

    Two units (or one unit twice) run side by side in the four SIMD lanes of `Lanes`: the
    RESO engine runs its three bands inside its own sample loop with beginBlock(), per chunk
    prepareChunk() and Lanes::loadCoefficients(), Lanes::tick() per sample, and endBlock(). */
class VoBandPassUnit : public VoCutoffChunks<VoBandPassUnit>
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

    //==============================================================================
    /** Block start: resonance, smoothing coefficient and knob for the whole block. */
    void beginBlock (float resonance) noexcept;

    static constexpr bool smoothsInPairs = true;

    /** Block end: a state spoiled by non-finite input is cleared (returns false: the caller
        silences the block); tiny states are flushed. */
    bool endBlock() noexcept;

    /** Two units side by side: lanes (first left, first right, second left, second right). */
    template <typename V>
    struct Lanes
    {
        Lanes (const VoBandPassUnit& first, const VoBandPassUnit& second) noexcept
        {
            core.s1 = V::set (first.ic1eq[0], first.ic1eq[1], second.ic1eq[0], second.ic1eq[1]);
            core.s2 = V::set (first.ic2eq[0], first.ic2eq[1], second.ic2eq[0], second.ic2eq[1]);
        }

        void loadCoefficients (const VoBandPassUnit& first, const VoBandPassUnit& second) noexcept
        {
            const auto& a = first.coefficients;
            const auto& b = second.coefficients;
            alignas (16) const float a1[] { a.a1, a.a1, b.a1, b.a1 };
            alignas (16) const float a2[] { a.a2, a.a2, b.a2, b.a2 };
            alignas (16) const float a3[] { a.a3, a.a3, b.a3, b.a3 };
            core.setCoefficients (a1, a2, a3);
        }

        /** Twice the band-pass output of each lane. */
        V tick (V x) noexcept           { return core.tickTwiceBand (x); }

        void store (VoBandPassUnit& first, VoBandPassUnit& second) const noexcept
        {
            alignas (16) float s1[4], s2[4];
            core.s1.store (s1);
            core.s2.store (s2);
            second.ic1eq = { s1[2], s1[3] };
            second.ic2eq = { s2[2], s2[3] };
            first.ic1eq = { s1[0], s1[1] };
            first.ic2eq = { s2[0], s2[1] };
        }

        VoTptCore::Lanes<V> core;
    };

    float getK() const noexcept                    { return coefficients.k; }
    std::array<float, 3> getCoefficients() const noexcept { return { coefficients.a1, coefficients.a2, coefficients.a3 }; }
    float getSmoothedCutoff() const noexcept       { return smoother.value; }
    float getSmoothingTime() const noexcept        { return smoothingTime.load(); }
    float getSmoothingCoefficient() const noexcept { return smoother.coefficient; }
    float getSampleRate() const noexcept           { return sampleRate; }

    static constexpr int updateInterval = 32;
    static constexpr float minCutoffHz = 32.0f, maxCutoffHz = 18000.0f;

private:
    friend class VoCutoffChunks<VoBandPassUnit>;

    void clearState() noexcept;
    void refreshCoefficients (float cutoffNorm) noexcept;

    float sampleRate = 44100.0f;
    float rateMultiplier = 1.0f;

    // Written by the parameter thread, read at block start.
    std::atomic<float> cutoff { 0.5f };
    std::atomic<float> smoothingTime { 0.015f };

    // Block constants.
    float blockResonanceCoefficient = 0.1f;
    float blockKnob = 0.5f;
    float coefficientsCutoff = -1.0f;    // the smoothed cutoff the coefficients hold
    bool coefficientsDue = true;

    std::array<float, 2> ic1eq {}, ic2eq {};
    VoTptCore::Coefficients coefficients;

    const juce::dsp::LookupTableTransform<float>& tanTable;
};
