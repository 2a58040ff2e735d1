// Presets through the editor's own buttons: the arrows step through the preset folder,
// Save asks before it replaces the current archive.
#include "EditorTestSupport.h"
#include "EditorSpots.h"
#include "FileFailures.h"
#include "gui/VoPresetArchive.h"

using namespace VoEditorTest;

namespace
{
    // Each test gets its own empty preset folder, so the arrows see only the archives the test
    // writes there.
    struct PresetEditor : EditorTest
    {
        void SetUp() override
        {
            EditorTest::SetUp();
            processor->setPresetLocation (presets.folder.getFullPathName());
        }

        /** An archive whose document has the given name and values scrambled by the seed. */
        std::vector<float> writePreset (const juce::String& name, int seed)
        {
            Processor source;
            juce::Random random (seed);
            for (int i = 0; i < Processor::numParameters; ++i)
                source.setParameterNormalised (i, random.nextFloat());
            source.setPresetName (name);

            // Unlocked, so that every load sets all 52 values.
            for (const auto* lock : { "in_lock", "out_lock" })
                source.setParameterNormalised (source.getParameterIds().indexOf (lock), 0.0f);

            auto document = source.createStateXml();
            EXPECT_TRUE (VoPresetArchive::write (presets.folder.getChildFile (name + ".zip"), name + ".vopreset", *document).wasOk());
            // The returned values are what loading this archive must reproduce in the processor.
            return snapshot (source);
        }

        FileFailures::ScopedFolder presets;
    };
}

TEST_F (PresetEditor, TheButtonsThatModuleTestsClickAreWhereAHostsClickLands)
{
    auto& e = openEditor();
    e.setSize (EditorSpots::defaultWidth, EditorSpots::defaultHeight);
    e.setVisible (true);   // as in a host's window

    const struct { const char* id; int x, y; } spots[] = {
        { "preset_right", EditorSpots::nextPresetX, EditorSpots::nextPresetY },
        { "saveas", EditorSpots::saveAsX, EditorSpots::saveAsY }
    };

    for (const auto& spot : spots)
    {
        auto* hit = e.getComponentAt (spot.x, spot.y);
        auto& button = buttonWithId (e, spot.id);
        // The hit may be a child of the button, so either the button itself or anything inside it
        // counts as a hit.
        EXPECT_TRUE (hit != nullptr && (hit == &button || button.isParentOf (hit)))
            << spot.id << " is at " << e.getLocalArea (&button, button.getLocalBounds()).toString();
    }
}

TEST_F (PresetEditor, TheArrowsStepThroughThePresetFolderWithWrapAround)
{
    std::map<juce::String, std::vector<float>> values;
    for (const auto& [name, seed] : { std::pair ("A", 1), std::pair ("B", 2), std::pair ("C", 3) })
        values[name] = writePreset (name, seed);

    // Starting at B in the folder A, B, C, right goes to C and then wraps to A, and left wraps
    // back to C and then returns to B.
    processor->setCurrentPresetPath (presets.folder.getChildFile ("B.zip").getFullPathName());
    auto& e = openEditor();

    for (const auto& [button, expected] : { std::pair ("preset_right", "C"), std::pair ("preset_right", "A"),
                                            std::pair ("preset_left", "C"), std::pair ("preset_left", "B") })
    {
        buttonWithId (e, button).triggerClick();
        // The load is not finished when the click returns, so the test waits for the expected name
        // before comparing values and path.
        EXPECT_TRUE (MessageLoop::pumpUntil ([&] { return processor->getPresetName() == expected; })) << button << " to " << expected;
        EXPECT_EQ (snapshot (*processor), values[expected]) << expected;
        EXPECT_EQ (processor->getCurrentPresetPath(), presets.folder.getChildFile (juce::String (expected) + ".zip").getFullPathName());
    }
}

TEST_F (PresetEditor, SaveAsksBeforeItReplacesTheCurrentArchive)
{
    VO_REQUIRE_DISPLAY();
    writePreset ("Lead", 4);
    const auto archive = presets.folder.getChildFile ("Lead.zip");
    processor->setCurrentPresetPath (archive.getFullPathName());
    // A changed value and the "*" mark give the save something new to write, so an OK that does
    // nothing would show.
    processor->setParameterNormalised (0, 1.0f);
    processor->setPresetName ("Lead*");

    auto& e = openEditor();
    OnDesktop window (e);

    // Cancel comes first, so the archive is still the one writePreset made when OK replaces it.
    for (const auto* answer : { "Cancel", "OK" })
    {
        const auto before = archive.loadFileAsString();
        buttonWithId (e, "save").triggerClick();
        ASSERT_TRUE (MessageLoop::pumpUntil ([] { return openAlertWindows().size() == 1; }));
        auto* alert = openAlertWindows().front();

        // Only the alert's button whose text is the answer gets clicked.
        for (auto* child : alert->getChildren())
            if (auto* b = dynamic_cast<juce::TextButton*> (child); b != nullptr && b->getButtonText() == answer)
                b->triggerClick();

        ASSERT_TRUE (MessageLoop::pumpUntil ([] { return openAlertWindows().empty(); }));

        if (juce::String (answer) == "Cancel")
        {
            EXPECT_EQ (archive.loadFileAsString(), before);
            EXPECT_EQ (processor->getPresetName(), "Lead*");
        }
        else
        {
            auto document = VoPresetArchive::read (archive);
            ASSERT_NE (document, nullptr);
            Processor loaded;
            loaded.applyStateFromXml (document.get());
            EXPECT_EQ (snapshot (loaded), snapshot (*processor));
            // Saving over the current archive removes the "*" from the name.
            EXPECT_EQ (processor->getPresetName(), "Lead");
        }
    }
}
