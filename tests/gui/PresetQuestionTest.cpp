// The real overwrite question and failure message, shown on the (Xvfb) display.
#include <gtest/gtest.h>
#include "../lookandfeel/LookTestSupport.h"
#include "MessageLoop.h"
#include "gui/VoMainMenuHandler.h"
#include "lookandfeel/VoCLAF_Skein_Main.h"
#include "DisplayCheck.h"   // last: Xlib's macros clash with the framework's names

namespace
{
    // Re-declares askToOverwrite and showSaveFailure in a struct, whose members are public, so the
    // tests can call the real dialogs.
    struct Handler : VoMainMenuHandler
    {
        using VoMainMenuHandler::VoMainMenuHandler;
        using VoMainMenuHandler::askToOverwrite;
        using VoMainMenuHandler::showSaveFailure;
    };

    juce::AlertWindow* openAlert()
    {
        // The topmost modal component as an AlertWindow, or nullptr when none is open or it is
        // another kind of component.
        return dynamic_cast<juce::AlertWindow*> (juce::ModalComponentManager::getInstance()->getModalComponent (0));
    }

    // Clicks each child text button whose label matches, then waits for the modal box to close and
    // fails if it stays open.
    void press (juce::AlertWindow& alert, const juce::String& text)
    {
        for (auto* child : alert.getChildren())
            if (auto* button = dynamic_cast<juce::TextButton*> (child))
                if (button->getButtonText() == text)
                    button->triggerClick();

        EXPECT_TRUE (MessageLoop::pumpUntil ([] { return openAlert() == nullptr; })) << "the box closes on " << text;
    }

    struct PresetQuestions : testing::Test
    {
        PresetQuestions() { VoLookTest::ignoreXErrors(); }

        VoCLAF_Skein_Main look;
        VoLookTest::DefaultLookScope scope { look };
        Zivezuz_idurUrezeVuzivurav processor;
        const juce::File archive = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("Bass/Lead.zip");
    };
}

TEST_F (PresetQuestions, TheOverwriteQuestionNamesTheFileAndOnlyOkGoesOn)
{
    VO_REQUIRE_DISPLAY();

    // Each answer gets a fresh owner and handler, so one box's result cannot leak into the next.
    for (const auto* answer : { "Cancel", "OK" })
    {
        juce::Component owner;
        Handler handler (owner, processor);
        bool replaced = false;
        // The callback may run only once OK is pressed, not while the question is still showing.
        handler.askToOverwrite (archive, [&] { replaced = true; });

        auto* alert = openAlert();
        ASSERT_NE (alert, nullptr);
        EXPECT_EQ (alert->getNumButtons(), 2);
        EXPECT_FALSE (replaced) << "nothing happens before the answer";

        const auto render = VoLookTest::renderComponent (*alert, juce::Colours::black);
        const auto& text = render.text;
        // The rendered text is compared with its spaces removed, so the expected phrase and the
        // file path are written without spaces.
        EXPECT_TRUE (text.contains ("Overwriteexistingfile?")) << text;
        EXPECT_TRUE (text.contains (archive.getFullPathName().removeCharacters (" "))) << text;

        VoLookTest::writeRenderPng (render.image, "preset-overwrite-question.png");

        press (*alert, answer);
        // Cancel must leave replaced false, and OK must set it.
        EXPECT_EQ (replaced, juce::String (answer) == "OK") << answer;
    }
}

TEST_F (PresetQuestions, AnAnswerAfterTheEditorClosedDoesNothing)
{
    VO_REQUIRE_DISPLAY();

    auto owner = std::make_unique<juce::Component>();
    Handler handler (*owner, processor);
    bool replaced = false;
    handler.askToOverwrite (archive, [&] { replaced = true; });
    // The owner is destroyed while the question is still open; pressing OK afterwards must not
    // call the callback.
    owner.reset();

    auto* alert = openAlert();
    ASSERT_NE (alert, nullptr);
    press (*alert, "OK");
    EXPECT_FALSE (replaced);
}

TEST_F (PresetQuestions, ASaveFailureIsShownWithItsReason)
{
    VO_REQUIRE_DISPLAY();

    juce::Component owner;
    Handler handler (owner, processor);
    handler.showSaveFailure ("The folder /x is not writable.");

    auto* alert = openAlert();
    ASSERT_NE (alert, nullptr);
    const auto text = VoLookTest::renderComponent (*alert).text;
    // The box carries a fixed heading and the reason passed in, both matched without spaces.
    EXPECT_TRUE (text.contains ("Thepresetcouldnotbesaved.")) << text;
    EXPECT_TRUE (text.contains ("/xisnotwritable.")) << text;
    press (*alert, "OK");
}
