// The knob unit and its pair of modulation-depth knobs.
#include <gtest/gtest.h>

#include "PanelTestSupport.h"
#include "gui/VoSkein_KnobUnitWithModPanel.h"
#include "lookandfeel/VoSkein_CLAF_RoundKnobs.h"

namespace
{
    // Unit width and height together with the bounds the main knob is expected to take.
    struct UnitSizeCase { int width, height; juce::Rectangle<int> knob; };
}

TEST (KnobUnit, KnobTakesTheReducedWidthAndAHeightOfOnePointOneWidths)
{
    // The knob may be taller than the unit: it is clipped at the unit's bottom edge.
    const UnitSizeCase cases[] = {
        { 60, 80, { 2, 2, 56, 61 } },
        { 60, 50, { 2, 2, 56, 61 } },
        { 76, 82, { 2, 2, 72, 79 } },
    };

    for (const auto& c : cases)
    {
        VoSkein_KnobUnitWithModPanel unit ("Cutoff", "tip", false);
        unit.setSize (c.width, c.height);
        EXPECT_EQ (unit.getKnobBounds(), c.knob) << c.width << "x" << c.height;
        EXPECT_EQ (unit.getMainKnob().getBounds(), c.knob);
        // The depth pair gets empty bounds inside the unit and stays visible.
        EXPECT_TRUE (unit.getModKnobs().getBounds().isEmpty()) << "the depth pair takes no room";
        EXPECT_TRUE (unit.getModKnobs().isVisible());
    }
}

TEST (KnobUnit, BipolarUnitSnapsToItsCentreAndUsesTheBipolarLook)
{
    VoSkein_KnobUnitWithModPanel bipolar ("Offset", "tip", true);
    VoSkein_KnobUnitWithModPanel normal ("Cutoff", "tip", false);

    auto& knob = bipolar.getMainKnob();
    // The bipolar flag picks both the slider class and the look-and-feel, and the casts check each
    // choice.
    EXPECT_NE (dynamic_cast<VoSkein_GuiCommon::SnapSlider_Center*> (&knob), nullptr);
    EXPECT_NE (dynamic_cast<VoSkein_CLAF_BipolarKnob*> (&knob.getLookAndFeel()), nullptr);
    // 0.52 lies inside the centre window, so the bipolar knob returns 0.5 while the plain knob
    // returns 0.52 unchanged.
    EXPECT_EQ (knob.snapValue (0.52, juce::Slider::absoluteDrag), 0.5);

    auto& plain = normal.getMainKnob();
    EXPECT_EQ (dynamic_cast<VoSkein_GuiCommon::SnapSlider_Center*> (&plain), nullptr);
    EXPECT_NE (dynamic_cast<VoSkein_CLAF_NormalKnob*> (&plain.getLookAndFeel()), nullptr);
    EXPECT_EQ (plain.snapValue (0.52, juce::Slider::absoluteDrag), 0.52);

    // The unit's name is its knob's (the looks draw it); the unit itself has none.
    EXPECT_EQ (knob.getName(), "Offset");
    EXPECT_EQ (knob.getTooltip(), "tip");
    EXPECT_TRUE (bipolar.getName().isEmpty());
}

TEST (KnobUnit, UnboundKnobKeepsTheUnitRange)
{
    VoSkein_KnobUnitWithModPanel unit ("Reso", "tip", false);
    // Before any attachment the knob keeps a range of 0 to 1.
    EXPECT_EQ (unit.getMainKnob().getMinimum(), 0.0);
    EXPECT_EQ (unit.getMainKnob().getMaximum(), 1.0);
}

