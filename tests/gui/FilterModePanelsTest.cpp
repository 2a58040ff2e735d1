// The SVF and RESO mode panels: every control bound to its parameter both ways, tooltips
// and names word for word, the rate/sync-rate swap, the routing caption and the layouts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "PanelTestSupport.h"
#include "gui/VoSkein_FilterMode_Reso.h"
#include "gui/VoSkein_FilterMode_SVF.h"
#include "gui/VoSkein_FilterPanelMain.h"
#include "gui/VoSkein_RadioSelector.h"

using namespace VoPanelTest;

namespace
{
    /** One control: its parameter, how to find it (tooltip, or the sync toggle's ID when
        the tooltip is empty) and the component name the looks key on (empty: not checked). */
    struct ControlRow
    {
        // The processor's parameter ID; the tests pass it to hostSets, realValue and parameter,
        // and the prefix check matches it against getParameterIds.
        const char* parameterId;
        // Compared character for character with the panel's tooltips, so a row only finds its
        // control if this text equals the panel's own text exactly. An empty string switches the
        // lookup to the component ID "lfosync".
        const char* tooltip;
        // Checked against getName only when non-empty. Two RESO rows, reso_envf_gain and
        // reso_drive_drive, both expect "Gain".
        const char* name;
    };

    // There are 14 rows, one for each svf_ parameter. expectEveryParameterOfPrefixHasARow requires
    // the processor to have exactly 14 svf_ IDs, each of them listed here.
    const ControlRow svfRows[] = {
        { "svf_cf",            "Cutoff :  sets the cutoff frequency of the filter", "Cutoff" },
        { "svf_mode",          "Filter output :  sets the filter output", "SVF_MODE" },
        { "svf_drive",         "Drive  :  sets the drive level", "Drive" },
        { "svf_reso",          "Reso  :  sets the resonance at th cutoff frequency", "Reso" },
        { "svf_offset",        "Offset  :  adjusts the frequency offset between left and right", "Offset" },
        { "svf_drive_prepost", "Pre/Post  : drive before / after filter process", "" },
        { "svf_cf_smth",       "CF Smooth  :  smoothen the change of filter cutoff", "Percent" },
        { "svf_offset_range",  "Offset range  :  sets the cutoff offset range (1oct to 3oct)", "Offset Range" },
        { "svf_lfo_wave",      "Waveform  :  sets the waveform of the lfo", "LFO Wave" },
        { "svf_lfo_syncrate",  "Sync Speed  :  sets the bpm synced lfo speed", "LFO SyncRate" },
        { "svf_lfo_rate",      "LFO Rate  :  sets the lfo speed", "LFO Rate2" },
        { "svf_lfo_sync",      "", "" },
        { "svf_lfo_phase",     "LFO Phase  :  sets the start points of lfo waveform", "LFO Phase" },
        { "svf_lfo_depth",     "LFO Depth  :  sets mopdulation depth of the lfo (+/- 100%)", "LFO Depth" },
    };

    // There are 19 rows, one for each reso_ parameter. reso_mode has no name to check because its
    // control is a VoSkein_RadioSelector found through its buttons' tooltips, not a single named
    // component.
    const ControlRow resoRows[] = {
        { "reso_bp1",          "BP1  :  sets the cutoff frequency of the bandpass filter unit1", "BP1" },
        { "reso_bp2",          "BP2  :  sets the cutoff frequency of the bandpass filter unit2", "BP2" },
        { "reso_bp3",          "BP3  :  sets the cutoff frequency of the bandpass filter unit3", "BP3" },
        { "reso_mode",         "Mode  :  selects the filter mode", "" },
        { "reso_reso",         "Reso  :  sets the resonance at th cutoff frequency", "Reso" },
        { "reso_sprd",         "Spread  :  sets the cutoff frequency of the bandpass filter unit2", "Spread" },
        { "reso_lfo_dep",      "LFO  :  sets the level of modulation from the lfo to bandpass cutoff freq", "LFO" },
        { "reso_envf_dep",     "EnvF  :  sets the level of modulation from the envelope follower to bandpass cutoff freq", "EnvF" },
        { "reso_lfo_wave",     "Waveform  :  set the waveform of the lfo", "LFO Wave" },
        { "reso_lfo_syncrate", "Sync Speed  :  set the bpm synced lfo speed", "LFO SyncRate" },
        { "reso_lfo_rate",     "Rate  :  set the lfo speed", "LFO Rate" },
        { "reso_lfo_phase",    "Phase  :  set the start points of lfo waveform", "Percent" },
        { "reso_lfo_sync",     "", "" },
        { "reso_envf_atk",     "Attack  :   sets the attack time of the envelope follower", "Attack" },
        { "reso_envf_rel",     "Release  :   sets the release time of the envelope follower", "Release" },
        { "reso_envf_gain",    "Gain  :  controls the gain level of the envelope follower output", "Gain" },
        { "reso_drive_drive",  "Level  :  control the drive level", "Gain" },
        { "reso_drive_onoff",  "Drive OnOff  :   switches drive process on/off", "" },
        { "reso_cfsmooth",     "Smooth  :   controls the cutoff change smoothness", "Cutoff Smooth" },
    };

