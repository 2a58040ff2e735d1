// The editor as the interface's button listener, and the menu bar that reports to it.
#include "EditorTestSupport.h"

using namespace VoEditorTest;

namespace
{
    // Collects the parameter indices that a section's rows name, with duplicates merged, so the
    // set is exactly what that section's button may touch.
    std::set<int> rowIndices (const std::vector<VoParamBase::RandomizeRow>& rows)
    {
        std::set<int> indices;
        for (const auto& r : rows)
            indices.insert (r.index);
        return indices;
    }

    // Compares the two snapshots by exact float equality and walks only the length of before, so
    // after must be at least that long; two snapshots of the same processor meet this.
    std::set<int> changedIndices (const std::vector<float>& before, const std::vector<float>& after)
    {
        std::set<int> changed;
        for (size_t i = 0; i < before.size(); ++i)
            if (before[i] != after[i])
                changed.insert ((int) i);
        return changed;
    }

    /** Every parameter but the locks and the filter mode moved off its default. */
    void moveAll (Processor& p)
    {
        // Starting at 1 leaves index 0, the filter mode, alone. Each moved parameter goes to 0.2
        // if its default is above 0.5 and to 0.8 otherwise, so the value set differs from the
        // default: a default of 0.7 gets 0.2, and a default of 0.5 gets 0.8.
        for (int i = 1; i < Processor::numParameters; ++i)
            if (i != Processor::inLockIndex && i != Processor::outLockIndex)
                p.setParameterNormalised (i, p.getDefaultNormalised (i) > 0.5f ? 0.2f : 0.8f);
    }

    // One expected menu-bar button. An empty id or tooltip means the button is expected to have
    // none.
    struct MenuBarRow
    {
        const char* text;
        const char* id;
        const char* tooltip;
    };
}

TEST_F (EditorTest, RandomizeAndClearButtonsActOnTheirSectionOnly)
{
    auto& e = openEditor();
    // Only the filter and amp buttons have a section here. Every other case keeps an empty
    // section, which means its click must change no parameter.
    const auto svf = rowIndices (VoParamBase::getSvfRows());
    const auto amp = rowIndices (VoParamBase::getAmpRows());

    struct Case { const char* id; std::set<int> section; bool clears; };
    // The last three IDs differ from real ones only by case, a trailing space or a missing suffix,
    // so they check that the editor matches IDs exactly and ignores near misses.
    const Case cases[] = {
        { "rnd_filt", svf, false }, { "clr_filt", svf, true }, { "rnd_amp", amp, false }, { "clr_amp", amp, true },
        { "rnd_mod1", {}, false }, { "clr_mod1", {}, true }, { "rnd_mod2", {}, false }, { "clr_mod2", {}, true },
        { "rnd_fx1", {}, false }, { "clr_fx1", {}, true }, { "rnd_fx2", {}, false }, { "clr_fx2", {}, true },
        { "RND_FILT", {}, false }, { "clr_amp ", {}, true }, { "rnd", {}, false },
    };

    for (const auto& c : cases)
    {
        // A bare button that only carries the ID is handed to buttonClicked, so the editor's
        // reaction is tested by ID alone, apart from the real button.
        juce::TextButton button;
        button.setComponentID (c.id);
        // Moving everything before each case means a clear has something to reset, and values left
        // by the previous case do not hide a change.
        moveAll (*processor);
        const auto before = snapshot (*processor);

        e.buttonClicked (&button);
        const auto after = snapshot (*processor);
        const auto changed = changedIndices (before, after);

        // Any change outside the section fails. For an empty section, that means any change at all
        // fails.
        for (auto i : changed)
            EXPECT_TRUE (c.section.count (i) == 1) << c.id << " changed " << i;

        if (c.clears)
        {
            // A clear must bring every parameter of its section back to its default normalised
            // value, compared within float tolerance.
            for (auto i : c.section)
                EXPECT_FLOAT_EQ (after[(size_t) i], processor->getDefaultNormalised (i)) << c.id << " " << i;
        }
        else if (! c.section.empty())
        {
            // A randomize only has to move at least one parameter of its section. It is not
            // required to move each one.
            EXPECT_FALSE (changed.empty()) << c.id;
        }
    }
}

