// The main look and the flat menu look: popup items, ideal item sizes, combo boxes,
// alert windows and tooltips.

#include "LookTestSupport.h"

#include "lookandfeel/VoCLAF_Skein_FlatMenu.h"
#include "lookandfeel/VoCLAF_Skein_Main.h"

#include <memory>

using namespace VoLookTest;

namespace
{
    // Both looks get the same popup colours, so any difference between their drawings comes from
    // the look code alone. The highlight is pure red, so its pixels are easy to pick out.
    class MenuLooks : public testing::Test
    {
    protected:
        MenuLooks()
        {
            ignoreXErrors(); // alert windows go on the desktop
            for (auto* look : { (juce::LookAndFeel*) &mainLook, (juce::LookAndFeel*) &flatLook })
            {
                look->setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xff101010));
                look->setColour (juce::PopupMenu::textColourId, juce::Colour (0xffaaaaaa));
                look->setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xffff0000));
                look->setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (0xff010101));
            }
        }

        // Draws one plain entry, "Item", across a 200-wide image: no separator, tick, submenu,
        // shortcut, icon or custom text colour. Only the active and highlighted flags vary.
        Render item (juce::LookAndFeel& look, int height, bool active = true, bool highlighted = false)
        {
            return renderWith (200, height, [&] (juce::Graphics& g) {
                look.drawPopupMenuItem (g, { 0, 0, 200, height }, false, active, highlighted, false, false,
                                        "Item", {}, nullptr, nullptr);
            });
        }

        VoCLAF_Skein_Main mainLook;
        VoCLAF_Skein_FlatMenu flatLook;
        // scope comes after mainLook, so the main look is the default for the whole test and stops
        // being the default before it is destroyed.
        DefaultLookScope scope { mainLook };
    };

    // Returns the first Label child, which the combo box uses to show its text, or nullptr when
    // there is none.
    juce::Label* labelOf (juce::ComboBox& box)
    {
        for (auto* child : box.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                return label;
        return nullptr;
    }
}

// The text starts at 1 + 5 + icon column. Main look at 30: column round(28 / 1.3) = 22, so x = 28,
// and the font is 0.55 × 30 = 16.5 cut to 16. Flat look at 30: round(28 / 1.2) = 23, so x = 29,
// and the font is 22.5 cut to 22.
TEST_F (MenuLooks, popupItemFontAndIconColumnFollowTheItemHeight)
{
    // (look, item height, typeface, font height, text start = 1 + 5 + icon column)
    const struct { juce::LookAndFeel* look; int h; const char* face; float fontHeight; float textX; } cases[] = {
        { &mainLook, 30, "Medium", 16.0f, 6.0f + 22.0f },           // 16.5 cut; column round (28 / 1.3)
        { &mainLook, 16, "Medium", 8.0f, 6.0f + 11.0f },            // 8.8 cut; the limit 14 / 1.3 not reached
        { &flatLook, 30, "Bold", 22.0f, 6.0f + 23.0f },             // 22.5 cut; column round (28 / 1.2)
        { &flatLook, 20, "Bold", 18.0f / 1.2f, 6.0f + 15.0f },      // 15 just above the limit 18 / 1.2
    };

    for (const auto& c : cases)
    {
        const auto r = item (*c.look, c.h);
        ASSERT_EQ (r.runs.size(), 1u);
        EXPECT_EQ (r.runs[0].font.getTypefaceName(), c.face);
        // The bold weight comes from the chosen face, not from the font's bold style flag.
        EXPECT_FALSE (r.runs[0].font.isBold());
        EXPECT_NEAR (r.runs[0].x, c.textX, 0.01f) << c.face << " " << c.h;
        EXPECT_FLOAT_EQ (r.runs[0].font.getHeight(), c.fontHeight) << c.face << " " << c.h;
    }
}

// At (100, 2) the active item shows the red highlight, but the inactive one leaves that pixel
// empty. Its strongest pixel has an alpha near 128 of 255, so the inactive item is drawn at half
// alpha.
TEST_F (MenuLooks, highlightedButInactiveItemIsDrawnUnhighlightedAtHalfAlpha)
{
    const auto active = item (mainLook, 24, true, true);
    const auto inactive = item (mainLook, 24, false, true);

    EXPECT_EQ (active.image.getPixelAt (100, 2), juce::Colour (0xffff0000));
    EXPECT_EQ (inactive.image.getPixelAt (100, 2).getAlpha(), 0);

    int maxAlpha = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 200; ++x)
            maxAlpha = juce::jmax (maxAlpha, (int) inactive.image.getPixelAt (x, y).getAlpha());

    EXPECT_NEAR (maxAlpha, 128, 2);
}

