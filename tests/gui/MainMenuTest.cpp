// The main menu: its items, and what each id does when the editor carries it out.
#include "EditorTestSupport.h"
#include "../lookandfeel/LookTestSupport.h"

using namespace VoEditorTest;

namespace
{
    using Handler = VoMainMenuHandler;

    // One expected menu row in order; a separator is written as id 0 with empty text.
    struct MenuRow
    {
        int id;            // 0 for a separator
        const char* text;
    };

    // The full menu, top to bottom; ids 100000004 and 100000005 are not in it.
    const MenuRow expectedMenu[] = {
        { 100000001, "Save" }, { 100000002, "Save as..." }, { 100000015, "Copy to Clipboard" },
        { 100000016, "Paste From Clipboard" }, { 0, "" }, { 100000003, "Initialize All Param Values" }, { 0, "" },
        { 100000006, "Set Preset Folder Location" }, { 100000007, "Open Preset Folder" }, { 0, "" },
        { 100000017, "Use OpenGL" }, { 0, "" }, { 100000014, "Reset Window Size" }, { 0, "" },
        { 100000008, "Visit VO-Plugins" }, { 100000009, "Go to Manual Page" }, { 100000010, "Bug Report" },
        { 0, "" }, { 100000013, "About" },
    };

    /** The one plain message box that opens (no title, no icon, one button), waiting for
        it; returns the text it draws, or an empty text when there is no such box. */
    juce::String waitForPlainMessageBox()
    {
        // Pumps the message loop until exactly one alert window is open; if that never happens,
        // returns empty text.
        if (! MessageLoop::pumpUntil ([] { return openAlertWindows().size() == 1; }))
            return {};

        auto* alert = openAlertWindows().front();
        EXPECT_EQ (alert->getName(), "");
        EXPECT_EQ (alert->getAlertType(), juce::MessageBoxIconType::NoIcon);
        EXPECT_EQ (alert->getNumButtons(), 1);
        // The text is taken from the alert as drawn, so it covers the message and the button
        // label.
        return VoLookTest::renderComponent (*alert).text;
    }

    /** Sets a few parameters away from their defaults, including both locked sections. */
    void moveParameters (Processor& p)
    {
        // Each listed parameter moves to whichever of 0.1 and 0.9 lies on the other side of 0.5
        // from its default, so it is certain to leave the default: a default of 1.0 moves to 0.1
        // and one of 0.3 to 0.9.
        for (int i : { 1, 5, 20, 30, 40, 45, 47, 48 })
            p.setParameterNormalised (i, p.getDefaultNormalised (i) > 0.5f ? 0.1f : 0.9f);
    }
}

TEST_F (EditorTest, MainMenuItemsIdsOrderAndTick)
{
    auto& e = openEditor();

    // The menu is built with the OpenGL switch both off and on; only the tick should differ.
    for (const bool openGLOn : { false, true })
    {
        const auto menu = e.buildMainMenu (openGLOn);
        juce::PopupMenu::MenuItemIterator it (menu);
        size_t row = 0;

        while (it.next())
        {
            // ASSERT stops before a menu longer than expected is indexed past the end of the
            // table.
            ASSERT_LT (row, std::size (expectedMenu));
            const auto& item = it.getItem();
            const auto& expected = expectedMenu[row++];
            EXPECT_EQ (item.isSeparator, expected.id == 0) << row;
            EXPECT_EQ (item.itemID, expected.id) << row;
            EXPECT_EQ (item.text, juce::String (expected.text)) << row;
            EXPECT_TRUE (item.isEnabled) << row;
            // Only the OpenGL item may carry a tick, and only when the switch is on.
            EXPECT_EQ (item.isTicked, openGLOn && item.itemID == Handler::menuOpenGL) << row;
        }

        // Matching the row count catches a menu shorter than expected.
        EXPECT_EQ (row, std::size (expectedMenu));
    }
}

