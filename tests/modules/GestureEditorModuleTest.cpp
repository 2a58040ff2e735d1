// What a host hears when the user clicks a mode selector in the editor of either built
// module: one change of the parameter, inside a begin and an end of a change gesture, as
// for a knob.
#include "ModuleTestSupport.h"
#include "EditorSpots.h"

// Xlib's macros must come after the framework's headers.
#include "DisplayCheck.h"
#include "ModuleWindow.h"
#include "XClick.h"

namespace
{
    using VoPluginHost::Format;

    using ModuleWindow::pumpUntil;

    /** A host's view of one parameter: gestures and value changes, in order. */
    struct ParameterEar : public juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float) override          { events += 'c'; }
        void parameterGestureChanged (int, bool starting) override { events += starting ? 'b' : 'e'; }

        juce::String events;
    };

    juce::AudioProcessorParameter* parameterNamed (juce::AudioPluginInstance& plugin, const juce::String& name)
    {
        for (auto* p : plugin.getParameters())
            if (p->getName (100) == name)
                return p;
        return nullptr;
    }

    class GestureEditorModule : public testing::TestWithParam<Format> {};
}

TEST_P (GestureEditorModule, AClickOnAModeSelectorIsOneChangeInsideOneGesture)
{
    VO_REQUIRE_DISPLAY();

    auto plugin = ModuleTest::loadBuilt (GetParam(), 48000.0, 512);
    ASSERT_NE (plugin, nullptr);
    VoPluginHost::pumpMessages (20);

    auto window = ModuleWindow::show (*plugin);
    ASSERT_NE (window, nullptr);
    ASSERT_EQ (window->getWidth(), EditorSpots::defaultWidth);
    VoPluginHost::pumpMessages (200);

    struct Case { const char* parameterName; int x, y; };
    // "Post" first: it sits on the SVF panel, which "Reso" hides.
    for (const auto& c : { Case { "SVF Drive Pre/Post", EditorSpots::drivePostX, EditorSpots::drivePostY },
                           Case { "Filter Mode", EditorSpots::resoModeX, EditorSpots::resoModeY } })
    {
        SCOPED_TRACE (c.parameterName);
        auto* parameter = parameterNamed (*plugin, c.parameterName);
        ASSERT_NE (parameter, nullptr);
        ASSERT_EQ (parameter->getValue(), 0.0f);

        ParameterEar ear;
        parameter->addListener (&ear);

        // Just after opening, the plug-in's view can still be settling in the host's window
        // and miss a click; a missed click changes nothing, so the user clicks again.
        const auto spot = window->getScreenPosition() + juce::Point<int> (c.x, c.y);
        for (int attempt = 0; attempt < 5 && parameter->getValue() == 0.0f; ++attempt)
        {
            ASSERT_TRUE (VoXClick::clickAt (spot.x, spot.y)) << "no XTEST on this display";
            pumpUntil ([&] { return ear.events.contains ("e"); });
        }

        // Whatever the host still delivers of the click arrives now.
        VoPluginHost::pumpMessages (300);
        parameter->removeListener (&ear);

        EXPECT_EQ (parameter->getValue(), 1.0f);
        EXPECT_EQ (ear.events, "bce");
    }

    ModuleWindow::close (window);
}

INSTANTIATE_TEST_SUITE_P (BothModules, GestureEditorModule, ModuleTest::bothFormats(), ModuleTest::formatParamName);
