// The input and output panels: bindings, lock drawings, layout, colours and meters.
#include <gtest/gtest.h>

#include "PanelTestSupport.h"
#include "gui/VoSkein_InputPanel.h"
#include "gui/VoSkein_OutputPanel.h"

#include <thread>

// Xlib macros clash with the framework's names: included last.
#include "DisplayCheck.h"

using namespace VoPanelTest;

namespace
{
    // The two panels' lock buttons share this text, and it is compared character for character,
    // spacing included.
    const char* const lockTooltip = "Lock  :  toggles the lock state,  if lock is active, "
                                    "param values of this section will not affected by preset changes";

    // Returns the first descendant of type T whose component name matches; a reference cannot be
    // empty, so on a miss it records a failure and throws, which ends the calling test.
    template <typename T>
    T& childNamed (juce::Component& panel, const juce::String& name)
    {
        for (auto* c : descendants<T> (panel))
            if (c->getName() == name)
                return *c;
        ADD_FAILURE() << "no control named " << name;
        throw std::runtime_error ("missing control");
    }

    // Looks toggles up by their button text, not by their component name.
    juce::TextButton& toggleNamed (juce::Component& panel, const juce::String& text)
    {
        for (auto* b : descendants<juce::TextButton> (panel))
            if (b->getButtonText() == text)
                return *b;
        ADD_FAILURE() << "no toggle " << text;
        throw std::runtime_error ("missing toggle");
    }

    // These helpers find a control again on each call, so they stay correct after the panel
    // re-lays its children.
    juce::Slider& levelKnob (juce::Component& p)          { return childNamed<juce::Slider> (p, "Level"); }
    juce::DrawableButton& lockButton (juce::Component& p) { return childNamed<juce::DrawableButton> (p, "Lock Button"); }
    // Takes the first level meter found under the panel.
    VoLevelMeterUnit& meterOf (juce::Component& p)        { return *descendants<VoLevelMeterUnit> (p).front(); }

    // Each entry holds a panel width, a height and a tag naming the main panel size it belongs to;
    // the tag labels failures and rendered files.
    const PanelSizes inputSizes[] = { { 211, 59, "838x301" }, { 303, 86, "1198x430" } };
    const PanelSizes outputSizes[] = { { 277, 59, "838x301" }, { 399, 86, "1198x430" } };
}

/** Both panels over one processor, at the main panel's default size. */
class InputOutputPanels : public testing::Test
{
protected:
    // Starts both panels at the first listed size, the one used at the main panel's default size.
    InputOutputPanels()
    {
        input.setSize (inputSizes[0].width, inputSizes[0].height);
        output.setSize (outputSizes[0].width, outputSizes[0].height);
    }

    // Lets a loop run the same check over the input and the output panel.
    std::array<juce::Component*, 2> both() { return { &input, &output }; }

    // The fixture is declared first, so it is built before the panels that bind to its state and
    // destroyed after them.
    ProcessorFixture fx;
    VoSkein_InputPanel input { fx.state };
    VoSkein_OutputPanel output { fx.state };
};

TEST_F (InputOutputPanels, eachControlFollowsItsParameterBothWays)
{
    VO_REQUIRE_DISPLAY();

    // Each row names a panel, a parameter id and the control bound to it; expectBinding checks
    // that the control follows the parameter and the parameter follows the control.
    const std::tuple<juce::Component*, const char*, juce::Component*> bindings[] = {
        { &input, "in_lev", &levelKnob (input) },
        { &input, "in_lock", &lockButton (input) },
        { &output, "out_lev", &levelKnob (output) },
        { &output, "out_lim", &toggleNamed (output, "Limiter") },
        { &output, "out_byp", &toggleNamed (output, "Bypass") },
        { &output, "out_lock", &lockButton (output) },
    };

    for (const auto& [panel, id, control] : bindings)
        expectBinding (fx, *panel, id, *control);
}

TEST_F (InputOutputPanels, automationFromTheAudioThreadReachesTheControls)
{
    // Hosts automate from their audio thread; the controls catch up on the message thread.
    std::thread audio ([this]
    {
        fx.setFromHost ("out_byp", 1.0f);
        fx.setFromHost ("in_lev", 0.8f);
    });
    audio.join();

    EXPECT_TRUE (MessageLoop::pumpUntil ([&] { return toggleNamed (output, "Bypass").getToggleState(); }));
    // The parameter holds a float, so the knob is expected to show 0.8f widened to double, not the
    // double 0.8.
    EXPECT_TRUE (MessageLoop::pumpUntil ([&] { return levelKnob (input).getValue() == (double) 0.8f; }));
}

