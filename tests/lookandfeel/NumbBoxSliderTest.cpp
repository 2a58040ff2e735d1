// The number box: its text by component name, the font it is drawn in, its bracket frame
// and when the frame is rebuilt.

#include "LookTestSupport.h"

#include "lookandfeel/VoCLAF_Skein_Main.h"
#include "lookandfeel/VoSkein_CLAF_NumbBoxSlider.h"

using namespace VoLookTest;

namespace
{
    // One row: the slider's name, its 0..1 value, the text expected, and the fraction of the box
    // height used as the font's point height.
    struct TextCase
    {
        const char* name;
        double value;
        const char* text;
        float pointHeightFactor;
    };

    // GoogleTest uses this to label a failing parameter by its name and value.
    void PrintTo (const TextCase& c, std::ostream* os) { *os << "\"" << c.name << "\" at " << c.value; }

    class NumbBoxText : public testing::TestWithParam<TextCase> {};

    // A rotary 0..1 slider without a text box, so the look draws the value itself. It uses a black
    // background with white text and outline, so the brackets show bright on dark.
    struct NumberBox
    {
        explicit NumberBox (VoSkein_CLAF_NumbBoxSlider& look, const juce::String& name, double value,
                            int width = 90, int height = 30)
        {
            slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
            slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
            slider.setRange (0.0, 1.0);
            slider.setValue (value, juce::dontSendNotification);
            slider.setName (name);
            slider.setColour (juce::Slider::backgroundColourId, juce::Colours::black);
            slider.setColour (juce::Slider::textBoxTextColourId, juce::Colours::white);
            slider.setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::white);
            slider.setLookAndFeel (&look);
            slider.setSize (width, height);
        }

        ~NumberBox() { slider.setLookAndFeel (nullptr); }

        juce::Slider slider;
    };
}

// Values chosen where float and double products, or cutting and rounding, part ways.
TEST_P (NumbBoxText, showsTheValueInTheFormatItsNameSelects)
{
    const auto& c = GetParam();
    // describeValue needs only the name and value, so the format table is tested without any
    // component.
    const auto described = VoSkein_CLAF_NumbBoxSlider::describeValue (c.name, c.value);

    EXPECT_EQ (described.text, c.text);
    EXPECT_FLOAT_EQ (described.pointHeightFactor, c.pointHeightFactor);
}

// Names match exactly, trailing space and case included; unmatched names such as "Mix" and
// "percent" echo the name, and an empty name gives empty text. "LFO Depth" maps 0..1 onto
// -100..+100 percent with an explicit plus sign. Point factors are 0.6 for the LFO names, 0.86 for
// "Rnd Range" and 0.65 otherwise.
INSTANTIATE_TEST_SUITE_P (ByName, NumbBoxText, testing::Values (
    TextCase { "Start ", 1.0, "Start  16", 0.65f },
    TextCase { "Start ", 0.33, "Start  5", 0.65f },          // 5.95, truncated
    TextCase { "Size ", 0.0, "Size  1", 0.65f },
    TextCase { "loopSpdHz", 0.5, "2.5Hz", 0.65f },           // 250.5 cut to 250
    TextCase { "loopSpdHz", 0.0, "0.01Hz", 0.65f },
    TextCase { "loopSpdHz", 1.0, "5Hz", 0.65f },
    TextCase { "LFO Rate", 0.0, "0.01Hz", 0.6f },
    TextCase { "LFO Rate", 1.0, "20Hz", 0.6f },
    TextCase { "LFO Rate", 0.25, "0.066Hz", 0.6f },          // 0.0669, cut to three decimals
    TextCase { "LFO Rate", 0.957, "14.424Hz", 0.6f },        // in double it would read 14.423
    TextCase { "Smth", 0.29, "Smth 29%", 0.6f },             // double 28.999.. would floor to 28
    TextCase { "Percent", 0.5, "50%", 0.65f },
    TextCase { "Percent", 0.57, "57%", 0.65f },
    TextCase { "Rnd Range", 0.58, "58%", 0.86f },
    TextCase { "Dual Smth", 0.07, "Smth : 007%", 0.65f },
    TextCase { "Reso", 0.05, "Reso : 005", 0.65f },
    TextCase { "Drive", 1.0, "Drive : 100", 0.65f },
    TextCase { "Cutoff Smooth", 0.5, "Cutoff Smooth  :  050%", 0.65f },
    TextCase { "Gain", 0.29, "29", 0.65f },
    TextCase { "Attack", 0.999, "99", 0.65f },
    TextCase { "Release", 0.0, "0", 0.65f },
    TextCase { "LFO Depth", 0.5, "Depth  :  0%", 0.6f },
    TextCase { "LFO Depth", 1.0, "Depth  :  +100%", 0.6f },
    TextCase { "LFO Depth", 0.0, "Depth  :  -100%", 0.6f },
    TextCase { "LFO Depth", 0.6, "Depth  :  +20%", 0.6f },   // double: 19
    TextCase { "LFO Depth", 0.43, "Depth  :  -14%", 0.6f },  // double: -15
    TextCase { "LFO Phase", 0.25, "Phase  :  025%", 0.6f },
    TextCase { "LFO Rate2", 0.5, "Rate  :  0.447Hz", 0.6f },
    TextCase { "Mix", 0.5, "Mix", 0.65f },
    TextCase { "percent", 0.5, "percent", 0.65f },
    TextCase { "", 0.5, "", 0.65f }));