TEST_F (EditorTest, MenuButtonOpensTheMenuWhoseDismissalDoesNothing)
{
    VO_REQUIRE_DISPLAY();
    auto& e = openEditor();
    OnDesktop window (e);
    const auto before = snapshot (*processor);
    const auto components = juce::Desktop::getInstance().getNumComponents();

    auto& button = buttonWithId (e, "menu");
    // The button is put into the down state first, so the next check shows that opening the menu
    // returns it to normal.
    button.setState (juce::Button::buttonDown);
    button.triggerClick();
    // An open popup menu adds a desktop component, so a rise in the count means the menu has
    // appeared.
    ASSERT_TRUE (MessageLoop::pumpUntil ([&] { return juce::Desktop::getInstance().getNumComponents() > components; }));
    EXPECT_EQ (button.getState(), juce::Button::buttonNormal);

    // Dismissing the menu without a choice leaves every parameter as it was.
    juce::PopupMenu::dismissAllActiveMenus();
    ASSERT_TRUE (MessageLoop::pumpUntil ([&] { return juce::Desktop::getInstance().getNumComponents() == components; }));
    EXPECT_EQ (snapshot (*processor), before);

    // An editor closed while its menu is open is left alone by the menu's answer.
    button.triggerClick();
    ASSERT_TRUE (MessageLoop::pumpUntil ([&] { return juce::Desktop::getInstance().getNumComponents() > components; }));
    // The editor is destroyed while its menu is still open; the dismissal that follows must not
    // reach it.
    editor.reset();
    juce::PopupMenu::dismissAllActiveMenus();
    EXPECT_TRUE (MessageLoop::pumpUntil ([&] { return juce::Desktop::getInstance().getNumComponents() < components; }));
}

TEST_F (EditorTest, InitialiseKeepsLockedSectionsAndNamesThePresetInit)
{
    auto& e = openEditor();
    moveParameters (*processor);
    // Turning on the input lock locks the input section for the initialise below.
    processor->setParameterNormalised (Processor::inLockIndex, 1.0f);
    processor->setPresetName ("Lead");
    processor->setCurrentPresetPath ("/presets/Lead.zip");
    const auto moved = snapshot (*processor);

    e.handleMenuResult (Handler::menuInitialise);

    for (int i = 0; i < Processor::numParameters; ++i)
    {
        // Only the input lock and the input level keep their moved values; every other parameter
        // returns to its default.
        const auto locked = i == Processor::inLockIndex || i == Processor::inLevelIndex;
        EXPECT_FLOAT_EQ (processor->getParameterNormalised (i), locked ? moved[(size_t) i] : processor->getDefaultNormalised (i)) << i;
    }

    // Initialise names the preset init with the modified star and clears the stored preset path.
    EXPECT_EQ (processor->getPresetName(), "init*");
    EXPECT_EQ (processor->getCurrentPresetPath(), "");

    // The modified mark that the edits start adds no second star.
    ASSERT_TRUE (MessageLoop::pumpUntil ([&] { return ! processor->isTimerRunning (Processor::modifiedMarkTimer); }));
    EXPECT_EQ (processor->getPresetName(), "init*");
    EXPECT_TRUE (MessageLoop::pumpUntil ([&] {
        // The menu bar's preset button is waited for, since it shows the new name only after the
        // message loop runs.
        return e.getMainPanel()->getMenuBar()->getMenuButton (VoPluginMenuPanel::presetButton).getButtonText() == "init*"; }));
}

TEST_F (EditorTest, ReservedAndNegativeIdsDoNothing)
{
    VO_REQUIRE_DISPLAY();
    auto& e = openEditor();
    moveParameters (*processor);
    const auto before = snapshot (*processor);
    const auto name = processor->getPresetName();

    // Ids outside the menu, negative ids and 0 each leave parameters, preset name, alerts and
    // editor size unchanged.
    for (const int id : { 100000004, 100000005, -1, -100000001, 0 })
        e.handleMenuResult (id);

    // Pumping gives any asynchronous work started by these ids time to happen before the checks.
    MessageLoop::pump (20);
    EXPECT_EQ (snapshot (*processor), before);
    EXPECT_EQ (processor->getPresetName(), name);
    EXPECT_TRUE (openAlertWindows().empty());
    EXPECT_EQ (e.getBounds(), juce::Rectangle<int> (0, 0, 838, 301));
}