    /** The control of a row: the one component with the tooltip, the selector whose
        buttons all carry it, or the sync toggle. */
    juce::Component* controlOf (juce::Component& panel, const ControlRow& row)
    {
        // A sync row has no tooltip, so the panel's "lfosync" component stands for it. The lookup
        // is scoped to `panel`, so in the section test the SVF and RESO toggles are not confused.
        auto found = juce::String (row.tooltip).isEmpty() ? withComponentId (panel, "lfosync")
                                                          : withTooltip (panel, row.tooltip);

        // A combo box hands its tooltip to its own text label: keep the outermost.
        found.erase (std::remove_if (found.begin(), found.end(), [&] (juce::Component* c)
                     { return std::any_of (found.begin(), found.end(), [c] (juce::Component* o) { return o != c && o->isParentOf (c); }); }),
                     found.end());
        // After matches that sit inside another match are dropped, one survivor is the control
        // itself. For example, a combo box and its text label both carry the tooltip; the label is
        // removed and the combo stays.
        if (found.size() == 1)
            return found.front();

        // With several matches left, they count as one control only if the first one's parent is a
        // VoSkein_RadioSelector. In that case the selector is returned.
        if (! found.empty())
            if (auto* selector = dynamic_cast<VoSkein_RadioSelector*> (found.front()->getParentComponent()))
            {
                // A match whose parent is not that selector makes the tooltip ambiguous, so
                // nullptr is returned and the caller's ASSERT_NE names the tooltip.
                for (auto* c : found)
                    if (c->getParentComponent() != selector)
                        return nullptr;
                return selector;
            }

        // This is reached when nothing carries the tooltip or the matches have no common selector
        // parent.
        return nullptr;
    }

    // hostOnly checks only that a host change reaches the control. It is used for the mode panel
    // that is hidden in the section test.
    enum class Direction { hostOnly, bothWays };

    /** For each row: a host change shows on its control in `panel` and on nothing else in
        `scope`; with bothWays, operating the control as a user sets the parameter. */
    template <size_t N>
    void expectEveryRowBound (juce::Component& scope, juce::Component& panel, ProcessorFixture& f,
                              const ControlRow (&rows)[N], Direction direction)
    {
        for (const auto& row : rows)
        {
            SCOPED_TRACE (row.parameterId);
            // The ASSERT_NE below returns from this helper when it fails, so the remaining rows of
            // the table are not checked.
            auto* control = controlOf (panel, row);
            ASSERT_NE (control, nullptr) << "no single control with tooltip \"" << row.tooltip << "\"";

            if (juce::String (row.name).isNotEmpty())
            {
                EXPECT_EQ (control->getName(), juce::String (row.name));
            }

            // Host to control: exactly this control (or its own buttons) shows the change.
            const auto before = snapshot (scope);
            const auto target = f.anotherValue (row.parameterId);
            f.hostSets (row.parameterId, target);
            // The value the parameter actually holds after the host change is read back. It
            // becomes the target for the user step, so any rounding the parameter applies does not
            // cause a false mismatch.
            const auto expected = f.realValue (row.parameterId);
            const auto changed = changedBetween (before, snapshot (scope));
            // At least one component must react; an unbound control leaves the two snapshots
            // equal.
            ASSERT_FALSE (changed.empty()) << "no control followed the host";
            // Every component that changed must be the control or lie inside it, as a selector's
            // own buttons do.
            for (auto* c : changed)
                EXPECT_TRUE (isSelfOrInside (c, control)) << "\"" << c->getName() << "\" followed " << row.parameterId;

            if (direction == Direction::hostOnly)
                continue;

            // Control to parameter: operated as a user would, the parameter follows.
            f.hostSets (row.parameterId, expected == 0.0f ? f.parameter (row.parameterId).getNormalisableRange().end : 0.0f);
            // The line above first moves the parameter away from `expected`: to 0, or to the range
            // end when `expected` is 0. A pass therefore proves the control wrote the value. A
            // slider gets the real value, a combo box gets it as an item index, and a plain button
            // is clicked once to flip back.
            if (auto* slider = dynamic_cast<juce::Slider*> (control))
                slider->setValue (expected, juce::sendNotificationSync);
            else if (auto* combo = dynamic_cast<juce::ComboBox*> (control))
                combo->setSelectedItemIndex ((int) expected, juce::sendNotificationSync);
            else if (auto* button = dynamic_cast<juce::Button*> (control))
                button->triggerClick();
            else
            {
                // Any other control is a selector. Its buttons are collected in findAll's order
                // and `expected` indexes them; for example, 2.0 clicks the third button.
                const auto selectorButtons = findAll (*control, [] (juce::Component& c) { return dynamic_cast<juce::Button*> (&c) != nullptr; });
                dynamic_cast<juce::Button*> (selectorButtons[(size_t) expected])->triggerClick();
            }

            // The parameter may be written through the message loop, so the check pumps until the
            // value is within 1e-5 of `expected` rather than reading it straight away.
            EXPECT_TRUE (MessageLoop::pumpUntil ([&] { return std::abs (f.realValue (row.parameterId) - expected) < 1e-5f; }))
                << "the parameter stayed at " << f.realValue (row.parameterId) << " instead of " << expected;
        }
    }

