// The family's typeface table, the framework's typeface cache around the default look,
// the slider pop-up font and the value bubble.

#include "LookTestSupport.h"

#include "lookandfeel/VoCLAF_Skein_Main.h"

using namespace VoLookTest;

namespace
{
    struct FaceId
    {
        juce::String family, style;
    };

    FaceId faceOf (juce::Typeface::Ptr face)
    {
        return { face->getName(), face->getStyle() };
    }

    // The embedded files as the font engine names them.
    const FaceId robotoThin { "Roboto", "Thin" };
    const FaceId robotoLight { "Roboto", "Light" };
    const FaceId robotoRegular { "Roboto", "Regular" };
    const FaceId robotoMedium { "Roboto", "Medium" };
    const FaceId robotoBold { "Roboto", "Bold" };
    const FaceId robotoBoldItalic { "Roboto", "Bold Italic" };
    const FaceId robotoBlack { "Roboto", "Black" };
    const FaceId passeroOne { "Passero One", "Regular" };
    const FaceId doulos { "Doulos SIL", "Regular" };

    struct NameCase
    {
        const char* typefaceName;
        FaceId expected;
    };

    void PrintTo (const NameCase& c, std::ostream* os) { *os << "\"" << c.typefaceName << "\""; }

    class TypefaceByName : public testing::TestWithParam<NameCase> {};
}

// Each case builds a plain 12-point font with the listed name and asks a fresh look which typeface
// it resolves to, comparing family and style separately.
TEST_P (TypefaceByName, resolvesToTheEmbeddedFaceThatTheNameSelects)
{
    VoCLAF_Base look;
    const auto face = faceOf (look.getTypefaceForFont (juce::Font (GetParam().typefaceName, 12.0f, juce::Font::plain)));

    EXPECT_EQ (face.family, GetParam().expected.family);
    EXPECT_EQ (face.style, GetParam().expected.style);
}

INSTANTIATE_TEST_SUITE_P (ListedNames, TypefaceByName, testing::Values (
    NameCase { "Thin", robotoThin },
    NameCase { "Light", robotoLight },
    NameCase { "Regular", robotoRegular },
    NameCase { "Medium", robotoMedium },
    NameCase { "Bold", robotoBold },
    NameCase { "Bold Italic", robotoBoldItalic },
    NameCase { "Black", robotoBlack },
    NameCase { "Gloria", passeroOne },
    NameCase { "Aglaia", doulos }));

// The lookup matches names exactly. A different case, a trailing space, a prefix, a real family
// name or the framework's placeholder names all fall back to Roboto Medium.
INSTANTIATE_TEST_SUITE_P (UnknownNamesFallBackToMedium, TypefaceByName, testing::Values (
    NameCase { "bold", robotoMedium },
    NameCase { "Bold ", robotoMedium },
    NameCase { "Bold Ital", robotoMedium },
    NameCase { "Passero One", robotoMedium },
    NameCase { "<Sans-Serif>", robotoMedium },
    NameCase { "<Monospaced>", robotoMedium }));

TEST (TypefaceSelection, ignoresTheFontStyle)
{
    VoCLAF_Base look;
    // The name "Bold" with the bold and italic flags still gives Roboto Bold, not Bold Italic, so
    // only the name picks the face.
    const auto face = faceOf (look.getTypefaceForFont (juce::Font ("Bold", 12.0f, juce::Font::bold | juce::Font::italic)));

    EXPECT_EQ (face.family, robotoBold.family);
    EXPECT_EQ (face.style, robotoBold.style);
}

TEST (TypefaceSelection, anEmptyNameGetsMedium)
{
    VoCLAF_Base look;
    juce::Font font (12.0f);
    // Font (12.0f) carries a default typeface name, so clearing it is what makes this the
    // empty-name case.
    font.setTypefaceName ({});

    EXPECT_EQ (faceOf (look.getTypefaceForFont (font)).style, robotoMedium.style);
}

TEST (TypefaceSelection, defaultNamedFontsResolveToTheEmbeddedFacesOnlyWhileAFamilyLookIsTheDefault)
{
    // A face resolved before the look is installed must not survive in the framework's
    // cache, nor an embedded face after the look is gone.
    const auto systemFace = faceOf (juce::Font (14.0f).getTypefacePtr());
    // If the system face were Roboto Medium, the later checks would pass without the look having
    // any effect, so the test stops here instead.
    ASSERT_FALSE (systemFace.family == robotoMedium.family && systemFace.style == robotoMedium.style)
        << "the system's sans-serif face is Roboto Medium, so this test cannot tell the faces apart";

    {
        VoCLAF_Skein_Main look;
        DefaultLookScope scope (look);

        const auto whileOpen = faceOf (juce::Font (14.0f).getTypefacePtr());
        EXPECT_EQ (whileOpen.family, robotoMedium.family);
        EXPECT_EQ (whileOpen.style, robotoMedium.style);

        // A font named "Bold" resolves through the installed look while it is the default.
        const auto bold = faceOf (juce::Font ("Bold", 14.0f, juce::Font::bold).getTypefacePtr());
        EXPECT_EQ (bold.style, robotoBold.style);
    }

    // Once the scope has ended, a fresh 14-point font must get the system face again, not a cached
    // embedded one.
    const auto afterwards = faceOf (juce::Font (14.0f).getTypefacePtr());
    EXPECT_EQ (afterwards.family, systemFace.family);
    EXPECT_EQ (afterwards.style, systemFace.style);
}

