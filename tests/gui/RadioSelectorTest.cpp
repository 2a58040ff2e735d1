// The three radio selectors: filter mode, RESO routing mode and drive pre/post.
#include <gtest/gtest.h>

#include "PanelTestSupport.h"
#include "gui/VoSkein_FilterModeButton.h"
#include "gui/VoSkein_FilterMode_Reso_ModeButton.h"
#include "gui/VoSkein_PrePostButton.h"

#include <functional>
#include <memory>
#include <thread>

using namespace VoPanelTest;

namespace
{
    // One row per selector: how to build it, the parameter it drives, the expected button labels
    // and tooltip, and how many leading buttons stand for values.
    struct SelectorCase
    {
        const char* name;
        // Builds a fresh selector on each call, so every test starts from a new instance.
        std::function<std::unique_ptr<VoSkein_RadioSelector>()> make;
        const char* parameterId;
        juce::StringArray texts;
        int numValues;             // buttons that stand for a value
        const char* tooltip;       // of every button
    };

    std::vector<SelectorCase> selectorCases()
    {
        // Filter mode has five buttons, of which only the first two stand for values; the three
        // "----" buttons are placeholders.
        return {
            { "filter mode", [] { return std::make_unique<VoSkein_FilterModeButton>(); }, "filt_mode",
              { "SVF", "Reso", "----", "----", "----" }, 2, "" },
            { "RESO mode", [] { return std::make_unique<VoSkein_FilterMode_Reso_ModeButton>(); }, "reso_mode",
              { "Mode 1", "Mode 2", "Mode 3" }, 3, "Mode  :  selects the filter mode" },
            { "pre/post", []
              {
                  // Only this selector gets its tooltip here. The other rows expect the tooltip
                  // the selector carries on its own, which is empty for filter mode.
                  auto s = std::make_unique<VoSkein_PrePostButton>();
                  s->setTooltipText ("Pre/Post  : drive before / after filter process");
                  return s;
              }, "svf_drive_prepost", { "Pre", "Post" }, 2, "Pre/Post  : drive before / after filter process" },
        };
    }

    // Direct TextButton children in child order, which the tests take as the button index order.
    std::vector<juce::TextButton*> buttonsOf (juce::Component& selector)
    {
        std::vector<juce::TextButton*> buttons;
        for (auto* c : selector.getChildren())
            if (auto* b = dynamic_cast<juce::TextButton*> (c))
                buttons.push_back (b);
        return buttons;
    }

    /** Index of the one lit button, -1 when none or several are lit. */
    int litButton (juce::Component& selector)
    {
        int lit = -1, count = 0;
        const auto buttons = buttonsOf (selector);
        for (size_t i = 0; i < buttons.size(); ++i)
            if (buttons[i]->getToggleState())
            {
                lit = (int) i;
                ++count;
            }
        return count == 1 ? lit : -1;
    }

    /** A click as the framework delivers it: posted, then run by the message loop. */
    void click (juce::Button& b)
    {
        b.triggerClick();
        MessageLoop::pump (30);
    }
}

TEST (RadioSelectors, ButtonsCarryTheirTextsTooltipsAndLook)
{
    for (const auto& c : selectorCases())
    {
        auto selector = c.make();
        const auto buttons = buttonsOf (*selector);
        ASSERT_EQ ((int) buttons.size(), c.texts.size()) << c.name;

        for (size_t i = 0; i < buttons.size(); ++i)
        {
            EXPECT_EQ (buttons[i]->getButtonText(), c.texts[(int) i]) << c.name;
            EXPECT_EQ (buttons[i]->getTooltip(), juce::String (c.tooltip)) << c.name;
            // All buttons share radio group 1000 and the flat button look.
            EXPECT_EQ (buttons[i]->getRadioGroupId(), 1000);
            EXPECT_NE (dynamic_cast<VoCLAF_FlatButton*> (&buttons[i]->getLookAndFeel()), nullptr);
        }
    }
}

TEST (RadioSelectors, AttachingLightsTheButtonOfTheValueAndWritesNothing)
{
    for (const auto& c : selectorCases())
    {
        ProcessorFixture f;
        // The last value button's index, written as the raw value: for RESO mode, numValues 3
        // gives 2.0, which must light button 2.
        const auto value = (float) (c.numValues - 1);
        f.hostSets (c.parameterId, value);
        // Cleared so that canUndo below can only become true through the attach.
        f.processor.getUndoManager().clearUndoHistory();

        ChangeCounter counter (f.processor);
        auto selector = c.make();
        selector->attachParameter (f.state, c.parameterId);

        EXPECT_EQ (litButton (*selector), c.numValues - 1) << c.name;
        EXPECT_EQ (selector->getCurrentIndex(), c.numValues - 1) << c.name;
        // Attaching only reads: no change notification, no undo step, and the value unchanged.
        EXPECT_EQ (counter.changes.load(), 0) << c.name;
        EXPECT_FALSE (f.processor.getUndoManager().canUndo()) << c.name;
        EXPECT_EQ (f.realValue (c.parameterId), value);
    }
}

