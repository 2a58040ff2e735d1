// The randomizer panel and its randomize/clear pairs.
#include <gtest/gtest.h>

#include "PanelTestSupport.h"
#include "gui/VoSkein_RandomizerPanel.h"

// Xlib macros clash with the framework's names: included last.
#include "DisplayCheck.h"

using namespace VoPanelTest;

namespace
{
    /** Stands in for the editor: notes the component ID of every click and slider move. */
    struct RecordingListener : juce::Button::Listener, juce::Slider::Listener
    {
        juce::StringArray clicked, moved;
        void buttonClicked (juce::Button* b) override { clicked.add (b->getComponentID()); }
        void sliderValueChanged (juce::Slider* s) override { moved.add (s->getComponentID()); }
    };

    struct Column
    {
        VoRndRstButton* pair;
        juce::TextButton* randomize;
        juce::TextButton* clear;
        juce::Slider* range;
    };

    /** The six columns, left to right. */
    std::vector<Column> columnsOf (VoSkein_RandomizerPanel& panel)
    {
        // descendants collects every component of the given type anywhere under the panel, in an
        // order the test does not rely on; both lists are re-sorted by x below.
        auto pairs = descendants<VoRndRstButton> (panel);
        auto ranges = descendants<juce::Slider> (panel);
        // EXPECT rather than ASSERT lets the helper return normally on a wrong count, and the loop
        // below stops at the shorter list so indexing never runs past either vector.
        EXPECT_EQ (pairs.size(), 6u);
        EXPECT_EQ (ranges.size(), 6u);
        // getX is relative to each component's parent: all pairs and all range sliders are
        // compared with their own siblings, so the sort yields left-to-right order.
        auto byX = [] (auto* a, auto* b) { return a->getX() < b->getX(); };
        std::sort (pairs.begin(), pairs.end(), byX);
        std::sort (ranges.begin(), ranges.end(), byX);

        std::vector<Column> columns;
        for (size_t i = 0; i < pairs.size() && i < ranges.size(); ++i)
        {
            // Inside a pair, the left button is taken as randomize and the right one as clear; the
            // layout test pins randomize at x 1 and clear at x 19 at the small size.
            auto buttons = descendants<juce::TextButton> (*pairs[i]);
            std::sort (buttons.begin(), buttons.end(), byX);
            columns.push_back ({ pairs[i], buttons[0], buttons[1], ranges[i] });
        }
        return columns;
    }

    struct Ids { const char* randomize; const char* clear; const char* range; };
    // Expected IDs per column, indexed in the same left-to-right order that columnsOf returns, so
    // columns[i] and columnIds[i] describe the same column.
    const Ids columnIds[] = {
        { "rnd_filt", "clr_filt", "rndrange_filt" }, { "rnd_amp", "clr_amp", "rndrange_amp" },
        { "rnd_mod1", "clr_mod1", "rndrange_mod1" }, { "rnd_mod2", "clr_mod2", "rndrange_mod2" },
        { "rnd_fx1", "clr_fx1", "rndrange_fx1" },    { "rnd_fx2", "clr_fx2", "rndrange_fx2" },
    };

    // Each entry is width, height and a tag; the tag names the SCOPED_TRACE in the layout test and
    // the PNG files in the render test.
    const PanelSizes randomizerSizes[] = { { 328, 59, "838x301" }, { 470, 86, "1198x430" } };
}

TEST (RandomizerPanel, buttonsReportTheirColumnIdsToTheListener)
{
    ProcessorFixture fx;
    RecordingListener listener;
    // One recording listener is passed for both listener arguments, so clicks and slider moves all
    // land in the same object.
    VoSkein_RandomizerPanel panel (fx.state, &listener, &listener);
    panel.setSize (470, 86);
    const auto columns = columnsOf (panel);

    for (size_t i = 0; i < columns.size(); ++i)
    {
        EXPECT_EQ (columns[i].randomize->getButtonText(), "R");
        EXPECT_EQ (columns[i].clear->getButtonText(), "C");
        EXPECT_EQ (columns[i].range->getComponentID(), columnIds[i].range);
        // A randomize button that toggled would stay on after a click; the panel's buttons must
        // act as momentary triggers.
        EXPECT_FALSE (columns[i].randomize->getClickingTogglesState());

        // Programmatic clicks reach the listener in every column: only the ids are checked here.
        listener.clicked.clear();
        // triggerClick delivers the click through the message loop rather than at once, which is
        // why the loop is pumped until both IDs have arrived.
        columns[i].randomize->triggerClick();
        columns[i].clear->triggerClick();
        EXPECT_TRUE (MessageLoop::pumpUntil ([&] { return listener.clicked.size() == 2; }));
        // The order matters: randomize was clicked first, so its ID must come first.
        EXPECT_EQ (listener.clicked, juce::StringArray (columnIds[i].randomize, columnIds[i].clear));
    }
}