    // Checks both directions of coverage. Every parameter with the prefix must have a row, and the
    // count of such parameters must equal N, so a duplicate row or a row for a parameter that
    // doesn't exist makes the counts differ.
    template <size_t N>
    void expectEveryParameterOfPrefixHasARow (const ControlRow (&rows)[N], ProcessorFixture& f, const juce::String& prefix)
    {
        int parameters = 0;
        for (auto& id : f.processor.getParameterIds())
            if (id.startsWith (prefix))
            {
                ++parameters;
                EXPECT_TRUE (std::any_of (std::begin (rows), std::end (rows), [&] (const ControlRow& r) { return id == r.parameterId; })) << id;
            }
        EXPECT_EQ (parameters, (int) N);
    }

    // Returns the single visible candidate, or nullptr when none or more than one is visible. The
    // test can then assert which of rate and sync-rate is shown with one comparison.
    juce::Component* visibleOne (std::initializer_list<juce::Component*> candidates)
    {
        juce::Component* shown = nullptr;
        for (auto* c : candidates)
            if (c->isVisible())
            {
                // A second visible candidate means both are shown.
                if (shown != nullptr)
                    return nullptr;
                shown = c;
            }
        return shown;
    }
}

TEST (FilterModePanels, EachPanelOnItsOwnIsBoundToItsParametersBothWays)
{
    {
        ProcessorFixture f;
        // Coverage is checked before any panel exists, so a parameter with no control is reported
        // even if every row binds correctly.
        expectEveryParameterOfPrefixHasARow (svfRows, f, "svf_");
        VoSkein_FilterMode_SVF panel (f.state);
        panel.setSize (600, 200);
        expectEveryRowBound (panel, panel, f, svfRows, Direction::bothWays);
    }
    {
        ProcessorFixture f;
        expectEveryParameterOfPrefixHasARow (resoRows, f, "reso_");
        VoSkein_FilterMode_Reso panel (f.state);
        panel.setSize (600, 200);
        expectEveryRowBound (panel, panel, f, resoRows, Direction::bothWays);
    }
}

