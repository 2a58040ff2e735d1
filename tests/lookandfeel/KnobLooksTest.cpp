// The knob looks, measured in pixels: pointer angles, where tracks and value arcs lie,
// captions and end labels, hover brackets, and when the cached geometry is rebuilt.

#include "LookTestSupport.h"

#include "lookandfeel/VoCLAF_Skein_Main.h"
#include "lookandfeel/VoKnobDrawing.h"
#include "lookandfeel/VoSkein_CLAF_ModKnob.h"
#include "lookandfeel/VoSkein_CLAF_RoundKnobs.h"

using namespace VoLookTest;

namespace
{
    // Each part is given a distinct colour so the pixel checks can find it with near() and
    // centroidOf(). pointerGrey is never set on the slider; it is the colour the looks are
    // expected to draw the pointer in.
    constexpr float pi = juce::MathConstants<float>::pi;

    const juce::Colour thumb (0xff3060c0), outline (0xff906030), track (0xff30d040),
                       captionText (0xffff4040), pointerGrey (0xffcfcfcf);

    // The default rotary range of 1.3 pi to 2.7 pi is a 1.4 pi sweep with its gap at the bottom,
    // so value 0.5 lands at 2 pi, straight up.
    struct Knob
    {
        Knob (juce::LookAndFeel& look, const juce::String& name, int width, int height,
              float startAngle = 1.3f * pi, float endAngle = 2.7f * pi)
        {
            slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
            slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
            slider.setRange (0.0, 1.0);
            slider.setRotaryParameters (startAngle, endAngle, true);
            slider.setName (name);
            slider.setColour (juce::Slider::thumbColourId, thumb);
            slider.setColour (juce::Slider::rotarySliderOutlineColourId, outline);
            slider.setColour (juce::Slider::textBoxTextColourId, captionText);
            slider.setColour (juce::Slider::textBoxOutlineColourId, outline);
            slider.setColour (juce::Slider::trackColourId, track);
            slider.setColour (juce::Slider::textBoxHighlightColourId, juce::Colours::white);
            slider.setLookAndFeel (&look);
            slider.setSize (width, height);
        }

        // The look is detached here because the slider keeps a pointer to it. Each test declares
        // its look before the Knob, so the look outlives the slider.
        ~Knob() { slider.setLookAndFeel (nullptr); }

        // The value is set without notifications, then the slider is rendered. Tests read the
        // result's image, text and runs.
        Render at (double value)
        {
            slider.setValue (value, juce::dontSendNotification);
            return renderComponent (slider);
        }

        juce::Slider slider;
    };

    // This gives the shortest distance between two angles around the circle. For example, a = 0.1
    // and b = 2 pi - 0.1 give d = 2 pi - 0.2, so the result is 0.2.
    float angleDistance (float a, float b)
    {
        auto d = std::fmod (std::abs (a - b), 2.0f * pi);
        return juce::jmin (d, 2.0f * pi - d);
    }

    class KnobLooks : public testing::Test
    {
    protected:
        VoCLAF_Skein_Main mainLook;
        // Members are destroyed in reverse order, so scope goes before the mainLook it was given.
        DefaultLookScope scope { mainLook };
    };
}

TEST_F (KnobLooks, pointerOfTheRoundKnobsFollowsTheValueAcrossTheRotaryRange)
{
    VoSkein_CLAF_NormalKnob normal;
    VoSkein_CLAF_BipolarKnob bipolar;

    for (auto* look : std::initializer_list<juce::LookAndFeel*> { &normal, &bipolar })
    {
        // 80 x 100: caption strip 18 high, knob area from 21 to 100, centre (40, 60).
        Knob knob (*look, "bal", 80, 100);

        for (const auto value : { 0.0, 0.5, 1.0 })
        {
            // A negative x from centroidOf means no pixel within tolerance 12 of the pointer grey
            // was found. In that case the rest of the checks for this look would be meaningless,
            // so an ASSERT stops them.
            const auto pointer = centroidOf (knob.at (value).image, pointerGrey, 12);
            ASSERT_GE (pointer.x, 0.0f) << "no pointer at " << value;

            // Value 0.5 gives 1.3 pi + 0.7 pi = 2 pi, which is 12 o'clock, and the pointer should
            // sit at 37 x 0.72 = 26.64 pixels from the centre.
            const auto expected = 1.3f * pi + (float) value * 1.4f * pi;
            EXPECT_LT (angleDistance (clockAngle ({ 40.0f, 60.0f }, pointer), expected), 0.04f)
                << "value " << value << ", pointer at " << pointer.toString();
            EXPECT_NEAR (pointer.getDistanceFrom ({ 40.0f, 60.0f }), 37.0f * 0.72f, 1.5f);
        }
    }
}

