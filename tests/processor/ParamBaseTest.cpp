/*
 * Tests the processor's parameter layer directly, without audio. It covers initialising to
 * defaults under the input and output locks, randomizing and clearing the filter and amp sections,
 * the randomizeValue draw, undo grouping and the filtering of bad values. Parameters are read and
 * written by id as normalised values, and whole snapshots from valuesOf are compared, so a stray
 * change to any other parameter shows up. Undo tests first wait through MessageLoop::pumpUntil for
 * the timer that clears history after construction, and later for the timer that closes an open
 * undo step, before calling undo or redo.
 */
#include <algorithm>
#include <map>
#include <set>
#include <gtest/gtest.h>
#include "MessageLoop.h"
#include "processor/Zivezuz_idurUrezeVuzivurav.h"

namespace
{
    using Processor = Zivezuz_idurUrezeVuzivurav;
    using Rows = std::vector<VoParamBase::RandomizeRow>;
    constexpr int numParameters = Processor::numParameters;

    /** The one-shot timer that clears the undo history after construction has fired. */
    void settleConstruction (Processor& p)
    {
        // pumpUntil returning false means the timer never stopped, which fails the test here.
        ASSERT_TRUE (MessageLoop::pumpUntil ([&] { return ! p.isTimerRunning (Processor::clearUndoTimer); }));
    }

    /** The open undo step has been closed by its timer. */
    void settleUndoStep (Processor& p)
    {
        ASSERT_TRUE (MessageLoop::pumpUntil ([&] { return ! p.isTimerRunning (Processor::undoStepTimer); }));
    }

    int indexOf (Processor& p, const char* id) { return p.getParameterIds().indexOf (id); }
    void set (Processor& p, const char* id, float v) { p.setParameterNormalised (indexOf (p, id), v); }
    float get (Processor& p, const char* id) { return p.getParameterNormalised (indexOf (p, id)); }

    std::vector<float> valuesOf (Processor& p)
    {
        std::vector<float> values;
        for (int i = 0; i < numParameters; ++i)
            values.push_back (p.getParameterNormalised (i));
        return values;
    }

    /** Every parameter away from its default (locks off). */
    void moveAllFromDefaults (Processor& p)
    {
        // A parameter whose default is above 0.5 goes to 0 and any other goes to 1: a default of
        // 0.5 becomes 1 and a default of 1 becomes 0.
        for (int i = 0; i < numParameters; ++i)
            p.setParameterNormalised (i, p.getDefaultNormalised (i) > 0.5f ? 0.0f : 1.0f);

        // The loop turned both locks on and both random ranges to 0, so these four are set back:
        // locks off so initialise resets every section, and ranges at 1 for full-range draws.
        set (p, "in_lock", 0.0f);
        set (p, "out_lock", 0.0f);
        set (p, "rndrg_f", 1.0f);
        set (p, "rndrg_a", 1.0f);
    }

    bool inRows (const Rows& rows, int index)
    {
        return std::any_of (rows.begin(), rows.end(), [index] (const auto& r) { return r.index == index; });
    }

    // One randomize or clear section: group goes to randomizeOrClearSection, and filterMode is
    // written to filt_mode first, which selects whether the filter group acts on the SVF or the
    // RESO rows. rows lists the expected targets with their lo and hi limits.
    struct Section
    {
        const char* name;
        int group;
        float filterMode;
        const Rows& rows;
    };

    const std::vector<Section>& sections()
    {
        // Built once on first call; SVF and RESO share filterGroup and differ only in filt_mode.
        static const std::vector<Section> s { { "SVF", VoParamBase::filterGroup, 0.0f, VoParamBase::getSvfRows() },
                                              { "RESO", VoParamBase::filterGroup, 1.0f, VoParamBase::getResoRows() },
                                              { "amp", VoParamBase::ampGroup, 0.0f, VoParamBase::getAmpRows() } };
        return s;
    }
}

