// The editor of both built modules, opened and resized by a host through JUCE's hosting
// classes in a real window.
#include <gtest/gtest.h>
#include "ModuleTestSupport.h"
#include "VoVst3ViewHost.h"

// Xlib's macros must come after the framework's headers.
#include "DisplayCheck.h"
#include "ModuleWindow.h"

namespace
{
    using VoPluginHost::Format;

    juce::File settingsFile()
    {
        return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                   .getChildFile ("VO-Plugins/VO-Zuvad_ariv.ini");
    }

    using ModuleWindow::pumpUntil;

    class EditorModule : public testing::TestWithParam<Format> {};

    /** True once a grabbed picture shows the editor: mostly the content background. */
    bool drawn (const std::vector<unsigned long>& pixels)
    {
        return std::count (pixels.begin(), pixels.end(), 0x2f3337UL) > (long) pixels.size() / 2;
    }

    /** Pixels of a grabbed picture that differ from `reference` placed at `offset` (a
        shade of anti-aliasing aside), plus pixels around it that are not black. */
    size_t differingPixels (const std::vector<unsigned long>& picture, int width, int height,
                            const std::vector<unsigned long>& reference, int referenceWidth, int referenceHeight,
                            juce::Point<int> offset)
    {
        if (picture.size() != (size_t) (width * height) || reference.size() != (size_t) (referenceWidth * referenceHeight))
            return picture.size() + 1;

        const auto apart = [] (unsigned long a, unsigned long b)
        {
            for (int shift : { 0, 8, 16 })
                if (std::abs ((int) ((a >> shift) & 0xff) - (int) ((b >> shift) & 0xff)) > 24)
                    return true;
            return false;
        };

        size_t differing = 0;

        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const auto rx = x - offset.x, ry = y - offset.y;
                const auto inside = rx >= 0 && ry >= 0 && rx < referenceWidth && ry < referenceHeight;
                const auto expected = inside ? reference[(size_t) (ry * referenceWidth + rx)] : 0UL;
                differing += apart (picture[(size_t) (y * width + x)], expected) ? 1 : 0;
            }

        return differing;
    }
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

    auto window = ModuleWindow::show (*plugin);
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getWidth(), 838);
    EXPECT_EQ (window->getHeight(), 301);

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

    ModuleWindow::close (window);
}

// A VST2 host cannot ask the plug-in before it sizes its window: it sizes the window and
// the plug-in's view in it. (JUCE's VST3 host asks the view's constraint first; a VST3
// host that does not is below.)
TEST (EditorModuleVst2, HostSizeOffTheRatioEndsAtTheRatioTruePicture)
{
    VO_REQUIRE_DISPLAY();
    settingsFile().deleteFile();

    auto plugin = ModuleTest::loadBuilt (Format::vst2, 48000.0, 512);
    ASSERT_NE (plugin, nullptr);
    VoPluginHost::pumpMessages (20);

    auto window = ModuleWindow::show (*plugin);
    ASSERT_NE (window, nullptr);

    const auto handle = (unsigned long) (juce::pointer_sized_uint) window->getPeer()->getNativeHandle();
    const auto view = [&] { return VoXDesktop::innermostFirstChild (handle); };
    const auto sizeIs = [&] (int w, int h)
    {
        return VoXDesktop::windowSize (view()) == std::make_pair (w, h) && window->getWidth() == w && window->getHeight() == h;
    };

    // The framework's VST2 host forwards its size to the plug-in's window only from its
    // idle timer and may miss the first, so the host sizes again, as a continued drag
    // does, until the condition holds.
    const auto sizeUntil = [&] (int w, int h, const std::function<bool()>& condition)
    {
        for (int attempt = 0; attempt < 20 && ! condition(); ++attempt)
        {
            window->setSize (w, h);
            VoXDesktop::resizeWindow (view(), (unsigned) w, (unsigned) h);

            for (int waited = 0; waited < 500 && ! condition(); waited += 10)
                VoPluginHost::pumpMessages (10);
        }

        return condition();
    };

    struct Case { int width, height, pictureWidth, pictureHeight; };

    for (const auto& s : { Case { 1000, 666, 1000, 359 }, Case { 1500, 451, 1257, 451 } })
    {
        // The picture at the ratio-true size.
        std::vector<unsigned long> reference;
        ASSERT_TRUE (sizeUntil (s.pictureWidth, s.pictureHeight, [&]
        {
            if (! sizeIs (s.pictureWidth, s.pictureHeight))
                return false;

            reference = VoXDesktop::grabWindow (handle, s.pictureWidth, s.pictureHeight);
            return drawn (reference);
        }));

        // The plug-in's window sized off the ratio: the plug-in asks for the ratio-true
        // size, which this host grants: the same picture as before.
        VoXDesktop::resizeWindow (view(), (unsigned) s.width, (unsigned) s.height);
        size_t differing = 0;
        EXPECT_TRUE (pumpUntil ([&]
        {
            if (! sizeIs (s.pictureWidth, s.pictureHeight))
                return false;

            differing = differingPixels (VoXDesktop::grabWindow (handle, s.pictureWidth, s.pictureHeight), s.pictureWidth, s.pictureHeight,
                                         reference, s.pictureWidth, s.pictureHeight, {});
            return differing <= reference.size() / 1000;
        })) << s.width << " x " << s.height << ": the plug-in's view " << VoXDesktop::windowSize (view()).first << " x "
            << VoXDesktop::windowSize (view()).second << ", the host " << window->getWidth() << " x " << window->getHeight()
            << ", " << differing << " pixels differ";
    }

    ModuleWindow::close (window);
}

