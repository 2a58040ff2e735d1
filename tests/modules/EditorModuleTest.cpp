// The editor of both built modules, opened and resized by a host through JUCE's hosting
// classes in a real window.
#include <gtest/gtest.h>
#include "ModuleTestSupport.h"

// Xlib's macros must come after the framework's headers.
#include "DisplayCheck.h"
#include "XDesktop.h"

namespace
{
    using VoPluginHost::Format;

    juce::File settingsFile()
    {
        return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                   .getChildFile ("VO-Plugins/VO-Zuvad_ariv.ini");
    }

    bool pumpUntil (const std::function<bool()>& condition)
    {
        for (int waited = 0; waited < 5000 && ! condition(); waited += 10)
            VoPluginHost::pumpMessages (10);
        return condition();
    }

    class EditorModule : public testing::TestWithParam<Format> {};
}

TEST_P (EditorModule, HostOpensTheEditorAtTheDefaultSizeAndResizesWithinTheLimits)
{
    VO_REQUIRE_DISPLAY();
    settingsFile().deleteFile();

    auto plugin = ModuleTest::loadBuilt (GetParam(), 48000.0, 512);
    ASSERT_NE (plugin, nullptr);
    EXPECT_TRUE (plugin->hasEditor());

    // Loading lets the host scan a first instance, which writes the settings as it goes;
    // from here on only the editor could write them.
    VoPluginHost::pumpMessages (20);
    settingsFile().deleteFile();

    std::unique_ptr<juce::AudioProcessorEditor> window (plugin->createEditorIfNeeded());
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getWidth(), 838);
    EXPECT_EQ (window->getHeight(), 301);

    window->setTopLeftPosition (20, 20);
    window->addToDesktop (juce::ComponentPeer::windowIsTemporary);
    window->setVisible (true);
    ASSERT_TRUE (pumpUntil ([&] { return window->isShowing(); }));

    // The plug-in's view is embedded in the host's window at the host's size.
    const auto handle = (unsigned long) (juce::pointer_sized_uint) window->getPeer()->getNativeHandle();
    EXPECT_TRUE (pumpUntil ([&] { return VoXDesktop::firstChildSize (handle) == std::make_pair (838, 301); }))
        << VoXDesktop::firstChildSize (handle).first << " x " << VoXDesktop::firstChildSize (handle).second;
    EXPECT_EQ (window->getWidth(), 838);
    EXPECT_EQ (window->getHeight(), 301);

    // Opening wrote nothing.
    EXPECT_FALSE (settingsFile().exists());

    // A host resizing to 100 x 100 ends at the smallest size. The VST3 host asks the
    // view's constraint first; the framework's wrapper rounds the width it derives from
    // the height up (172 x the ratio is 479.2), so it may end one pixel wider. The VST2
    // host cannot ask: the editor takes the size back and tells the host its own.
    const auto widest = GetParam() == Format::vst3 ? 480 : 479;
    window->setSize (100, 100);

    // Just after opening, the plug-in's window in the framework's VST2 host can miss a
    // resize (the host forwards it only once its idle timer has found that window, and the
    // plug-in takes it only once its own view has settled), so there the host, like a
    // user's continued drag, sizes again until the plug-in answers; its answer is what counts.
    if (GetParam() == Format::vst2)
    {
        const auto answered = [&] { return VoXDesktop::firstChildSize (handle).second == 172; };

        for (int attempt = 0; attempt < 20 && ! answered(); ++attempt)
        {
            const auto width = 100 + attempt % 2;
            window->setSize (width, 100);
            VoXDesktop::resizeFirstChild (handle, (unsigned int) width, 100);

            for (int waited = 0; waited < 500 && ! answered(); waited += 10)
                VoPluginHost::pumpMessages (10);
        }
    }

    EXPECT_TRUE (pumpUntil ([&] { return window->getHeight() == 172 && window->getWidth() >= 479 && window->getWidth() <= widest
                                         && VoXDesktop::firstChildSize (handle).second == 172; }))
        << window->getWidth() << " x " << window->getHeight() << ", the plug-in's view "
        << VoXDesktop::firstChildSize (handle).first << " x " << VoXDesktop::firstChildSize (handle).second;

    // Half a second later the size is in the settings file, and only a size within the limits.
    EXPECT_TRUE (pumpUntil ([] { return settingsFile().loadFileAsString().contains ("\"172\""); }));
    EXPECT_FALSE (settingsFile().loadFileAsString().contains ("\"100\""));

    // As a host closes it: the plug-in's view goes before the window that holds it.
    VoXDesktop::ignoreErrorsFromClosedWindows();
    window.reset();
    VoXDesktop::ignoreErrorsFromClosedWindows();
    VoPluginHost::pumpMessages (20);
}

TEST_P (EditorModule, OpensWithoutGLXWithOpenGLStoredOn)
{
    VO_REQUIRE_DISPLAY();
    if (VoXDesktop::hasGLX())
        GTEST_SKIP() << "this display has GLX; ctest runs this test on one without";

    // The X error the plug-in's OpenGL caused here ended the host; counted instead.
    auto& xErrors = VoXDesktop::countedXErrors();
    xErrors = 0;

    settingsFile().getParentDirectory().createDirectory();
    ASSERT_TRUE (settingsFile().replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                                 "<PROPERTIES>\n  <VALUE name=\"openglonoff\" val=\"1\"/>\n</PROPERTIES>\n"));

    auto plugin = ModuleTest::loadBuilt (GetParam(), 48000.0, 512);
    ASSERT_NE (plugin, nullptr);
    VoPluginHost::pumpMessages (20);

    // Opened twice, as a user opens it again after the first time.
    for (int round = 0; round < 2; ++round)
    {
        std::unique_ptr<juce::AudioProcessorEditor> window (plugin->createEditorIfNeeded());
        ASSERT_NE (window, nullptr);
        window->setTopLeftPosition (20, 20);
        window->addToDesktop (juce::ComponentPeer::windowIsTemporary);
        window->setVisible (true);
        ASSERT_TRUE (pumpUntil ([&] { return window->isShowing(); }));

        // The plug-in's view draws its picture (in software) and nothing went wrong.
        const auto handle = (unsigned long) (juce::pointer_sized_uint) window->getPeer()->getNativeHandle();
        EXPECT_TRUE (pumpUntil ([&]
        {
            const auto pixels = VoXDesktop::grabWindow (handle, window->getWidth(), window->getHeight());
            return std::count (pixels.begin(), pixels.end(), 0x2f3337UL) > (long) pixels.size() / 2;
        })) << round;
        VoPluginHost::pumpMessages (20);
        EXPECT_EQ (xErrors.load(), 0) << round;

        VoXDesktop::ignoreErrorsFromClosedWindows();
        window.reset();
        VoPluginHost::pumpMessages (20);
    }

    // The stored switch is kept for a display with OpenGL.
    plugin.reset();
    VoPluginHost::pumpMessages (20);
    EXPECT_TRUE (settingsFile().loadFileAsString().contains ("name=\"openglonoff\" val=\"1\""));
}

INSTANTIATE_TEST_SUITE_P (BothModules, EditorModule, ModuleTest::bothFormats(), ModuleTest::formatParamName);
