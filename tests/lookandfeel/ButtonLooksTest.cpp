// The six button looks and the main look's text buttons: fonts, outlines, states and the
// menu button's cached geometry.

#include "LookTestSupport.h"

#include "lookandfeel/VoCLAF_ButtonLooks.h"
#include "lookandfeel/VoCLAF_Skein_Main.h"

using namespace VoLookTest;

namespace
{
    // Each colour role gets a distinct colour so a render can be searched for one role: fill
    // 0xff204060, on fill 0xffe0a020, text off 0xffa0a0a0, text on 0xff20ff20.
    struct Button
    {
        Button (juce::LookAndFeel& look, const juce::String& text, int width, int height)
        {
            button.setButtonText (text);
            button.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff204060));
            button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffe0a020));
            button.setColour (juce::TextButton::textColourOffId, juce::Colour (0xffa0a0a0));
            button.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff20ff20));
            button.setLookAndFeel (&look);
            button.setSize (width, height);
        }

        // The look is detached before the button dies; tests declare each look before its Button
        // so that the Button is destroyed first.
        ~Button() { button.setLookAndFeel (nullptr); }

        juce::TextButton button;
    };

    struct FactorCase
    {
        const char* text;
        float factor;
    };

    // Google Test prints parameters with this function, so a failing case shows its caption in
    // quotes and the empty caption shows as "".
    void PrintTo (const FactorCase& c, std::ostream* os) { *os << "\"" << c.text << "\""; }

    class FlatButtonText : public testing::TestWithParam<FactorCase> {};

    // Members are built in order: mainLook exists before the scope installs it as the default
    // look, and the scope is destroyed before mainLook.
    class ButtonLooks : public testing::Test
    {
    protected:
        VoCLAF_Skein_Main mainLook;
        DefaultLookScope scope { mainLook };
    };
}

TEST_P (FlatButtonText, getsTheTextSizeItsCaptionSelects)
{
    EXPECT_FLOAT_EQ (VoCLAF_FlatButton::textHeightFactor (GetParam().text), GetParam().factor);
}

// Captions are matched exactly and case-sensitively: "fx1" and "FX1 " with a trailing space fall
// back to 0.6, as do "SVF" and the empty caption.
INSTANTIATE_TEST_SUITE_P (ByCaption, FlatButtonText, testing::Values (
    FactorCase { "FX1", 0.67f }, FactorCase { "FX2", 0.67f },
    FactorCase { "FX1 > FX2", 0.67f }, FactorCase { "FX2 > FX1", 0.67f },
    FactorCase { "Mod Depth", 0.63f }, FactorCase { "FX Type", 0.63f },
    FactorCase { "Mode 1", 0.65f }, FactorCase { "Mode 2", 0.65f }, FactorCase { "Mode 3", 0.65f },
    FactorCase { "Mode 4", 0.6f }, FactorCase { "fx1", 0.6f }, FactorCase { "FX1 ", 0.6f },
    FactorCase { "SVF", 0.6f }, FactorCase { "", 0.6f }));

TEST_F (ButtonLooks, textIsDrawnInTheBoldFaceAtEachLooksSize)
{
    VoCLAF_FlatButton flat;
    VoCLAF_FlatPushButton push;
    VoCLAF_FlatButton2 flat2;
    VoCLAF_MenuButton menu;

    // (look, text, width, height, expected font height)
    const struct { juce::LookAndFeel* look; const char* text; int h; float height; } cases[] = {
        { &flat, "FX1 > FX2", 24, expectedHeightForPoints ("Bold", 14.0f) },  // int (0.67 x 22)
        { &flat, "Mode 2", 24, expectedHeightForPoints ("Bold", 14.0f) },     // int (0.65 x 22)
        { &flat, "SVF", 24, expectedHeightForPoints ("Bold", 13.0f) },        // int (0.6 x 22)
        { &push, "RND", 20, expectedHeightForPoints ("Bold", 13.0f) },        // 0.65 x 20
        { &flat2, "Bypass", 30, expectedHeightForPoints ("Bold", 0.52f * (30.0f - 2.0f * 2.7f)) },
        { &menu, "MENU", 20, 13.0f },                                         // a height: int (0.75 x 18)
    };

    for (const auto& c : cases)
    {
        // All buttons are 120 wide, wide enough that the text size comes from the height alone.
        Button b (*c.look, c.text, 120, c.h);
        const auto r = renderComponent (b.button);

        ASSERT_FALSE (r.runs.empty()) << c.text;
        // The rendered run is compared with spaces removed, so "FX1 > FX2" is expected as
        // "FX1>FX2".
        EXPECT_EQ (r.runs[0].text, juce::String (c.text).removeCharacters (" ")) << c.text;
        EXPECT_NEAR (r.runs[0].font.getHeight(), c.height, 1.0e-3f) << c.text;
        EXPECT_EQ (r.runs[0].font.getTypefaceName(), "Bold");
        EXPECT_TRUE (r.runs[0].font.isBold());
    }
}

