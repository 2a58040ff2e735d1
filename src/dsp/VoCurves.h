#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>

/** Maps from a normalised control value (as a rule 0..1) onto the ranges the units need.
    All arithmetic is single precision; logarithms are computed at each call. */
namespace VoCurves
{
    /** 20-based exponential shape for envelope times: 0 -> 0, 1 -> 1, 0.5 -> about 0.1827. */
    static const std::function<float (const float&)> expoCurve = [] (const float& x)
    {
        return (std::exp (std::log (20.0f) * x) - 1.0f) / 19.0f;
    };

    static const std::function<float (const float&)> expoCurveMirrored = [] (const float& x)
    {
        return 1.0f - (std::exp (std::log (20.0f) * (1.0f - x)) - 1.0f) / 19.0f;
    };

    /** Exponential sweep from lo (x = 0) to hi (x = 1); both bounds must be positive. */
    static const std::function<float (const float&, float, float)> logRangeCurve = [] (const float& x, float lo, float hi)
    {
        const auto a = std::log (lo);
        const auto b = std::log (hi);
        return std::exp ((b - a) * x + a);
    };

    static const std::function<float (const float&)> logRangeCurve0p1To20 = [] (const float& x)
    {
        return std::exp ((std::log (20.0f) - std::log (0.1f)) * x + std::log (0.1f));
    };

    static const std::function<float (const float&)> bipolarCubeCurve = [] (const float& x)
    {
        const auto b = (x - 0.5f) * 2.0f;
        return b * b * b;
    };

    static const std::function<float (const float&)> expoCurveDb = [] (const float& x)
    {
        const auto r = (std::exp (std::log (20.0f) * x) - 1.0f) / 19.0f;
        return r <= 0.0f ? -60.0f : 20.0f * std::log10 (r);
    };

    static const std::function<float (const float&)> logRangeCurve0p03To1 = [] (const float& x)
    {
        return std::exp ((std::log (1.0f) - std::log (0.03f)) * x + std::log (0.03f));
    };

    /** Square root from the bit pattern: exact for even powers of two. */
    static const std::function<float (const float&)> fastSqrtCurve = [] (const float& x)
    {
        std::int32_t bits;
        std::memcpy (&bits, &x, sizeof (bits));
        bits = (bits >> 1) + 0x1FC00000;
        float result;
        std::memcpy (&result, &bits, sizeof (result));
        return result;
    };

    static const std::function<float (const float&)> tanSeriesCurve = [] (const float& x)
    {
        return x + 0.333333f * x * x * x + 0.133333f * x * x * x * x * x;
    };

    /** In place: a triangle 0 -> 1 -> 0 over 0..1, squared. */
    static const std::function<void (float&)> foldSquareCurve = [] (float& x)
    {
        auto a = 2.0f * x;
        if (a > 1.0f)
            a = 2.0f - a;
        x = a * a;
    };

    static const std::function<void (float&)> tentSquareCurve = [] (float& x)
    {
        const auto t = 1.0f - (float) std::abs ((double) (x - 0.5f)) * 2.0f;
        x = t * t;
    };
}