TEST_F (MenuLooks, idealItemSizesComeFromTheStandardHeightOrThe17PixelFont)
{
    // Both looks give the same ideal sizes. With no standard height: 22 × 44 for an item, 10 × 50
    // for a separator. With a standard height of 30, an item takes that height and is as wide as
    // its 17-pixel-font text, rounded up, plus 60; a separator is 3 high.
    for (auto* look : { (juce::LookAndFeel*) &mainLook, (juce::LookAndFeel*) &flatLook })
    {
        int w = 0, h = 0;
        look->getIdealPopupMenuItemSize ({}, false, 0, w, h);
        EXPECT_EQ (h, 22);
        EXPECT_EQ (w, 44);

        look->getIdealPopupMenuItemSize ({}, true, 0, w, h);
        EXPECT_EQ (h, 10);
        EXPECT_EQ (w, 50);

        look->getIdealPopupMenuItemSize ("Initialise", false, 30, w, h);
        EXPECT_EQ (h, 30);
        EXPECT_EQ (w, (int) std::ceil (juce::Font (17.0f).getStringWidthFloat ("Initialise")) + 60);

        look->getIdealPopupMenuItemSize ({}, true, 30, w, h);
        EXPECT_EQ (h, 3);
    }
}

// The main look's left edge has red above 0x60 against a 0x10 background, so a lighter outline is
// drawn there. The flat look shows the plain background colour at both the edge and the centre.
TEST_F (MenuLooks, popupBackgroundIsOutlinedInTheMainLookAndFlatInTheMenuLook)
{
    const auto mainBackground = renderWith (50, 50, [&] (juce::Graphics& g) { mainLook.drawPopupMenuBackground (g, 50, 50); });
    const auto flatBackground = renderWith (50, 50, [&] (juce::Graphics& g) { flatLook.drawPopupMenuBackground (g, 50, 50); });

    EXPECT_GT (mainBackground.image.getPixelAt (0, 25).getRed(), 0x60);
    EXPECT_EQ (flatBackground.image.getPixelAt (0, 25), juce::Colour (0xff101010));
    EXPECT_EQ (flatBackground.image.getPixelAt (25, 25), juce::Colour (0xff101010));

    flatLook.setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0x80ffffff));
    const auto translucent = renderWith (50, 50, [&] (juce::Graphics& g) { flatLook.drawPopupMenuBackground (g, 50, 50); });
    // Half-transparent white laid alone over the empty image would read back as white. Red below
    // 250 at the centre shows the flat look mixes something darker into a translucent background.
    EXPECT_LT (translucent.image.getPixelAt (25, 25).getRed(), 250);
}

// Each box is 100 × 20. The label spans x 1 to 1 + width, and the arrows are centred in the
// remaining strip: main 81 + 19 / 2 = 90.5, flat 76 + 24 / 2 = 88.
TEST_F (MenuLooks, comboBoxLabelAndFontDependOnTheLook)
{
    const struct { juce::LookAndFeel* look; int labelWidth; float points; float arrowsX; } cases[] = {
        { &mainLook, 80, 13.0f, 81.0f + 19.0f / 2.0f },
        { &flatLook, 75, 12.0f, 76.0f + 24.0f / 2.0f },
    };

    for (const auto& c : cases)
    {
        juce::ComboBox box;
        // Everything is black except the arrows. White at 60 percent over black gives 0.6 × 255 =
        // 153 = 0x99, which is the grey the centroid looks for.
        box.setColour (juce::ComboBox::backgroundColourId, juce::Colours::black);
        box.setColour (juce::ComboBox::outlineColourId, juce::Colours::black);
        box.setColour (juce::ComboBox::arrowColourId, juce::Colours::white);
        box.setColour (juce::ComboBox::textColourId, juce::Colours::black);
        box.setLookAndFeel (c.look);
        box.setSize (100, 20);

        auto* label = labelOf (box);
        ASSERT_NE (label, nullptr);
        EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (1, 2, c.labelWidth, 19));
        EXPECT_EQ (label->getFont().getTypefaceName(), "Bold");
        EXPECT_NEAR (label->getFont().getHeight(), expectedHeightForPoints ("Bold", c.points), 1.0e-3f);
        EXPECT_EQ (label->getJustificationType(), juce::Justification::centredLeft);
        // A minimum horizontal scale of 0.1 lets long text be squeezed down to a tenth of its
        // width.
        EXPECT_FLOAT_EQ (label->getMinimumHorizontalScale(), 0.1f);

        // The arrows sit in the strip right of the label, at 60 percent alpha.
        int count = 0;
        const auto image = renderComponent (box).image;
        const auto arrows = centroidOf (image, juce::Colour (0xff999999), 12, &count);
        EXPECT_GT (count, 5);
        EXPECT_NEAR (arrows.x, c.arrowsX, 1.0f);

        // The look is cleared before the next case, while the box still exists.
        box.setLookAndFeel (nullptr);
    }
}

