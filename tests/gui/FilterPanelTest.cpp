// The filter panel: the mode panel shown follows "filt_mode" from every source, no switch
// is lost, a hidden panel's controls stay bound, the dry/wet box and the layout.
#include <gtest/gtest.h>

#include "PanelTestSupport.h"
#include "gui/VoSkein_FilterModeButton.h"
#include "gui/VoSkein_FilterMode_Reso.h"
#include "gui/VoSkein_FilterMode_SVF.h"
#include "gui/VoSkein_FilterPanelMain.h"

#include <thread>
#include <typeinfo>

using namespace VoPanelTest;

namespace
{
    // Finds the two mode panels and the mode selector inside a section once, so each test can
    // query which one is shown.
    struct Panels
    {
        // findFirst may return nullptr. Only OpensOnTheModeOfTheParameter asserts on these
        // pointers; the other tests go on to use them.
        explicit Panels (VoSkein_FilterPanelMain& p)
            : panel (p),
              svf (findFirst<VoSkein_FilterMode_SVF> (p)),
              reso (findFirst<VoSkein_FilterMode_Reso> (p)),
              selector (findFirst<VoSkein_FilterModeButton> (p))
        {
        }

        /** The mode panel shown and enabled: 0 SVF, 1 RESO, -1 none or both. */
        int shown() const
        {
            // A panel counts as shown only when it is both visible and enabled, so a panel hidden
            // but left enabled still counts as off.
            const auto svfOn = svf->isVisible() && svf->isEnabled();
            const auto resoOn = reso->isVisible() && reso->isEnabled();
            // Neither panel or both panels on are treated alike and give -1, so a half-finished
            // switch never passes as a mode.
            if (svfOn == resoOn)
                return -1;
            return svfOn ? 0 : 1;
        }

        VoSkein_FilterPanelMain& panel;
        VoSkein_FilterMode_SVF* svf;
        VoSkein_FilterMode_Reso* reso;
        VoSkein_FilterModeButton* selector;
    };
}

TEST (FilterPanel, OpensOnTheModeOfTheParameter)
{
    for (int mode : { 0, 1 })
    {
        ProcessorFixture f;
        // The parameter is set before the section is constructed, so this checks the section's
        // first state, not its reaction to a later change.
        f.hostSets ("filt_mode", (float) mode);
        VoSkein_FilterPanelMain panel (f.state);
        Panels p (panel);
        ASSERT_NE (p.svf, nullptr);
        ASSERT_NE (p.reso, nullptr);
        EXPECT_EQ (p.shown(), mode);
        EXPECT_EQ (panel.getCurrentMode(), mode);
        // The mode selector's button must agree with the panel shown from the start.
        EXPECT_TRUE (buttonWithText (*p.selector, mode == 0 ? "SVF" : "Reso")->getToggleState());
    }
}

TEST (FilterPanel, ModePanelFollowsClicksAndTheHost)
{
    ProcessorFixture f;
    VoSkein_FilterPanelMain panel (f.state);
    Panels p (panel);

    // A user click must write filt_mode as well as switch panels. The panel switch may need
    // message-loop pumping, so it is awaited.
    buttonWithText (panel, "Reso")->triggerClick();
    EXPECT_TRUE (MessageLoop::pumpUntil ([&] { return p.shown() == 1; }));
    EXPECT_EQ (f.realValue ("filt_mode"), 1.0f);

    f.hostSets ("filt_mode", 0.0f);
    // The selector's toggle follows a host change at once, with no pumping, while the panel switch
    // is awaited below.
    EXPECT_TRUE (buttonWithText (panel, "SVF")->getToggleState());
    EXPECT_TRUE (MessageLoop::pumpUntil ([&] { return p.shown() == 0; }));

    // The host change comes from another thread and is joined before pumping, so the switch must
    // still be picked up on the message thread.
    std::thread host ([&] { f.hostSets ("filt_mode", 1.0f); });
    host.join();
    EXPECT_TRUE (MessageLoop::pumpUntil ([&] { return p.shown() == 1; }));

    // Undo goes back through the parameter too.
    f.processor.getUndoManager().beginNewTransaction();
    f.hostSets ("filt_mode", 0.0f);
    EXPECT_TRUE (MessageLoop::pumpUntil ([&] { return p.shown() == 0; }));
    // The second beginNewTransaction closes the transaction holding the change from 1 to 0. undo
    // then reverts only that change, back to 1.
    f.processor.getUndoManager().beginNewTransaction();
    ASSERT_TRUE (f.processor.getUndoManager().undo());
    EXPECT_EQ (f.realValue ("filt_mode"), 1.0f);
    EXPECT_TRUE (MessageLoop::pumpUntil ([&] { return p.shown() == 1; }));
}

