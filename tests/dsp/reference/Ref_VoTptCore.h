#pragma once

#include <cmath>

// Kept unchanged from before the filter modes ran in SIMD lanes: the comparison tests
// hold the engines to this implementation.
namespace VoReference
{

/** The state-variable core that both filter units run: two trapezoidal integrators
    (topology-preserving transform) giving low-pass and band-pass at once. */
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

    struct State { float s1 = 0.0f, s2 = 0.0f; };

    struct Outputs { float low, band; };

    /** One sample through the core; the high-pass output is x - k band - low. */
    inline Outputs tick (float x, State& state, const Coefficients& c) noexcept
    {
        const auto diff = x - state.s2;
        const auto band = c.a1 * state.s1 + c.a2 * diff;
        const auto low = state.s2 + c.a2 * state.s1 + c.a3 * diff;
        state.s1 = 2.0f * band - state.s1;
        state.s2 = 2.0f * low - state.s2;
        return { low, band };
    }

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
}
