/*
 * Fills four parallel arrays, indexed by parameter number, from one list of rows: id, display
 * name, a linear range from 0 to the row's end, and the default in real units. The constructor
 * runs defineParameters once. The ranges array grows row by row while the other arrays are sized
 * first and written in place, so rows must be defined in index order.
 */
#include "VoSkein_ParamTable.h"

VoSkein_ParamTable::VoSkein_ParamTable()
{
    defineParameters();
}

void VoSkein_ParamTable::setRow (int index, const char* id, const char* name, float end, float interval, float defaultValue)
{
    // Holds only when rows arrive in the order 0, 1, 2 and so on: ranges is appended to, so a
    // skipped or repeated index would leave ranges out of step with the other arrays.
    jassert (ranges.size() == index);
    ids.set (index, id);
    displayNames.set (index, name);
    // Skew 1 keeps the mapping linear; interval 0 leaves the parameter continuous, and interval 1
    // makes it take whole numbers from 0 to end.
    ranges.add (juce::NormalisableRange<float> (0.0f, end, interval, 1.0f, false));
    defaults.set (index, defaultValue);
}

void VoSkein_ParamTable::defineParameters()
{
    // Trims and then pads the name arrays to exactly 52 entries so that setRow can write each slot
    // by index; ranges is emptied because setRow appends to it.
    ids.removeRange (numParameters, ids.size());
    displayNames.removeRange (numParameters, displayNames.size());
    while (ids.size() < numParameters)          ids.add ({});
    while (displayNames.size() < numParameters) displayNames.add ({});
    ranges.clear();
    defaults.resize (numParameters);

    // Stepped 0..1: randomizeOrClearFilter reads 0 as SVF and 1 as RESO.
    setRow (0,  "filt_mode",         "Filter Mode",          1, 1, 0);
    setRow (1,  "filt_dw",           "Filter DryWet",        1, 0, 1);
    setRow (2,  "svf_mode",          "SVF Mode",             1, 0, 0);
    setRow (3,  "svf_drive",         "SVF Drive",            1, 0, 0);
    setRow (4,  "svf_drive_prepost", "SVF Drive Pre/Post",   1, 1, 0);
    setRow (5,  "svf_cf",            "SVF Cutoff",           1, 0, 1);
    setRow (6,  "svf_cf_smth",       "SVF CF Smooth",        1, 0, 0.5f);
    setRow (7,  "svf_reso",          "SVF Reso",             1, 0, 0);
    setRow (8,  "svf_offset",        "SVF Offset",           1, 0, 0.5f);
    // End 2 with interval 1 gives three values: 0, 1 and 2.
    setRow (9,  "svf_offset_range",  "SVF Offset Range",     2, 1, 0);
    setRow (10, "svf_lfo_wave",      "SVF LFO Wave",         7, 1, 0);
    setRow (11, "svf_lfo_rate",      "SVF LFO Rate",         1, 0, 0.5f);
    // A default of 12 with end 26 sits at 12 / 26, about 0.46 normalised; the RESO sync rate row
    // repeats it.
    setRow (12, "svf_lfo_syncrate",  "SVF LFO SyncRate",     26, 1, 12);
    setRow (13, "svf_lfo_sync",      "SVF LFO Sync On/Off",  1, 1, 0);
    setRow (14, "svf_lfo_phase",     "SVF LFO Phase",        1, 0, 0);
    setRow (15, "svf_lfo_depth",     "SVF LFO Depth",        1, 0, 0.5f);
    setRow (16, "reso_mode",         "RESO Mode",            2, 1, 0);
    setRow (17, "reso_bp1",          "RESO BP1",             1, 0, 0.5f);
    setRow (18, "reso_bp2",          "RESO BP2",             1, 0, 0.5f);
    setRow (19, "reso_bp3",          "RESO BP3",             1, 0, 0.5f);
    setRow (20, "reso_cfsmooth",     "RESO CF Smooth",       1, 0, 0.5f);
    setRow (21, "reso_reso",         "RESO Reso",            1, 0, 0);
    setRow (22, "reso_sprd",         "RESO Spread",          1, 0, 0);
    setRow (23, "reso_lfo_dep",      "RESO LFO Dep",         1, 0, 0);
    setRow (24, "reso_envf_dep",     "RESO Envf Dep",        1, 0, 0.5f);
    setRow (25, "reso_drive_onoff",  "RESO Drive On/Off",    1, 1, 0);
    setRow (26, "reso_drive_drive",  "RESO Drive",           1, 0, 0);
    setRow (27, "reso_lfo_wave",     "RESO LFO Wave",        7, 1, 0);
    setRow (28, "reso_lfo_rate",     "RESO LFO Rate",        1, 0, 0.5f);
    setRow (29, "reso_lfo_syncrate", "RESO LFO SyncRate",    26, 1, 12);
    setRow (30, "reso_lfo_sync",     "RESO LFO Sync On/Off", 1, 1, 0);
    setRow (31, "reso_lfo_phase",    "RESO LFO Phase",       1, 0, 0);
    setRow (32, "reso_envf_atk",     "RESO Envf Atk",        1, 0, 0.5f);
    setRow (33, "reso_envf_rel",     "RESO Envf Rel",        1, 0, 0.5f);
    setRow (34, "reso_envf_gain",    "RESO Envf Gain",       1, 0, 0);
    setRow (35, "filt_amp",          "Filter Amp",           1, 0, 1);
    setRow (36, "filt_pan",          "Filter Pan",           1, 0, 0.5f);
    setRow (37, "eq_on",             "EQ ON/OFF",            1, 1, 0);
    setRow (38, "eq_low_g",          "EQ Low Gain",          1, 0, 0.5f);
    setRow (39, "eq_low_f",          "EQ Low Freq",          1, 0, 0.5f);
    setRow (40, "eq_mid_g",          "EQ Mid Gain",          1, 0, 0.5f);
    setRow (41, "eq_mid_f",          "EQ Mid Freq",          1, 0, 0.5f);
    setRow (42, "eq_hi_g",           "EQ High Gain",         1, 0, 0.5f);
    setRow (43, "eq_hi_f",           "EQ High Freq",         1, 0, 0.5f);
    // Rows 44 to 49 are the ones isLockProtected guards: 44 and 45 by the input lock, 46 to 49 by
    // the output lock.
    setRow (44, "in_lock",           "Input Lock",           1, 1, 0);
    setRow (45, "in_lev",            "Input Lev",            1, 0, 0.5f);
    setRow (46, "out_lock",          "Output Lock",          1, 1, 0);
    setRow (47, "out_lev",           "Output Lev",           1, 0, 0.5f);
    setRow (48, "out_lim",           "Output Limit",         1, 1, 1);
    setRow (49, "out_byp",           "Output Bypass",        1, 1, 0);
    // Both default to 1, the same value the randomizeRanges entries start at; a range of exactly 1
    // makes randomizeValue draw afresh.
    setRow (50, "rndrg_f",           "Rnd Range Filter",     1, 0, 1);
    setRow (51, "rndrg_a",           "Rnd Range Amp",        1, 0, 1);
}