TEST (ParamBase, InitialiseRestoresEveryDefaultExceptTheLockedSections)
{
    struct Case { bool inLocked, outLocked; };

    // All four lock combinations, each on a fresh processor.
    for (const auto c : { Case { false, false }, Case { true, false }, Case { false, true }, Case { true, true } })
    {
        Processor p;
        moveAllFromDefaults (p);
        set (p, "in_lock", c.inLocked ? 1.0f : 0.0f);
        set (p, "out_lock", c.outLocked ? 1.0f : 0.0f);
        const auto before = valuesOf (p);

        p.initialiseAllParameters();

        for (int i = 0; i < numParameters; ++i)
        {
            // Indices 44 and 45 are in_lock and in_lev, and 46 to 49 are out_lock, out_lev,
            // out_lim and out_byp. A locked section keeps those values; every other parameter
            // returns to its default.
            const bool kept = (c.inLocked && (i == 44 || i == 45)) || (c.outLocked && i >= 46 && i <= 49);
            EXPECT_EQ (p.getParameterNormalised (i), kept ? before[(size_t) i] : p.getDefaultNormalised (i))
                << p.getParameterIds()[i] << " with in lock " << c.inLocked << ", out lock " << c.outLocked;
        }
    }

    Processor p;
    moveAllFromDefaults (p);
    p.initialiseAllParameters();
    // Raw values are in real units: the sync-rate default is step 12 of 0..26, and out_lim
    // defaults to 1.
    EXPECT_EQ (p.getParameterState().getRawParameterValue ("svf_lfo_syncrate")->load(), 12.0f);
    EXPECT_EQ (p.getParameterState().getRawParameterValue ("out_lim")->load(), 1.0f);
}

TEST (ParamBase, RandomizeAtFullRangeDrawsEachRowAnewWithinItsLimitsAndTouchesNothingElse)
{
    for (const auto& section : sections())
    {
        SCOPED_TRACE (section.name);
        Processor p;
        set (p, "filt_mode", section.filterMode);
        const auto before = valuesOf (p);
        // Tracks each row's lowest and highest draw to show the draws span the row's limits.
        std::map<int, std::pair<float, float>> seen;   // index -> lowest, highest

        for (int round = 0; round < 300; ++round)
        {
            p.randomizeOrClearSection (VoParamBase::randomize, section.group);

            for (const auto& row : section.rows)
            {
                const auto v = p.getParameterNormalised (row.index);
                ASSERT_GE (v, row.lo) << p.getParameterIds()[row.index];
                ASSERT_LE (v, row.hi) << p.getParameterIds()[row.index];

                // try_emplace seeds a new entry with v at both ends; later draws only widen it.
                auto [it, isNew] = seen.try_emplace (row.index, v, v);
                it->second = { std::min (it->second.first, v), std::max (it->second.second, v) };
            }
        }

        for (const auto& row : section.rows)
        {
            const auto [lowest, highest] = seen[row.index];
            // Over 300 rounds each row must reach the bottom and the top fifth of its span: for lo
            // 0 and hi 1, below 0.2 and above 0.8.
            EXPECT_LT (lowest, row.lo + 0.2f * (row.hi - row.lo)) << p.getParameterIds()[row.index];
            EXPECT_GT (highest, row.hi - 0.2f * (row.hi - row.lo)) << p.getParameterIds()[row.index];
        }

        // Everything outside the rows, including filt_mode and the random ranges, must be
        // unchanged.
        for (int i = 0; i < numParameters; ++i)
            if (! inRows (section.rows, i))
            {
                EXPECT_EQ (p.getParameterNormalised (i), before[(size_t) i]) << p.getParameterIds()[i];
            }
    }
}

TEST (ParamBase, RandomizeAtHalfRangeMovesAValueByAtMostAQuarterAndHoldsItAtOne)
{
    Processor p;
    set (p, "rndrg_f", 0.5f);
    // The test expects a normalised range of 0.5 to give 0.25 from getRandomizeRange(0).
    ASSERT_FLOAT_EQ (p.getRandomizeRange (0), 0.25f);

    bool reachedOne = false;
    for (int round = 0; round < 300; ++round)
    {
        // Reset every round so each step is measured from 0.9.
        set (p, "svf_cf", 0.9f);
        p.randomizeOrClearFilter (VoParamBase::randomize);

        const auto v = get (p, "svf_cf");
        // A step of up to 0.25 from 0.9 can go past 1, yet the result must never exceed 1.
        ASSERT_LE (std::abs (v - 0.9f), 0.25f + 1e-6f);
        ASSERT_LE (v, 1.0f);
        // Landing exactly on 1 at least once shows an overshoot is held at 1 rather than redrawn.
        reachedOne = reachedOne || v == 1.0f;
    }

    EXPECT_TRUE (reachedOne);
}