TEST (RandomizerPanel, onlyTheFilterAndAmpPanColumnsTakeMouseInput)
{
    ProcessorFixture fx;
    VoSkein_RandomizerPanel panel (fx.state, nullptr, nullptr);
    panel.setSize (470, 86);
    // getComponentAt returns nothing for an invisible component, so the panel must be visible for
    // the hit test to reach any child.
    panel.setVisible (true);
    const auto columns = columnsOf (panel);

    // Mouse events go to the component that the framework finds under the pointer.
    auto hit = [&] (juce::Component& c)
    {
        // Maps the centre of the control into panel coordinates and asks the panel which component
        // would get the mouse there; a child that refuses mouse clicks is passed over, and the
        // panel itself is returned.
        return panel.getComponentAt (panel.getLocalPoint (&c, c.getLocalBounds().getCentre()));
    };

    for (size_t i = 0; i < columns.size(); ++i)
    {
        SCOPED_TRACE ("column " + std::to_string (i));
        // Columns 0 and 1 are the filter and amp columns of columnIds; columns 2 to 5 are expected
        // to be inert.
        const auto active = i < 2;

        for (juce::Component* c : { static_cast<juce::Component*> (columns[i].randomize),
                                    static_cast<juce::Component*> (columns[i].clear),
                                    static_cast<juce::Component*> (columns[i].range) })
        {
            // For an inert column, both the control and the pair under it must refuse the point,
            // so the hit falls through to the panel.
            if (active)
                EXPECT_EQ (hit (*c), c);
            else
                EXPECT_EQ (hit (*c), &panel);
        }
    }
}

TEST (RandomizerPanel, placeholderColumnsTakeNoFocusAndBindNothing)
{
    ProcessorFixture fx;
    VoSkein_RandomizerPanel panel (fx.state, nullptr, nullptr);
    // The panel is never sized here: focus, accessibility and slider ranges are expected to hold
    // before any layout.
    const auto columns = columnsOf (panel);

    for (size_t i = 0; i < columns.size(); ++i)
    {
        const auto placeholder = i >= 2;
        SCOPED_TRACE ("column " + std::to_string (i));
        EXPECT_EQ (columns[i].randomize->getWantsKeyboardFocus(), ! placeholder);
        EXPECT_EQ (columns[i].clear->getWantsKeyboardFocus(), ! placeholder);
        EXPECT_EQ (columns[i].pair->isAccessible(), ! placeholder);
        EXPECT_EQ (columns[i].range->isAccessible(), ! placeholder);
        // Every range box, placeholders included, spans 0 to 1, so a host value maps straight onto
        // the slider value.
        EXPECT_EQ (columns[i].range->getMinimum(), 0.0);
        EXPECT_EQ (columns[i].range->getMaximum(), 1.0);
    }

    // The placeholders follow no parameter; the first two follow theirs.
    fx.setFromHost ("rndrg_f", 0.5f);
    fx.setFromHost ("rndrg_a", 0.25f);
    // Host changes reach the sliders through the message loop; only column 1 is waited for, and
    // column 0, set first, is read afterwards. ASSERT stops the test if the value never arrives.
    ASSERT_TRUE (MessageLoop::pumpUntil ([&] { return columns[1].range->getValue() == 0.25; }));
    // describeValue formats by the slider's name; a value of 0.5 under this column's name is
    // expected to read "50%".
    EXPECT_EQ (VoSkein_CLAF_NumbBoxSlider::describeValue (columns[0].range->getName(), columns[0].range->getValue()).text,
               "50%");
    // The placeholders must stay at 0 after both host changes, showing they are bound to neither
    // parameter.
    for (size_t i = 2; i < columns.size(); ++i)
        EXPECT_EQ (columns[i].range->getValue(), 0.0);
}

TEST (RandomizerPanel, rangeBoxesFollowTheirParametersBothWays)
{
    VO_REQUIRE_DISPLAY();
    ProcessorFixture fx;
    VoSkein_RandomizerPanel panel (fx.state, nullptr, nullptr);
    panel.setSize (470, 86);
    const auto columns = columnsOf (panel);

    expectBinding (fx, panel, "rndrg_f", *columns[0].range);
    expectBinding (fx, panel, "rndrg_a", *columns[1].range);
}

