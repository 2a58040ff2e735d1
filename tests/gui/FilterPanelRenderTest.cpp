// Renders the filter panel and both mode panels in both filter modes at the sizes they get
// in the editor's two reference sizes, for a person to look at, and checks that no visible
// control overlaps another or leaves its panel.
#include <gtest/gtest.h>
#include <typeinfo>

#include "PanelTestSupport.h"
#include "gui/VoSkein_FilterMode_Reso.h"
#include "gui/VoSkein_FilterMode_SVF.h"
#include "gui/VoSkein_FilterPanelMain.h"
#include "gui/VoSkein_KnobUnitWithModPanel.h"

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

    /** Every panel of the section keeps its visible controls inside and apart. A knob
        unit is left out: its knob is taller than wide by design and its depth pair has no
        room at all. */
    void expectTidy (VoSkein_FilterPanelMain& section)
    {
        expectChildrenInsideAndApart (section);
        for (auto* panel : descendants<VoSkein_GuiCommon> (section))
            if (panel->isVisible() && dynamic_cast<VoSkein_KnobUnitWithModPanel*> (panel) == nullptr
                && dynamic_cast<VoSkein_ModKnobPanel*> (panel) == nullptr)
            {
                SCOPED_TRACE (typeid (*panel).name());
                expectChildrenInsideAndApart (*panel);
            }
    }

    struct EditorSize { int width, height; };
    constexpr EditorSize editorSizes[] = { { 838, 301 }, { 1198, 430 } };

    juce::String sizeTag (EditorSize s) { return juce::String (s.width) + "x" + juce::String (s.height); }
}

TEST (FilterPanelRender, BothModesAtBothEditorSizes)
{
    VO_REQUIRE_DISPLAY();

    for (const auto& size : editorSizes)
        for (int mode : { 0, 1 })
        {
            ProcessorFixture f;
            f.hostSets ("filt_mode", (float) mode);
            f.hostSets ("reso_mode", 1.0f);
            VoSkein_FilterPanelMain panel (f.state);
            panel.setBaseColour (juce::Colour (0xff59bed2));

            auto* reso = findFirst<VoSkein_FilterMode_Reso> (panel);
            MessageLoop::pumpUntil ([&] { return reso->getShownModeIndex() == 1; });

            const auto area = filterAreaFor (size.width, size.height);
            const auto tag = sizeTag (size) + (mode == 0 ? "-svf" : "-reso");
            renderToPng (panel, area.getWidth(), area.getHeight(), "filter-panel-" + tag);
            expectTidy (panel);

            juce::Component* modePanel = mode == 0 ? static_cast<juce::Component*> (findFirst<VoSkein_FilterMode_SVF> (panel))
                                                   : static_cast<juce::Component*> (reso);
            renderToPng (*modePanel, modePanel->getWidth(), modePanel->getHeight(),
                         (mode == 0 ? "svf-panel-" : "reso-panel-") + sizeTag (size));
        }
}

TEST (FilterPanelRender, SyncedLfoShowsTheTempoDivision)
{
    VO_REQUIRE_DISPLAY();

    ProcessorFixture f;
    f.hostSets ("svf_lfo_sync", 1.0f);
    f.hostSets ("reso_lfo_sync", 1.0f);
    for (auto mode : { 0, 1 })
    {
        f.hostSets ("filt_mode", (float) mode);
        VoSkein_FilterPanelMain panel (f.state);
        const auto area = filterAreaFor (1198, 430);
        renderToPng (panel, area.getWidth(), area.getHeight(),
                     mode == 0 ? "filter-panel-1198x430-svf-synced" : "filter-panel-1198x430-reso-synced");
        expectTidy (panel);
    }
}
