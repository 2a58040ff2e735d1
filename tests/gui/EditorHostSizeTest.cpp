// A host that sizes the editor off its aspect ratio without asking (its own window frame
// dragged: the VST3 view's onSize): the editor keeps a ratio-true picture, the largest
// that fits, centred on black, and asks the host for that size.
#include "EditorTestSupport.h"
#include "../lookandfeel/LookTestSupport.h"

using namespace VoEditorTest;

namespace
{
    /** Stands in for a plug-in wrapper in such a host: it gives the editor its own size,
        as the wrappers do, paints black around it, and keeps its size when the editor
        asks for another. */
    struct KeepingHost : public juce::Component
    {
        explicit KeepingHost (juce::Component& e) : editor (e) { addAndMakeVisible (editor); }
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }
        void resized() override { editor.setBounds (getLocalBounds()); }

        juce::Component& editor;
    };

    /** Every component inside the host, with its bounds in the host. */
    void collectBounds (juce::Component& host, juce::Component& c, std::vector<std::pair<juce::Component*, juce::Rectangle<int>>>& out)
    {
        for (auto* child : c.getChildren())
        {
            out.emplace_back (child, host.getLocalArea (child, child->getLocalBounds()));
            collectBounds (host, *child, out);
        }
    }

    /** Pixels of `picture` that differ from the same pixels of `reference` placed at
        `offset`, plus pixels outside it that are not black. A shade of anti-aliasing is
        no difference: the same shapes drawn further from the origin round their edges a
        little differently in single precision (and a text may land a pixel lower). */
    constexpr int tolerance = 24;
    constexpr double toleratedShare = 0.001;

    int differingPixels (const juce::Image& picture, const juce::Image& reference, juce::Point<int> offset,
                         juce::Rectangle<int>* where = nullptr)
    {
        int differing = 0;
        juce::RectangleList<int> places;

        for (int y = 0; y < picture.getHeight(); ++y)
            for (int x = 0; x < picture.getWidth(); ++x)
            {
                const auto inside = reference.getBounds().contains (x - offset.x, y - offset.y);
                const auto expected = inside ? reference.getPixelAt (x - offset.x, y - offset.y) : juce::Colours::black;
                const auto actual = picture.getPixelAt (x, y);
                const auto apart = [] (juce::uint8 a, juce::uint8 b) { return std::abs ((int) a - (int) b) > tolerance; };

                if (apart (actual.getRed(), expected.getRed()) || apart (actual.getGreen(), expected.getGreen())
                    || apart (actual.getBlue(), expected.getBlue()) || apart (actual.getAlpha(), expected.getAlpha()))
                {
                    ++differing;
                    places.add ({ x, y, 1, 1 });
                }
            }

        if (where != nullptr)
            *where = places.getBounds();

        return differing;
    }

    struct HostSizeCase
    {
        int width, height;           // what the host imposes
        int pictureWidth, pictureHeight;
    };

    const HostSizeCase hostSizeCases[] = {
        { 1000, 666, 1000, 359 },    // taller than the ratio: bars above and below
        { 1500, 451, 1257, 451 },    // wider: bars left and right
    };
}

TEST_F (EditorTest, AreaFittedToTheRatioIsTheLargestThatFitsCentred)
{
    using R = juce::Rectangle<int>;
    EXPECT_EQ (Editor::fitToAspectRatio ({ 0, 0, 1000, 666 }), R (0, 153, 1000, 359));
    EXPECT_EQ (Editor::fitToAspectRatio ({ 0, 0, 1500, 451 }), R (121, 0, 1257, 451));

    // Sizes the framework's rounding leaves a pixel off stay as they are.
    for (const auto& area : { R (838, 301), R (480, 172), R (479, 172), R (1001, 360), R (9584, 3440) })
        EXPECT_EQ (Editor::fitToAspectRatio (area), area) << area.toString();
}