TEST_F (InputOutputPanels, tooltipsAreWordForWord)
{

    const std::pair<juce::SettableTooltipClient*, const char*> expected[] = {
        { &levelKnob (input), "Level  :  adjusts the input level" },
        { &lockButton (input), lockTooltip },
        { &levelKnob (output), "Level  :  adjusts the main output level" },
        { &toggleNamed (output, "Limiter"), "Limiter  :  toggles the limiter on/off stateio" },
        { &toggleNamed (output, "Bypass"), "Bypass  :  toggles the bypass state" },
        { &lockButton (output), lockTooltip },
    };

    for (const auto& [control, text] : expected)
        EXPECT_EQ (control->getTooltip(), juce::String (text));

    // No component in either panel carries a component ID; the name is printed to identify any
    // that does.
    for (auto* panel : both())
        for (auto* c : descendants<juce::Component> (*panel))
            EXPECT_TRUE (c->getComponentID().isEmpty()) << c->getName();
}

TEST_F (InputOutputPanels, levelKnobsSnapToTheCentre)
{
    VO_REQUIRE_DISPLAY();

    for (const auto& [panel, id] : { std::pair<juce::Component*, const char*> { &input, "in_lev" }, { &output, "out_lev" } })
    {
        auto& knob = levelKnob (*panel);
        // Both proportions fall just inside the centre snap window, one on each side, so each drag
        // is expected to land on exactly 0.5.
        for (const auto proportion : { 0.471, 0.529 })
        {
            // The parameter goes back to 0.1 first; otherwise the second drag would start at 0.5
            // and would pass even if it never snapped.
            fx.setFromHost (id, 0.1f);
            // ASSERT stops the test if the knob never shows 0.1, since a drag from a stale value
            // proves nothing.
            ASSERT_TRUE (MessageLoop::pumpUntil ([&] { return knob.getValue() == (double) 0.1f; }));
            dragKnob (knob, proportion);
            EXPECT_EQ (fx.normalised (id), 0.5f) << id << " dragged to " << proportion;
        }
    }
}

TEST_F (InputOutputPanels, layoutAtTheMainPanelSizes)
{

    struct Expected { juce::Component* panel; PanelSizes size; juce::Rectangle<int> caption, lock, knob, meter; };
    // Rectangles are caption, lock, knob and meter, at both main panel sizes for each panel.
    const Expected cases[] = {
        { &input, inputSizes[0], { 7, 6, 56, 22 }, { 12, 35, 46, 16 }, { 86, 6, 44, 49 }, { 150, 6, 48, 49 } },
        { &input, inputSizes[1], { 10, 9, 79, 33 }, { 18, 53, 63, 21 }, { 122, 9, 64, 72 }, { 214, 9, 70, 72 } },
        { &output, outputSizes[0], { 7, 6, 59, 22 }, { 12, 35, 49, 16 }, { 82, 6, 44, 49 }, { 218, 6, 47, 49 } },
        { &output, outputSizes[1], { 10, 9, 86, 33 }, { 18, 53, 70, 21 }, { 119, 9, 64, 72 }, { 315, 9, 68, 72 } },
    };

    for (const auto& e : cases)
    {
        SCOPED_TRACE (e.size.tag);
        e.panel->setSize (e.size.width, e.size.height);
        const auto labels = descendants<juce::Label> (*e.panel);
        // The caption is the panel's only label, so its bounds can be taken from the single label
        // found.
        ASSERT_EQ (labels.size(), 1u);
        EXPECT_EQ (labels[0]->getBounds(), e.caption);
        EXPECT_EQ (lockButton (*e.panel).getBounds(), e.lock);
        EXPECT_EQ (levelKnob (*e.panel).getBounds(), e.knob);
        EXPECT_EQ (meterOf (*e.panel).getBounds(), e.meter);
        expectChildrenInsideAndApart (*e.panel);
    }

    struct Toggles { PanelSizes size; juce::Rectangle<int> limiter, bypass; };
    // The Limiter and Bypass toggles share one column and one size; Bypass sits below Limiter.
    for (const auto& t : { Toggles { outputSizes[0], { 148, 8, 53, 19 }, { 148, 32, 53, 19 } },
                           Toggles { outputSizes[1], { 215, 10, 75, 29 }, { 215, 47, 75, 29 } } })
    {
        output.setSize (t.size.width, t.size.height);
        EXPECT_EQ (toggleNamed (output, "Limiter").getBounds(), t.limiter) << t.size.tag;
        EXPECT_EQ (toggleNamed (output, "Bypass").getBounds(), t.bypass) << t.size.tag;
    }

    // The knob keeps its proportions whatever the panel's aspect ratio.
    for (const auto& [w, h] : { std::pair<int, int> { 500, 40 }, { 150, 120 }, { 211, 59 } })
        for (auto* panel : both())
        {
            panel->setSize (w, h);
            const auto knob = levelKnob (*panel).getBounds();
            EXPECT_EQ (knob.getWidth(), (int) ((float) knob.getHeight() * 0.901f)) << w << "x" << h;
        }
}

