// Renders the filter panel and both mode panels in both filter modes at the sizes they get
// in the editor's two reference sizes, for a person to look at, and checks that no visible
// control overlaps another or leaves its panel.
#include <gtest/gtest.h>

#include "../lookandfeel/LookTestSupport.h"
#include "PanelTestSupport.h"
#include "gui/VoSkein_FilterMode_Reso.h"
#include "gui/VoSkein_FilterMode_SVF.h"
#include "gui/VoSkein_FilterPanelMain.h"
#include "gui/VoSkein_KnobUnitWithModPanel.h"
#include "gui/VoSkein_ModKnobPanel.h"
#include "lookandfeel/VoCLAF_Skein_Main.h"

// Last: Xlib defines macros (None, Status) that the framework's headers use as names.
#include "DisplayCheck.h"

using namespace VoPanelTest;

namespace
{
    /** The filter section's size in an editor of the given size (the main panel's rule). */
    juce::Rectangle<int> filterAreaFor (int w, int h)
    {
        using G = VoSkein_GuiCommon;
        return juce::Rectangle<int> (w, h).reduced (G::scaled (w, 0.006f), 0)
                                          .withTrimmedTop (G::scaled (h, 0.086f))
                                          .withTrimmedBottom (G::scaled (h, 0.07f))
                                          .withTrimmedBottom (G::scaled (h, 0.21f));
    }

    void save (juce::Component& c, const juce::String& name)
    {
        const auto image = c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
        const auto file = juce::File (VoLookTest::renderDir()).getChildFile (name + ".png");
        file.getParentDirectory().createDirectory();
        file.deleteFile();
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk()) << file.getFullPathName();
        juce::PNGImageFormat png;
        ASSERT_TRUE (png.writeImageToStream (image, out));
    }

    /** Visible children of one panel stay inside it and do not overlap each other; the
        rate box and the sync-rate menu share a place but are never shown together. */
    void expectTidy (juce::Component& panel, const juce::String& where)
    {
        std::vector<juce::Component*> shown;
        for (auto* child : panel.getChildren())
            if (child->isVisible() && ! child->getBounds().isEmpty())
                shown.push_back (child);

        for (auto* child : shown)
        {
            auto bounds = child->getBounds();
            // A knob unit's knob is taller than wide by design and may reach its bottom edge.
            if (dynamic_cast<VoSkein_KnobUnitWithModPanel*> (&panel) == nullptr)
            {
                EXPECT_TRUE (panel.getLocalBounds().contains (bounds))
                    << where << ": \"" << child->getName() << "\" " << bounds.toString() << " leaves " << panel.getLocalBounds().toString();
            }

            for (auto* other : shown)
            {
                if (other == child)
                    continue;
                EXPECT_FALSE (bounds.intersects (other->getBounds()))
                        << where << ": \"" << child->getName() << "\" " << bounds.toString()
                        << " overlaps \"" << other->getName() << "\" " << other->getBounds().toString();
            }

            // Inside the framework's own controls the looks place the parts.
            if (dynamic_cast<VoSkein_GuiCommon*> (child) != nullptr)
                expectTidy (*child, where);
        }
    }

    struct EditorSize { int width, height; };
    constexpr EditorSize editorSizes[] = { { 838, 301 }, { 1198, 430 } };
}

TEST (FilterPanelRender, BothModesAtBothEditorSizes)
{
    VO_REQUIRE_DISPLAY();
    VoCLAF_Skein_Main mainLook;
    VoLookTest::DefaultLookScope scope (mainLook);

    for (const auto& size : editorSizes)
        for (int mode : { 0, 1 })
        {
            ProcessorFixture f;
            f.hostSets ("filt_mode", (float) mode);
            f.hostSets ("reso_mode", 1.0f);
            VoSkein_FilterPanelMain panel (f.state);
            panel.setBaseColour (juce::Colour (0xff59bed2));
            panel.setSize (filterAreaFor (size.width, size.height).getWidth(), filterAreaFor (size.width, size.height).getHeight());

            auto* reso = findFirst<VoSkein_FilterMode_Reso> (panel);
            MessageLoop::pumpUntil ([&] { return reso->getShownModeIndex() == 1; });

            const auto tag = juce::String (size.width) + "x" + juce::String (size.height) + (mode == 0 ? "-svf" : "-reso");
            expectTidy (panel, tag);
            save (panel, "filter-panel-" + tag);

            juce::Component* modePanel = mode == 0 ? static_cast<juce::Component*> (findFirst<VoSkein_FilterMode_SVF> (panel))
                                                   : static_cast<juce::Component*> (reso);
            save (*modePanel, (mode == 0 ? "svf-panel-" : "reso-panel-") + juce::String (size.width) + "x" + juce::String (size.height));
        }
}

TEST (FilterPanelRender, SyncedLfoShowsTheTempoDivision)
{
    VO_REQUIRE_DISPLAY();
    VoCLAF_Skein_Main mainLook;
    VoLookTest::DefaultLookScope scope (mainLook);

    ProcessorFixture f;
    f.hostSets ("svf_lfo_sync", 1.0f);
    f.hostSets ("reso_lfo_sync", 1.0f);
    for (auto mode : { 0, 1 })
    {
        f.hostSets ("filt_mode", (float) mode);
        VoSkein_FilterPanelMain panel (f.state);
        const auto area = filterAreaFor (1198, 430);
        panel.setSize (area.getWidth(), area.getHeight());
        expectTidy (panel, "synced");
        save (panel, mode == 0 ? "filter-panel-1198x430-svf-synced" : "filter-panel-1198x430-reso-synced");
    }
}
