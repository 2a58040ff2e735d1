// The editor's window: layout at the default size, size limits and aspect ratio, the
// size kept in the settings, the base colour kept across sessions, open/close cycles.
#include "EditorTestSupport.h"

using namespace VoEditorTest;

namespace
{
    using R = juce::Rectangle<int>;

    struct SizeCase { int width, height, expectedWidth, expectedHeight; };
}

TEST_F (EditorTest, OpensAtTheDefaultSizeWithTheDocumentedLayout)
{
    auto& e = openEditor();
    // ASSERT rather than EXPECT, so the layout checks below never run against a window of the
    // wrong size.
    ASSERT_EQ (e.getBounds(), R (0, 0, 838, 301));

    EXPECT_EQ (e.getTooltipLine().getBounds(), R (30, 285, 508, 12));
    EXPECT_EQ (e.getResizerCorner()->getBounds(), R (823, 286, 15, 15));

    auto& panel = *e.getMainPanel();
    EXPECT_EQ (panel.getBounds(), R (0, 0, 838, 301));

    const auto a = panel.getAreas();
    // The filter area is the top of the content area and the lower strip takes the rest: 25 + 192
    // = 217 is where the lower strip starts, and 217 + 63 = 280 = 25 + 255 is where the content
    // area ends.
    EXPECT_EQ (a.content, R (5, 25, 828, 255));
    EXPECT_EQ (a.filter, R (5, 25, 828, 192));
    EXPECT_EQ (a.title, R (11, 4, 816, 18));
    EXPECT_EQ (a.menuBar, R (133, 5, 572, 16));
    EXPECT_EQ (a.colourButton, R (712, 4, 33, 18));
    EXPECT_EQ (a.lower, R (5, 217, 828, 63));
    // The three lower sections sit 4 pixels apart: the randomizer ends at 7 + 328 = 335, the input
    // runs 339 to 550, and the output starts at 554.
    EXPECT_EQ (a.randomizer, R (7, 219, 328, 59));
    EXPECT_EQ (a.input, R (339, 219, 211, 59));
    EXPECT_EQ (a.output, R (554, 219, 277, 59));
    EXPECT_EQ (a.infoIcon, R (10, 286, 8, 8));
    // The separator path spans 337 to 552, which are the middles of the two 4-pixel gaps between
    // the lower sections.
    EXPECT_EQ (panel.getSeparatorPath().getBounds(), juce::Rectangle<float> (337.0f, 217.0f, 215.0f, 63.0f));

    EXPECT_EQ (panel.getMenuBar()->getBounds(), a.menuBar);
    EXPECT_EQ (panel.getColourButton().getBounds(), a.colourButton);
    EXPECT_NE (panel.getInfoIcon(), nullptr);

    // The information icon sits in the free square left of the tooltip text.
    EXPECT_LT (a.infoIcon.getRight(), e.getTooltipLine().getX());
}

TEST_F (EditorTest, MenuBarButtonsAtTheDefaultSize)
{
    auto& bar = *openEditor().getMainPanel()->getMenuBar();
    ASSERT_EQ (bar.getWidth(), 572);
    ASSERT_EQ (bar.getHeight(), 16);

    // Boxes in menu-bar coordinates, left to right, with gaps of 2 or 3 pixels: for example 6 + 57
    // = 63, then 66.
    const R expected[] = { { 6, 1, 57, 14 }, { 66, 1, 57, 14 }, { 126, 1, 40, 14 }, { 169, 1, 152, 14 },
                           { 323, 1, 13, 14 }, { 338, 1, 13, 14 }, { 354, 1, 37, 14 }, { 394, 1, 47, 14 } };

    // Each index is checked twice, once for the computed area and once for where the button really
    // is, so layout and placement cannot drift apart; streaming i names the failing index.
    for (int i = 0; i < VoPluginMenuPanel::numMenuButtons; ++i)
    {
        EXPECT_EQ (bar.getMenuButtonArea (i), expected[i]) << i;
        EXPECT_EQ (bar.getMenuButton (i).getBounds(), expected[i]) << i;
    }

    EXPECT_EQ (bar.getUndoRedoButton (0).getBounds(), R (475, 2, 33, 13));
    EXPECT_EQ (bar.getUndoRedoButton (1).getBounds(), R (511, 2, 33, 13));

    // The next-preset arrow is the previous one mirrored about the centre of its box,
    // the half width truncated: an odd width shows it one pixel to the left.
    const auto& next = bar.getMenuButton (VoPluginMenuPanel::nextPresetButton);
    // mat00 = -1 flips the arrow horizontally and mat11 = 1 leaves it upright. For a 13-wide box
    // at x 338, the pivot is 338 + 13 / 2 = 344, which maps 338..351 onto 337..350, the bounds
    // expected below.
    EXPECT_FLOAT_EQ (next.getTransform().mat00, -1.0f);
    EXPECT_FLOAT_EQ (next.getTransform().mat11, 1.0f);
    EXPECT_EQ (next.getBoundsInParent(), R (337, 1, 13, 14));
    // Only the next-preset arrow carries a transform; the previous one is drawn as laid out.
    EXPECT_TRUE (bar.getMenuButton (VoPluginMenuPanel::previousPresetButton).getTransform().isIdentity());
}