TEST (KnobUnit, BaseColourReachesTheKnobAndThePair)
{
    const juce::Colour c (0xff3366aa);
    VoSkein_KnobUnitWithModPanel unit ("Cutoff", "tip", false);
    auto& knob = unit.getMainKnob();
    // Before setBaseColour, the thumb shows the common default base colour darkened by 0.1; after
    // it, the thumb takes the new colour unchanged.
    EXPECT_EQ (knob.findColour (juce::Slider::thumbColourId), VoSkein_CommonColor().baseColour.darker (0.1f));

    unit.setBaseColour (c);

    EXPECT_EQ (knob.findColour (juce::Slider::thumbColourId), c);
    EXPECT_EQ (knob.findColour (juce::Slider::textBoxOutlineColourId), c);
    EXPECT_EQ (knob.findColour (juce::Slider::rotarySliderOutlineColourId).getARGB(), 0xff000000u);
    EXPECT_EQ (knob.findColour (juce::Slider::textBoxTextColourId).getARGB(), 0xffccccccu);

    auto& pair = unit.getModKnobs();
    EXPECT_EQ (pair.baseColour, c);
    // The depth knobs take the base colour brightened by 0.1 for the thumb, at 0.3 alpha for the
    // highlight, with a white outline.
    EXPECT_EQ (pair.getDepthKnob (1).findColour (juce::Slider::thumbColourId), c.brighter (0.1f));
    EXPECT_EQ (pair.getDepthKnob (1).findColour (juce::Slider::textBoxHighlightColourId), c.withAlpha (0.3f));
    EXPECT_EQ (pair.getDepthKnob (1).findColour (juce::Slider::rotarySliderOutlineColourId).getARGB(), 0xffffffffu);
}

TEST (KnobUnit, DepthPairSitsSideBySideCentred)
{
    VoSkein_ModKnobPanel pair;
    pair.setSize (100, 40);
    // In a 100x40 pair each depth knob is a 38-pixel square one pixel from the top: the first
    // starts at x 5 and the second at x 56, leaving a 13-pixel gap between them.
    EXPECT_EQ (pair.getDepthKnobBounds (0), juce::Rectangle<int> (5, 1, 38, 38));
    EXPECT_EQ (pair.getDepthKnobBounds (1), juce::Rectangle<int> (56, 1, 38, 38));

    for (int i = 0; i < 2; ++i)
    {
        auto& knob = pair.getDepthKnob (i);
        // The depth knobs are named by their number, counting from 1.
        EXPECT_EQ (knob.getName(), juce::String (i + 1));
        EXPECT_EQ (knob.getTooltip(), "modulation depth");
        EXPECT_FLOAT_EQ (knob.getRotaryParameters().startAngleRadians, 3.2986722f);
        EXPECT_FLOAT_EQ (knob.getRotaryParameters().endAngleRadians, 9.2676983f);
        // Depth knobs show an up-down cursor.
        EXPECT_EQ (knob.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::UpDownResizeCursor));
    }
}

TEST (KnobUnit, AttachedKnobFollowsItsParameterBothWays)
{
    VoPanelTest::ProcessorFixture f;
    VoSkein_KnobUnitWithModPanel unit ("Cutoff", "tip", false);
    unit.attachKnob (f.state, "svf_cf");
    // On attach, the knob takes the parameter's current real value at once.
    EXPECT_DOUBLE_EQ (unit.getMainKnob().getValue(), f.realValue ("svf_cf"));

    f.hostSets ("svf_cf", 0.25f);
    // The check comes straight after hostSets, with no message pump, so the knob has to follow
    // without waiting for the message loop.
    EXPECT_NEAR (unit.getMainKnob().getValue(), 0.25, 1e-6);

    // Synchronous notification lets the attachment write the parameter before the next line reads
    // it.
    unit.getMainKnob().setValue (0.75, juce::sendNotificationSync);
    EXPECT_NEAR (f.realValue ("svf_cf"), 0.75f, 1e-6f);

    // Binding again replaces the first binding.
    unit.attachKnob (f.state, "svf_reso");
    unit.getMainKnob().setValue (0.4, juce::sendNotificationSync);
    EXPECT_NEAR (f.realValue ("svf_reso"), 0.4f, 1e-6f);
    // svf_cf keeps its 0.75, so the first binding no longer carries knob moves.
    EXPECT_NEAR (f.realValue ("svf_cf"), 0.75f, 1e-6f);
}