TEST (FilterPanel, TwoTicksBeforeTheUpdateRunsLoseNoSwitch)
{
    ProcessorFixture f;
    VoSkein_FilterPanelMain panel (f.state);
    Panels p (panel);

    f.hostSets ("filt_mode", 1.0f);
    // The tick is called directly twice before the message loop runs. A second tick must not drop
    // the pending switch.
    panel.timerCallback();
    panel.timerCallback();
    EXPECT_TRUE (MessageLoop::pumpUntil ([&] { return p.shown() == 1; }));

    // Back and forth between ticks: the last mode wins.
    f.hostSets ("filt_mode", 0.0f);
    // Three changes with a tick after each end at 0. The last mode must win whatever the ticks did
    // in between.
    panel.timerCallback();
    f.hostSets ("filt_mode", 1.0f);
    panel.timerCallback();
    f.hostSets ("filt_mode", 0.0f);
    panel.timerCallback();
    EXPECT_TRUE (MessageLoop::pumpUntil ([&] { return p.shown() == 0; }));
    // Pumping again after reaching 0 checks that no late update flips the panel back to RESO.
    MessageLoop::pump (50);
    EXPECT_EQ (p.shown(), 0);
}

TEST (FilterPanel, HiddenModePanelStaysBoundAndItsSelectorFollows)
{
    ProcessorFixture f;
    VoSkein_FilterPanelMain panel (f.state);
    Panels p (panel);
    ASSERT_EQ (p.shown(), 0);

    // While the RESO panel is hidden and disabled, a preset, paste or automation changes it.
    f.hostSets ("reso_mode", 2.0f);
    // These parameters of the hidden panel are changed by the host: the mode, a bandpass cutoff
    // and the sync.
    f.hostSets ("reso_bp2", 0.125f);
    f.hostSets ("reso_lfo_sync", 1.0f);
    // The hidden panel's selector follows at once, with no pumping.
    EXPECT_TRUE (buttonWithText (*p.reso, "Mode 3")->getToggleState());
    EXPECT_FALSE (buttonWithText (*p.reso, "Mode 1")->getToggleState());

    buttonWithText (panel, "Reso")->triggerClick();
    ASSERT_TRUE (MessageLoop::pumpUntil ([&] { return p.shown() == 1; }));
    // The caption index follows only on a tick, so it is awaited after the panel is shown.
    ASSERT_TRUE (MessageLoop::pumpUntil ([&] { return p.reso->getShownModeIndex() == 2; }));

    EXPECT_TRUE (buttonWithText (*p.reso, "Mode 3")->getToggleState());
    auto* bp2 = dynamic_cast<juce::Slider*> (withTooltip (*p.reso, "BP2  :  sets the cutoff frequency of the bandpass filter unit2").front());
    EXPECT_NEAR (bp2->getValue(), 0.125, 1e-6);
    // reso_lfo_sync is 1, so the sync-speed combo must be the visible one and the free rate
    // hidden.
    EXPECT_TRUE (withTooltip (*p.reso, "Sync Speed  :  set the bpm synced lfo speed").front()->isVisible());
    EXPECT_FALSE (withTooltip (*p.reso, "Rate  :  set the lfo speed").front()->isVisible());

    // And the other way: the SVF panel hidden now.
    f.hostSets ("svf_drive_prepost", 1.0f);
    // The SVF panel is now hidden, but its Pre/Post buttons still follow the host.
    EXPECT_TRUE (buttonWithText (*p.svf, "Post")->getToggleState());
    EXPECT_FALSE (buttonWithText (*p.svf, "Pre")->getToggleState());
    EXPECT_EQ (f.realValue ("svf_drive_prepost"), 1.0f);
}