TEST_F (EditorTest, SizeLimitsKeepTheAspectRatio)
{
    auto& e = openEditor();
    const auto& c = e.getBoundsConstrainer();
    EXPECT_EQ (c.getMinimumWidth(), 479);
    EXPECT_EQ (c.getMinimumHeight(), 172);
    // The maximum fixes the ratio: 9584 / 3440 = 2.78604..., the value expected on the next line.
    // The minimum is the same ratio rounded: 479 / 2.786 ≈ 171.9 → 172.
    EXPECT_EQ (c.getMaximumWidth(), 9584);
    EXPECT_EQ (c.getMaximumHeight(), 3440);
    // The expected value goes through float first, so the stored ratio must match to float
    // precision, not to the longer decimal.
    EXPECT_DOUBLE_EQ (c.getFixedAspectRatio(), (double) 2.7860465f);
    // The editor must use this very constrainer object, not a copy, or the limits checked above
    // would not apply to resizing.
    EXPECT_EQ (e.getConstrainer(), &c);
    EXPECT_TRUE (e.isResizable());

    // Dragging the corner (the bottom and right edges move) to extreme sizes.
    const SizeCase cases[] = { { 100, 100, 479, 172 }, { 20000, 20000, 9584, 3440 } };

    for (const auto& s : cases)
    {
        // Both axes clamp together: 100 x 100 ends at the minimum, and 20000 x 20000 ends at the
        // maximum.
        e.setBoundsConstrained ({ 0, 0, s.width, s.height });
        EXPECT_EQ (e.getWidth(), s.expectedWidth) << s.width;
        EXPECT_EQ (e.getHeight(), s.expectedHeight) << s.height;
    }

    // In between, any drag ends at the fixed ratio (to the pixel).
    for (const auto& [w, h] : { std::pair (1500, 200), std::pair (600, 900), std::pair (838, 301) })
    {
        e.setBoundsConstrained ({ 0, 0, w, h });
        // Dividing the width by the ratio gives the height the ratio allows; the one-pixel
        // tolerance covers integer rounding. Example: 838 / 2.786 ≈ 300.8, and the height is 301.
        EXPECT_NEAR ((double) e.getWidth() / 2.7860465, (double) e.getHeight(), 1.0) << w << " x " << h;
        EXPECT_TRUE (e.getWidth() >= 479 && e.getWidth() <= 9584);
    }
}

