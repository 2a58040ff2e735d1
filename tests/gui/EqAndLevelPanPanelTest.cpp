// The equaliser panel and the amp/pan panel of the filter section.
#include <gtest/gtest.h>

#include "PanelTestSupport.h"
#include "gui/VoSkein_EqPanel.h"
#include "gui/VoSkein_LevelPanPanel.h"

// Xlib macros (None, Bool) clash with the framework's names: included last.
#include "DisplayCheck.h"

using namespace VoPanelTest;

namespace
{
    /** Sliders of one name, left to right. */
    std::vector<juce::Slider*> knobsNamed (juce::Component& panel, const juce::String& name)
    {
        std::vector<juce::Slider*> knobs;
        for (auto* s : descendants<juce::Slider> (panel))
            if (s->getName() == name)
                knobs.push_back (s);
        // Sorting by x makes index 0 the leftmost knob. This relies on the panel already having a
        // size, since unsized knobs would all sit at x 0.
        std::sort (knobs.begin(), knobs.end(), [] (auto* a, auto* b) { return a->getX() < b->getX(); });
        return knobs;
    }

    juce::TextButton& powerButtonOf (VoSkein_EqPanel& panel)
    {
        auto buttons = descendants<juce::TextButton> (panel);
        // The equaliser panel must hold exactly one text button, the power button.
        EXPECT_EQ (buttons.size(), 1u);
        return *buttons.front();
    }

    struct EqControls
    {
        std::vector<juce::Slider*> gains, freqs;
        juce::TextButton* power;
    };

    EqControls controlsOf (VoSkein_EqPanel& panel)
    {
        // The size is set before collecting, so the x ordering in knobsNamed is meaningful.
        panel.setSize (167, 192);
        EqControls c { knobsNamed (panel, "Gain"), knobsNamed (panel, "Freq"), &powerButtonOf (panel) };
        EXPECT_EQ (c.gains.size(), 3u);
        EXPECT_EQ (c.freqs.size(), 3u);
        return c;
    }

    juce::Slider& knobNamed (juce::Component& panel, const juce::String& name)
    {
        auto knobs = knobsNamed (panel, name);
        // A name must match one knob only, or front() would pick an arbitrary one.
        EXPECT_EQ (knobs.size(), 1u) << name;
        return *knobs.front();
    }

    // The second row is the first scaled by 1198 / 838 ≈ 1.43 and truncated: 167 → 238, 192 → 274,
    // and 89 → 127.
    const PanelSizes eqSizes[] = { { 167, 192, "838x301" }, { 238, 274, "1198x430" } };
    const PanelSizes ampPanSizes[] = { { 89, 192, "838x301" }, { 127, 274, "1198x430" } };
}

/** Both panels over one processor, at the main panel's default size. */
class EqAndAmpPanPanels : public testing::Test
{
protected:
    EqAndAmpPanPanels()
    {
        // The equaliser gets its size in controlsOf; the amp/pan panel is sized here.
        ampPan.setSize (ampPanSizes[0].width, ampPanSizes[0].height);
    }

    // Members initialise in declaration order: fx must exist before the panels take fx.state, and
    // c must come after eq, which controlsOf resizes and searches.
    ProcessorFixture fx;
    VoSkein_EqPanel eq { fx.state };
    VoSkein_LevelPanPanel ampPan { fx.state };
    const EqControls c = controlsOf (eq);
};

TEST_F (EqAndAmpPanPanels, eachControlFollowsItsParameterBothWays)
{
    VO_REQUIRE_DISPLAY();
    // Gains and freqs are indexed low, mid, high, following their left-to-right order.
    const std::pair<const char*, juce::Component*> bindings[] = {
        { "eq_low_g", c.gains[0] }, { "eq_mid_g", c.gains[1] }, { "eq_hi_g", c.gains[2] },
        { "eq_low_f", c.freqs[0] }, { "eq_mid_f", c.freqs[1] }, { "eq_hi_f", c.freqs[2] },
        { "eq_on", c.power },
    };

    for (const auto& [id, control] : bindings)
        expectBinding (fx, eq, id, *control);
}