TEST_F (EditorTest, CopyAndPasteGoThroughTheSystemClipboard)
{
    VO_REQUIRE_DISPLAY();
    moveParameters (*processor);
    processor->setPresetName ("Copied");
    openEditor().handleMenuResult (Handler::menuCopy);

    // Another X client reads what was copied...
    const auto copied = VoXDesktop::readClipboard ([] { MessageLoop::pump (5); });
    // The clipboard holds exactly the processor's state text.
    EXPECT_EQ (juce::String::fromUTF8 (copied.data(), (int) copied.size()), processor->getStateAsText());
    const auto expected = snapshot (*processor);

    // ...and offers it back to a fresh instance, which takes it over.
    VoXDesktop::ClipboardOwner owner (copied);
    ASSERT_TRUE (owner.ownsSelection());
    // The editor is destroyed before the processor it uses is replaced.
    editor.reset();
    processor = std::make_unique<Processor>();
    openEditor().handleMenuResult (Handler::menuPaste);
    EXPECT_EQ (snapshot (*processor), expected);
    // The preset name arrives through the message loop, so it is waited for.
    EXPECT_TRUE (MessageLoop::pumpUntil ([&] { return processor->getPresetName() == "Copied"; }));
}

TEST_F (EditorTest, PasteOfAnythingButOurDocumentChangesNothing)
{
    VO_REQUIRE_DISPLAY();
    auto& e = openEditor();
    moveParameters (*processor);
    ASSERT_TRUE (MessageLoop::pumpUntil ([&] { return ! processor->isTimerRunning (Processor::modifiedMarkTimer); }));
    processor->setPresetName ("Mine");
    const auto before = snapshot (*processor);
    const auto ours = processor->getStateAsText();

    // Our root element with a padding attribute of 3 << 20, that is 3145728, characters.
    const std::string huge = "<VERAZIVAZED svf_cf=\"0.25\" pad=\"" + std::string (3 << 20, 'x') + "\"/>";
    // Our own document with its root element renamed, so only the root tag tells it apart.
    const std::string otherPlugin = juce::String (ours).replace ("VERAZIVAZED", "OTHERPLUGIN").toStdString();

    struct Case { const char* what; std::string text; bool answers; };
    const Case cases[] = {
        { "plain text", "hello", true },
        { "another plug-in's document", otherPlugin, true },
        { "huge text", huge, true },
        { "empty text", "", true },
        { "an owner that never answers", ours.toStdString(), false },
    };

    for (const auto& c : cases)
    {
        // Each owner takes the clipboard for one case and releases it when the loop iteration
        // ends.
        VoXDesktop::ClipboardOwner owner (c.text, c.answers);
        e.handleMenuResult (Handler::menuPaste);
        // Pumping lets an asynchronous paste finish before state and name are compared.
        MessageLoop::pump (20);
        EXPECT_EQ (snapshot (*processor), before) << c.what;
        EXPECT_EQ (processor->getPresetName(), "Mine") << c.what;
    }

    // No clipboard owner at all.
    e.handleMenuResult (Handler::menuPaste);
    EXPECT_EQ (snapshot (*processor), before);
}

TEST_F (EditorTest, OpenPresetFolderHandsTheFolderToTheDesktopAsOneArgument)
{
    VO_REQUIRE_DISPLAY();
    // The opener records the arguments the editor hands to the desktop, and its folder gives the
    // test a place to create folders.
    VoEditorTest::FakeOpener opener;
    auto& e = openEditor();

    // Nothing for an empty location, a message for a missing folder.
    processor->setPresetLocation ({});
    e.handleMenuResult (Handler::menuOpenPresetFolder);
    EXPECT_TRUE (openAlertWindows().empty());

    const auto missing = opener.folder.getChildFile ("not there");
    processor->setPresetLocation (missing.getFullPathName());
    e.handleMenuResult (Handler::menuOpenPresetFolder);
    const auto message = waitForPlainMessageBox();
    EXPECT_TRUE (message.contains ("Presetfoldernotfound")) << message;
    closeAlertWindows();

    // A folder whose name would run commands in a shell.
    const auto nasty = opener.folder.getChildFile ("My Presets; touch pwned $(touch pwned2) `touch pwned3` 'q\"");
    ASSERT_TRUE (nasty.createDirectory());
    processor->setPresetLocation (nasty.getFullPathName());
    e.handleMenuResult (Handler::menuOpenPresetFolder);

    const auto args = opener.waitForArguments();
    // The whole path has to arrive as one argument, equal to the folder's full path.
    ASSERT_EQ (args.size(), 1) << args.joinIntoString ("|");
    EXPECT_EQ (args[0], nasty.getFullPathName());

    // None of the files the name would create through a shell exists, either in the working
    // directory or in the opener's folder.
    for (auto* name : { "pwned", "pwned2", "pwned3" })
    {
        EXPECT_FALSE (juce::File::getCurrentWorkingDirectory().getChildFile (name).exists()) << name;
        EXPECT_FALSE (opener.folder.getChildFile (name).exists()) << name;
    }
}