TEST_F (ButtonLooks, flatButtonUsesTheTextOnColourWhenToggledOn)
{
    VoCLAF_FlatButton flat;
    Button b (flat, "FX1", 60, 24);

    // Searching for the text-on colour: while off, no pixel matches and the centroid is the (-1,
    // -1) not-found value.
    const auto offText = centroidOf (renderComponent (b.button).image, juce::Colour (0xff20ff20));
    b.button.setToggleState (true, juce::dontSendNotification);
    const auto onText = centroidOf (renderComponent (b.button).image, juce::Colour (0xff20ff20));

    EXPECT_EQ (offText, juce::Point<float> (-1.0f, -1.0f));
    // When on, the text in that colour is centred in the 60-wide button, around x 30.
    EXPECT_NEAR (onText.x, 30.0f, 3.0f);
}

TEST_F (ButtonLooks, flatButtonOutlineFadesWhenDisabledAndIsSquareOnConnectedEdges)
{
    VoCLAF_FlatButton flat;
    Button b (flat, {}, 60, 24);
    // A white fill makes the outline easy to find by alpha alone.
    b.button.setColour (juce::TextButton::buttonColourId, juce::Colours::white);
    b.button.setConnectedEdges (juce::Button::ConnectedOnRight);

    const auto enabled = renderComponent (b.button).image;
    b.button.setEnabled (false);
    const auto disabled = renderComponent (b.button).image;

    EXPECT_GT (enabled.getPixelAt (0, 12).getAlpha(), 240);
    // Disabled, the same edge pixel keeps about 0.3 of full alpha, 0.3 × 255 ≈ 76, within 8.
    EXPECT_NEAR (disabled.getPixelAt (0, 12).getAlpha(), 0.3f * 255.0f, 8.0f);

    // The connected right edge has square corners, the free left edge rounded ones.
    EXPECT_GT (enabled.getPixelAt (59, 0).getAlpha(), 200);
    // Top-right at (59, 0) is filled because the connected right edge has square corners; top-left
    // at (0, 0) stays mostly clear because of the rounded corner.
    EXPECT_LT (enabled.getPixelAt (0, 0).getAlpha(), 60);
}

TEST_F (ButtonLooks, flatButtonWithoutRoomForAnOutlineDrawsNone)
{
    VoCLAF_FlatButton flat;
    Button b (flat, "X", 1, 24);

    // The 1-wide button is drawn into a 4-wide image, so any outline it drew would show in column
    // 0, which must stay transparent in all 24 rows.
    const auto r = renderWith (4, 24, [&] (juce::Graphics& g) {
        flat.drawButtonBackground (g, b.button, juce::Colours::white, true, false);
    });

    for (int y = 0; y < 24; ++y)
        ASSERT_EQ (r.image.getPixelAt (0, y).getAlpha(), 0) << "row " << y;
}

TEST_F (ButtonLooks, menuButtonShowsOnlyATriangleForThePresetArrows)
{
    VoCLAF_MenuButton menu;
    Button left (menu, "<", 30, 20);
    Button right (menu, ">", 30, 20);
    Button other (menu, "<<", 30, 20);

    const auto leftRender = renderComponent (left.button);
    const auto rightRender = renderComponent (right.button);

    // The single arrows produce no text runs, while "<<" is still drawn as text.
    EXPECT_TRUE (leftRender.runs.empty());
    EXPECT_TRUE (rightRender.runs.empty());
    EXPECT_EQ (renderComponent (other.button).text, "<<");

    // The left arrow's tip points left: its ink leans right of the tip, the right arrow's left.
    const auto leftInk = centroidOf (leftRender.image, juce::Colour (0xffa0a0a0), 30);
    const auto rightInk = centroidOf (rightRender.image, juce::Colour (0xffa0a0a0), 30);
    EXPECT_GT (leftInk.x, 15.0f);
    EXPECT_LT (rightInk.x, 15.0f);
}