TEST_F (EqAndAmpPanPanels, ampPan_eachKnobFollowsItsParameterBothWays)
{
    VO_REQUIRE_DISPLAY();
    expectBinding (fx, ampPan, "filt_amp", knobNamed (ampPan, "Amp"));
    expectBinding (fx, ampPan, "filt_pan", knobNamed (ampPan, "Pan"));
}

TEST_F (EqAndAmpPanPanels, tooltipsAreWordForWord)
{
    // The texts are compared exactly, including the double spaces around the colons.
    const std::pair<juce::SettableTooltipClient*, const char*> expected[] = {
        { c.gains[0], "Gain :  sets the amount of boost or cut" },
        { c.gains[1], "Gain :  sets the amount of boost or cut" },
        { c.gains[2], "Gain :  sets the amount of boost or cut" },
        { c.freqs[0], "Freq  :  sets the center or turnover frequencies" },
        { c.freqs[1], "Freq  :  sets the center or turnover frequencies" },
        { c.freqs[2], "Freq  :  sets the center or turnover frequencies" },
        { c.power, "Power Button  :  toggles the on/off state of 3band equalizer" },
        { &knobNamed (ampPan, "Amp"), "AMP  :   sets the amp level of filter output" },
        { &knobNamed (ampPan, "Pan"), "Pan  :   sets the pan position of filter output" },
    };

    for (const auto& [control, text] : expected)
        EXPECT_EQ (control->getTooltip(), juce::String (text));
}

TEST_F (EqAndAmpPanPanels, knobsSnapToTheCentreExceptTheAmpKnob)
{
    VO_REQUIRE_DISPLAY();
    struct Case { juce::Slider* knob; const char* id; float expected; };
    const Case cases[] = {
        { c.gains[0], "eq_low_g", 0.5f }, { c.gains[2], "eq_hi_g", 0.5f },
        { c.freqs[1], "eq_mid_f", 0.5f }, { &knobNamed (ampPan, "Pan"), "filt_pan", 0.5f },
        { &knobNamed (ampPan, "Amp"), "filt_amp", 0.51f },
    };

    for (const auto& k : cases)
    {
        fx.setFromHost (k.id, 0.2f);
        // The host value must reach the knob before the drag, so the drag starts from a known
        // position.
        ASSERT_TRUE (MessageLoop::pumpUntil ([&] { return k.knob->getValue() == (double) 0.2f; })) << k.id;
        // Dragging to 0.51 snaps the centred knobs to 0.5, while the amp knob keeps 0.51.
        dragKnob (*k.knob, 0.51);
        EXPECT_NEAR (fx.normalised (k.id), k.expected, 1.0e-5f) << k.id;
    }
}

TEST_F (EqAndAmpPanPanels, layoutAtTheMainPanelSizes)
{
    struct Expected { PanelSizes size; juce::Rectangle<int> caption, power, gain0; int gain2X, freq0Y; };
    const Expected cases[] = {
        { eqSizes[0], { 54, 9, 59, 21 }, { 31, 11, 17, 17 }, { 11, 70, 43, 47 }, 113, 130 },
        { eqSizes[1], { 77, 13, 84, 30 }, { 44, 16, 24, 24 }, { 15, 100, 62, 68 }, 161, 186 },
    };

    for (const auto& e : cases)
    {
        SCOPED_TRACE (e.size.tag);
        eq.setSize (e.size.width, e.size.height);
        const auto captions = descendants<juce::Label> (eq);
        ASSERT_EQ (captions.size(), 1u);
        EXPECT_EQ (captions[0]->getText(), "EQ");
        EXPECT_EQ (captions[0]->getBounds(), e.caption);
        EXPECT_EQ (c.power->getBounds(), e.power);
        EXPECT_EQ (c.gains[0]->getBounds(), e.gain0);
        EXPECT_EQ (c.gains[2]->getX(), e.gain2X);
        // Each freq knob has its gain knob's box, moved down to the second row.
        EXPECT_EQ (c.freqs[0]->getBounds(), e.gain0.withY (e.freq0Y));
        expectChildrenInsideAndApart (eq);
    }
}