TEST_F (KnobLooks, normalKnobTrackIsFixedWhateverTheRotaryAngles)
{
    VoSkein_CLAF_NormalKnob look;
    Knob knob (look, "bal", 80, 100, 0.0f, 2.0f * pi);
    const auto image = knob.at (0.0).image;

    // The ring lies between 0.93 r and r, r = 37; its gap spans 6 o'clock +- 0.25 pi.
    const auto ringPixel = [&] (float angle) {
        // The radius 35.7 lies inside the ring band from 0.93 x 37 = 34.4 to 37. The sin/cos pair
        // turns clockwise from 12 o'clock, so pi is 6 o'clock, in the gap. 1.35 pi is just outside
        // the gap's 0.75 pi to 1.25 pi, and 0.8 pi is inside it.
        return image.getPixelAt ((int) (40.0f + 35.7f * std::sin (angle)), (int) (60.0f - 35.7f * std::cos (angle)));
    };

    EXPECT_FALSE (near (ringPixel (pi), outline));
    EXPECT_TRUE (near (ringPixel (1.35f * pi), outline));
    EXPECT_TRUE (near (ringPixel (0.0f), outline));
    EXPECT_TRUE (near (ringPixel (0.35f * pi), outline)); // the body's shadow falls on the lower right
    EXPECT_FALSE (near (ringPixel (0.8f * pi), outline));
}

TEST_F (KnobLooks, bipolarTrackIsSplitAtTheTopWithTheCentreMarkAbove)
{
    VoSkein_CLAF_BipolarKnob look;
    Knob knob (look, "bal", 80, 100);
    const auto image = knob.at (0.2).image;

    // The pixel (44, 24) is at radius 36, 4 pixels right of 12 o'clock, and must be nearly
    // transparent. At 0.3 rad clockwise the ring is present again.
    EXPECT_LT (image.getPixelAt (44, 60 - 36).getAlpha(), 20) << "no gap at 12 o'clock";
    EXPECT_TRUE (near (image.getPixelAt ((int) (40.0f + 35.7f * std::sin (0.3f)), (int) (60.0f - 35.7f * std::cos (0.3f))), outline));

    // The mark: (int (0.44 x 80), int (0.25 x 79)) .. (40, int (0.35 x 79)), measured from the slider's origin.
    const auto mark = centroidOf (image, thumb.brighter (0.1f), 12);
    EXPECT_NEAR (mark.x, 40.0f, 1.0f);
    // The expected y is the mean of the mark's three vertex heights, 19, 19 and 27, giving 65 / 3,
    // about 21.7.
    EXPECT_NEAR (mark.y, (19.0f + 19.0f + 27.0f) / 3.0f, 1.5f);
}