TEST (TypefaceSelection, destroyingTheDefaultLookAlsoForgetsItsFaces)
{
    const auto systemFace = faceOf (juce::Font (14.0f).getTypefacePtr());

    {
        VoCLAF_Skein_Main look;
        // Unlike the scoped test, the default is set directly and the cache is cleared by hand.
        // The check after the block then rests only on destroying the look.
        juce::LookAndFeel::setDefaultLookAndFeel (&look);
        juce::Typeface::clearTypefaceCache();
        ASSERT_EQ (faceOf (juce::Font (14.0f).getTypefacePtr()).style, robotoMedium.style);
    }

    EXPECT_EQ (faceOf (juce::Font (14.0f).getTypefacePtr()).family, systemFace.family);
}

TEST (SliderPopupFont, isBoldAtAFifthOfTheSliderHeightRounded)
{
    VoCLAF_Base look;

    // The expected heights equal 0.21 times the slider height, rounded. For example, 100 gives 21,
    // and 33 gives 6.93, which rounds to 7.
    const struct { int sliderHeight; float fontHeight; } cases[] = {
        { 100, 21.0f }, { 10, 2.0f }, { 33, 7.0f }, { 2, 0.1f } // 0.42 rounds to 0, kept at 0.1 by the framework
    };

    for (const auto& c : cases)
    {
        // Each case uses a fresh slider, so only that case's height feeds the font.
        juce::Slider slider;
        slider.setSize (50, c.sliderHeight);
        const auto font = look.getSliderPopupFont (slider);

        EXPECT_FLOAT_EQ (font.getHeight(), c.fontHeight) << "slider height " << c.sliderHeight;
        // The font carries both the name "Bold", which the typeface table maps to Roboto Bold, and
        // the bold flag.
        EXPECT_EQ (font.getTypefaceName(), "Bold");
        EXPECT_TRUE (font.isBold());
    }
}

namespace
{
    // It reports fixed 10 by 10 content and paints nothing, so only the body and outline drawn by
    // drawBubble reach the image.
    struct TestBubble : juce::BubbleComponent
    {
        void getContentSize (int& w, int& h) override { w = h = 10; }
        void paintContent (juce::Graphics&, int, int) override {}
    };

    /** Summed coverage of a white outline across the bubble's left edge, at mid height. */
    float leftOutlineWidth (float bodyHeight)
    {
        VoCLAF_Base look;
        TestBubble bubble;
        // With a transparent background and a white outline over black, the only bright pixels are
        // the outline.
        bubble.setColour (juce::BubbleComponent::backgroundColourId, juce::Colours::transparentBlack);
        bubble.setColour (juce::BubbleComponent::outlineColourId, juce::Colours::white);

        // The body's left edge sits at x = 10, inside the scanned columns 4 to 19.
        const juce::Rectangle<float> body (10.0f, 10.0f, 60.0f, bodyHeight);
        const auto r = renderWith (80, 80, [&] (juce::Graphics& g) {
            look.drawBubble (g, bubble, { 40.0f, 79.0f }, body);
        }, juce::Colours::black);

        // At mid height the scan stays clear of the rounded corners and the arrow, which points
        // down to (40, 79).
        const auto y = (int) body.getCentreY();
        auto sum = 0.0f;
        for (int x = 4; x < 20; ++x)
            sum += r.image.getPixelAt (x, y).getBrightness();
        return sum;
    }
}

TEST (Bubble, outlineIsAtLeastOnePixelAndAtMostATwentiethOfTheBodyHeight)
{
    // A 10-high body gives one pixel, because a twentieth (0.5) is raised to the minimum. A
    // 40-high body gives 40 / 20 = 2.
    EXPECT_NEAR (leftOutlineWidth (10.0f), 1.0f, 0.15f);
    EXPECT_NEAR (leftOutlineWidth (40.0f), 2.0f, 0.15f);
}

TEST (Bubble, takesItsColoursFromTheBubbleNotFromItsParent)
{
    VoCLAF_Base look;
    // The look supplies blue and the parent red, so a red centre would show that the colour came
    // from the parent.
    look.setColour (juce::BubbleComponent::backgroundColourId, juce::Colours::blue);
    look.setColour (juce::BubbleComponent::outlineColourId, juce::Colours::blue);

    juce::Component parent;
    parent.setColour (juce::BubbleComponent::backgroundColourId, juce::Colours::red);
    TestBubble bubble;
    bubble.setLookAndFeel (&look);
    parent.addChildComponent (bubble);

    const auto r = renderWith (60, 60, [&] (juce::Graphics& g) {
        look.drawBubble (g, bubble, { 30.0f, 59.0f }, { 5.0f, 5.0f, 50.0f, 40.0f });
    });
    // (30, 25) is the centre of the body, which spans 5 to 55 across and 5 to 45 down.
    const auto centre = r.image.getPixelAt (30, 25);

    EXPECT_GT (centre.getBlue(), 200);
    EXPECT_LT (centre.getRed(), 40);
    // Clears the bubble's pointer to the look before the look, declared first, is destroyed.
    bubble.setLookAndFeel (nullptr);
}
