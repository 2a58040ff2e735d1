#pragma once

#include <array>
#include <atomic>
#include <juce_dsp/juce_dsp.h>
#include "VoCutoffSmoother.h"
#include "VoSharedTables.h"
#include "VoTptCore.h"

/** Stereo state-variable filter (trapezoidal integrators) whose output morphs from low-pass
    (mode 0) through band-pass (0.5) to high-pass (1), with resonance, a per-sample cutoff
    modulation input, one-pole cutoff smoothing and a stereo offset that shifts the left
    channel's cutoff by a number of octaves against the right channel's.

    Coefficients are computed for `sampleRate` with g = tan(f / sampleRate) and refreshed at
    the first sample of every block and then every 32 samples. One or two channels; further
    channels are left untouched. setCutoff and setCutoffSmoothing may be called from any
    thread and take effect at the next block.

    Both channels run side by side in SIMD lanes (left in lanes 0 and 2, right in 1 and 3).
    An engine can run the unit inside its own sample loop: beginBlock(), then per chunk
    prepareChunk() and Lanes::loadCoefficients(), Lanes::tick() per sample, and endBlock(). */
class VoSvfUnit : public VoCutoffChunks<VoSvfUnit>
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

    //==============================================================================
    /** Block start: resonance, response and offset for the whole block, smoothing coefficient. */
    void beginBlock (float resonance, float mode, float offset) noexcept;

    static constexpr bool smoothsInPairs = false;

    /** Block end: a state spoiled by non-finite input is cleared (returns false: the caller
        silences the block); tiny states are flushed. */
    bool endBlock() noexcept;

    template <typename V>
    struct Lanes
    {
        explicit Lanes (const VoSvfUnit& unit) noexcept
        {
            core.s1 = V::load (unit.laneState1);
            core.s2 = V::load (unit.laneState2);
        }

        void loadCoefficients (const VoSvfUnit& unit) noexcept
        {
            core.setCoefficients (unit.laneA1, unit.laneA2, unit.laneA3);
            out1 = V::load (unit.laneOut1);
            out2 = V::load (unit.laneOut2);
            out3 = V::load (unit.laneOut3);
        }

        /** x: left in lanes 0 and 2, right in 1 and 3. */
        V tick (V x) noexcept
        {
            const auto y = (out1 * core.s1 + out2 * core.s2) + out3 * x;
            core.advance (x);
            return y;
        }

        void store (VoSvfUnit& unit) const noexcept
        {
            core.s1.store (unit.laneState1);
            core.s2.store (unit.laneState2);
        }

        VoTptCore::Lanes<V> core;
        V out1, out2, out3;
    };

    using Coefficients = VoTptCore::Coefficients;

    const Coefficients& getCoefficients (int set) const noexcept { return coefficients[(size_t) juce::jlimit (0, 1, set)]; }
    float getModeWeight (int response) const noexcept           { return modeWeights[(size_t) juce::jlimit (0, 2, response)]; }
    float getSmoothingTime() const noexcept                     { return smoothingTime.load(); }
    float getSmoothedCutoff() const noexcept                    { return smoother.value; }
    float getSampleRate() const noexcept                        { return sampleRate; }

    static constexpr int updateInterval = 32;
    static constexpr float minCutoffHz = 26.0f, maxCutoffHz = 20060.0f, maxOffsetCutoffHz = 20065.0f;

private:
    friend class VoCutoffChunks<VoSvfUnit>;

    void computeCoefficients (float smoothedCutoffValue, float resonanceCoefficient, float shift) noexcept;
    void refreshCoefficients (float smoothedCutoffValue) noexcept;
    static float octaveShift (float offset) noexcept;

    float sampleRate = 44100.0f;
    float rateMultiplier = 1.0f;
    std::atomic<float> cutoff { 1.0f };
    std::atomic<float> smoothingTime { 0.015f };

    // Block constants.
    float blockResonanceCoefficient = 0.13f;
    float blockShift = 0.0f;    // 0: no offset
    float blockKnob = 1.0f;
    float lastResonance = -1.0f, lastOffset = 0.0f, lastMode = 0.0f;
    float coefficientsCutoff = -1.0f;    // the smoothed cutoff the lane coefficients hold
    bool coefficientsDue = true;

    std::array<Coefficients, 2> coefficients;   // 0 left (offset), 1 right
    std::array<float, 3> modeWeights { 1.0f, 0.0f, 0.0f };

    // Per lane: the core's coefficients, and the output low w_l + band w_b + high w_h
    // written as out1 s1 + out2 s2 + out3 x over the state before the sample.
    alignas (16) float laneA1[4] {}, laneA2[4] {}, laneA3[4] {};
    alignas (16) float laneOut1[4] {}, laneOut2[4] {}, laneOut3[4] {};
    alignas (16) float laneState1[4] {}, laneState2[4] {};

    const juce::dsp::LookupTableTransform<float>& sqrtTable;
    const juce::dsp::LookupTableTransform<float>& tanTable;
};
