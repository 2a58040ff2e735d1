// The two-bar level meter: what it reads, when it updates and what it draws.
#include <gtest/gtest.h>

#include "PanelTestSupport.h"
#include "gui/VoLevelMeterUnit.h"

#include <cmath>
#include <limits>

// Xlib macros clash with the framework's names: included last.
#include "DisplayCheck.h"

using namespace VoPanelTest;

namespace
{
    // Counts updates that arrive through the message loop, then runs the meter's own handler so
    // the display still changes.
    struct CountingMeter : VoLevelMeterUnit
    {
        int updates = 0;
        void handleAsyncUpdate() override
        {
            ++updates;
            VoLevelMeterUnit::handleAsyncUpdate();
        }
    };

    // Binds left to bar 0 and right to bar 1 at 48x49, the meter's size in the input panel at the
    // main panel's default size.
    struct BoundMeter
    {
        BoundMeter()
        {
            meter.setLevelValue (left, 0);
            meter.setLevelValue (right, 1);
            meter.setSize (48, 49);
        }

        // The Values are declared before the meter, so the meter is destroyed first, while the
        // Values it listens to still exist.
        juce::Value left { juce::var (0.0) }, right { juce::var (0.0) };
        CountingMeter meter;
    };

    const auto notANumber = std::numeric_limits<double>::quiet_NaN();
    const auto inf = std::numeric_limits<double>::infinity();
}

TEST (LevelMeter, oddValuesShowAsTheNearestLevelAndNaNAsZero)
{
    struct Case { juce::var value; float level; };
    // readLevel keeps values between 0 and 1, parses numeric strings, and reads NaN, text that is
    // not a number, void and arrays as 0; infinities go to the nearer end.
    const Case cases[] = {
        { 0.25, 0.25f }, { 1.0, 1.0f }, { 0.0, 0.0f }, { -0.5, 0.0f }, { 3.0, 1.0f },
        { notANumber, 0.0f }, { inf, 1.0f }, { -inf, 0.0f }, { "0.5", 0.5f }, { "abc", 0.0f },
        { "nan", 0.0f }, { juce::var(), 0.0f }, { juce::var (juce::Array<juce::var> { 0.7 }), 0.0f },
    };

    for (const auto& c : cases)
        EXPECT_EQ (VoLevelMeterUnit::readLevel (c.value), c.level) << c.value.toString();

    BoundMeter m;
    for (const auto& c : cases)
    {
        m.left = c.value;
        m.right = c.value;
        // Calling the handler directly reads the values at once, without waiting for the message
        // loop.
        m.meter.handleAsyncUpdate();
        for (int bar = 0; bar < 2; ++bar)
            EXPECT_NEAR (m.meter.getDisplayLevel (bar), std::sqrt (c.level), 2.0e-3f) << c.value.toString();
    }
}

TEST (LevelMeter, onlyTheLeftChannelStartsAnUpdateThatReadsBoth)
{
    BoundMeter m;

    // A change on the right channel alone starts no update and leaves bar 1 at 0.
    m.right = 0.25;
    drainMessages();
    EXPECT_EQ (m.meter.updates, 0);
    EXPECT_EQ (m.meter.getDisplayLevel (1), 0.0f);

    // Several changes before the message loop runs: one update, with the latest values.
    m.left = 0.09;
    m.left = 0.36;
    // The three writes land before the message loop runs, so they cause one update, which reads
    // the last value of 1.0.
    m.left = 1.0;
    drainMessages();
    EXPECT_EQ (m.meter.updates, 1);
    EXPECT_NEAR (m.meter.getDisplayLevel (0), 1.0f, 1.0e-4f);
    // The right channel's earlier 0.25 is picked up by the left channel's update and shows as its
    // square root, 0.5.
    EXPECT_NEAR (m.meter.getDisplayLevel (1), 0.5f, 1.0e-4f);
}

TEST (LevelMeter, otherBarIndicesChangeNothing)
{
    juce::Value stray (juce::var (0.0));
    CountingMeter meter;
    // Indices 2 and -1 bind no bar, so writing the value starts no update and a forced update
    // still reads nothing.
    meter.setLevelValue (stray, 2);
    meter.setLevelValue (stray, -1);

    stray = 0.81;
    drainMessages();
    EXPECT_EQ (meter.updates, 0);
    meter.handleAsyncUpdate();
    EXPECT_EQ (meter.getDisplayLevel (0), 0.0f);
    EXPECT_EQ (meter.getDisplayLevel (1), 0.0f);
    EXPECT_EQ (meter.getDisplayLevel (2), 0.0f);
}

TEST (LevelMeter, barsFillFromTheBottomToTheLevelAndOddValuesStillDraw)
{
    VO_REQUIRE_DISPLAY();
    BoundMeter m;
    const auto H = m.meter.getHeight();
    // The columns sampled are a quarter and three quarters of the width, one inside each bar.
    const auto leftX = m.meter.getWidth() / 4, rightX = m.meter.getWidth() * 3 / 4;
    auto isBlack = [] (juce::Colour c) { return c.getBrightness() < 0.02f; };

    // Left 0.25 shows half the track, right NaN shows the 1-unit strip of level 0.
    m.left = 0.25;
    m.right = notANumber;
    drainMessages();
    auto image = m.meter.createComponentSnapshot (m.meter.getLocalBounds());
    // With H at 49, halfway is 23; a value of 0.25 shows as 0.5, so the filled part ends near row
    // 23, and the rows 3 above and 3 below it fall on each side of that edge.
    const auto halfway = (H - 2) / 2;
    EXPECT_TRUE (isBlack (image.getPixelAt (leftX, halfway - 3)));
    EXPECT_FALSE (isBlack (image.getPixelAt (leftX, halfway + 3)));
    // At level 0 only the bottom row, H - 2, is filled, while the row above it stays black.
    EXPECT_TRUE (isBlack (image.getPixelAt (rightX, H - 3)));
    EXPECT_FALSE (isBlack (image.getPixelAt (rightX, H - 2)));

    // Full level: filled up to the top edge in the bright end of the gradient.
    for (const auto& odd : { juce::var (inf), juce::var (7.0) })
    {
        m.left = odd;
        m.right = "not a number";
        drainMessages();
        image = m.meter.createComponentSnapshot (m.meter.getLocalBounds());
        // At full level the topmost pixel row inside the bar shows the base colour brightened by
        // 0.5.
        EXPECT_TRUE (near (image.getPixelAt (leftX, 1), m.meter.baseColour.brighter (0.5f))) << odd.toString();
        EXPECT_TRUE (isBlack (image.getPixelAt (rightX, H / 2)));
    }
}

TEST (LevelMeter, aNewBaseColourReachesTheGradientAtOnce)
{
    VO_REQUIRE_DISPLAY();
    BoundMeter m;
    m.left = 1.0;
    drainMessages();

    const juce::Colour red (0xffc02020);
    m.meter.setBaseColour (red);
    // The snapshot is taken with no message pump after setBaseColour, so the gradient has to
    // change at once.
    const auto image = m.meter.createComponentSnapshot (m.meter.getLocalBounds());
    EXPECT_TRUE (near (image.getPixelAt (m.meter.getWidth() / 4, 1), red.brighter (0.5f)));
}
