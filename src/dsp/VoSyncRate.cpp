/*
 * Converts a tempo-sync division index into an LFO rate in Hz. The tempo gives a bar of four beats
 * in seconds, and the table row gives the note's period either as a fraction of that bar or as a
 * whole number of bars. The rate is one cycle per period, scaled for triplet and dotted rows.
 */
#include "VoSyncRate.h"

namespace
{
    enum class Feel { straight, triplet, dotted };

    struct Division
    {
        float bars;      // note length; 0 marks the whole-bar rows, whose length is bar x wholeBars
        int wholeBars;
        Feel feel;
    };

    // Each row holds the plain note length, and its feel scales the rate afterwards. For example,
    // the 1/4D row stores 0.25, and the 1/16T row stores 0.0625.
    constexpr Division divisions[numSyncDivisions] = {
        { 0.015625f, 0, Feel::straight },   // 1/64
        { 0.03125f,  0, Feel::triplet },    // 1/32T
        { 0.015625f, 0, Feel::dotted },     // 1/64D
        { 0.03125f,  0, Feel::straight },   // 1/32
        { 0.0625f,   0, Feel::triplet },    // 1/16T
        { 0.03125f,  0, Feel::dotted },     // 1/32D
        { 0.0625f,   0, Feel::straight },   // 1/16
        { 0.125f,    0, Feel::triplet },    // 1/8T
        { 0.0625f,   0, Feel::dotted },     // 1/16D
        { 0.125f,    0, Feel::straight },   // 1/8
        { 0.25f,     0, Feel::triplet },    // 1/4T
        { 0.125f,    0, Feel::dotted },     // 1/8D
        { 0.25f,     0, Feel::straight },   // 1/4
        { 0.5f,      0, Feel::triplet },    // 1/2T
        { 0.25f,     0, Feel::dotted },     // 1/4D
        { 0.5f,      0, Feel::straight },   // 1/2
        { 0.0f,      1, Feel::triplet },    // 1/1T
        { 0.5f,      0, Feel::dotted },     // 1/2D
        { 0.0f,      1, Feel::straight },   // 1/1
        { 0.0f,      2, Feel::triplet },    // 2/1T
        { 0.0f,      1, Feel::dotted },     // 1/1D
        { 0.0f,      2, Feel::straight },   // 2/1
        { 0.0f,      4, Feel::triplet },    // 4/1T
        { 0.0f,      2, Feel::dotted },     // 2/1D
        { 0.0f,      4, Feel::straight },   // 4/1
        { 0.0f,      8, Feel::straight },   // 8/1
        { 0.0f,      16, Feel::straight },  // 16/1
    };

    float wholeBarPeriod (float bar, int bars) noexcept
    {
        // All three branches give bar × bars. For example, 2 bars of 2 s give 4 s.
        switch (bars)
        {
            case 1:  return bar;
            case 2:  return bar + bar;
            default: return bar * (float) bars;
        }
    }
}

float syncRateToHz (int division, float bpm) noexcept
{
    // An out-of-range division gives 0 Hz.
    if (division < 0 || division >= numSyncDivisions)
        return 0.0f;

    const auto& row = divisions[division];
    // At 120 bpm a bar lasts 2 s. At 0 bpm the bar becomes infinite, and the rate comes out as 0.
    const auto bar = (60.0f / bpm) * 4.0f;
    const auto period = row.wholeBars > 0 ? wholeBarPeriod (bar, row.wholeBars) : bar * row.bars;
    // At 120 bpm, 1/4 gives 2 Hz, 1/4T gives 3 Hz, 1/4D gives 1.34 Hz and 16/1 gives 0.03125 Hz.
    const auto rate = 1.0f / period;

    switch (row.feel)
    {
        case Feel::triplet: return rate * 1.5f;
        case Feel::dotted:  return rate * 0.67f;
        case Feel::straight:
        default:            return rate;
    }
}