TEST (RandomizerPanel, tooltipsAndPointers)
{
    ProcessorFixture fx;
    VoSkein_RandomizerPanel panel (fx.state, nullptr, nullptr);

    // Every column, placeholders included, carries the same tooltips, name and cursors.
    for (const auto& c : columnsOf (panel))
    {
        EXPECT_EQ (c.randomize->getTooltip(), "Randomize  :  randomize the parameter values of the target section");
        EXPECT_EQ (c.clear->getTooltip(), "Clear  :  initialize the parameter values of the target section");
        EXPECT_EQ (c.range->getTooltip(), "Rnd Range  :  sets the randomize range of the target section");
        EXPECT_EQ (c.range->getName(), "Rnd Range");
        // The range box hides the pointer while the randomize button shows a pointing hand.
        EXPECT_TRUE (c.range->getMouseCursor() == juce::MouseCursor (juce::MouseCursor::NoCursor));
        EXPECT_TRUE (c.randomize->getMouseCursor() == juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
    }

    const auto labels = descendants<juce::Label> (panel);
    // Exactly one label under the panel: the "Randomizer" caption, which the layout test also
    // locates as the first label.
    ASSERT_EQ (labels.size(), 1u);
    EXPECT_EQ (labels[0]->getText(), "Randomizer");
}

TEST (RandomizerPanel, layoutAtTheMainPanelSizes)
{
    ProcessorFixture fx;
    VoSkein_RandomizerPanel panel (fx.state, nullptr, nullptr);

    // Caption, pair and range bounds are in panel coordinates; randomize0 and clear0X are in the
    // pair's own coordinates.
    struct Expected
    {
        PanelSizes size;
        juce::Rectangle<int> caption, pair0, range0;
        int lastColumnX;
        juce::Rectangle<int> randomize0;
        int clear0X;
    };
    const Expected cases[] = {
        { randomizerSizes[0], { 3, 6, 64, 22 }, { 77, 23, 38, 12 }, { 77, 42, 38, 12 }, 282, { 1, 0, 17, 12 }, 19 },
        { randomizerSizes[1], { 5, 9, 90, 32 }, { 110, 35, 54, 18 }, { 110, 63, 54, 16 }, 405, { 1, 0, 25, 18 }, 28 },
    };

    for (const auto& e : cases)
    {
        SCOPED_TRACE (e.size.tag);
        panel.setSize (e.size.width, e.size.height);
        // Queried again after each resize so the columns are sorted by their new x positions.
        const auto columns = columnsOf (panel);
        EXPECT_EQ (descendants<juce::Label> (panel)[0]->getBounds(), e.caption);
        EXPECT_EQ (columns[0].pair->getBounds(), e.pair0);
        EXPECT_EQ (columns[0].range->getBounds(), e.range0);
        EXPECT_EQ (columns[5].pair->getX(), e.lastColumnX);
        EXPECT_EQ (columns[5].range->getX(), e.lastColumnX);
        EXPECT_EQ (columns[0].randomize->getBounds(), e.randomize0);
        // Clear shares randomize's y, width and height and differs only in x: at the large size
        // randomize spans 1 to 26 and clear starts at 28, ending at 53 inside the 54-wide pair.
        EXPECT_EQ (columns[0].clear->getBounds(), e.randomize0.withX (e.clear0X));
        expectChildrenInsideAndApart (panel);
        // Also checked inside one of the placeholder pairs, so its two buttons must lie inside it
        // and apart.
        expectChildrenInsideAndApart (*columns[3].pair);
    }
}

TEST (RandomizerPanel, baseColourReachesPairsAndRangeBoxes)
{
    ProcessorFixture fx;
    VoSkein_RandomizerPanel panel (fx.state, nullptr, nullptr);
    // Any opaque colour works; each expected colour below is derived from it.
    const juce::Colour base (0xffe0a040);
    panel.setBaseColour (base);

    for (const auto& c : columnsOf (panel))
    {
        EXPECT_EQ (c.range->findColour (juce::Slider::textBoxOutlineColourId), base);
        EXPECT_EQ (c.range->findColour (juce::Slider::textBoxTextColourId), base.brighter (0.2f));
        // The range box background does not follow the base colour: it is fully transparent, with
        // fixed RGB bits.
        EXPECT_EQ (c.range->findColour (juce::Slider::backgroundColourId).getARGB(), 0x00161616u);

        for (auto* button : { c.randomize, c.clear })
        {
            EXPECT_EQ (button->findColour (juce::TextButton::buttonOnColourId), base.brighter (0.2f));
            EXPECT_EQ (button->findColour (juce::TextButton::buttonColourId), base.withAlpha (0.4f));
            EXPECT_EQ (button->findColour (juce::TextButton::textColourOffId), base.withAlpha (0.7f));
            // The text-on colour is derived from the pair's own background colour, not from the
            // base colour.
            EXPECT_EQ (button->findColour (juce::TextButton::textColourOnId), c.pair->backgroundColour.darker (0.1f));
        }
    }
}

TEST (RandomizerPanel, rendersAtTheMainPanelSizes)
{
    VO_REQUIRE_DISPLAY();
    ProcessorFixture fx;
    // Set before the panels are built, so every panel constructed below starts out showing this
    // value in the amp column.
    fx.setFromHost ("rndrg_a", 0.35f);

    for (const auto& size : randomizerSizes)
    {
        // A fresh panel per size, each given the base colour before rendering.
        VoSkein_RandomizerPanel panel (fx.state, nullptr, nullptr);
        panel.setBaseColour (juce::Colour (0xff59bed2));
        renderToPng (panel, size.width, size.height, juce::String ("panel-randomizer-") + size.tag);
    }
}
