// The editor on a display without OpenGL with the OpenGL switch stored on: an X server
// without the GLX extension (some VNC set-ups), or one whose GLX refuses the indirect
// contexts a remote client gets (ssh -X). ctest runs this on such displays of its own
// (EditorWithoutGLX, EditorIndirectGLX); on a display with OpenGL it skips.
#include "EditorTestSupport.h"

using namespace VoEditorTest;

TEST_F (EditorTest, WithoutOpenGLTheEditorDrawsInSoftwareAndKeepsTheStoredSwitch)
{
    VO_REQUIRE_DISPLAY();
    if (VoXDesktop::offersOpenGL())
        GTEST_SKIP() << "this display offers OpenGL; ctest runs this test on ones without";

    // An X error would otherwise end the process, as it ended the host.
    auto& xErrors = VoXDesktop::countedXErrors();
    xErrors = 0;

    const auto hostsHandler = VoXDesktop::currentErrorHandler();

    processor->openGLEnabled = true;
    auto& e = openEditor();
    EXPECT_FALSE (e.isOpenGLUsable());

    // Asking the display left the host's error handler in place.
    EXPECT_EQ (VoXDesktop::currentErrorHandler(), hostsHandler);

    {
        OnDesktop window (e);
        ASSERT_TRUE (e.isShowing());

        // Drawn in software: the window shows the content background, with no OpenGL
        // window over it.
        const auto handle = (unsigned long) (juce::pointer_sized_uint) e.getPeer()->getNativeHandle();
        EXPECT_TRUE (MessageLoop::pumpUntil ([&]
        {
            const auto pixels = VoXDesktop::grabWindow (handle, e.getWidth(), e.getHeight());
            return std::count (pixels.begin(), pixels.end(), 0x2f3337UL) > (long) pixels.size() / 2;
        }));
        EXPECT_EQ (VoXDesktop::childWindowCount (handle), 0);
        EXPECT_EQ (e.getOpenGLContext().getTargetComponent(), nullptr);
        EXPECT_FALSE (e.getOpenGLContext().isAttached());

        // The menu says so: the item is disabled and unticked although the switch is on.
        juce::PopupMenu::MenuItemIterator it (e.buildMainMenu (processor->openGLEnabled, e.isOpenGLUsable()));
        bool found = false;

        while (it.next())
        {
            const auto& item = it.getItem();
            if (item.itemID != VoMainMenuHandler::menuOpenGL)
                continue;

            found = true;
            EXPECT_FALSE (item.isEnabled);
            EXPECT_FALSE (item.isTicked);
            EXPECT_EQ (item.text, "Use OpenGL (not available on this display)");
        }

        EXPECT_TRUE (found);

        // Neither the menu id nor the OpenGL engine attach anything.
        e.handleMenuResult (VoMainMenuHandler::menuOpenGL);
        e.setRenderingEngine (e.getRenderingEngines().indexOf ("OpenGL Renderer"));
        e.setSize (1198, 430);
        MessageLoop::runPendingMessages();
        EXPECT_EQ (e.getOpenGLContext().getTargetComponent(), nullptr);
        EXPECT_TRUE (processor->openGLEnabled);
        EXPECT_EQ (VoXDesktop::childWindowCount (handle), 0);
    }

    editor.reset();
    MessageLoop::runPendingMessages();
    EXPECT_EQ (xErrors.load(), 0);

    // The user's choice stays stored for a display that has OpenGL.
    processor->saveSettings();
    EXPECT_EQ (readSettings()["openglonoff"], "1");
}