TEST_F (EditorTest, StoredSizesOutsideTheLimitsOpenAUsableWindow)
{
    // Outside the limits both axes clamp together; inside, the width is kept and the height is
    // derived from it. For example 900 / 2.786 ≈ 323.04 → 323, whatever height was stored (-5 or
    // 100000). And 1000 / 2.786 ≈ 358.9 → 359.
    const SizeCase cases[] = {
        { 1000, 359, 1000, 359 },   // inside: kept as stored
        { 100, 30, 479, 172 },
        { 50000, 20, 9584, 3440 },
        { 900, -5, 900, 323 },
        { 900, 100000, 900, 323 },
    };

    for (const auto& s : cases)
    {
        const auto size = Editor::constrainToLimits (s.width, s.height);
        EXPECT_EQ (size, juce::Point<int> (s.expectedWidth, s.expectedHeight)) << s.width << " x " << s.height;
    }

    // The processor's stored size is what the editor opens at; 40 x 40000 is below the minimum
    // width, so the window opens at the minimum.
    processor->windowWidth = 40;
    processor->windowHeight = 40000;
    auto& e = openEditor();
    EXPECT_EQ (e.getBounds(), R (0, 0, 479, 172));

    // A host that sets a size without asking gets the limits back, and only they are stored.
    e.setSize (100, 100);
    EXPECT_EQ (e.getBounds(), R (0, 0, 479, 172));
    e.setSize (30000, 500);
    EXPECT_EQ (e.getBounds(), R (0, 0, 9584, 3440));
    // The tooltip line ends at 98.8 % of the height, truncated: 3440 × 0.988 = 3398.72 → 3398. At
    // the default size the same rule gives 301 × 0.988 = 297.4 → 297, which is 285 + 12.
    EXPECT_EQ (e.getTooltipLine().getBottom(), (int) (3440 * 0.988f));
    ASSERT_TRUE (MessageLoop::pumpUntil ([] { return settingsFile().exists(); }));
    // The stored width is the clamped 9584, not the 30000 the host asked for.
    EXPECT_EQ (readSettings()["window_width"], "9584");
}

TEST_F (EditorTest, OpeningWritesNothingAndResizingWritesTheSettingsOnce)
{
    auto& e = openEditor();
    // Opening alone starts no save timer, so an editor that is only opened and closed writes
    // nothing.
    EXPECT_FALSE (e.isTimerRunning (Editor::sizeSaveTimer));
    EXPECT_FALSE (settingsFile().exists());

    e.setSize (900, 323);
    e.setSize (1000, 359);
    // Two quick resizes leave one timer pending and no file yet: the write is deferred.
    EXPECT_TRUE (e.isTimerRunning (Editor::sizeSaveTimer));
    EXPECT_FALSE (settingsFile().exists());

    ASSERT_TRUE (MessageLoop::pumpUntil ([] { return settingsFile().exists(); }));
    // After the write the timer is stopped, so the deferred save fires once and not again.
    EXPECT_FALSE (e.isTimerRunning (Editor::sizeSaveTimer));

    // Only the last size was written: the first resize never reached the file.
    auto values = readSettings();
    EXPECT_EQ (values["window_width"], "1000");
    EXPECT_EQ (values["window_height"], "359");

    // The next editor opens at the stored size.
    editor.reset();
    EXPECT_EQ (openEditor().getBounds(), R (0, 0, 1000, 359));

    // Resetting the window size goes back to the default and is stored in turn.
    editor->handleMenuResult (VoMainMenuHandler::menuResetWindowSize);
    EXPECT_EQ (editor->getBounds(), R (0, 0, 838, 301));
    // The file already exists from the earlier save, so this waits for its content to change
    // rather than for the file to appear.
    ASSERT_TRUE (MessageLoop::pumpUntil ([] { return readSettings()["window_width"] == "838"; }));
}

TEST_F (EditorTest, BaseColourIsKeptThroughTheSettingsFile)
{
    {
        auto& e = openEditor();
        auto& button = e.getMainPanel()->getColourButton();
        // The default base colour, before any settings file exists.
        EXPECT_EQ (button.getCurrentColour().getARGB(), 0xff59bed2u);

        juce::ColourSelector selector;
        selector.setCurrentColour (juce::Colour (0x80a01020));
        // Feeding the button's change callback a selector stands in for the user picking a colour.
        // An alpha of 0x80 also checks that the alpha byte survives the round trip.
        button.changeListenerCallback (&selector);

        // The colour Value tells its listeners asynchronously.
        EXPECT_TRUE (MessageLoop::pumpUntil ([&] { return e.getMainPanel()->baseColour.getARGB() == 0x80a01020u; }));
        // The editor is closed inside this scope, so the reference e is never used after it.
        editor.reset();
    }

    // Closing the editor stores the colour; the processor writes the file when it goes.
    EXPECT_EQ (processor->getBaseColourString(), "80a01020");
    processor.reset();
    // The file exists only after the processor is destroyed.
    EXPECT_EQ (readSettings()["basecolor"], "80a01020");

    // A fresh processor reads the file back, and both the panel and its button show the stored
    // colour.
    processor = std::make_unique<Processor>();
    auto& e = openEditor();
    EXPECT_EQ (e.getMainPanel()->baseColour.getARGB(), 0x80a01020u);
    EXPECT_EQ (e.getMainPanel()->getColourButton().getCurrentColour().getARGB(), 0x80a01020u);
}