// The slider uses the number-box look, yet its text comes out in the default look's Medium face.
// The recorder drops whitespace, so "Reso : 005" is read back as "Reso:005". Point height is
// factor × 30, for example 0.65 × 30 = 19.5.
TEST (NumbBoxSlider, drawsItsTextInTheDefaultFaceAtTheNamesPointHeight)
{
    VoSkein_CLAF_NumbBoxSlider look;
    VoCLAF_Skein_Main mainLook;
    DefaultLookScope scope (mainLook);

    const struct { const char* name; double value; const char* glyphs; float factor; } cases[] = {
        { "Reso", 0.05, "Reso:005", 0.65f },
        { "Rnd Range", 0.5, "50%", 0.86f },
        { "LFO Depth", 1.0, "Depth:+100%", 0.6f },
    };

    for (const auto& c : cases)
    {
        NumberBox box (look, c.name, c.value, 160, 30);
        const auto r = renderComponent (box.slider);

        ASSERT_EQ (r.runs.size(), 1u) << c.name << ": " << r.text;
        EXPECT_EQ (r.runs[0].text, c.glyphs);
        EXPECT_NEAR (r.runs[0].font.getHeight(), expectedHeightForPoints ("Medium", c.factor * 30.0f), 1.0e-4f) << c.name;
        // The style is read from the typeface itself, not only from the font's name.
        EXPECT_EQ (r.runs[0].font.getTypefacePtr()->getStyle(), "Medium");
    }
}

TEST (NumbBoxSlider, framesTheBoxWithCornerBracketsExceptForSmth)
{
    VoSkein_CLAF_NumbBoxSlider look;

    NumberBox framed (look, "Percent", 0.0, 90, 30);
    // A slider named "Smth" gets no brackets at all.
    NumberBox smth (look, "Smth", 0.0, 90, 30);

    const auto framedImage = renderComponent (framed.slider).image;
    const auto smthImage = renderComponent (smth.slider).image;

    // Leg int (0.3 x 30) = 9 along the top edge, none in the middle of it.
    EXPECT_GT (framedImage.getPixelAt (4, 0).getBrightness(), 0.2f);
    EXPECT_LT (framedImage.getPixelAt (20, 0).getBrightness(), 0.05f);
    EXPECT_LT (smthImage.getPixelAt (4, 0).getBrightness(), 0.05f);
}

// Both sliders share one look and one size, so three renders build the frame geometry once. The
// cache is kept by size, not by slider or name.
TEST (NumbBoxSlider, rebuildsItsFrameOnlyWhenTheSizeChanges)
{
    VoSkein_CLAF_NumbBoxSlider look;
    NumberBox first (look, "Percent", 0.5, 90, 30);
    NumberBox sameSize (look, "Gain", 0.2, 90, 30);

    renderComponent (first.slider);
    renderComponent (first.slider);
    renderComponent (sameSize.slider);
    EXPECT_EQ (look.getGeometryBuildCount(), 1);

    // Only the height changes here, yet that alone triggers a second build.
    first.slider.setSize (90, 40);
    const auto image = renderComponent (first.slider).image;
    EXPECT_EQ (look.getGeometryBuildCount(), 2);

    // The new frame reaches the new bottom edge: leg int (0.3 x 40) = 12 up the left side.
    EXPECT_GT (image.getPixelAt (0, 35).getBrightness(), 0.2f);
}

TEST (NumbBoxSlider, hoveringBrightensAndThickensTheBrackets)
{
    VO_REQUIRE_DISPLAY();
    VoSkein_CLAF_NumbBoxSlider look;
    NumberBox box (look, "Percent", 0.0, 90, 30);

    const auto atRest = renderComponent (box.slider).image;

    // Hovering needs a real window on the display and the live pointer over the slider.
    HoverWindow window (box.slider);
    window.hover();
    // Unless the slider reports the mouse over it, the hovered image would match the resting one
    // and prove nothing.
    ASSERT_TRUE (box.slider.isMouseOver()) << "the virtual display did not move the mouse";
    const auto hovered = renderComponent (box.slider).image;

    // Thickness max (1, 0.09 x 30) = 2.7 at rest and 4.86 hovered, centred on the edge.
    EXPECT_LT (atRest.getPixelAt (1, 3).getBrightness(), 0.45f);
    EXPECT_GT (hovered.getPixelAt (1, 3).getBrightness(), 0.9f);
    // At rest the 2.7-wide stroke covers x from -1.35 to 1.35, so pixel 1 is only partly lit and
    // pixel 2 is dark. Hovered, the stroke covers -2.43 to 2.43, so pixel 1 is fully lit and pixel
    // 2 is 0.43 lit.
    EXPECT_LT (atRest.getPixelAt (2, 3).getBrightness(), 0.05f);
    EXPECT_GT (hovered.getPixelAt (2, 3).getBrightness(), 0.3f);
}