namespace
{
    // Returns the first TextButton child whose text matches exactly, or nullptr.
    juce::TextButton* buttonNamed (juce::AlertWindow& alert, const juce::String& text)
    {
        for (auto* child : alert.getChildren())
            if (auto* b = dynamic_cast<juce::TextButton*> (child))
                if (b->getButtonText() == text)
                    return b;
        return nullptr;
    }

    // letter builds a key press for a character with no modifiers, as a plain letter shortcut
    // would arrive.
    const juce::KeyPress escape (juce::KeyPress::escapeKey), enter (juce::KeyPress::returnKey);
    juce::KeyPress letter (char c) { return juce::KeyPress (c, 0, 0); }
}

TEST_F (MenuLooks, alertWindowButtonsReturnValuesAndShortcuts)
{
    VO_REQUIRE_DISPLAY();
    // Builds an alert with an empty title, the same message and question icon, n buttons taken
    // from b1..b3, and no associated component. The unique_ptr owns and deletes each window.
    const auto create = [&] (const char* b1, const char* b2, const char* b3, int n) {
        return std::unique_ptr<juce::AlertWindow> (mainLook.createAlertWindow ({}, "Overwrite existing file?", b1, b2, b3,
                                                                               juce::MessageBoxIconType::QuestionIcon, n, nullptr));
    };

    {
        // A single button returns 0 and answers both escape and return.
        auto alert = create ("OK", "", "", 1);
        ASSERT_EQ (alert->getNumButtons(), 1);
        auto* ok = buttonNamed (*alert, "OK");
        EXPECT_EQ (ok->getCommandID(), 0);
        EXPECT_TRUE (ok->isRegisteredForShortcut (escape));
        EXPECT_TRUE (ok->isRegisteredForShortcut (enter));
        EXPECT_EQ (alert->findColour (juce::TextButton::buttonColourId), juce::Colour());
        EXPECT_EQ (alert->getAlertType(), juce::MessageBoxIconType::QuestionIcon);
    }
    {
        // With two buttons the first returns 1 and takes return, the last returns 0 and takes
        // escape, and each also takes its own lower-case first letter.
        auto alert = create ("OK", "Cancel", "", 2);
        ASSERT_EQ (alert->getNumButtons(), 2);
        auto* ok = buttonNamed (*alert, "OK");
        auto* cancel = buttonNamed (*alert, "Cancel");
        EXPECT_EQ (ok->getCommandID(), 1);
        EXPECT_EQ (cancel->getCommandID(), 0);
        EXPECT_TRUE (ok->isRegisteredForShortcut (enter));
        EXPECT_TRUE (ok->isRegisteredForShortcut (letter ('o')));
        EXPECT_TRUE (cancel->isRegisteredForShortcut (escape));
        EXPECT_TRUE (cancel->isRegisteredForShortcut (letter ('c')));
    }
    {
        // Both texts start with 'o'. Only the first button gets the letter, so a letter already
        // taken is not given again.
        auto alert = create ("Overwrite", "only this", "", 2);
        EXPECT_TRUE (buttonNamed (*alert, "Overwrite")->isRegisteredForShortcut (letter ('o')));
        EXPECT_FALSE (buttonNamed (*alert, "only this")->isRegisteredForShortcut (letter ('o')));
    }
    {
        // Three buttons return 1, 2 and 0. Here the first does not take return, while the last
        // still takes escape.
        auto alert = create ("Yes", "No", "Cancel", 3);
        ASSERT_EQ (alert->getNumButtons(), 3);
        EXPECT_EQ (buttonNamed (*alert, "Yes")->getCommandID(), 1);
        EXPECT_EQ (buttonNamed (*alert, "No")->getCommandID(), 2);
        EXPECT_EQ (buttonNamed (*alert, "Cancel")->getCommandID(), 0);
        EXPECT_TRUE (buttonNamed (*alert, "No")->isRegisteredForShortcut (letter ('n')));
        EXPECT_TRUE (buttonNamed (*alert, "Cancel")->isRegisteredForShortcut (escape));
        EXPECT_FALSE (buttonNamed (*alert, "Yes")->isRegisteredForShortcut (enter));
    }

    // Button counts outside 1 to 3 produce an alert with no buttons at all.
    EXPECT_EQ (create ("A", "B", "C", 0)->getNumButtons(), 0);
    EXPECT_EQ (create ("A", "B", "C", 4)->getNumButtons(), 0);
}