TEST_F (EditorTest, UndoAndRedoButtonsStepThroughTheEdits)
{
    auto& e = openEditor();
    auto& undo = buttonWithId (e, "undo");
    auto& redo = buttonWithId (e, "redo");

    // Nothing to undo or redo: nothing happens.
    ASSERT_TRUE (MessageLoop::pumpUntil ([&] { return ! processor->isTimerRunning (Processor::clearUndoTimer); }));
    // The wait above lets the start-up timer that clears the undo history finish, so the baseline
    // is taken with nothing to undo or redo.
    const auto initial = snapshot (*processor);
    e.buttonClicked (&undo);
    e.buttonClicked (&redo);
    EXPECT_EQ (snapshot (*processor), initial);

    // Index 5 is moved by the processor directly, standing for an edit that undo should reverse.
    processor->setParameterNormalised (5, 0.75f);
    // Waits for undoStepTimer to stop, so the edit is closed as an undo step before undo is
    // clicked.
    ASSERT_TRUE (MessageLoop::pumpUntil ([&] { return ! processor->isTimerRunning (Processor::undoStepTimer); }));

    e.buttonClicked (&undo);
    // Undo must restore every parameter, not only index 5, to the baseline.
    EXPECT_EQ (snapshot (*processor), initial);
    e.buttonClicked (&redo);
    EXPECT_FLOAT_EQ (processor->getParameterNormalised (5), 0.75f);
}

TEST_F (EditorTest, MenuBarButtonsTextsIdsAndTooltips)
{
    auto& bar = *openEditor().getMainPanel()->getMenuBar();

    // The rows are in button order. The first eight are menu buttons 0 to 7, and the last two are
    // the undo and redo buttons.
    const MenuBarRow rows[] = {
        { "ver 1.0.1", "", "" }, { "Free", "", "" }, { "Menu", "menu", "Menu  :  opens the plugin menu" },
        { "Preset", "preset", "Preset  :  opens the preset select menu" }, { "<", "preset_left", "" },
        { "<", "preset_right", "" }, { "Save", "save", "Save  :  overwrites current active preset" },
        { "Save As", "saveas", "Save as  :  creats a preset with a new name" },
        { "Undo", "undo", "Undo  :  negates the last edit" }, { "Redo", "redo", "Redo  :  negates the last redo" },
    };

    for (int i = 0; i < 10; ++i)
    {
        // For i below 8 this reads menu button i, and otherwise undo/redo button i − 8. For
        // example, i = 9 reads undo/redo button 1, which is expected to show "Redo".
        auto& b = i < 8 ? bar.getMenuButton (i) : bar.getUndoRedoButton (i - 8);
        EXPECT_EQ (b.getButtonText(), rows[i].text) << i;
        EXPECT_EQ (b.getComponentID(), rows[i].id) << i;
        EXPECT_EQ (b.getTooltip(), rows[i].tooltip) << i;
        // Every button, whether a text or a clickable one, must carry the same four colours.
        EXPECT_EQ (b.findColour (juce::TextButton::buttonOnColourId).getARGB(), 0xddffffffu) << i;
        EXPECT_EQ (b.findColour (juce::TextButton::buttonColourId).getARGB(), 0xff000000u) << i;
        EXPECT_EQ (b.findColour (juce::TextButton::textColourOnId).getARGB(), 0xff121212u) << i;
        EXPECT_EQ (b.findColour (juce::TextButton::textColourOffId).getARGB(), 0xff909090u) << i;

        // The version and edition are texts: they take no clicks.
        bool interceptsSelf = false, interceptsChildren = false;
        b.getInterceptsMouseClicks (interceptsSelf, interceptsChildren);
        // Only buttons 0 and 1, the version and the edition, must ignore clicks on themselves. The
        // flag for children is read but not checked.
        EXPECT_EQ (interceptsSelf, i > 1) << i;
    }

    EXPECT_TRUE (bar.isOpaque());
}

TEST_F (EditorTest, PresetButtonFollowsThePresetName)
{
    // A name set before the editor opens must already show when it is created.
    processor->setPresetName ("Bass One");
    auto& e = openEditor();
    auto& preset = e.getMainPanel()->getMenuBar()->getMenuButton (VoPluginMenuPanel::presetButton);
    EXPECT_EQ (preset.getButtonText(), "Bass One");

    processor->setPresetName ("Lead");
    // A later name reaches the button asynchronously, so messages are pumped until it shows.
    EXPECT_TRUE (MessageLoop::pumpUntil ([&] { return preset.getButtonText() == "Lead"; }));

    // An empty name keeps the last one shown.
    processor->setPresetName ({});
    // Nothing is awaited here, so a fixed pump gives any update time to land before the old name
    // is checked.
    MessageLoop::pump (30);
    EXPECT_EQ (preset.getButtonText(), "Lead");

    // A name set on another thread reaches the button through the message thread.
    std::thread ([this] { processor->setPresetName ("From the host"); }).join();
    // The background thread has already been joined, so its set has happened, and pumping delivers
    // it on the message thread.
    EXPECT_TRUE (MessageLoop::pumpUntil ([&] { return preset.getButtonText() == "From the host"; }));
}

