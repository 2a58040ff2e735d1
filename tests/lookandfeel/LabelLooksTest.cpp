// The tooltip line and the section captions: font, size, placement and frame.

#include "LookTestSupport.h"

#include "lookandfeel/VoCLAF_LabelLooks.h"
#include "lookandfeel/VoCLAF_Skein_Main.h"

using namespace VoLookTest;

namespace
{
    // Owns a label set up for pixel checks: an opaque white background, a text colour unlike it,
    // the look under test and a fixed size. The destructor clears the look again before the label
    // member is destroyed.
    struct Caption
    {
        Caption (juce::LookAndFeel& look, const juce::String& text, int width, int height)
        {
            label.setText (text, juce::dontSendNotification);
            label.setColour (juce::Label::backgroundColourId, juce::Colours::white);
            label.setColour (juce::Label::textColourId, juce::Colour (0xff40ff40));
            label.setLookAndFeel (&look);
            label.setSize (width, height);
        }

        ~Caption() { label.setLookAndFeel (nullptr); }

        juce::Label label;
    };

    // mainLook is declared before scope, so it is built first and destroyed last, and the default
    // look is reset while mainLook still exists.
    class LabelLooks : public testing::Test
    {
    protected:
        VoCLAF_Skein_Main mainLook;
        DefaultLookScope scope { mainLook };
        VoSkein_CLAF_SectionLabel section;
        VoCLAF_TooltipLabel tooltip;
    };
}

TEST_F (LabelLooks, sectionCaptionSizeFollowsItsHeightAndRandomizerIsSmaller)
{
    // Points follow about 0.6 × height (12 for 20, 18.6 for 31), except for the exact text
    // "Randomizer", which gets 0.49 × 20 = 9.8; the lower-case "randomizer" is sized like any
    // other caption.
    const struct { const char* text; int height; float points; } cases[] = {
        { "Randomizer", 20, 10.0f },   // 9.8 rounded
        { "randomizer", 20, 12.0f },
        { "Input", 20, 12.0f },
        { "Input", 31, 19.0f },        // 18.6 rounded
    };

    for (const auto& c : cases)
    {
        Caption caption (section, c.text, 200, c.height);
        const auto r = renderComponent (caption.label);

        ASSERT_EQ (r.runs.size(), 1u) << c.text;
        EXPECT_EQ (r.runs[0].font.getTypefaceName(), "Medium");
        EXPECT_NEAR (r.runs[0].font.getHeight(), expectedHeightForPoints ("Medium", c.points), 1.0e-3f) << c.text;
    }
}

TEST_F (LabelLooks, sectionCaptionIsCentredWhateverItsJustificationAndOnlyOutlined)
{
    Caption centred (section, "Input", 200, 20);
    Caption leftJustified (section, "Input", 200, 20);
    leftJustified.label.setJustificationType (juce::Justification::centredLeft);

    const auto a = renderComponent (centred.label);
    const auto b = renderComponent (leftJustified.label);

    ASSERT_EQ (b.runs.size(), 1u);
    // Equal x for both captions shows that the label's own justification is ignored, and x beyond
    // 70 in a 200-wide label keeps the text well off the left side.
    EXPECT_FLOAT_EQ (a.runs[0].x, b.runs[0].x);
    EXPECT_GT (b.runs[0].x, 70.0f);

    // Column 0 holds a white frame drawn in the background colour, while column 20 stays
    // transparent, so the inside is never filled.
    EXPECT_EQ (a.image.getPixelAt (0, 10), juce::Colours::white);
    EXPECT_EQ (a.image.getPixelAt (20, 10).getAlpha(), 0);
}

TEST_F (LabelLooks, tooltipLineIsFilledAndWrittenInBoldAtFourFifthsOfItsHeight)
{
    // Points are 0.8 × height: 15 gives 12, 12 gives 9.6 shown as 10, and a 1-pixel line still
    // gets 1.
    const struct { int height; float points; } cases[] = { { 15, 12.0f }, { 12, 10.0f }, { 1, 1.0f } };

    for (const auto& c : cases)
    {
        Caption line (tooltip, "Level  :  adjusts the input level", 400, c.height);
        line.label.setJustificationType (juce::Justification::centredLeft);
        const auto r = renderWith (400, c.height, [&] (juce::Graphics& g) { tooltip.drawLabel (g, line.label); });

        // The top-right pixel is white at every height, so the fill spans the full width even on a
        // 1-pixel line.
        EXPECT_EQ (r.image.getPixelAt (399, 0), juce::Colours::white) << c.height;

        // Text is checked only on lines taller than 2 pixels, where it starts 1 pixel from the
        // left edge in the Bold face.
        if (c.height > 2)
        {
            ASSERT_FALSE (r.runs.empty());
            EXPECT_EQ (r.runs[0].font.getTypefaceName(), "Bold");
            EXPECT_NEAR (r.runs[0].font.getHeight(), expectedHeightForPoints ("Bold", c.points), 1.0e-3f);
            EXPECT_NEAR (r.runs[0].x, 1.0f, 0.01f);
        }
    }

    // A transparent background is not filled.
    Caption clear (tooltip, "x", 50, 15);
    clear.label.setColour (juce::Label::backgroundColourId, juce::Colours::transparentWhite);
    EXPECT_EQ (renderComponent (clear.label).image.getPixelAt (49, 0).getAlpha(), 0);
}

// JUCE's label editor takes its font from the look's getLabelFont. Both looks return the label's
// italic Thin font unchanged, so edited text keeps that font.
TEST_F (LabelLooks, bothLooksHandTheLabelsOwnFontToItsEditor)
{
    juce::Label label;
    label.setFont (juce::Font ("Thin", 23.0f, juce::Font::italic));

    EXPECT_EQ (section.getLabelFont (label), label.getFont());
    EXPECT_EQ (tooltip.getLabelFont (label), label.getFont());
}