TEST (ParamBase, RandomizeAtZeroRangeHoldsValuesWithinLimitsButStillDrawsFullRangeRows)
{
    Processor p;
    set (p, "rndrg_f", 0.0f);
    std::set<float> waves;

    for (int round = 0; round < 100; ++round)
    {
        // Reset every round. At zero range svf_drive must come back as exactly 0.5, so the value
        // is only clamped into its row's limits, while svf_cf stays at 0.3.
        set (p, "svf_drive", 0.8f);
        set (p, "svf_cf", 0.3f);
        p.randomizeOrClearFilter (VoParamBase::randomize);

        ASSERT_EQ (get (p, "svf_drive"), 0.5f);
        ASSERT_FLOAT_EQ (get (p, "svf_cf"), 0.3f);
        // svf_lfo_wave still changes at zero range; at least 6 distinct values of its 8 steps over
        // 100 rounds show it is drawn afresh.
        waves.insert (get (p, "svf_lfo_wave"));
    }

    EXPECT_GE (waves.size(), 6u);
}

TEST (ParamBase, TheAmpSectionFollowsTheAmpRange)
{
    Processor p;
    set (p, "rndrg_a", 0.0f);
    set (p, "filt_amp", 0.3f);
    set (p, "filt_pan", 0.7f);
    p.randomizeOrClearSection (VoParamBase::randomize, VoParamBase::ampGroup);

    EXPECT_FLOAT_EQ (get (p, "filt_amp"), 0.3f);
    EXPECT_FLOAT_EQ (get (p, "filt_pan"), 0.7f);

    // At half amp range filt_amp moves by at most 0.25, the same bound as the filter at half
    // range.
    set (p, "rndrg_a", 0.5f);
    for (int round = 0; round < 100; ++round)
    {
        set (p, "filt_amp", 0.3f);
        p.randomizeOrClearSection (VoParamBase::randomize, VoParamBase::ampGroup);
        ASSERT_LE (std::abs (get (p, "filt_amp") - 0.3f), 0.25f + 1e-6f);
    }
}

TEST (ParamBase, ClearResetsTheSectionsRowsAndLeavesEverythingElse)
{
    for (const auto& section : sections())
    {
        SCOPED_TRACE (section.name);
        Processor p;
        moveAllFromDefaults (p);
        set (p, "filt_mode", section.filterMode);
        const auto before = valuesOf (p);

        // moveAllFromDefaults first moved every parameter off its default, so a row that clear
        // missed would still differ from its default.
        p.randomizeOrClearSection (VoParamBase::clear, section.group);

        for (int i = 0; i < numParameters; ++i)
            EXPECT_EQ (p.getParameterNormalised (i), inRows (section.rows, i) ? p.getDefaultNormalised (i) : before[(size_t) i])
                << p.getParameterIds()[i];
    }

    // Row counts are fixed at 11 for SVF and 16 for RESO. svf_drive_prepost, svf_cf_smth and
    // svf_offset_range must stay out of the SVF rows, and reso_cfsmooth, reso_drive_onoff and
    // reso_lfo_sync out of the RESO rows.
    EXPECT_EQ (VoParamBase::getSvfRows().size(), 11u);
    EXPECT_EQ (VoParamBase::getResoRows().size(), 16u);
    for (const auto untouched : { 4, 6, 9 })
        EXPECT_FALSE (inRows (VoParamBase::getSvfRows(), untouched));
    for (const auto untouched : { 20, 25, 30 })
        EXPECT_FALSE (inRows (VoParamBase::getResoRows(), untouched));
}