TEST_F (EditorTest, PresetButtonWithoutALocationOpensNothing)
{
    auto& e = openEditor();
    processor->setPresetLocation ({});
    auto& preset = buttonWithId (e, "preset");
    const auto components = juce::Desktop::getInstance().getNumComponents();

    // The button is put in the down state first, so the test can see the click return it to
    // normal.
    preset.setState (juce::Button::buttonDown);
    e.buttonClicked (&preset);
    EXPECT_EQ (preset.getState(), juce::Button::buttonNormal);
    // The desktop component count is unchanged, so the click opened no menu or window.
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), components);
}

TEST_F (EditorTest, TooltipLineShowsTheTipOfTheControlUnderTheMouse)
{
    VO_REQUIRE_DISPLAY();
    auto& e = openEditor();
    OnDesktop window (e);
    auto& line = e.getTooltipLine();
    EXPECT_EQ (line.getName(), "tooltip");
    // The tooltip line polls on its own timer, which is expected to run every 123 ms.
    EXPECT_TRUE (line.isTimerRunning());
    EXPECT_EQ (line.getTimerInterval(), 123);

    const auto hover = [&] (juce::Component& c)
    {
        // Takes the control's centre in editor coordinates, moves the real mouse there, and sends
        // a move event through the editor's peer, so the line's next poll finds that control under
        // the mouse.
        const auto local = e.getLocalPoint (&c, c.getLocalBounds().getCentre()).toFloat();
        juce::Desktop::setMousePosition (e.localPointToGlobal (local).roundToInt());
        e.getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, local, {},
                                       juce::MouseInputSource::defaultPressure,
                                       juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
    };

    auto& menu = buttonWithId (e, "menu");
    hover (menu);
    EXPECT_TRUE (MessageLoop::pumpUntil ([&] { return line.getText() == "Menu  :  opens the plugin menu"; })) << line.getText();

    // This button has no tooltip, so the line must empty instead of keeping the Menu tip.
    hover (buttonWithId (e, "preset_left"));
    EXPECT_TRUE (MessageLoop::pumpUntil ([&] { return line.getText().isEmpty(); })) << line.getText();

    hover (e.getMainPanel()->getColourButton());
    // Only the prefix of the colour button's tip is fixed, so only the prefix is checked.
    EXPECT_TRUE (MessageLoop::pumpUntil ([&] { return line.getText().startsWith ("Color Selector  :  "); })) << line.getText();

    // A modal window blocks the control: no tip.
    juce::Component blocker;
    blocker.setBounds (0, 0, 10, 10);
    blocker.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    // A temporary desktop component in the modal state stands for a modal window that blocks the
    // editor.
    blocker.enterModalState (false);
    EXPECT_TRUE (MessageLoop::pumpUntil ([&] { return line.getText().isEmpty(); })) << line.getText();
    blocker.exitModalState (0);
    // The blocker leaves the modal state and the desktop before it is destroyed at the end of the
    // scope.
    blocker.removeFromDesktop();
}

TEST_F (EditorTest, TooltipLineShowsNoTipOfAnotherInstancesEditor)
{
    VO_REQUIRE_DISPLAY();
    auto& e = openEditor();
    OnDesktop window (e);

    Processor otherProcessor;
    // The cast checks that a second processor creates an editor of this same type, with its own
    // tooltip line.
    std::unique_ptr<Editor> other (dynamic_cast<Editor*> (otherProcessor.createEditor()));
    ASSERT_NE (other, nullptr);
    // The second editor is placed away from the first, so hovering one does not land on the other.
    other->setTopLeftPosition (30, 400);
    other->addToDesktop (juce::ComponentPeer::windowIsTemporary);
    other->setVisible (true);
    ASSERT_TRUE (MessageLoop::pumpUntil ([&] { return other->isShowing(); }));

    const auto hover = [] (Editor& owner, juce::Component& c)
    {
        const auto local = owner.getLocalPoint (&c, c.getLocalBounds().getCentre()).toFloat();
        juce::Desktop::setMousePosition (owner.localPointToGlobal (local).roundToInt());
        owner.getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, local, {},
                                           juce::MouseInputSource::defaultPressure,
                                           juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
    };

    // Over the other editor's Menu button: its line shows the tip, this one's stays empty.
    const juce::String tip = "Menu  :  opens the plugin menu";
    hover (*other, buttonWithId (*other, "menu"));
    EXPECT_TRUE (MessageLoop::pumpUntil ([&] { return other->getTooltipLine().getText() == tip; }));
    // Calling timerCallback directly makes this line poll now rather than waiting for its timer,
    // so its empty text is checked against the current mouse position.
    e.getTooltipLine().timerCallback();
    EXPECT_EQ (e.getTooltipLine().getText(), "");

    // And the other way round.
    hover (e, buttonWithId (e, "menu"));
    EXPECT_TRUE (MessageLoop::pumpUntil ([&] { return e.getTooltipLine().getText() == tip; }));
    other->getTooltipLine().timerCallback();
    EXPECT_EQ (other->getTooltipLine().getText(), "");

    other->removeFromDesktop();
}