TEST_F (ButtonLooks, menuButtonRebuildsItsGeometryOnlyWhenTheSizeChanges)
{
    VoCLAF_MenuButton menu;
    Button first (menu, ">", 30, 20);
    Button sameSize (menu, "<", 30, 20);

    // Three renders at one size, over two buttons sharing the look, build the geometry once: the
    // cache belongs to the look, not the button.
    renderComponent (first.button);
    renderComponent (sameSize.button);
    renderComponent (first.button);
    EXPECT_EQ (menu.getGeometryBuildCount(), 1);

    first.button.setSize (60, 20);
    const auto wide = renderComponent (first.button).image;
    EXPECT_EQ (menu.getGeometryBuildCount(), 2);

    // The arrow spans 0.3 w .. 0.7 w of the new width.
    const auto ink = centroidOf (wide, juce::Colour (0xffa0a0a0), 30);
    // For ">" the triangle has vertices at 0.3w, 0.7w and 0.3w, so its centroid is (0.3 + 0.7 +
    // 0.3) / 3 × 60 = 26.
    EXPECT_NEAR (ink.x, (0.3f + 0.7f + 0.3f) / 3.0f * 60.0f, 2.0f);
}

TEST_F (ButtonLooks, powerButtonChangesOnlyItsSymbolColourWhenToggled)
{
    VoCLAF_PowerButton power;
    // The caption is never drawn; the first check below expects no text runs.
    Button b (power, "ignored", 40, 40);

    const auto off = renderComponent (b.button);
    b.button.setToggleState (true, juce::dontSendNotification);
    const auto on = renderComponent (b.button);

    int offPixels = 0, onPixels = 0;
    // Off, the symbol is found in the button's fill colour; on, in its on colour.
    centroidOf (off.image, juce::Colour (0xff204060), 10, &offPixels);
    centroidOf (on.image, juce::Colour (0xffe0a020), 10, &onPixels);

    EXPECT_TRUE (off.runs.empty());
    EXPECT_GT (offPixels, 100);
    // Toggling must change only the colour: the on symbol covers the same pixel count within 5%,
    // offPixels / 20.
    EXPECT_NEAR (onPixels, offPixels, offPixels / 20);
}

TEST_F (ButtonLooks, mainLookButtonsLookTheSameDisabledAndUseTheOnColoursWhenToggled)
{
    // Set on the look, but Button then sets its own text colours on the button, and colours set on
    // a component take precedence over the look's.
    mainLook.setColour (juce::TextButton::textColourOffId, juce::Colour (0xffa0a0a0));
    mainLook.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff20ff20));
    Button b (mainLook, "Save", 80, 24);

    const auto enabled = renderComponent (b.button);
    b.button.setEnabled (false);
    const auto disabled = renderComponent (b.button);

    // Every pixel of the 80 × 24 render must match: disabling changes nothing that is drawn.
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 80; ++x)
            ASSERT_EQ (enabled.image.getPixelAt (x, y), disabled.image.getPixelAt (x, y)) << x << ", " << y;

    b.button.setToggleState (true, juce::dontSendNotification);
    const auto on = renderComponent (b.button);
    // The fill at (2, 2) is the button's on colour, 0xffe0a020, drawn fully opaque.
    EXPECT_EQ (on.image.getPixelAt (2, 2), juce::Colour (0xffe0a020));
    EXPECT_EQ (on.text, "Save");
    // Main-look text is in the Medium face at 0.7 of the button height: 0.7 × 24 = 16.8 points.
    EXPECT_NEAR (on.runs[0].font.getHeight(), expectedHeightForPoints ("Medium", 0.7f * 24.0f), 1.0e-3f);
    EXPECT_NE (centroidOf (on.image, juce::Colour (0xff20ff20), 30).x, -1.0f);
}

TEST_F (ButtonLooks, mainLookButtonNarrowerThanItsIndentsDrawsNoText)
{
    // An 8-wide button leaves no room between the text indents, so no text run is drawn.
    Button b (mainLook, "Save", 8, 24);
    EXPECT_TRUE (renderComponent (b.button).runs.empty());
}