TEST (ParamBase, GroupsOtherThanFilterAndAmpDoNothing)
{
    Processor p;
    moveAllFromDefaults (p);
    const auto before = valuesOf (p);

    // Groups -1 and 2 to 5 must leave every value alone under both randomize and clear.
    for (const auto group : { -1, 2, 3, 4, 5 })
        for (const auto kind : { VoParamBase::randomize, VoParamBase::clear })
            p.randomizeOrClearSection (kind, group);

    EXPECT_EQ (valuesOf (p), before);
}

TEST (ParamBase, RandomizeValueDrawsAnewAtRangeOneAndStepsFromTheCurrentValueOtherwise)
{
    juce::Random a (7), b (7);
    // At range 1 the result ignores the current value: two generators with the same seed give the
    // same draw whether starting from 0.1 or 0.9.
    EXPECT_EQ (randomizeValue (a, 0.1f, 1.0f, 0.0f, 0.5f), randomizeValue (b, 0.9f, 1.0f, 0.0f, 0.5f));

    juce::Random random (11);
    for (int i = 0; i < 1000; ++i)
    {
        // Full-range draws fall in [lo, hi), lower bound included and upper excluded.
        const auto full = randomizeValue (random, 0.3f, 1.0f, 0.2f, 0.6f);
        ASSERT_GE (full, 0.2f);
        ASSERT_LT (full, 0.6f);

        const auto step = randomizeValue (random, 0.3f, 0.5f, 0.0f, 0.97f);
        // At range 0.5 with limits 0 to 0.97 the value moves by at most half the span and never
        // drops below lo.
        ASSERT_LE (std::abs (step - 0.3f), 0.5f * 0.97f + 1e-6f);
        ASSERT_GE (step, 0.0f);
    }
}

TEST (ParamBase, UndoAndRedoTakeABurstOfEditsAsOneStep)
{
    Processor p;
    // Waits so the clear that follows construction cannot erase the edits below.
    settleConstruction (p);
    const auto start = valuesOf (p);

    p.randomizeOrClearSection (VoParamBase::randomize, VoParamBase::filterGroup);
    set (p, "eq_on", 1.0f);
    set (p, "out_lev", 0.2f);
    const auto edited = valuesOf (p);
    ASSERT_NE (edited, start);
    // The randomize and both sets fall inside one open step, and waiting for its timer closes them
    // as a single undo step.
    settleUndoStep (p);

    p.undo();
    EXPECT_EQ (valuesOf (p), start);
    // A single undo restores everything and leaves nothing more to undo, so the whole burst was
    // one step.
    EXPECT_FALSE (p.getUndoManager().canUndo());

    p.redo();
    EXPECT_EQ (valuesOf (p), edited);
    EXPECT_FALSE (p.getUndoManager().canRedo());
}

TEST (ParamBase, UndoAndRedoWithoutHistoryDoNothing)
{
    Processor p;
    settleConstruction (p);
    const auto before = valuesOf (p);

    p.undo();
    p.redo();

    EXPECT_EQ (valuesOf (p), before);
}

TEST (ParamBase, ASteppedValueIsSnappedBeforeItReachesTheTreeSoItMakesOneUndoStep)
{
    Processor p;
    settleConstruction (p);

    // Normalised 0.4 is 0.8 on the 0..2 range and must reach the state tree already snapped to
    // step 1.
    set (p, "svf_offset_range", 0.4f);   // 0.8 of 2 steps
    EXPECT_EQ (p.getParameterState().state.getChildWithProperty ("id", "svf_offset_range").getProperty ("value"), juce::var (1.0f));
    settleUndoStep (p);
    p.getParameterState().copyState();   // flushes now what would make a separate step for an unsnapped value

    p.undo();
    // One undo restores 0 and nothing further remains, so the snap added no second step.
    EXPECT_EQ (p.getParameterState().getRawParameterValue ("svf_offset_range")->load(), 0.0f);
    EXPECT_FALSE (p.getUndoManager().canUndo());
}

TEST (ParamBase, AValueThatIsNotAFiniteNumberChangesNothing)
{
    Processor p;
    set (p, "svf_cf", 0.3f);

    // NaN and both infinities must each be ignored, leaving 0.3 in place.
    for (const auto bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity() })
        set (p, "svf_cf", bad);

    EXPECT_FLOAT_EQ (get (p, "svf_cf"), 0.3f);
}