TEST_F (EqAndAmpPanPanels, ampPan_layoutAtTheMainPanelSizes)
{
    struct Expected { PanelSizes size; juce::Rectangle<int> amp; int panY; };
    const Expected cases[] = {
        { ampPanSizes[0], { 8, 17, 73, 70 }, 104 },
        { ampPanSizes[1], { 12, 25, 103, 100 }, 149 },
    };

    for (const auto& e : cases)
    {
        SCOPED_TRACE (e.size.tag);
        ampPan.setSize (e.size.width, e.size.height);
        EXPECT_EQ (knobNamed (ampPan, "Amp").getBounds(), e.amp);
        // The pan knob has the amp knob's box, moved down.
        EXPECT_EQ (knobNamed (ampPan, "Pan").getBounds(), e.amp.withY (e.panY));
        expectChildrenInsideAndApart (ampPan);
    }
}

TEST_F (EqAndAmpPanPanels, baseColourReachesKnobsAndPowerButton)
{
    const juce::Colour base (0xffd2a059);
    eq.setBaseColour (base);
    ampPan.setBaseColour (base);

    // The equaliser's thumbs take the colour itself, the amp/pan thumbs a darker one.
    for (auto* knob : { c.gains[0], c.gains[1], c.gains[2], c.freqs[0], c.freqs[1], c.freqs[2] })
    {
        // Equaliser thumbs and outlines take the base colour unchanged.
        EXPECT_EQ (knob->findColour (juce::Slider::thumbColourId), base);
        EXPECT_EQ (knob->findColour (juce::Slider::textBoxOutlineColourId), base);
        // Text-box text stays a fixed grey whatever the base colour.
        EXPECT_EQ (knob->findColour (juce::Slider::textBoxTextColourId).getARGB(), 0xffccccccu);
    }

    for (const auto* name : { "Amp", "Pan" })
    {
        auto& knob = knobNamed (ampPan, name);
        // Amp/pan thumbs take the base darkened by 0.1; their outlines take the base itself.
        EXPECT_EQ (knob.findColour (juce::Slider::thumbColourId), base.darker (0.1f)) << name;
        EXPECT_EQ (knob.findColour (juce::Slider::textBoxOutlineColourId), base) << name;
    }

    // The power button is brighter when on, its off text is the base at 70 % alpha, and its
    // background stays black.
    EXPECT_EQ (c.power->findColour (juce::TextButton::buttonOnColourId), base.brighter (0.15f));
    EXPECT_EQ (c.power->findColour (juce::TextButton::textColourOnId), base);
    EXPECT_EQ (c.power->findColour (juce::TextButton::textColourOffId), base.withAlpha (0.7f));
    EXPECT_EQ (c.power->findColour (juce::TextButton::buttonColourId).getARGB(), 0xff000000u);
}

TEST_F (EqAndAmpPanPanels, rendersAtTheMainPanelSizes)
{
    VO_REQUIRE_DISPLAY();
    eq.setBaseColour (juce::Colour (0xff59bed2));
    ampPan.setBaseColour (juce::Colour (0xff59bed2));

    for (const auto& size : eqSizes)
        EXPECT_EQ (renderToPng (eq, size.width, size.height, juce::String ("panel-eq-") + size.tag).getWidth(), size.width);

    for (const auto& size : ampPanSizes)
        EXPECT_EQ (renderToPng (ampPan, size.width, size.height, juce::String ("panel-amppan-") + size.tag).getWidth(), size.width);
}
