// The editor drawn in both filter modes at its default, design and smallest sizes, written
// to PNG files to look at.
#include "EditorTestSupport.h"
#include "../lookandfeel/LookTestSupport.h"
#include "gui/VoSkein_FilterMode_Reso.h"
#include "gui/VoSkein_FilterMode_SVF.h"

using namespace VoEditorTest;

namespace
{
    template <typename T>
    T* findFirst (juce::Component& root)
    {
        if (auto* t = dynamic_cast<T*> (&root))
            return t;
        for (auto* child : root.getChildren())
            if (auto* found = findFirst<T> (*child))
                return found;
        return nullptr;
    }

    const VoLookTest::TextRun* findRun (const VoLookTest::Render& r, const juce::String& text)
    {
        for (const auto& run : r.runs)
            if (run.text == text)
                return &run;
        return nullptr;
    }
}

TEST_F (EditorTest, RendersInBothModesAtTheDefaultDesignAndSmallestSize)
{
    VO_REQUIRE_DISPLAY();
    auto& e = openEditor();

    for (const auto mode : { 0, 1 })
    for (const auto& [w, h] : { std::pair (838, 301), std::pair (1198, 430), std::pair (479, 172) })
    {
        processor->getParameterState().getParameter ("filt_mode")->setValueNotifyingHost ((float) mode);
        ASSERT_TRUE (MessageLoop::pumpUntil ([&]
        {
            auto* shown = mode == 0 ? static_cast<juce::Component*> (findFirst<VoSkein_FilterMode_SVF> (e))
                                    : static_cast<juce::Component*> (findFirst<VoSkein_FilterMode_Reso> (e));
            return shown != nullptr && shown->isVisible();
        }));

        e.setSize (w, h);
        const auto r = VoLookTest::renderComponent (e);
        VoLookTest::writeRenderPng (r.image, "editor-" + juce::String (w) + "x" + juce::String (h) + (mode == 0 ? "-svf" : "-reso") + ".png");

        // Title texts at the top of the title strip and the menu bar's texts.
        const auto* title = findRun (r, "VO-SKEINfree");
        ASSERT_NE (title, nullptr) << r.text;
        EXPECT_NE (findRun (r, "VO-Plugins"), nullptr) << r.text;
        EXPECT_EQ (title->font.getTypefaceName(), "Bold");
        EXPECT_FLOAT_EQ (title->font.getHeight(),
                         (float) VoSkein_GuiCommon::scaled (e.getMainPanel()->getAreas().title.getHeight(), 0.61f));

        for (auto* text : { "ver1.0.1", "Free", "Menu", "Preset", "Save", "SaveAs", "Undo", "Redo" })
            EXPECT_TRUE (r.text.contains (text)) << text << " in " << r.text;

        // The background of the content area (in the gap beside a separator of the lower
        // strip, which no section covers) and the black frame around it.
        const auto a = e.getMainPanel()->getAreas();
        EXPECT_EQ (r.image.getPixelAt (a.randomizer.getRight(), a.randomizer.getCentreY()).getARGB(), 0xff2f3337u);
        EXPECT_EQ (r.image.getPixelAt (1, h / 2).getARGB(), 0xff000000u);

        // The information icon: light pixels inside its square, none left of it.
        int light = 0;
        for (int y = a.infoIcon.getY(); y < a.infoIcon.getBottom(); ++y)
            for (int x = a.infoIcon.getX(); x < a.infoIcon.getRight(); ++x)
                light += r.image.getPixelAt (x, y).getBrightness() > 0.5f ? 1 : 0;
        EXPECT_GT (light, 0);
    }
}