TEST_F (EditorTest, HostSizeOffTheRatioKeepsTheRatioTruePictureCentred)
{
    VO_REQUIRE_DISPLAY();
    auto& e = openEditor();
    KeepingHost host (e);

    for (const auto& s : hostSizeCases)
    {
        // The picture at the ratio-true size, with where every panel lands.
        host.setSize (s.pictureWidth, s.pictureHeight);
        MessageLoop::runPendingMessages();
        ASSERT_EQ (e.getBounds(), juce::Rectangle<int> (0, 0, s.pictureWidth, s.pictureHeight));
        const auto reference = VoLookTest::renderComponent (host).image;
        std::vector<std::pair<juce::Component*, juce::Rectangle<int>>> referenceBounds;
        collectBounds (host, e, referenceBounds);

        const auto name = juce::String (s.width) + "x" + juce::String (s.height);
        const juce::Point<int> offset ((s.width - s.pictureWidth) / 2, (s.height - s.pictureHeight) / 2);

        const auto expectRatioTrue = [&] (const juce::String& when)
        {
            std::vector<std::pair<juce::Component*, juce::Rectangle<int>>> bounds;
            collectBounds (host, e, bounds);
            ASSERT_EQ (bounds.size(), referenceBounds.size()) << when;

            for (size_t i = 0; i < bounds.size(); ++i)
            {
                EXPECT_EQ (bounds[i].first, referenceBounds[i].first) << when;
                EXPECT_EQ (bounds[i].second, referenceBounds[i].second + offset)
                    << when << ": " << bounds[i].first->getName() << " " << bounds[i].first->getComponentID();
            }

            const auto picture = VoLookTest::renderComponent (host).image;
            VoLookTest::writeRenderPng (picture, "editor-host-" + name + "-" + when + ".png");
            juce::Rectangle<int> where;
            EXPECT_LE (differingPixels (picture, reference, offset, &where), (int) (toleratedShare * reference.getWidth() * reference.getHeight()))
                << when << " in " << where.toString();
        };

        // The host gives the editor its size: laid out at once in the ratio-true area.
        host.setSize (s.width, s.height);
        EXPECT_EQ (e.getBounds(), host.getLocalBounds()) << name;
        EXPECT_EQ (e.getPictureArea(), juce::Rectangle<int> (s.pictureWidth, s.pictureHeight) + offset) << name;
        expectRatioTrue ("imposed");

        // Then the editor asks for the ratio-true size; this host keeps its own, and the
        // editor sits centred in it, the same picture.
        EXPECT_TRUE (MessageLoop::pumpUntil ([&] { return e.getWidth() == s.pictureWidth && e.getHeight() == s.pictureHeight; })) << name;
        EXPECT_EQ (e.getPosition(), offset) << name;
        EXPECT_EQ (host.getWidth(), s.width);
        expectRatioTrue ("kept");

        // What is stored is the picture's size.
        EXPECT_TRUE (MessageLoop::pumpUntil ([&] { return readSettings()["window_width"] == juce::String (s.pictureWidth); })) << name;
        EXPECT_EQ (readSettings()["window_height"], juce::String (s.pictureHeight)) << name;
    }
}

TEST_F (EditorTest, AWindowSizedOffTheRatioIsAskedForTheRatioTrueSize)
{
    VO_REQUIRE_DISPLAY();
    auto& e = openEditor();
    OnDesktop window (e);
    const auto position = e.getScreenPosition();

    for (const auto& s : hostSizeCases)
    {
        e.setSize (s.width, s.height);
        EXPECT_TRUE (MessageLoop::pumpUntil ([&] { return e.getWidth() == s.pictureWidth && e.getHeight() == s.pictureHeight; }))
            << e.getWidth() << " x " << e.getHeight();
        EXPECT_EQ (e.getPictureArea(), e.getLocalBounds());
        EXPECT_EQ (e.getScreenPosition(), position);
    }
}