// A host that embeds the VST3 view in its own window and, when the user drags that
// window's frame, gives the view the window's size without asking it first (onSize).
TEST (EditorModuleVst3, ViewSizedOffTheRatioByItsHostKeepsARatioTruePicture)
{
    VO_REQUIRE_DISPLAY();
    settingsFile().deleteFile();

    auto plugin = ModuleTest::loadBuilt (Format::vst3, 48000.0, 512);
    ASSERT_NE (plugin, nullptr);
    VoPluginHost::pumpMessages (20);

    juce::Component window;
    window.setBounds (20, 20, 1600, 800);
    window.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    window.setVisible (true);
    ASSERT_TRUE (pumpUntil ([&] { return window.isShowing(); }));
    const auto handle = (unsigned long) (juce::pointer_sized_uint) window.getPeer()->getNativeHandle();

    struct Case { int width, height, pictureWidth, pictureHeight; };

    for (const bool hostKeepsItsSize : { true, false })
    {
        VoPluginHost::Vst3ViewHost host (*plugin, VoPluginHost::builtModulePath (Format::vst3), window);
        ASSERT_TRUE (host.isOpen());
        host.setKeepsItsSize (hostKeepsItsSize);

        const auto viewIs = [&] (int w, int h) { return VoXDesktop::firstChildSize (handle) == std::make_pair (w, h); };

        for (const auto& s : { Case { 1000, 666, 1000, 359 }, Case { 1500, 451, 1257, 451 } })
        {
            // The picture at the ratio-true size.
            host.setViewSize (s.pictureWidth, s.pictureHeight);
            ASSERT_TRUE (pumpUntil ([&] { return viewIs (s.pictureWidth, s.pictureHeight); }));
            std::vector<unsigned long> reference;
            ASSERT_TRUE (pumpUntil ([&] { reference = VoXDesktop::grabWindow (handle, s.pictureWidth, s.pictureHeight);
                                          return drawn (reference); }));

            // The frame dragged off the ratio: the view asks for the ratio-true size.
            host.setViewSize (s.width, s.height);
            const auto asked = [&] { return ! host.getRequestedSizes().empty()
                                            && host.getRequestedSizes().back() == juce::Point<int> (s.pictureWidth, s.pictureHeight); };
            EXPECT_TRUE (pumpUntil (asked)) << s.width << " x " << s.height;

            // A host that keeps its size shows the ratio-true picture centred on black; one
            // that grants the request shows it at that size.
            const auto w = hostKeepsItsSize ? s.width : s.pictureWidth;
            const auto h = hostKeepsItsSize ? s.height : s.pictureHeight;
            const juce::Point<int> offset ((w - s.pictureWidth) / 2, (h - s.pictureHeight) / 2);
            size_t differing = 0;

            EXPECT_TRUE (pumpUntil ([&]
            {
                if (! viewIs (w, h))
                    return false;

                differing = differingPixels (VoXDesktop::grabWindow (handle, w, h), w, h, reference, s.pictureWidth, s.pictureHeight, offset);
                return differing <= reference.size() / 1000;
            })) << s.width << " x " << s.height << (hostKeepsItsSize ? ", kept" : ", granted") << ": the view "
                << VoXDesktop::firstChildSize (handle).first << " x " << VoXDesktop::firstChildSize (handle).second
                << ", " << differing << " pixels differ";
        }

        // Below the smallest size the view keeps its limits and asks for them (the
        // framework's wrapper may round the width up by a pixel).
        host.setViewSize (100, 100);
        const auto smallest = [] (int w, int h) { return h == 172 && w >= 479 && w <= 480; };
        EXPECT_TRUE (pumpUntil ([&] { const auto r = host.getRequestedSizes(); return ! r.empty() && smallest (r.back().x, r.back().y); }));

        if (! hostKeepsItsSize)
            EXPECT_TRUE (pumpUntil ([&] { const auto v = VoXDesktop::firstChildSize (handle); return smallest (v.first, v.second); }));

        VoXDesktop::ignoreErrorsFromClosedWindows();
    }

    VoPluginHost::pumpMessages (20);
}

TEST_P (EditorModule, OpensWithoutOpenGLWithOpenGLStoredOn)
{
    VO_REQUIRE_DISPLAY();
    if (VoXDesktop::offersOpenGL())
        GTEST_SKIP() << "this display offers OpenGL; ctest runs this test on ones without";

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
        const auto hostsHandler = VoXDesktop::currentErrorHandler();
        auto window = ModuleWindow::show (*plugin);
        ASSERT_NE (window, nullptr);

        // The plug-in's view draws its picture (in software) and nothing went wrong; the
        // host's X error handler is still the one in place.
        const auto handle = (unsigned long) (juce::pointer_sized_uint) window->getPeer()->getNativeHandle();
        EXPECT_TRUE (pumpUntil ([&] { return drawn (VoXDesktop::grabWindow (handle, window->getWidth(), window->getHeight())); }))
            << round;
        VoPluginHost::pumpMessages (20);
        EXPECT_EQ (xErrors.load(), 0) << round;
        EXPECT_EQ (VoXDesktop::currentErrorHandler(), hostsHandler) << round;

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
