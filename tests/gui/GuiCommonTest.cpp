// The panel base: colour hook, knob set-up and the centre-snapping slider.
#include <gtest/gtest.h>

#include "gui/VoSkein_GuiCommon.h"

namespace
{
    struct CountingPanel : VoSkein_GuiCommon
    {
        int colourUpdates = 0;
        void updateColours() override { ++colourUpdates; }
    };

    struct SnapCase { double attempted; double expected; };
}

// The second call passes the colour the panel already holds, and the count still reaches two, so
// updateColours runs on every call and not only when the colour changes.
TEST (GuiCommon, SetBaseColourAlwaysRecolours)
{
    CountingPanel panel;
    const juce::Colour colour (0xff59bed2);
    panel.setBaseColour (colour);
    panel.setBaseColour (colour);
    EXPECT_EQ (panel.colourUpdates, 2);
    EXPECT_EQ (panel.baseColour, colour);

    // A panel without an override shows the default colour members and that setBaseColour stores
    // the value it is given.
    VoSkein_GuiCommon plain;
    plain.setBaseColour (juce::Colour (0xff102030));
    EXPECT_EQ (plain.baseColour.getARGB(), 0xff102030u);
    EXPECT_EQ (plain.darkBackgroundColour.getARGB(), 0xff0b0d0eu);
    EXPECT_EQ (plain.pinkColour.getARGB(), 0x50eb6ea0u);
}

TEST (GuiCommon, CentreSnapUsesTheSinglePrecisionBounds)
{
    // With the snap bounds held as floats, 0.47 as a double lies just above 0.47f and snaps, while
    // 0.4699999 lies below it and passes through; 0.5299999 lies below 0.53f and snaps, while 0.53
    // lies just above it and passes through.
    const SnapCase cases[] = {
        { 0.5, 0.5 }, { 0.52, 0.5 }, { 0.5299999, 0.5 }, { 0.47, 0.5 },
        { 0.4699999, 0.4699999 }, { 0.53, 0.53 }, { 0.8, 0.8 }, { 0.0, 0.0 },
    };

    // absoluteDrag is the drag mode passed to snapValue here; all cases run through the same
    // slider, so one call leaves no state that changes the next.
    VoSkein_GuiCommon::SnapSlider_Center slider;
    for (const auto& c : cases)
        EXPECT_EQ (slider.snapValue (c.attempted, juce::Slider::absoluteDrag), c.expected) << c.attempted;
}

TEST (GuiCommon, SetupKnobGivesTheStandardRotaryKnob)
{
    VoSkein_GuiCommon panel;
    panel.setBaseColour (juce::Colour (0xff59bed2));
    juce::Slider knob;
    juce::LookAndFeel_V4 look;
    // setupKnob adds the knob to the panel, makes it visible and sets its name, tooltip,
    // look-and-feel, style, rotary angles, range and colours, as the checks below show.
    panel.setupKnob (knob, &look, "Cutoff", "Cutoff  :  sets the cutoff");

    EXPECT_EQ (knob.getParentComponent(), &panel);
    EXPECT_TRUE (knob.isVisible());
    EXPECT_EQ (knob.getName(), "Cutoff");
    EXPECT_EQ (knob.getTooltip(), "Cutoff  :  sets the cutoff");
    EXPECT_EQ (&knob.getLookAndFeel(), &look);
    EXPECT_EQ (knob.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
    EXPECT_EQ (knob.getTextBoxPosition(), juce::Slider::NoTextBox);

    const auto rotary = knob.getRotaryParameters();
    // EXPECT_FLOAT_EQ allows a few units in the last place, so angles stored as float compare
    // equal to these literals.
    EXPECT_FLOAT_EQ (rotary.startAngleRadians, 4.0840702f);
    EXPECT_FLOAT_EQ (rotary.endAngleRadians, 8.4823008f);
    EXPECT_FALSE (rotary.stopAtEnd);
    EXPECT_EQ (knob.getMinimum(), 0.0);
    EXPECT_EQ (knob.getMaximum(), 1.0);
    EXPECT_EQ (knob.getInterval(), 0.0);

    // The thumb takes the base colour darkened by 0.1, not the base colour itself.
    EXPECT_EQ (knob.findColour (juce::Slider::thumbColourId), juce::Colour (0xff59bed2).darker (0.1f));
    EXPECT_EQ (knob.findColour (juce::Slider::textBoxTextColourId).getARGB(), 0xffccccccu);
    EXPECT_EQ (knob.findColour (juce::Slider::rotarySliderOutlineColourId).getARGB(), 0xff000000u);
    // The look-and-feel is declared after the knob and so is destroyed before it; clearing the
    // link first stops the knob from referring to a destroyed look-and-feel.
    knob.setLookAndFeel (nullptr);
}

TEST (GuiCommon, ScaledLengthsTruncateSinglePrecisionProducts)
{
    // The product is taken in float and cut toward zero: 100 * 0.013f is about 1.3, giving 1, and
    // 301 * 0.086f is about 25.9, giving 25.
    EXPECT_EQ (VoSkein_GuiCommon::scaled (100, 0.013f), 1);
    EXPECT_EQ (VoSkein_GuiCommon::scaledGap (10, 0.013f), 1);
    EXPECT_EQ (VoSkein_GuiCommon::scaled (301, 0.086f), 25);
}