TEST (FilterModePanels, InTheWholeSectionEachParameterMovesOnlyItsControlInBothModes)
{
    // Both mode panels stay bound while one is hidden; the shown one is also operated.
    for (int mode : { 0, 1 })
    {
        SCOPED_TRACE (mode == 0 ? "SVF shown" : "RESO shown");
        ProcessorFixture f;
        // filt_mode is set before the section is built, so the section opens with that mode panel
        // shown.
        f.hostSets ("filt_mode", (float) mode);
        VoSkein_FilterPanelMain section (f.state);
        section.setSize (828, 192);
        auto* svf = findFirst<VoSkein_FilterMode_SVF> (section);
        auto* reso = findFirst<VoSkein_FilterMode_Reso> (section);
        // This confirms the starting mode took effect. Otherwise the bothWays and hostOnly choice
        // below would be applied to the wrong panels.
        ASSERT_EQ (svf->isVisible(), mode == 0);

        // The scope is the whole section, so an SVF parameter must move nothing in the RESO panel
        // or in the section's own controls, and the reverse holds for the next line.
        expectEveryRowBound (section, *svf, f, svfRows, mode == 0 ? Direction::bothWays : Direction::hostOnly);
        expectEveryRowBound (section, *reso, f, resoRows, mode == 1 ? Direction::bothWays : Direction::hostOnly);
    }
}

TEST (FilterModePanels, RateAndSyncRateSwapWithTheSyncToggleFromEverySource)
{
    // Holds a panel's sync parameter and the exact tooltips of its free-running rate control and
    // its tempo-synced rate control.
    struct SwapCase { const char* syncId; const char* rateTip; const char* syncRateTip; };
    const SwapCase svf { "svf_lfo_sync", "LFO Rate  :  sets the lfo speed", "Sync Speed  :  sets the bpm synced lfo speed" };
    const SwapCase reso { "reso_lfo_sync", "Rate  :  set the lfo speed", "Sync Speed  :  set the bpm synced lfo speed" };

    ProcessorFixture f;
    // Only the SVF sync is on when the panels open. The RESO panel opens with whatever its sync
    // parameter holds, which is why the first expectShown reads the real value.
    f.hostSets ("svf_lfo_sync", 1.0f);   // opened with sync on
    VoSkein_FilterMode_SVF svfPanel (f.state);
    VoSkein_FilterMode_Reso resoPanel (f.state);
    svfPanel.setSize (600, 200);
    resoPanel.setSize (600, 200);

    for (auto [panel, c] : { std::pair<juce::Component*, SwapCase> { &svfPanel, svf }, { &resoPanel, reso } })
    {
        SCOPED_TRACE (c.syncId);
        auto* rate = withTooltip (*panel, c.rateTip).front();
        auto* syncRate = withTooltip (*panel, c.syncRateTip).front();
        auto* toggle = dynamic_cast<juce::Button*> (withComponentId (*panel, "lfosync").front());
        // The two rate controls share one rectangle, so only one of them may be visible at a time.
        EXPECT_EQ (rate->getBounds(), syncRate->getBounds());

        auto expectShown = [&] (bool syncOn)
        {
            EXPECT_EQ (toggle->getToggleState(), syncOn);
            EXPECT_EQ (visibleOne ({ rate, syncRate }), syncOn ? syncRate : rate);
        };

        // The panel's state on opening must already match the parameter, before any change
        // arrives.
        expectShown (f.realValue (c.syncId) >= 0.5f);
        f.hostSets (c.syncId, 1.0f);
        expectShown (true);
        f.hostSets (c.syncId, 0.0f);
        expectShown (false);

        // The previous step left sync at 0, so a click must turn it on, show the sync rate and
        // write 1 to the parameter.
        toggle->triggerClick();
        MessageLoop::pump (30);
        expectShown (true);
        EXPECT_EQ (f.realValue (c.syncId), 1.0f);

        // Another button's click changes no visibility.
        auto* other = juce::String (c.syncId).startsWith ("svf") ? static_cast<juce::Button*> (buttonWithText (*panel, "Post"))
                                                                  : static_cast<juce::Button*> (buttonWithText (*panel, "Mode 2"));
        // The other button is Post for SVF and Mode 2 for RESO. Clicking it must leave the
        // rate/sync-rate visibility as it was.
        other->triggerClick();
        MessageLoop::pump (30);
        expectShown (true);
    }
}