TEST_F (MenuLooks, alertIconSizeFollowsTheAlertHeight)
{
    VO_REQUIRE_DISPLAY();
    // (alert height, a point just inside the icon's right edge, one just outside)
    const struct { int height; juce::Point<int> inside, outside; } cases[] = {
        { 60, { 69, 32 }, { 75, 32 } },     // iconRect (-8, -8, 80, 80)
        { 300, { 114, 52 }, { 120, 52 } },  // iconRect (-13, -13, 130, 130)
    };

    for (const auto& c : cases)
    {
        std::unique_ptr<juce::AlertWindow> alert (mainLook.createAlertWindow ({}, {}, "OK", {}, {},
                                                                              juce::MessageBoxIconType::QuestionIcon, 1, nullptr));
        alert->setSize (400, c.height);
        // An empty layout means only the box and the icon are drawn.
        juce::TextLayout noText;

        const auto r = renderWith (400, c.height, [&] (juce::Graphics& g) {
            mainLook.drawAlertBox (g, *alert, { 20, 10, 300, 20 }, noText);
        });

        // Red minus blue is strongly positive on the icon and near zero on the plain background,
        // which tells the two apart without exact colours.
        const auto yellowness = [&] (juce::Point<int> p) {
            const auto px = r.image.getPixelAt (p.x, p.y);
            return px.getRed() - px.getBlue();
        };

        EXPECT_GT (yellowness (c.inside), 10) << c.height;
        EXPECT_LT (std::abs (yellowness (c.outside)), 4) << c.height;
    }
}

TEST_F (MenuLooks, alertFontsAreBoldAtFixedPointHeights)
{
    // All three fonts use the Bold face at fixed point sizes, whatever the alert's size.
    EXPECT_NEAR (mainLook.getAlertWindowTitleFont().getHeight(), expectedHeightForPoints ("Bold", 16.24f), 1.0e-3f);
    EXPECT_NEAR (mainLook.getAlertWindowMessageFont().getHeight(), expectedHeightForPoints ("Bold", 15.96f), 1.0e-3f);
    EXPECT_NEAR (mainLook.getAlertWindowFont().getHeight(), expectedHeightForPoints ("Bold", 11.2f), 1.0e-3f);
    EXPECT_EQ (mainLook.getAlertWindowFont().getTypefaceName(), "Bold");
    EXPECT_FALSE (mainLook.getAlertWindowFont().isBold());
    EXPECT_EQ (mainLook.getAlertWindowButtonHeight(), 28);
    EXPECT_EQ (mainLook.getAlertBoxWindowFlags(), 0x101);
}

TEST_F (MenuLooks, tooltipSitsBesideTheMouseAwayFromTheAreasEdges)
{
    const juce::Rectangle<int> parent (0, 0, 800, 600);

    // Near the lower right of the 800 × 600 area, the tip sits above and left of the mouse: its
    // right edge is 12 pixels left of it and its bottom edge 6 pixels above it.
    const auto lowerRight = mainLook.getTooltipBounds ("Level  :  adjusts the input level", { 700, 500 }, parent);
    EXPECT_EQ (lowerRight.getRight(), 700 - 12);
    EXPECT_EQ (lowerRight.getBottom(), 500 - 6);

    const auto upperLeft = mainLook.getTooltipBounds ("Level  :  adjusts the input level", { 100, 100 }, parent);
    // Near the upper left the tip sits below and right instead, at (+24, +6) from the mouse. Its
    // width is the same in both places, so only the placement changes.
    EXPECT_EQ (upperLeft.getPosition(), juce::Point<int> (124, 106));
    EXPECT_EQ (upperLeft.getWidth(), lowerRight.getWidth());

    const auto layout = mainLook.layoutTooltipText ("Level  :  adjusts the input level", juce::Colours::black);
    // The width is the text layout's width plus 14, cut to an int, with the layout capped at 400;
    // a 250.6-wide layout gives 264.
    EXPECT_EQ (upperLeft.getWidth(), (int) (layout.getWidth() + 14.0f));
    EXPECT_LE (layout.getWidth(), 400.0f);

    // Even a mouse at the bottom-left corner leaves the tip wholly inside the parent area.
    const auto clipped = mainLook.getTooltipBounds ("Level", { 5, 590 }, parent);
    EXPECT_TRUE (parent.contains (clipped));
}
