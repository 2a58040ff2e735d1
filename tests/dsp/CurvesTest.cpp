/*
 * Checks the curve functions against a table of points, each with its own tolerance and a name
 * printed on failure. It then checks that the logarithmic range steps in equal ratios, that the
 * fold and tent square forms agree from 0 to 1, and what a zero low bound gives. The in-place
 * curves take a float reference and change it. inPlace wraps them so they can share the table with
 * the curves that return a value.
 */
#include <gtest/gtest.h>
#include "dsp/VoCurves.h"

namespace
{
    struct CurvePoint
    {
        const char* name;
        std::function<float()> evaluate;
        float expected;
        // A tolerance of zero demands an exact result.
        float tolerance;
    };

    // x is a copy, so the curve rewrites it and the caller's value is untouched.
    float inPlace (const std::function<void (float&)>& curve, float x)
    {
        curve (x);
        return x;
    }

    std::vector<CurvePoint> curvePoints()
    {
        using namespace VoCurves;
        // Worked points: logRange at 0.5 is sqrt(26 x 20060) = 722.19, and sqrt(0.01 x 20) =
        // 0.44721; the mirrored expo at 0.5 is 1 - 0.18274; expoCurveDb at 0.5 is 20 log10 0.18274
        // = -14.764; the bipolar cube at 0.75 is (2 x 0.75 - 1)^3 = 0.125; the tangent series at
        // 0.5 is 0.5 + 0.125 / 3 + 2 x 0.03125 / 15 = 0.545833, just under tan 0.5. The fast
        // square root of 2 is pinned at exactly 1.5, not sqrt 2.
        return {
            { "logRange at 0 is the low bound",       [] { return logRangeCurve (0.0f, 26.0f, 20060.0f); },  26.0f,     0.001f },
            { "logRange at 1 is the high bound",      [] { return logRangeCurve (1.0f, 26.0f, 20060.0f); },  20060.0f,  0.05f },
            { "logRange at 0.5 is the geometric mean", [] { return logRangeCurve (0.5f, 26.0f, 20060.0f); }, 722.19f,   0.05f },
            { "logRange of an LFO knob at 0.5",       [] { return logRangeCurve (0.5f, 0.01f, 20.0f); },     0.44721f,  1.0e-4f },
            { "expo at 0",                            [] { return expoCurve (0.0f); },                        0.0f,      1.0e-6f },
            { "expo at 1",                            [] { return expoCurve (1.0f); },                        1.0f,      1.0e-5f },
            { "expo at 0.5",                          [] { return expoCurve (0.5f); },                        0.18274f,  1.0e-4f },
            { "mirrored expo at 0.5",                 [] { return expoCurveMirrored (0.5f); },                0.81726f,  1.0e-4f },
            { "mirrored expo at 1",                   [] { return expoCurveMirrored (1.0f); },                1.0f,      1.0e-6f },
            { "fixed range 0.1..20 at 0",             [] { return logRangeCurve0p1To20 (0.0f); },             0.1f,      1.0e-6f },
            { "fixed range 0.1..20 at 1",             [] { return logRangeCurve0p1To20 (1.0f); },             20.0f,     1.0e-4f },
            { "bipolar cube at 0",                    [] { return bipolarCubeCurve (0.0f); },                 -1.0f,     1.0e-6f },
            { "bipolar cube at 0.75",                 [] { return bipolarCubeCurve (0.75f); },                0.125f,    1.0e-6f },
            { "expo in dB at 0 is the floor",         [] { return expoCurveDb (0.0f); },                      -60.0f,    0.0f },
            { "expo in dB at 1",                      [] { return expoCurveDb (1.0f); },                      0.0f,      1.0e-4f },
            { "expo in dB at 0.5",                    [] { return expoCurveDb (0.5f); },                      -14.764f,  1.0e-2f },
            { "fixed range 0.03..1 at 0",             [] { return logRangeCurve0p03To1 (0.0f); },             0.03f,     1.0e-6f },
            { "fixed range 0.03..1 at 1",             [] { return logRangeCurve0p03To1 (1.0f); },             1.0f,      1.0e-5f },
            { "fast square root of 4",                [] { return fastSqrtCurve (4.0f); },                    2.0f,      0.0f },
            { "fast square root of 2",                [] { return fastSqrtCurve (2.0f); },                    1.5f,      0.0f },
            { "tangent series at 0.5",                [] { return tanSeriesCurve (0.5f); },                   0.545833f, 1.0e-5f },
            { "fold square at 0.25",                  [] { return inPlace (foldSquareCurve, 0.25f); },        0.25f,     1.0e-6f },
            { "fold square at 0.5",                   [] { return inPlace (foldSquareCurve, 0.5f); },         1.0f,      0.0f },
            { "fold square at 1",                     [] { return inPlace (foldSquareCurve, 1.0f); },         0.0f,      0.0f },
            { "tent square at 0.25",                  [] { return inPlace (tentSquareCurve, 0.25f); },        0.25f,     1.0e-6f },
            { "tent square at 0.5",                   [] { return inPlace (tentSquareCurve, 0.5f); },         1.0f,      0.0f },
        };
    }
}

TEST (Curves, giveTheListedValuesAtTheirListedPoints)
{
    for (const auto& point : curvePoints())
        EXPECT_NEAR (point.evaluate(), point.expected, point.tolerance) << point.name;
}

TEST (Curves, logRangeSweepsInEqualRatiosForEqualSteps)
{
    // Equal knob steps multiply by the same ratio, here (20060 / 26)^0.25, about 5.27, so half /
    // quarter matches three quarters / half.
    const auto quarter = VoCurves::logRangeCurve (0.25f, 26.0f, 20060.0f);
    const auto half = VoCurves::logRangeCurve (0.5f, 26.0f, 20060.0f);
    const auto threeQuarters = VoCurves::logRangeCurve (0.75f, 26.0f, 20060.0f);

    EXPECT_NEAR (half / quarter, threeQuarters / half, 1.0e-3f);
}

TEST (Curves, foldAndTentSquareAgreeAcrossTheUnitRange)
{
    for (int i = 0; i <= 100; ++i)
    {
        // 101 points from 0 to 1 in steps of 0.01.
        const auto x = (float) i / 100.0f;
        EXPECT_NEAR (inPlace (VoCurves::foldSquareCurve, x), inPlace (VoCurves::tentSquareCurve, x), 1.0e-5f) << x;
    }
}

TEST (Curves, logRangeWithANonPositiveBoundIsNotFinite)
{
    // A zero low bound is pinned as giving a non-finite value.
    EXPECT_FALSE (std::isfinite (VoCurves::logRangeCurve (0.5f, 0.0f, 20.0f)));
}