TEST_F (EditorTest, ClosingStoresTheBaseColourEvenWhenUnchanged)
{
    // Mixed case with trailing text: the colour parses to ff00ff00.
    processor->setBaseColourString ("FF00ff00 junk");
    openEditor();
    EXPECT_EQ (editor->getMainPanel()->baseColour.getARGB(), 0xff00ff00u);
    editor.reset();
    // On close the string is rewritten in normalised form, even though the colour never changed.
    EXPECT_EQ (processor->getBaseColourString(), "ff00ff00");
}

TEST (EditorBaseColour, SettingsTextIsReadAsHexadecimal)
{
    // Case by case: case does not matter, non-hex characters are skipped, only the last eight hex
    // digits count ("12ff59bed2" gives ff59bed2), and text with no hex digits gives zero.
    const std::pair<const char*, juce::uint32> cases[] = {
        { "ff59bed2", 0xff59bed2u }, { "FF59BED2", 0xff59bed2u }, { "", 0x00000000u },
        { "xyz", 0x00000000u }, { "12ff59bed2", 0xff59bed2u }, { "#ff-59 be:d2", 0xff59bed2u },
    };

    for (const auto& [text, argb] : cases)
        EXPECT_EQ (VoSkein_GuiMain::parseBaseColour (text).getARGB(), argb) << text;
}

TEST_F (EditorTest, OpenAndCloseManyTimesLeavesNothingBehind)
{
    auto presetName = processor->getPresetNameValue();
    auto meter = processor->getInputMeterValue (0);
    // Baseline reference counts and desktop component count, taken before any editor opens, so
    // that leaks from the loop show up as a difference.
    const auto nameRefs = presetName.getValueSource().getReferenceCount();
    const auto meterRefs = meter.getValueSource().getReferenceCount();
    const auto desktopComponents = juce::Desktop::getInstance().getNumComponents();
    // This creates the framework's own default look before the loop, so the checks inside the loop
    // can tell it apart from the editor's look.
    auto& frameworkLook = juce::LookAndFeel::getDefaultLookAndFeel();
    juce::ignoreUnused (frameworkLook);

    for (int i = 0; i < 25; ++i)
    {
        openEditor();
        // While an editor is open its look is the default; closing it must hand the default back.
        EXPECT_NE (dynamic_cast<VoCLAF_Skein_Main*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
        editor.reset();
        EXPECT_EQ (dynamic_cast<VoCLAF_Skein_Main*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
    }

    // Pumping lets asynchronous releases finish before the counts are compared.
    MessageLoop::pump (20);
    EXPECT_EQ (presetName.getValueSource().getReferenceCount(), nameRefs);
    EXPECT_EQ (meter.getValueSource().getReferenceCount(), meterRefs);
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), desktopComponents);
    // Opening and closing without resizing writes no settings file.
    EXPECT_FALSE (settingsFile().exists());
}

TEST_F (EditorTest, TwoEditorsOfTwoInstancesKeepTheirLookWhileEitherIsOpen)
{
    const auto isOurLook = [] { return dynamic_cast<VoCLAF_Skein_Main*> (&juce::LookAndFeel::getDefaultLookAndFeel()) != nullptr; };
    Processor other;

    for (const bool firstClosesFirst : { true, false })
    {
        openEditor();
        std::unique_ptr<Editor> second (dynamic_cast<Editor*> (other.createEditor()));

        if (firstClosesFirst)
            editor.reset();
        else
            second.reset();

        // Whichever editor closes first, the look stays installed while the other is still open.
        EXPECT_TRUE (isOurLook()) << firstClosesFirst;
        editor.reset();
        second.reset();
        // Only when both editors are closed does the default look revert.
        EXPECT_FALSE (isOurLook()) << firstClosesFirst;
    }
}
