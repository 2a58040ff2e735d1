/*
 * Pins the parameter table that hosts see: ids, display names, ranges, defaults, row count and
 * which rows are stepped. expectedRows gives each row's index, id, name, range end, step interval
 * and default in real units. The tests compare a fresh table against it, check that
 * defineParameters rebuilds all four arrays to 52 entries even after they were altered, and check
 * how stepped ranges snap and clamp.
 */
#include <set>
#include <gtest/gtest.h>
#include "processor/VoSkein_ParamTable.h"

namespace
{
    // One expected row: end is the range end in real units with the start always 0, interval 1
    // marks a stepped parameter and 0 a continuous one, and defaultValue is in real units.
    struct Row
    {
        int index;
        const char* id;
        const char* name;
        float end;
        float interval;
        float defaultValue;
    };

    // The host-facing contract: changing any of these breaks saved projects and automation.
    const Row expectedRows[] = {
        { 0, "filt_mode", "Filter Mode", 1, 1, 0 },              { 1, "filt_dw", "Filter DryWet", 1, 0, 1 },
        { 2, "svf_mode", "SVF Mode", 1, 0, 0 },                  { 3, "svf_drive", "SVF Drive", 1, 0, 0 },
        { 4, "svf_drive_prepost", "SVF Drive Pre/Post", 1, 1, 0 }, { 5, "svf_cf", "SVF Cutoff", 1, 0, 1 },
        { 6, "svf_cf_smth", "SVF CF Smooth", 1, 0, 0.5f },       { 7, "svf_reso", "SVF Reso", 1, 0, 0 },
        { 8, "svf_offset", "SVF Offset", 1, 0, 0.5f },           { 9, "svf_offset_range", "SVF Offset Range", 2, 1, 0 },
        { 10, "svf_lfo_wave", "SVF LFO Wave", 7, 1, 0 },         { 11, "svf_lfo_rate", "SVF LFO Rate", 1, 0, 0.5f },
        { 12, "svf_lfo_syncrate", "SVF LFO SyncRate", 26, 1, 12 }, { 13, "svf_lfo_sync", "SVF LFO Sync On/Off", 1, 1, 0 },
        { 14, "svf_lfo_phase", "SVF LFO Phase", 1, 0, 0 },       { 15, "svf_lfo_depth", "SVF LFO Depth", 1, 0, 0.5f },
        { 16, "reso_mode", "RESO Mode", 2, 1, 0 },               { 17, "reso_bp1", "RESO BP1", 1, 0, 0.5f },
        { 18, "reso_bp2", "RESO BP2", 1, 0, 0.5f },              { 19, "reso_bp3", "RESO BP3", 1, 0, 0.5f },
        { 20, "reso_cfsmooth", "RESO CF Smooth", 1, 0, 0.5f },   { 21, "reso_reso", "RESO Reso", 1, 0, 0 },
        { 22, "reso_sprd", "RESO Spread", 1, 0, 0 },             { 23, "reso_lfo_dep", "RESO LFO Dep", 1, 0, 0 },
        { 24, "reso_envf_dep", "RESO Envf Dep", 1, 0, 0.5f },    { 25, "reso_drive_onoff", "RESO Drive On/Off", 1, 1, 0 },
        { 26, "reso_drive_drive", "RESO Drive", 1, 0, 0 },       { 27, "reso_lfo_wave", "RESO LFO Wave", 7, 1, 0 },
        { 28, "reso_lfo_rate", "RESO LFO Rate", 1, 0, 0.5f },    { 29, "reso_lfo_syncrate", "RESO LFO SyncRate", 26, 1, 12 },
        { 30, "reso_lfo_sync", "RESO LFO Sync On/Off", 1, 1, 0 }, { 31, "reso_lfo_phase", "RESO LFO Phase", 1, 0, 0 },
        { 32, "reso_envf_atk", "RESO Envf Atk", 1, 0, 0.5f },    { 33, "reso_envf_rel", "RESO Envf Rel", 1, 0, 0.5f },
        { 34, "reso_envf_gain", "RESO Envf Gain", 1, 0, 0 },     { 35, "filt_amp", "Filter Amp", 1, 0, 1 },
        { 36, "filt_pan", "Filter Pan", 1, 0, 0.5f },            { 37, "eq_on", "EQ ON/OFF", 1, 1, 0 },
        { 38, "eq_low_g", "EQ Low Gain", 1, 0, 0.5f },           { 39, "eq_low_f", "EQ Low Freq", 1, 0, 0.5f },
        { 40, "eq_mid_g", "EQ Mid Gain", 1, 0, 0.5f },           { 41, "eq_mid_f", "EQ Mid Freq", 1, 0, 0.5f },
        { 42, "eq_hi_g", "EQ High Gain", 1, 0, 0.5f },           { 43, "eq_hi_f", "EQ High Freq", 1, 0, 0.5f },
        { 44, "in_lock", "Input Lock", 1, 1, 0 },                { 45, "in_lev", "Input Lev", 1, 0, 0.5f },
        { 46, "out_lock", "Output Lock", 1, 1, 0 },              { 47, "out_lev", "Output Lev", 1, 0, 0.5f },
        { 48, "out_lim", "Output Limit", 1, 1, 1 },              { 49, "out_byp", "Output Bypass", 1, 1, 0 },
        { 50, "rndrg_f", "Rnd Range Filter", 1, 0, 1 },          { 51, "rndrg_a", "Rnd Range Amp", 1, 0, 1 },
    };
}