TEST (RadioSelectors, ClickWritesTheParameterAndClickingTheLitButtonChangesNothing)
{
    for (const auto& c : selectorCases())
    {
        ProcessorFixture f;
        auto selector = c.make();
        selector->attachParameter (f.state, c.parameterId);
        const auto buttons = buttonsOf (*selector);

        // Targets are the last button, the first, then the second, so each click moves to a
        // different button before the repeat click on button 1.
        for (int target : { c.numValues - 1, 0, 1 })
        {
            click (*buttons[(size_t) target]);
            // The raw parameter value equals the button index.
            EXPECT_EQ (f.realValue (c.parameterId), (float) target) << c.name;
            EXPECT_EQ (selector->getCurrentIndex(), target) << c.name;
            EXPECT_EQ (litButton (*selector), target) << c.name;
        }

        ChangeCounter counter (f.processor);
        // Button 1 is already lit from the last target, so clicking it again must send no change.
        click (*buttons[1]);
        EXPECT_EQ (counter.changes.load(), 0) << c.name;
        EXPECT_EQ (litButton (*selector), 1) << c.name;
    }
}

TEST (RadioSelectors, HostChangeLightsItsButtonAtOnceEvenWhenDisabledAndHidden)
{
    for (const auto& c : selectorCases())
    {
        ProcessorFixture f;
        juce::Component hiddenPanel;
        auto selector = c.make();
        // The selector sits in a hidden, disabled parent, to show that updates do not wait for
        // visibility or enablement.
        hiddenPanel.addAndMakeVisible (*selector);
        hiddenPanel.setVisible (false);
        hiddenPanel.setEnabled (false);
        selector->attachParameter (f.state, c.parameterId);

        for (int target : { c.numValues - 1, 0, 1 })
        {
            f.hostSets (c.parameterId, (float) target);
            EXPECT_EQ (litButton (*selector), target) << c.name << " without a turn of the message loop";
            EXPECT_EQ (selector->getCurrentIndex(), target) << c.name;
        }

        // Once shown again the selector tells the truth, and the parameter kept its value.
        hiddenPanel.setVisible (true);
        hiddenPanel.setEnabled (true);
        MessageLoop::pump (30);
        // The last target was 1, so button 1 is lit and the value is still 1.
        EXPECT_EQ (litButton (*selector), 1) << c.name;
        EXPECT_EQ (f.realValue (c.parameterId), 1.0f) << c.name;
    }
}

TEST (RadioSelectors, AutomationFromAnotherThreadReachesTheButtons)
{
    ProcessorFixture f;
    VoSkein_FilterMode_Reso_ModeButton selector;
    selector.attachParameter (f.state, "reso_mode");

    // The host write happens on another thread, and the test then waits on the message loop for
    // the button to light.
    std::thread host ([&] { f.hostSets ("reso_mode", 2.0f); });
    host.join();

    EXPECT_TRUE (MessageLoop::pumpUntil ([&] { return litButton (selector) == 2; }));
    EXPECT_EQ (selector.getCurrentIndex(), 2);
    EXPECT_EQ (f.realValue ("reso_mode"), 2.0f);
}

TEST (RadioSelectors, PlaceholdersTakeNoFocusNoPressAndNoIndex)
{
    ProcessorFixture f;
    VoSkein_FilterModeButton selector;
    // Attached with no parameter id; the host write to filt_mode lighting button 1 shows which
    // parameter the selector follows.
    selector.attachParameter (f.state);
    f.hostSets ("filt_mode", 1.0f);
    const auto buttons = buttonsOf (selector);

    // Buttons from index 2 on are the three "----" placeholders.
    for (size_t i = 2; i < buttons.size(); ++i)
    {
        auto& placeholder = *buttons[i];
        EXPECT_FALSE (placeholder.getWantsKeyboardFocus());
        EXPECT_FALSE (placeholder.isAccessible());
        bool interceptsSelf = true, interceptsChildren = true;
        placeholder.getInterceptsMouseClicks (interceptsSelf, interceptsChildren);
        // The placeholder does not take mouse clicks itself.
        EXPECT_FALSE (interceptsSelf);

        // Even a programmatic press (as keyboard or accessibility would give) is ignored.
        ChangeCounter counter (f.processor);
        click (placeholder);
        EXPECT_EQ (counter.changes.load(), 0);
        EXPECT_EQ (selector.getCurrentIndex(), 1);
        EXPECT_EQ (litButton (selector), 1) << "placeholder " << i;
    }
}