TEST_F (KnobLooks, captionsAndEndLabelsFollowTheKnobName)
{
    VoSkein_CLAF_NormalKnob normal;
    VoSkein_CLAF_BipolarKnob bipolar;

    // 80 x 100: caption strip 18 high; end labels with the bipolar look.
    const auto bold = [] (float points) { return expectedHeightForPoints ("Bold", points); };

    // The expected text lists the drawn runs separated by '|', so "Pan|L|R" is a caption plus two
    // end labels. Only the first two runs' heights are checked, each only if it exists, which is
    // why Cutoff's second height is 0.
    const struct { juce::LookAndFeel* look; const char* name; const char* text; float first, second; } cases[] = {
        { &normal, "Cutoff", "Cutoff", bold (0.8f * 18.0f), 0.0f },
        { &normal, "SVF_MODE", "BP|LP|HP", bold (0.57f * 20.0f), bold (0.57f * 20.0f) },
        { &normal, "bal", "", 0.0f, 0.0f },
        { &bipolar, "Pan", "Pan|L|R", bold (0.85f * 18.0f), bold (0.8f * 18.0f) },
        { &bipolar, "Dry/Wet", "Dry/Wet|D|W", bold (0.85f * 18.0f), bold (0.8f * 18.0f) },
        { &bipolar, "Width", "Width|-|+", bold (0.85f * 18.0f), bold (0.9f * 18.0f) },
        { &bipolar, "bal", "", 0.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        Knob knob (*c.look, c.name, 80, 100);
        const auto r = knob.at (0.5);

        EXPECT_EQ (r.text, c.text) << c.name;

        if (r.runs.size() >= 1)
        {
            EXPECT_NEAR (r.runs[0].font.getHeight(), c.first, 1.0e-3f) << c.name;
        }
        if (r.runs.size() >= 2)
        {
            EXPECT_NEAR (r.runs[1].font.getHeight(), c.second, 1.0e-3f) << c.name;
        }
    }
}

TEST_F (KnobLooks, svfModeLabelsSitAtTheBottomCorners)
{
    VoSkein_CLAF_NormalKnob normal;
    Knob knob (normal, "SVF_MODE", 80, 100);
    const auto r = knob.at (0.5);

    // In this 80 x 100 knob, "BP" stays in the top strip while "LP" and "HP" are placed near x 0
    // and x 80 below y 90.
    ASSERT_EQ (r.runs.size(), 3u);
    EXPECT_LT (r.runs[0].y, 18.0f);             // "BP" at the bottom of the caption strip
    EXPECT_LT (r.runs[1].x, 10.0f);             // "LP" bottom left
    EXPECT_GT (r.runs[1].y, 90.0f);
    EXPECT_GT (r.runs[2].x, 55.0f);             // "HP" bottom right
}

TEST_F (KnobLooks, roundKnobsRebuildTheirGeometryOnlyWhenTheSizeChanges)
{
    VoSkein_CLAF_NormalKnob look;
    Knob first (look, "bal", 80, 100);
    Knob sameSize (look, "bal", 80, 100);

    // Three renders from two sliders of equal size trigger a single build, so the cached geometry
    // is shared by every slider of the look and keyed on size, not on value.
    first.at (0.2);
    sameSize.at (0.7);
    first.at (0.9);
    EXPECT_EQ (look.getGeometryBuildCount(), 1);

    first.slider.setSize (80, 140);
    const auto taller = first.at (0.5).image;
    EXPECT_EQ (look.getGeometryBuildCount(), 2);

    // Caption 140 - int (114.8) = 26, knob area 30 .. 140, centre y 85, r = 51.8.
    const auto pointer = centroidOf (taller, pointerGrey, 12);
    EXPECT_NEAR (pointer.x, 40.0f, 1.0f);
    // The expected pointer y is 85 - 51.8 x 0.72, about 47.7.
    EXPECT_NEAR (pointer.y, 85.0f - 51.8f * 0.72f, 1.5f);
}

namespace
{
    /** Angles (radians from 12 o'clock) at which the mod knob's value arc shows, sampled
        along the middle of its ring. */
    std::vector<float> valueArcAngles (const juce::Image& image, juce::Point<float> centre, float midRadius)
    {
        // The samples run from -600 x 0.005 = -3.0 to 3.0 rad in ascending order, just short of
        // plus and minus pi, so front() and back() are the arc's extreme angles. The colour filter
        // accepts the track green (red 48, green 208) and rejects the outline, whose red is 144.
        std::vector<float> angles;
        for (int i = -600; i <= 600; ++i)
        {
            const auto a = (float) i * 0.005f;
            const auto p = image.getPixelAt ((int) (centre.x + midRadius * std::sin (a)),
                                             (int) (centre.y - midRadius * std::cos (a)));
            if (p.getAlpha() > 128 && p.getGreen() > 150 && p.getRed() < 120)
                angles.push_back (a);
        }
        return angles;
    }
}

TEST_F (KnobLooks, modKnobValueArcGrowsFromJustBesideTheTop)
{
    VoSkein_CLAF_ModKnob look;
    // 200 x 200: radius 98 about (100, 100), ring from 72.5 to 98.
    Knob knob (look, {}, 200, 200, 1.05f * pi, 2.95f * pi);
    const juce::Point<float> centre (100.0f, 100.0f);

    const auto full = valueArcAngles (knob.at (1.0).image, centre, 85.0f);
    ASSERT_FALSE (full.empty());
    EXPECT_NEAR (full.front(), 0.1f, 0.02f);
    EXPECT_NEAR (full.back(), 0.95f * pi, 0.02f);

    const auto empty = valueArcAngles (knob.at (0.0).image, centre, 85.0f);
    ASSERT_FALSE (empty.empty());
    EXPECT_NEAR (empty.back(), -0.1f, 0.02f);
    EXPECT_NEAR (empty.front(), -0.95f * pi, 0.02f);

    EXPECT_TRUE (valueArcAngles (knob.at (0.5).image, centre, 85.0f).empty());

    // Just below the centre the arc runs from -0.1 towards the smaller sweep.
    const auto nearCentre = valueArcAngles (knob.at (0.49).image, centre, 85.0f);
    ASSERT_FALSE (nearCentre.empty());
    EXPECT_NEAR (nearCentre.back(), -0.019f * pi, 0.02f);
    EXPECT_NEAR (nearCentre.front(), -0.1f, 0.02f);
}

TEST_F (KnobLooks, modKnobsOfOneWidthAndDifferentHeightsEachGetTheirOwnGeometry)
{
    VoSkein_CLAF_ModKnob look;
    // Both knobs have the same width but different heights, so a cache keyed only on width would
    // reuse the square's geometry. The track centroid at y 40 instead of 20 shows the tall knob
    // got its own.
    Knob square (look, {}, 40, 40, 1.05f * pi, 2.95f * pi);
    Knob tall (look, {}, 40, 80, 1.05f * pi, 2.95f * pi);

    square.at (0.5);
    const auto tallImage = tall.at (0.5).image;
    EXPECT_EQ (look.getGeometryBuildCount(), 2);

    const auto trackCentre = centroidOf (tallImage, outline, 12);
    EXPECT_NEAR (trackCentre.x, 20.0f, 1.0f);
    EXPECT_NEAR (trackCentre.y, 40.0f, 1.5f); // not 20, the square knob's centre

    // A second render of the same tall knob at another value must hit the cache, so the build
    // count stays at 2.
    tall.at (0.2);
    EXPECT_EQ (look.getGeometryBuildCount(), 2);
}

TEST_F (KnobLooks, hoverBracketsShowOnlyOnAnEnabledKnob)
{
    VoSkein_CLAF_NormalKnob look;
    // The slider is put in a visible parent so HoverWindow can move the mouse over it. Disabling
    // the parent later disables the slider through it.
    juce::Component parent;
    Knob knob (look, "bal", 80, 100);
    parent.setSize (80, 100);
    parent.addAndMakeVisible (knob.slider);

    HoverWindow window (parent);
    window.hover();
    ASSERT_TRUE (knob.slider.isMouseOverOrDragging()) << "the virtual display did not move the mouse";

    // Brackets around the knob area (1, 22, 78, 77): the top-left one starts at (1, 22).
    const auto bracketPixel = [&] { return knob.at (0.5).image.getPixelAt (4, 22); };
    const auto hovered = bracketPixel();
    EXPECT_GT (hovered.getAlpha(), 60);
    // The bracket colour must be clearly blue, with blue at least 60 above red.
    EXPECT_GT (hovered.getBlue(), hovered.getRed() + 60) << hovered.toString();

    parent.setEnabled (false);
    EXPECT_LT (bracketPixel().getAlpha(), 20);
}

TEST (KnobDrawing, cornerBracketLegsAreAFractionOfTheWidth)
{
    juce::Path path;
    path.addEllipse (0.0f, 0.0f, 5.0f, 5.0f);
    // The ellipse added first does not appear in the expected output, so the function replaces the
    // path's contents. Both legs are 0.1 x width = 10 long, even on the vertical side: 20 to 30 at
    // the top and 70 to 60 at the bottom, although the height is 50.
    createCornerBracketPath (path, { 10.0f, 20.0f, 100.0f, 50.0f }, 0.1f);

    juce::StringArray points;
    for (juce::Path::Iterator it (path); it.next();)
        points.add ((it.elementType == juce::Path::Iterator::startNewSubPath ? "M" : "L")
                    + juce::String (it.x1) + "," + juce::String (it.y1));

    EXPECT_EQ (points.joinIntoString (" "),
               "M10,30 L10,20 L20,20 M10,60 L10,70 L20,70 M110,30 L110,20 L100,20 M110,60 L110,70 L100,70");
}