TEST_F (EditorTest, WebLinksOpenTheThreePagesInTheBrowser)
{
    VO_REQUIRE_DISPLAY();
    auto& e = openEditor();

    // Each id is paired with the one address it must open; the opener has to receive exactly that
    // address as its only argument.
    const std::pair<int, const char*> links[] = {
        { Handler::menuVisitHome, "https://vo-plugins.invalid/" },
        { Handler::menuManual, "https://vo-plugins.invalid/manuals/vo-zuvad-ariv" },
        { Handler::menuBugReport, "https://vo-plugins.invalid/contact" },
    };

    for (const auto& [id, address] : links)
    {
        // A fresh opener for each link keeps one link's arguments from showing up in the next
        // link's check.
        VoEditorTest::FakeOpener opener;
        e.handleMenuResult (id);
        const auto args = opener.waitForArguments();
        ASSERT_EQ (args.size(), 1) << address;
        EXPECT_EQ (args[0], address);
    }
}

TEST_F (EditorTest, AboutBoxNamesThePlugInTheMakerAndTheYear)
{
    VO_REQUIRE_DISPLAY();
    auto& e = openEditor();
    e.handleMenuResult (Handler::menuAbout);
    const auto text = waitForPlainMessageBox();
    // The box has to name the plug-in, its maker and the year, and show an OK button.
    for (auto* part : { "VO-Zuvad_ariv", "VO-Plugins", "2026", "OK" })
        EXPECT_TRUE (text.contains (part)) << part << " in " << text;

    // Closing the editor with the box open leaves nothing dangling.
    editor.reset();
    closeAlertWindows();
}

TEST_F (EditorTest, OpenGLIsSwitchedOnAndOffOnARealWindow)
{
    VO_REQUIRE_DISPLAY();
    if (! VoXDesktop::offersOpenGL())
        GTEST_SKIP() << "no OpenGL on this display";
    auto& e = openEditor();
    OnDesktop window (e);
    const auto& context = e.getOpenGLContext();
    // isOpenGLUsable is true here because the display was found to offer OpenGL.
    EXPECT_TRUE (e.isOpenGLUsable());

    EXPECT_TRUE (e.getRenderingEngines().contains ("OpenGL Renderer"));
    // With a window, more than one engine is listed, and the OpenGL renderer comes last.
    EXPECT_EQ (e.getRenderingEngines()[e.getRenderingEngines().size() - 1], "OpenGL Renderer");
    EXPECT_GT (e.getRenderingEngines().size(), 1);

    // Two rounds check that OpenGL can be switched on again after it has been switched off.
    for (int round = 0; round < 2; ++round)
    {
        e.handleMenuResult (Handler::menuOpenGL);
        EXPECT_TRUE (processor->openGLEnabled);
        EXPECT_EQ (context.getTargetComponent(), &e);
        // Attaching happens asynchronously, so the native context is waited for; detaching,
        // checked below, takes effect at once.
        ASSERT_TRUE (MessageLoop::pumpUntil ([&] { return context.isAttached() && context.getRawContext() != nullptr; }));

        e.handleMenuResult (Handler::menuOpenGL);
        EXPECT_FALSE (processor->openGLEnabled);
        EXPECT_EQ (context.getTargetComponent(), nullptr);
        EXPECT_FALSE (context.isAttached());
    }

    // An editor opened with the switch on starts with the context, and closes cleanly.
    editor.reset();
    // Setting the switch before the editor opens lets the new editor start with the context aimed
    // at itself.
    processor->openGLEnabled = true;
    auto& again = openEditor();
    EXPECT_EQ (again.getOpenGLContext().getTargetComponent(), &again);
    OnDesktop secondWindow (again);
    EXPECT_TRUE (MessageLoop::pumpUntil ([&] { return again.getOpenGLContext().isAttached(); }));
}