TEST (FilterPanel, DryWetBoxIsBoundToItsParameter)
{
    ProcessorFixture f;
    VoSkein_FilterPanelMain panel (f.state);
    const auto boxes = withTooltip (panel, "Dry /  Wet  :  sets the balance between input signal and filter output signal");
    // Exactly one component may carry the tooltip, so a combo box and label pair or a duplicate
    // box fails here.
    ASSERT_EQ (boxes.size(), 1u);
    auto* box = dynamic_cast<juce::Slider*> (boxes.front());
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (box->getName(), "Percent");

    f.hostSets ("filt_dw", 0.3f);
    EXPECT_NEAR (box->getValue(), 0.3, 1e-6);
    box->setValue (0.6, juce::sendNotificationSync);
    EXPECT_NEAR (f.realValue ("filt_dw"), 0.6f, 1e-6f);

    // A double-click returns to the parameter's default.
    EXPECT_TRUE (box->isDoubleClickReturnEnabled());
    EXPECT_NEAR (box->getDoubleClickReturnValue(), 1.0, 1e-6);
}

TEST (FilterPanel, LayoutAtTheDefaultWindowSize)
{
    ProcessorFixture f;
    VoSkein_FilterPanelMain panel (f.state);
    // 828 by 192 is also the size used by the section test in FilterModePanelsTest.
    panel.setSize (828, 192);
    const auto& l = panel.getLayout();
    using R = juce::Rectangle<int>;

    EXPECT_EQ (l.selector, R (14, 12, 65, 124));
    EXPECT_EQ (l.caption, R (14, 145, 65, 13));
    EXPECT_EQ (l.dryWet, R (14, 165, 65, 16));
    EXPECT_EQ (l.ampPan, R (574, 2, 85, 188));
    EXPECT_EQ (l.eq, R (663, 2, 163, 188));
    // The mode panel ends at x 568, leaving a 6 px gap before the amp/pan area at 574, which in
    // turn leaves 4 px before the EQ at 663.
    EXPECT_EQ (l.modePanel, R (96, 4, 472, 184));

    Panels p (panel);
    // Both mode panels take the same rectangle; visibility alone decides which one is seen.
    EXPECT_EQ (p.svf->getBounds(), l.modePanel);
    EXPECT_EQ (p.reso->getBounds(), l.modePanel);
    EXPECT_EQ (p.selector->getBounds(), l.selector);
}

TEST (FilterPanel, BaseColourReachesEveryPanelAndControl)
{
    ProcessorFixture f;
    VoSkein_FilterPanelMain panel (f.state);
    Panels p (panel);
    auto* svfSync = dynamic_cast<juce::Button*> (withComponentId (*p.svf, "lfosync").front());
    EXPECT_EQ (svfSync->findColour (juce::TextButton::buttonColourId).getAlpha(), 76) << "alpha 0.3 until recoloured";

    const juce::Colour c (0xffd2a040);
    panel.setBaseColour (c);

    // Every VoSkein_GuiCommon descendant must hold the new colour, including those inside the
    // hidden mode panel.
    for (auto* child : descendants<VoSkein_GuiCommon> (panel))
        EXPECT_EQ (child->baseColour, c) << typeid (*child).name();

    auto* cutoff = withTooltip (*p.svf, "Cutoff :  sets the cutoff frequency of the filter").front();
    EXPECT_EQ (cutoff->findColour (juce::Slider::thumbColourId), c);
    auto* bp1 = withTooltip (*p.reso, "BP1  :  sets the cutoff frequency of the bandpass filter unit1").front();
    EXPECT_EQ (bp1->findColour (juce::Slider::thumbColourId), c);
    // The selector's "on" text is drawn 0.1 brighter than the base colour, and the dry/wet box
    // text below uses 0.2 brighter.
    EXPECT_EQ (buttonWithText (panel, "SVF")->findColour (juce::TextButton::textColourOnId), c.brighter (0.1f));
    // After recolouring, the sync toggle's button colour becomes fully transparent, where it was
    // 76 on opening.
    EXPECT_EQ (svfSync->findColour (juce::TextButton::buttonColourId).getAlpha(), 0);
    auto* dryWet = withTooltip (panel, "Dry /  Wet  :  sets the balance between input signal and filter output signal").front();
    EXPECT_EQ (dryWet->findColour (juce::Slider::textBoxTextColourId), c.brighter (0.2f));
}