TEST (FilterModePanels, CombosShowTheirFirstAndLastItems)
{
    ProcessorFixture f;
    VoSkein_FilterMode_SVF panel (f.state);

    auto combo = [&] (const char* tip) { return dynamic_cast<juce::ComboBox*> (withTooltip (panel, tip).front()); };
    auto* range = combo ("Offset range  :  sets the cutoff offset range (1oct to 3oct)");
    auto* wave = combo ("Waveform  :  sets the waveform of the lfo");
    auto* syncRate = combo ("Sync Speed  :  sets the bpm synced lfo speed");

    // Setting each parameter to index 0 shows each combo box's first item.
    for (auto id : { "svf_offset_range", "svf_lfo_wave", "svf_lfo_syncrate" })
        f.hostSets (id, 0.0f);
    EXPECT_EQ (range->getText(), "1 Oct");
    EXPECT_EQ (wave->getText(), "Sin");
    EXPECT_EQ (syncRate->getText(), "1/64");

    // Each parameter is set to its last index: 2 of 3 ranges, 7 of 8 waveforms, 26 of 27 sync
    // divisions.
    f.hostSets ("svf_offset_range", 2.0f);
    f.hostSets ("svf_lfo_wave", 7.0f);
    f.hostSets ("svf_lfo_syncrate", 26.0f);
    EXPECT_EQ (range->getText(), "3 Oct");
    EXPECT_EQ (wave->getText(), "Random");
    EXPECT_EQ (syncRate->getText(), "16/1");
    // Index 12 is a middle entry. It shows that items are mapped by index and not only at the two
    // ends.
    f.hostSets ("svf_lfo_syncrate", 12.0f);
    EXPECT_EQ (syncRate->getText(), "1/4");
    EXPECT_EQ (syncRate->getNumItems(), 27);
}

TEST (ResoModePanel, RoutingCaptionFollowsTheModeOnTheNextTick)
{
    ProcessorFixture f;
    // The mode is set before the panel is built to show that the caption does not take it from the
    // constructor.
    f.hostSets ("reso_mode", 2.0f);
    VoSkein_FilterMode_Reso panel (f.state);

    // The selector shows the mode at once, the caption at the first tick.
    EXPECT_TRUE (buttonWithText (panel, "Mode 3")->getToggleState());
    // The selector already shows Mode 3, but the caption index stays 0 until the first timer tick
    // has run.
    EXPECT_EQ (panel.getShownModeIndex(), 0);
    // Pumping lets the tick run, after which the caption index reaches 2.
    EXPECT_TRUE (MessageLoop::pumpUntil ([&] { return panel.getShownModeIndex() == 2; }));

    f.hostSets ("reso_mode", 1.0f);
    EXPECT_TRUE (MessageLoop::pumpUntil ([&] { return panel.getShownModeIndex() == 1; }));

    // There is one caption per mode index 0 to 2. The text must match exactly, including the
    // double spaces after the commas.
    EXPECT_EQ (panel.getRoutingCaption (0), "LFO1(+) > BP1,  LFO1(+) > BP2,  LFO1(+) > BP3");
    EXPECT_EQ (panel.getRoutingCaption (1), "LFO1(+) > BP1,  LFO2(+/-) > BP2,  LFO1(-) > BP3");
    EXPECT_EQ (panel.getRoutingCaption (2), "LFO1(+) > BP1,  LFO1(-) > BP2,  LFO2(+/-) > BP3");
}

TEST (ResoModePanel, DriveSwitchHasNoTextNoIdAndOnlyTogglesItsParameter)
{
    ProcessorFixture f;
    VoSkein_FilterMode_Reso panel (f.state);
    auto* drive = dynamic_cast<juce::Button*> (withTooltip (panel, "Drive OnOff  :   switches drive process on/off").front());
    ASSERT_NE (drive, nullptr);
    EXPECT_TRUE (drive->getButtonText().isEmpty());
    EXPECT_TRUE (drive->getComponentID().isEmpty());

    // ChangeCounter counts the processor's parameter changes. Expecting exactly 1 shows the click
    // touched nothing but reso_drive_onoff.
    ChangeCounter counter (f.processor);
    drive->triggerClick();
    MessageLoop::pump (30);
    EXPECT_EQ (f.realValue ("reso_drive_onoff"), 1.0f);
    EXPECT_EQ (counter.changes.load(), 1);
}

