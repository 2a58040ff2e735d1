#pragma once

#include <algorithm>
#include "VoLanes.h"

/** One-pole smoother of a filter unit's normalised cutoff, run per sample toward targets that
    change every second sample (one modulation value serves two samples).

    The units refresh their coefficients from the smoothed value at the first sample of each
    chunk, so a chunk's smoothing can run ahead of its filtering: runChunk() takes the first
    step, hands that value over, then takes the rest of the chunk two samples at a time (two
    steps of c toward one target are one step of c (2 - c)). A whole 32-sample chunk's pairs
    are summed in closed form: value q^15 + sum of p q^(15 - j) target_j, with p = c (2 - c),
    q = 1 - p. */
struct VoCutoffSmoother
{
    static constexpr int chunkPairs = 16;

    float value = 0.0f;
    float coefficient = -1.0f;
    float pairCoefficient = 0.0f;

    void setCoefficient (float c) noexcept
    {
        if (c == coefficient)
            return;

        coefficient = c;
        pairCoefficient = c * (2.0f - c);

        const auto q = 1.0f - pairCoefficient;
        auto decay = 1.0f;
        pairWeights[0] = 0.0f;   // the chunk's first pair is taken step by step

        for (int j = chunkPairs - 1; j > 0; --j)
        {
            pairWeights[j] = pairCoefficient * decay;
            decay *= q;
        }

        chunkDecay = decay;
        weightSum = 0.0f;

        for (auto w : pairWeights)
            weightSum += w;
    }

    void step (float target) noexcept       { value += (target - value) * coefficient; }
    void stepPair (float target) noexcept   { value += (target - value) * pairCoefficient; }

    /** A whole chunk of 2 x chunkPairs samples toward one target. */
    template <typename OnFirst>
    void runWholeChunk (float target, OnFirst&& onFirst) noexcept
    {
        step (target);
        onFirst (value);
        step (target);
        value = value * chunkDecay + weightSum * target;
    }

    /** A whole chunk of 2 x chunkPairs samples whose targets are min(max(knob + mod[j], 0), 1)
        for pairs j; onFirst (value) receives the value after the chunk's first sample. */
    template <typename OnFirst>
    void runWholeChunk (const float* mod, float knob, OnFirst&& onFirst) noexcept
    {
        using V = VoLanes::Native;
        const auto limited = [] (V x) { return VoLanes::min (VoLanes::max (x, V::broadcast (0.0f)), V::broadcast (1.0f)); };

        const auto knobs = V::broadcast (knob);
        const auto first = limited (knobs + V::broadcast (mod[0])).template get<0>();
        step (first);
        onFirst (value);
        step (first);

        auto sum = V::broadcast (0.0f);
        for (int j = 0; j < chunkPairs; j += 4)
            sum = sum + V::load (pairWeights + j) * limited (knobs + V::load (mod + j));

        const auto halves = sum + VoLanes::highHalf (sum);
        value = value * chunkDecay + (halves.template get<0>() + halves.template get<1>());
    }

    /** Samples [start, end) of a chunk, start even; targetAt (i) is the target of sample i
        and onFirst (value) receives the value after the chunk's first sample. */
    template <typename TargetAt, typename OnFirst>
    void runChunk (int start, int end, TargetAt&& targetAt, OnFirst&& onFirst) noexcept
    {
        const auto first = targetAt (start);
        step (first);
        onFirst (value);

        auto i = start + 1;
        if (i < end)
            step (first);

        for (++i; i + 1 < end; i += 2)
            stepPair (targetAt (i));

        if (i < end)
            step (targetAt (i));
    }

private:
    alignas (16) float pairWeights[chunkPairs] {};
    float chunkDecay = 1.0f;
    float weightSum = 0.0f;
};