TEST_F (EditorTest, OpenGLDrawsTheSamePictureAsTheSoftwareRenderer)
{
    VO_REQUIRE_DISPLAY();
    if (! VoXDesktop::offersOpenGL())
        GTEST_SKIP() << "no OpenGL on this display";
    auto& e = openEditor();
    OnDesktop window (e);
    // The peer's native handle is used as the window id for grabbing and for counting child
    // windows.
    const auto handle = (unsigned long) (juce::pointer_sized_uint) e.getPeer()->getNativeHandle();
    const auto grab = [&] { return VoXDesktop::grabWindow (handle, e.getWidth(), e.getHeight()); };

    // Share of the content area's background colour, and of pixels two pictures disagree on.
    const auto backgroundShare = [] (const std::vector<unsigned long>& p)
    {
        // Share of pixels exactly equal to the content area's background; an empty grab counts as
        // 0.
        return p.empty() ? 0.0 : (double) std::count (p.begin(), p.end(), 0x2f3337UL) / (double) p.size();
    };

    const auto differingShare = [] (const std::vector<unsigned long>& a, const std::vector<unsigned long>& b)
    {
        // Grabs of different sizes, or empty grabs, count as disagreeing completely.
        if (a.size() != b.size() || a.empty())
            return 1.0;

        size_t differing = 0;
        // A pixel differs when any of its three low 8-bit channels differs by more than 48: 0x2f
        // against 0x60 differs by 49 and counts, and the top byte is ignored.
        for (size_t i = 0; i < a.size(); ++i)
            for (int shift : { 0, 8, 16 })
                if (std::abs ((int) ((a[i] >> shift) & 0xff) - (int) ((b[i] >> shift) & 0xff)) > 48)
                {
                    ++differing;
                    break;
                }

        return (double) differing / (double) a.size();
    };

    std::vector<unsigned long> before;
    // The grab is retried until more than half of it is background, which shows the window has
    // been drawn.
    ASSERT_TRUE (MessageLoop::pumpUntil ([&] { before = grab(); return backgroundShare (before) > 0.5; }));
    EXPECT_EQ (VoXDesktop::childWindowCount (handle), 0);

    // With OpenGL on, the renderer draws into a window of its own over the editor's; a
    // new preset name on the menu bar must reach the screen through it...
    e.handleMenuResult (VoMainMenuHandler::menuOpenGL);
    // The new preset name changes the menu bar, so the OpenGL picture has to differ from the first
    // grab by more than 0.05% of its pixels while staying mostly background.
    processor->setPresetName ("Drawn by the OpenGL renderer");
    std::vector<unsigned long> openGL;
    ASSERT_TRUE (MessageLoop::pumpUntil ([&] {
        openGL = grab();
        return e.getOpenGLContext().isAttached() && VoXDesktop::childWindowCount (handle) == 1
               && differingShare (before, openGL) > 0.0005 && backgroundShare (openGL) > 0.5; }))
        << "differing: " << differingShare (before, openGL) << ", background " << backgroundShare (openGL);

    // ...and the software renderer then draws the same picture.
    e.handleMenuResult (VoMainMenuHandler::menuOpenGL);
    // After OpenGL is switched off the editor is repainted, so the software renderer draws a new
    // picture to compare.
    e.repaint();
    std::vector<unsigned long> software;
    EXPECT_TRUE (MessageLoop::pumpUntil ([&] {
        software = grab();
        // The child window has to disappear, and fewer than 1% of pixels may disagree with the
        // OpenGL picture.
        return VoXDesktop::childWindowCount (handle) == 0 && differingShare (software, openGL) < 0.01; }))
        << "differing: " << differingShare (software, openGL);
}

TEST_F (EditorTest, WithoutAWindowOnlyTheOpenGLEngineIsListed)
{
    auto& e = openEditor();
    // Without a window, the list holds only the OpenGL renderer, at index 0.
    EXPECT_EQ (e.getRenderingEngines(), juce::StringArray { "OpenGL Renderer" });

    // Selecting another engine without a window only detaches the context. OpenGL itself
    // is attached only where the display offers it.
    e.setRenderingEngine (0);
    EXPECT_EQ (e.getOpenGLContext().getTargetComponent(), e.isOpenGLUsable() ? &e : nullptr);
    // An index past the end of the list leaves the context detached.
    e.setRenderingEngine (5);
    EXPECT_EQ (e.getOpenGLContext().getTargetComponent(), nullptr);
}
