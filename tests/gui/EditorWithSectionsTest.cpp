// The editor with its section panels: the randomizer's buttons act through the editor,
// the engine's meter values reach the level meters, a picked colour reaches every section.
#include "EditorTestSupport.h"
#include "gui/VoLevelMeterUnit.h"

using namespace VoEditorTest;

namespace
{
    template <typename T>
    void collect (juce::Component& root, std::vector<T*>& found)
    {
        // The root itself is tested first, so the search is depth-first in pre-order and includes
        // the root.
        if (auto* t = dynamic_cast<T*> (&root))
            found.push_back (t);

        for (auto* child : root.getChildren())
            collect (*child, found);
    }

    template <typename T>
    std::vector<T*> allOf (juce::Component& root)
    {
        std::vector<T*> found;
        collect (root, found);
        return found;
    }
}

TEST_F (EditorTest, RandomizerButtonsOfThePanelActThroughTheEditor)
{
    auto& e = openEditor();
    const auto defaults = snapshot (*processor);

    auto& randomize = buttonWithId (e, "rnd_amp");
    randomize.triggerClick();
    // The randomizer changes parameters asynchronously, so the test pumps until the snapshot
    // differs.
    ASSERT_TRUE (MessageLoop::pumpUntil ([&] { return snapshot (*processor) != defaults; }));

    for (int i = 0; i < Processor::numParameters; ++i)
    {
        // Only parameters 35 and 36 may change; every other normalised value must still equal its
        // default.
        if (i != 35 && i != 36)
        {
            EXPECT_EQ (processor->getParameterNormalised (i), defaults[(size_t) i]) << i;
        }
    }

    buttonWithId (e, "clr_amp").triggerClick();
    // The clear button restores the defaults, including 35 and 36.
    EXPECT_TRUE (MessageLoop::pumpUntil ([&] { return snapshot (*processor) == defaults; }));
}

TEST_F (EditorTest, EngineMeterValuesReachTheInputAndOutputMeters)
{
    auto& e = openEditor();
    const auto meters = allOf<VoLevelMeterUnit> (e);
    // Exactly two level meters, so the input/output assignment below is unambiguous.
    ASSERT_EQ (meters.size(), 2u);

    // The engine writes its Values on the message thread; the meters follow them.
    processor->getInputMeterValue (1) = 0.25f;
    processor->getInputMeterValue (0) = 0.5f;
    processor->getOutputMeterValue (1) = 0.81f;
    processor->getOutputMeterValue (0) = 1.0f;

    ASSERT_TRUE (MessageLoop::pumpUntil ([&] {
        return meters[0]->getDisplayLevel (0) > 0.0f && meters[1]->getDisplayLevel (0) > 0.0f; }));

    // Input meter first (left of the output meter), the square-root mapping on each bar.
    const auto* input = meters[0]->getScreenX() < meters[1]->getScreenX() ? meters[0] : meters[1];
    const auto* output = input == meters[0] ? meters[1] : meters[0];
    // Each bar shows the square root of its value: sqrt(0.5) ≈ 0.707, 0.25 → 0.5, 0.81 → 0.9, and
    // 1.0 → 1.0.
    EXPECT_NEAR (input->getDisplayLevel (0), std::sqrt (0.5f), 0.01f);
    EXPECT_NEAR (input->getDisplayLevel (1), 0.5f, 0.01f);
    EXPECT_NEAR (output->getDisplayLevel (0), 1.0f, 0.01f);
    EXPECT_NEAR (output->getDisplayLevel (1), 0.9f, 0.01f);
}

TEST_F (EditorTest, APickedColourReachesEverySectionButNotTheMenuBar)
{
    auto& panel = *openEditor().getMainPanel();
    juce::ColourSelector selector;
    selector.setCurrentColour (juce::Colour (0xffe0a030));
    panel.getColourButton().changeListenerCallback (&selector);
    ASSERT_TRUE (MessageLoop::pumpUntil ([&] { return panel.baseColour.getARGB() == 0xffe0a030u; }));

    int sections = 0;
    // Only the panel's direct children are checked, so nested components that share the base class
    // are not counted.
    for (auto* child : panel.getChildren())
        if (auto* section = dynamic_cast<VoSkein_GuiCommon*> (child))
        {
            const auto isMenuBar = section == panel.getMenuBar();
            // The menu bar keeps the default colour; every other section takes the picked one.
            EXPECT_EQ (section->baseColour.getARGB(), isMenuBar ? 0xff59bed2u : 0xffe0a030u);
            sections += isMenuBar ? 0 : 1;
        }

    // Four sections besides the menu bar must have received the colour.
    EXPECT_EQ (sections, 4);
}
