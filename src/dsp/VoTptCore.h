#pragma once

#include <cmath>
#include "VoLanes.h"

/** The state-variable core that both filter units run: two trapezoidal integrators
    (topology-preserving transform) giving low-pass and band-pass at once. Per sample, with
    diff = x - s2: band = a1 s1 + a2 diff, low = s2 + a2 s1 + a3 diff, s1' = 2 band - s1,
    s2' = 2 low - s2; the high-pass output is x - k band - low. */
namespace VoTptCore
{
    struct Coefficients
    {
        float a1 = 0.0f, a2 = 0.0f, a3 = 0.0f, k = 0.0f;

        /** g = tan (pi fc / fs), k = 1 / Q. */
        static Coefficients make (float g, float k) noexcept
        {
            Coefficients c;
            c.k = k;
            c.a1 = 1.0f / ((k + g) * g + 1.0f);
            c.a2 = g * c.a1;
            c.a3 = g * c.a2;
            return c;
        }
    };

    /** The core in lanes, one filter per lane, each with its own coefficients (k enters
        only the outputs). The recursion is the one above rearranged so that each new state
        waits on one multiply and two adds, with d = x - s2:
            s1' = (2 a1 - 1) s1 + 2 a2 d,   s2' = (s2 + 2 a2 s1) + 2 a3 d
        (2 a1 - 1 is exact in single precision for a1 of 0.25 and above, which covers the low
        cutoffs where precision matters). */
    template <typename V>
    struct Lanes
    {
        V decay1, twoA2, twoA3;
        V s1, s2;

        void setCoefficients (const float* a1Lanes, const float* a2Lanes, const float* a3Lanes) noexcept
        {
            const auto two = V::broadcast (2.0f);
            decay1 = two * V::load (a1Lanes) - V::broadcast (1.0f);
            twoA2 = two * V::load (a2Lanes);
            twoA3 = two * V::load (a3Lanes);
        }

        void advance (V x) noexcept
        {
            const auto d = x - s2;
            const auto next1 = decay1 * s1 + twoA2 * d;
            s2 = (s2 + twoA2 * s1) + twoA3 * d;
            s1 = next1;
        }

        /** One sample in every lane; returns s1 + s1', twice the band-pass output. */
        V tickTwiceBand (V x) noexcept
        {
            const auto before = s1;
            advance (x);
            return before + s1;
        }
    };

    /** 0..1, with NaN landing on 0 so that a bad value can never reach the state. */
    inline float limitUnit (float x) noexcept
    {
        return x > 0.0f ? (x < 1.0f ? x : 1.0f) : 0.0f;
    }

    /** States this small are flushed to 0 so that a decaying filter never turns denormal. */
    inline void flushTiny (float& x) noexcept
    {
        if (std::abs (x) <= 1.0e-8f)
            x = 0.0f;
    }
}