TEST (ParamTable, HoldsTheFiftyTwoRowsInTheirFixedOrder)
{
    VoSkein_ParamTable table;
    ASSERT_EQ (table.ids.size(), 52);
    ASSERT_EQ (table.displayNames.size(), 52);
    ASSERT_EQ (table.ranges.size(), 52);
    ASSERT_EQ (table.defaults.size(), 52);

    for (const auto& row : expectedRows)
    {
        SCOPED_TRACE (row.id);
        EXPECT_EQ (table.ids[row.index], row.id);
        EXPECT_EQ (table.displayNames[row.index], row.name);
        // Every range must start at 0, be linear (skew 1) and not symmetric, so a real value is
        // the normalised value times end.
        const auto range = table.getRange (row.index);
        EXPECT_EQ (range.start, 0.0f);
        EXPECT_EQ (range.end, row.end);
        EXPECT_EQ (range.interval, row.interval);
        EXPECT_EQ (range.skew, 1.0f);
        EXPECT_FALSE (range.symmetricSkew);
        EXPECT_EQ (table.getRangeEnd (row.index), row.end);
        EXPECT_EQ (table.getDefaultValue (row.index), row.defaultValue);
    }
}

TEST (ParamTable, KeepsExactlyFiftyTwoRowsWhateverTheArraysHeldBefore)
{
    VoSkein_ParamTable table;
    // Grows, shrinks and grows the arrays before defineParameters, so getting 52 back shows the
    // arrays are rebuilt rather than appended to.
    table.ids.add ("extra");
    table.displayNames.removeRange (10, 30);
    table.defaults.add (3.0f);
    table.ranges.add ({});
    table.defineParameters();

    EXPECT_EQ (table.ids.size(), 52);
    EXPECT_EQ (table.displayNames.size(), 52);
    EXPECT_EQ (table.ranges.size(), 52);
    EXPECT_EQ (table.defaults.size(), 52);
    // After removeRange(10, 30) index 20 must hold the right name again, so the rebuilt names line
    // up with their ids.
    EXPECT_EQ (table.displayNames[20], "RESO CF Smooth");
}

TEST (ParamTable, SteppedRangesRoundHalfStepsUpAndClamp)
{
    VoSkein_ParamTable table;
    const auto offsetRange = table.getRange (9);   // "svf_offset_range", 0..2

    struct Case { float normalised; float real; };
    // Normalised times 2, then snapped: 0.5 gives 1, 0.25 gives 0.5 which rounds up to 1, 0.2
    // gives 0.4 which rounds to 0, and the ends give 0 and 2.
    for (auto c : { Case { 0.5f, 1.0f }, Case { 0.25f, 1.0f }, Case { 0.2f, 0.0f }, Case { 1.0f, 2.0f }, Case { 0.0f, 0.0f } })
        EXPECT_EQ (offsetRange.snapToLegalValue (offsetRange.convertFrom0to1 (c.normalised)), c.real) << "normalised " << c.normalised;

    const auto syncRange = table.getRange (12);    // 27 sync divisions
    // Step 12 sits 12 / 26 of the way, about 0.46; snapping clamps out-of-range values to the ends
    // 0 and 26.
    EXPECT_FLOAT_EQ (syncRange.convertTo0to1 (12.0f), 12.0f / 26.0f);
    EXPECT_EQ (syncRange.snapToLegalValue (30.0f), 26.0f);
    EXPECT_EQ (syncRange.snapToLegalValue (-1.0f), 0.0f);
}

TEST (ParamTable, SteppedParametersAreExactlyTheSwitchesSelectorsWavesAndSyncRates)
{
    VoSkein_ParamTable table;
    // Exactly the rows with interval 1 in expectedRows; isStepped must be true for these 16 and
    // false for the other 36.
    const std::set<int> stepped { 0, 4, 9, 10, 12, 13, 16, 25, 27, 29, 30, 37, 44, 46, 48, 49 };

    for (int i = 0; i < 52; ++i)
        EXPECT_EQ (table.isStepped (i), stepped.count (i) == 1) << table.ids[i];
}