TEST (SvfModePanel, LayoutAtSixHundredByTwoHundred)
{
    ProcessorFixture f;
    VoSkein_FilterMode_SVF panel (f.state);
    panel.setSize (600, 200);
    const auto& l = panel.getLayout();
    using R = juce::Rectangle<int>;

    EXPECT_EQ (l.settingsLabel, R (7, 5, 90, 23));
    // The three columns are 147 px apart, and each has a caption above its control.
    const int columns[] = { 158, 305, 452 };
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ (l.controls[i], R (columns[i], 32, 93, 19)) << i;
        EXPECT_EQ (l.captions[i], R (columns[i], 9, 93, 16)) << i;
    }

    // In list order Cutoff, filter output, Drive, Reso, Offset; left to right Drive first.
    const int unitX[] = { 262, 159, 56, 365, 468 };
    // The units are 103 px apart. By x position the order is Drive 56, filter output 159, Cutoff
    // 262, Reso 365, Offset 468, while the table follows the unit list order.
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ (l.units[i], R (unitX[i], 74, 76, 82)) << i;

    EXPECT_EQ (l.lfoStrip, R (24, 167, 552, 28));
    EXPECT_EQ (l.lfoCaption, R (37, 172, 55, 18));
    EXPECT_EQ (l.lfoWave, R (108, 172, 66, 18));
    EXPECT_EQ (l.lfoRate, R (190, 172, 96, 18));
    EXPECT_EQ (l.lfoSync, R (292, 172, 44, 18));
    EXPECT_EQ (l.lfoPhase, R (352, 172, 96, 18));
    EXPECT_EQ (l.lfoDepth, R (464, 172, 96, 18));

    // The pointer triangle runs from 277.92 to 322.08, so it is centred on x 300, the middle of
    // the 600 px panel. Its y range of 157 to 168 reaches one pixel into the LFO strip, which
    // starts at 167.
    const auto triangle = panel.getLfoPointerPath().getBounds();
    EXPECT_FLOAT_EQ (triangle.getX(), 277.92f);
    EXPECT_FLOAT_EQ (triangle.getRight(), 322.08f);
    EXPECT_FLOAT_EQ (triangle.getY(), 157.0f);
    EXPECT_FLOAT_EQ (triangle.getBottom(), 168.0f);

    // The children stand where the layout puts them.
    EXPECT_EQ (withTooltip (panel, "Drive  :  sets the drive level").front()->getParentComponent()->getBounds(), l.units[2]);
    // The layout rectangles are checked against the real child bounds, not only computed, so
    // resized must actually apply them.
    EXPECT_EQ (withComponentId (panel, "lfosync").front()->getBounds(), l.lfoSync);
}

TEST (ResoModePanel, LayoutAtSixHundredByTwoHundred)
{
    ProcessorFixture f;
    VoSkein_FilterMode_Reso panel (f.state);
    panel.setSize (600, 200);
    const auto& l = panel.getLayout();
    using R = juce::Rectangle<int>;

    // The three section labels are 228 px apart.
    EXPECT_EQ (l.sectionLabels[0], R (7, 5, 51, 20));
    EXPECT_EQ (l.sectionLabels[1], R (235, 5, 51, 20));
    EXPECT_EQ (l.sectionLabels[2], R (463, 5, 51, 20));
    EXPECT_EQ (l.lfoSync, R (12, 34, 41, 16));

    // Within each group the LFO and envelope cells are 54 px apart. Each cell sits at y 12 with
    // its control below at y 34.
    const int lfoX[] = { 67, 121, 175 }, envX[] = { 295, 349, 403 };
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ (l.lfoCells[i], R (lfoX[i], 12, 50, 15)) << i;
        EXPECT_EQ (l.lfoControls[i], R (lfoX[i], 34, 50, 17)) << i;
        EXPECT_EQ (l.envCells[i], R (envX[i], 12, 50, 15)) << i;
        EXPECT_EQ (l.envControls[i], R (envX[i], 34, 50, 17)) << i;
    }

    EXPECT_EQ (l.driveCell, R (523, 12, 50, 15));
    EXPECT_EQ (l.driveLevel, R (523, 34, 50, 17));
    EXPECT_EQ (l.driveOnOff, R (478, 33, 20, 20));

    // The three bandpass knobs are 88 px apart and square at 76 px.
    const int bpX[] = { 174, 262, 350 };
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ (l.bpKnobs[i], R (bpX[i], 69, 76, 76)) << i;

    // The mode selector and the routing caption share x and width, and the caption sits directly
    // below the selector.
    EXPECT_EQ (l.modeSelector, R (181, 149, 238, 27));
    EXPECT_EQ (l.routingCaption, R (181, 180, 238, 16));

    // The four side units are 81 px apart within each pair, two on the left and two on the right
    // of the bandpass knobs.
    const int unitX[] = { 12, 93, 438, 519 };
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ (l.units[i], R (unitX[i], 95, 72, 70)) << i;
    EXPECT_EQ (l.cfSmooth, R (12, 177, 153, 16));
}