TEST (RadioSelectors, ButtonWhoseTextNamesNoEntryIsIgnored)
{
    ProcessorFixture f;
    VoSkein_FilterMode_Reso_ModeButton selector;
    selector.attachParameter (f.state, "reso_mode");
    auto* third = buttonsOf (selector)[2];
    // After the rename, the third button's text matches no entry, so its click is ignored: no
    // change, and the index and lit button stay at 0.
    third->setButtonText ("Other");

    ChangeCounter counter (f.processor);
    click (*third);
    EXPECT_EQ (counter.changes.load(), 0);
    EXPECT_EQ (selector.getCurrentIndex(), 0);
    EXPECT_EQ (litButton (selector), 0);
}

TEST (RadioSelectors, LayoutsFollowTheirFactors)
{
    struct LayoutCase
    {
        const char* name;
        std::function<std::unique_ptr<VoSkein_RadioSelector>()> make;
        int width, height;
        std::vector<juce::Rectangle<int>> buttons;
    };

    // Worked layouts: filter mode at 65 by 124 stacks five 57 by 20 buttons at x 4, each 22 below
    // the last. RESO mode at 238 by 27 sets three 72 by 17 buttons 78 apart from x 5. Pre/post at
    // 93 by 19 puts two 44 by 17 buttons at x 0 and x 49.
    const LayoutCase cases[] = {
        { "filter mode", [] { return std::make_unique<VoSkein_FilterModeButton>(); }, 65, 124,
          { { 4, 8, 57, 20 }, { 4, 30, 57, 20 }, { 4, 52, 57, 20 }, { 4, 74, 57, 20 }, { 4, 96, 57, 20 } } },
        { "RESO mode", [] { return std::make_unique<VoSkein_FilterMode_Reso_ModeButton>(); }, 238, 27,
          { { 5, 5, 72, 17 }, { 83, 5, 72, 17 }, { 161, 5, 72, 17 } } },
        { "pre/post", [] { return std::make_unique<VoSkein_PrePostButton>(); }, 93, 19,
          { { 0, 1, 44, 17 }, { 49, 1, 44, 17 } } },
    };

    for (const auto& c : cases)
    {
        auto selector = c.make();
        selector->setSize (c.width, c.height);
        const auto buttons = buttonsOf (*selector);
        ASSERT_EQ (buttons.size(), c.buttons.size());
        for (size_t i = 0; i < buttons.size(); ++i)
            EXPECT_EQ (buttons[i]->getBounds(), c.buttons[i]) << c.name << " button " << i;
    }
}

TEST (RadioSelectors, BaseColourSetsTheOnColours)
{
    const juce::Colour base (0xff20a040);
    VoSkein_PrePostButton prePost;
    VoSkein_FilterMode_Reso_ModeButton reso;
    prePost.setBaseColour (base);
    reso.setBaseColour (base);

    // The on colours derive from the base brightened by 0.1: with alpha 0.85 for the pre/post
    // fill, and as the brightened base itself for its text. The off colours are fixed values not
    // taken from the base.
    auto* pre = buttonsOf (prePost)[0];
    EXPECT_EQ (pre->findColour (juce::TextButton::buttonOnColourId), base.brighter (0.1f).withAlpha (0.85f));
    EXPECT_EQ (pre->findColour (juce::TextButton::textColourOnId), base.brighter (0.1f));
    EXPECT_EQ (pre->findColour (juce::TextButton::buttonColourId).getARGB(), 0xff656565u);
    EXPECT_EQ (pre->findColour (juce::TextButton::textColourOffId).getARGB(), 0xff757575u);

    // RESO mode uses the same brightened base with alpha 0.5 for its fill, and different fixed off
    // colours.
    auto* mode = buttonsOf (reso)[2];
    EXPECT_EQ (mode->findColour (juce::TextButton::buttonOnColourId), base.brighter (0.1f).withAlpha (0.5f));
    EXPECT_EQ (mode->findColour (juce::TextButton::buttonColourId).getARGB(), 0xff363636u);
    EXPECT_EQ (mode->findColour (juce::TextButton::textColourOffId).getARGB(), 0xff454545u);
}
