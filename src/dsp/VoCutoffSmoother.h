#pragma once

#include "VoTptCore.h"

/** One-pole smoother of a filter unit's normalised cutoff, run per sample toward targets that
    change every second sample (one modulation value serves two samples).

    The units refresh their coefficients from the smoothed value at the first sample of each
    chunk, so a chunk's smoothing can run ahead of its filtering, or alongside it: an engine
    that runs a unit inside its own loop takes beginning of each chunk from runChunkStart()
    and then steps a copy through the chunk's remaining samples, two at a time. */
struct VoCutoffSmoother
{
    float value = 0.0f;
    float coefficient = 0.0f;
    float pairCoefficient = 0.0f;
    float knobTarget = 0.0f;   // the block's target without modulation

    void setCoefficient (float c) noexcept
    {
        coefficient = c;
        pairCoefficient = c * (2.0f - c);
    }

    /** A unit's target for modulation value `index`: knob + mod[index] limited to 0..1 (no
        modulation when mod is nullptr). */
    static float targetFor (float knob, const float* mod, int index) noexcept
    {
        return VoTptCore::limitUnit (knob + (mod != nullptr ? mod[index] : 0.0f));
    }

    /** One step of c toward the target. In single precision a glide stops short of its
        target once a step rounds to nothing (at 30 ms and twice 48 kHz about 1e-4 below a
        knob of 1); toward the knob itself, such a step lands on it, so a settled cutoff is
        exactly its knob's. Modulated targets are followed as the plain step does. */
    void moveToward (float target, float c) noexcept
    {
        const auto next = value + (target - value) * c;
        value = next != value || target != knobTarget ? next : target;
    }

    void step (float target) noexcept       { moveToward (target, coefficient); }

    /** Two steps toward one target as one step of c (2 - c). */
    void stepPair (float target) noexcept   { moveToward (target, pairCoefficient); }

    /** The two samples of one modulation value: single steps, or one pair step. */
    void stepTwo (float target, bool inPairs) noexcept
    {
        if (inPairs)
        {
            stepPair (target);
        }
        else
        {
            step (target);
            step (target);
        }
    }

    /** A chunk's first two samples (one modulation value), start even: onFirst (value)
        receives the value after the first. */
    template <typename OnFirst>
    void runChunkStart (float target, OnFirst&& onFirst) noexcept
    {
        step (target);
        onFirst (value);
        step (target);
    }

    /** Samples [start, end) of a chunk toward targetFor (knob, mod, i / 2), with modCount
        modulation values (the last sample of an odd-length block wraps to the first). */
    template <typename OnFirst>
    void runModulatedChunk (const float* mod, int modCount, float knob, int start, int end,
                            OnFirst&& onFirst, bool inPairs) noexcept
    {
        runChunk (start, end,
                  [=] (int i) noexcept
                  {
                      auto index = i >> 1;
                      if (index >= modCount)
                          index -= modCount;

                      return targetFor (knob, mod, index);
                  },
                  onFirst, inPairs);
    }

    /** Samples [start, end) of a chunk, start even; targetAt (i) is the target of sample i
        and onFirst (value) receives the value after the chunk's first sample. The rest of
        the chunk runs a pair at a time when inPairs is set, else sample by sample. */
    template <typename TargetAt, typename OnFirst>
    void runChunk (int start, int end, TargetAt&& targetAt, OnFirst&& onFirst, bool inPairs) noexcept
    {
        const auto first = targetAt (start);
        step (first);
        onFirst (value);

        if (! inPairs)
        {
            for (int i = start + 1; i < end; ++i)
                step (targetAt (i));

            return;
        }

        auto i = start + 1;
        if (i < end)
            step (first);

        for (++i; i + 1 < end; i += 2)
            stepPair (targetAt (i));

        if (i < end)
            step (targetAt (i));
    }
};

/** The chunk interface both filter units give their engines: the cutoff smoothed toward the
    block's knob plus a modulation row, the unit's coefficients refreshed at each chunk's
    first sample. Unit supplies blockKnob, refreshCoefficients (float) and smoothsInPairs. */
template <typename Unit>
class VoCutoffChunks
{
public:
    /** Smooths the cutoff over samples [start, end) of a chunk (start a multiple of 32) with
        cutoffMod[i / 2] (modCount values) and sets the chunk's coefficients. */
    void prepareChunk (const float* cutoffMod, int modCount, int start, int end) noexcept
    {
        smoother.runModulatedChunk (cutoffMod, modCount, unit().blockKnob, start, end,
                                    [this] (float value) noexcept { unit().refreshCoefficients (value); },
                                    Unit::smoothsInPairs);
    }

    /** For an engine's own loop: the chunk from sample 2 x index begins (two samples smoothed,
        coefficients set); the engine smooths the rest through cutoffSmoother(). */
    void beginChunk (const float* cutoffMod, int index) noexcept
    {
        smoother.runChunkStart (cutoffTarget (cutoffMod, index),
                                [this] (float value) noexcept { unit().refreshCoefficients (value); });
    }

    float cutoffTarget (const float* cutoffMod, int index) const noexcept
    {
        return VoCutoffSmoother::targetFor (static_cast<const Unit&> (*this).blockKnob, cutoffMod, index);
    }

    VoCutoffSmoother& cutoffSmoother() noexcept    { return smoother; }

    /** The next block's smoothed cutoff starts on that block's knob instead of gliding to it;
        a reset cancels this. */
    void jumpCutoffAtNextBlock() noexcept           { cutoffJumps = true; }

protected:
    /** Block start, once the block's knob is known: the smoother's knob target, and a
        pending jump taken. */
    void beginCutoffBlock (float blockKnob) noexcept
    {
        smoother.knobTarget = VoCutoffSmoother::targetFor (blockKnob, nullptr, 0);

        if (cutoffJumps)
            smoother.value = smoother.knobTarget;

        cutoffJumps = false;
    }

    VoCutoffSmoother smoother;
    bool cutoffJumps = false;

private:
    Unit& unit() noexcept    { return static_cast<Unit&> (*this); }
};