TEST_F (InputOutputPanels, lockShowsAnOpenPadlockWhenOffAndAClosedOneWhenOn)
{
    VO_REQUIRE_DISPLAY();
    output.setSize (399, 86);
    auto& lock = lockButton (output);

    // Off, on and off again also checks that the drawing switches back after being on.
    for (const auto on : { false, true, false })
    {
        // The lock state is set from the host, and the button is waited for before its snapshot is
        // taken.
        fx.setFromHost ("out_lock", on ? 1.0f : 0.0f);
        ASSERT_TRUE (MessageLoop::pumpUntil ([&] { return lock.getToggleState() == on; }));

        const auto image = lock.createComponentSnapshot (lock.getLocalBounds());
        int openPixels = 0, closedPixels = 0;
        // centroidOf counts pixels within a tolerance of 6 of each colour; a count above 30 shows
        // that drawing is present, and the expectations tie the first colour to the off state and
        // the second to the on state.
        VoLookTest::centroidOf (image, juce::Colour (0xff535353), 6, &openPixels);
        VoLookTest::centroidOf (image, juce::Colour (0xffdddddd), 6, &closedPixels);
        EXPECT_EQ (openPixels > 30, ! on) << "open padlock pixels " << openPixels;
        EXPECT_EQ (closedPixels > 30, on) << "closed padlock pixels " << closedPixels;
    }
}

TEST_F (InputOutputPanels, baseColourReachesKnobTogglesAndMeter)
{
    const juce::Colour base (0xff7fd259);

    // Before the first colour: the toggles' on text is only a little brighter.
    EXPECT_EQ (toggleNamed (output, "Limiter").findColour (juce::TextButton::textColourOnId),
               output.baseColour.brighter (0.1f));

    input.setBaseColour (base);
    output.setBaseColour (base);

    for (auto* panel : both())
    {
        auto& knob = levelKnob (*panel);
        EXPECT_EQ (knob.findColour (juce::Slider::textBoxOutlineColourId), base);
        EXPECT_EQ (knob.findColour (juce::Slider::thumbColourId), base.darker (0.1f));
        // The meter gets the base colour unchanged, while the knob's thumb gets it darkened by
        // 0.1.
        EXPECT_EQ (meterOf (*panel).baseColour, base);
    }

    for (const auto* text : { "Limiter", "Bypass" })
    {
        auto& toggle = toggleNamed (output, text);
        EXPECT_EQ (toggle.findColour (juce::TextButton::textColourOnId), base.brighter (0.35f)) << text;
        EXPECT_EQ (toggle.findColour (juce::TextButton::textColourOffId).getARGB(), 0xff000000u) << text;
        // The toggles' on background follows the panel's background colour, not the base colour.
        EXPECT_EQ (toggle.findColour (juce::TextButton::buttonOnColourId), output.backgroundColour.darker (0.11f));
    }
}

TEST_F (InputOutputPanels, meterValuesReachTheMeter)
{
    juce::Value left (juce::var (0.0)), right (juce::var (0.0));
    // Index 0 binds the left bar and index 1 the right bar.
    output.setMeterValue (left, 0);
    output.setMeterValue (right, 1);

    // Right is written before left because only a change on the left channel starts an update, and
    // that update reads both channels.
    right = 1.0;
    left = 0.25;
    drainMessages();
    // The display level is the square root of the value: 0.25 shows as 0.5 and 1.0 as 1.0.
    EXPECT_NEAR (meterOf (output).getDisplayLevel (0), 0.5f, 1.0e-4f);
    EXPECT_NEAR (meterOf (output).getDisplayLevel (1), 1.0f, 1.0e-4f);
}

TEST_F (InputOutputPanels, rendersAtTheMainPanelSizes)
{
    VO_REQUIRE_DISPLAY();
    juce::Value left (juce::var (0.0)), right (juce::var (0.0));
    // Lock and limiter are switched on so the rendered images also show those controls in their on
    // state.
    fx.setFromHost ("in_lock", 1.0f);
    fx.setFromHost ("out_lim", 1.0f);

    // Both panels are used through their common base class, which provides setMeterValue and
    // setBaseColour.
    for (auto* panel : { static_cast<VoSkein_LevelSectionPanel*> (&input), static_cast<VoSkein_LevelSectionPanel*> (&output) })
    {
        panel->setMeterValue (left, 0);
        panel->setMeterValue (right, 1);
        panel->setBaseColour (juce::Colour (0xff59bed2));
    }

    // Right again goes before left, so the single update started by the left change shows both
    // values.
    right = 0.3;
    left = 0.7;
    drainMessages();

    // Each render resizes the panel to the listed size and writes an image named after that size's
    // tag.
    for (const auto& size : inputSizes)
        renderToPng (input, size.width, size.height, juce::String ("panel-input-") + size.tag);

    for (const auto& size : outputSizes)
        renderToPng (output, size.width, size.height, juce::String ("panel-output-") + size.tag);
}
