#pragma once

/** One-pole smoother of a filter unit's normalised cutoff, run per sample toward targets that
    change every second sample (one modulation value serves two samples).

    The units refresh their coefficients from the smoothed value at the first sample of each
    chunk, so a chunk's smoothing can run ahead of its filtering: runChunk() takes the first
    step, hands that value over, then takes the rest of the chunk two samples at a time (two
    steps of c toward one target are one step of c (2 - c)). */
struct VoCutoffSmoother
{
    float value = 0.0f;
    float coefficient = 0.0f;
    float pairCoefficient = 0.0f;

    void setCoefficient (float c) noexcept
    {
        coefficient = c;
        pairCoefficient = c * (2.0f - c);
    }

    void step (float target) noexcept       { value += (target - value) * coefficient; }
    void stepPair (float target) noexcept   { value += (target - value) * pairCoefficient; }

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
};
