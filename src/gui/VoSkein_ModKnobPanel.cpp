/*
 * Lays out and styles two modulation-depth knobs, named "1" and "2", as a centred pair on a black
 * rounded plate; they are bound to no parameter. Resizing runs calcLayout to fill depthKnobBounds,
 * then copies each bound to its knob, and updateColours restyles both from the current base
 * colour.
 */
#include "gui/VoSkein_ModKnobPanel.h"

#include "gui/VoSkein_PanelControls.h"

VoSkein_ModKnobPanel::VoSkein_ModKnobPanel()
{
    // Names come from index plus one, giving "1" and "2".
    for (size_t i = 0; i < depthKnobs.size(); ++i)
        setupModKnob (depthKnobs[i], juce::String ((int) i + 1), "modulation depth");

    setOpaque (true);
}

VoSkein_ModKnobPanel::~VoSkein_ModKnobPanel()
{
    // Drops any attachments while the knobs they would listen to still exist.
    depthAttachments.clear();
}

void VoSkein_ModKnobPanel::setupModKnob (juce::Slider& knob, const juce::String& name, const juce::String& tooltip)
{
    // Turns from 1.05 pi to 2.95 pi radians: a 1.9 pi sweep with a small gap at the bottom.
    VoSkein_PanelControls::setupRotary (*this, knob, modKnobLook, name, tooltip, 1.05f, 2.95f);
    knob.setColour (juce::Slider::trackColourId, baseColour.brighter (0.1f));
    knob.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (0xffffffff));
    knob.setColour (juce::Slider::textBoxOutlineColourId, baseColour.withAlpha (0.3f));
    knob.setColour (juce::Slider::thumbColourId, baseColour.brighter (0.1f));
    knob.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xff969696));
}

void VoSkein_ModKnobPanel::updateColours()
{
    for (auto& knob : depthKnobs)
    {
        knob.setColour (juce::Slider::textBoxOutlineColourId, baseColour.withAlpha (0.3f));
        knob.setColour (juce::Slider::trackColourId, baseColour.brighter (0.1f));
        knob.setColour (juce::Slider::thumbColourId, baseColour.brighter (0.1f));
        knob.setColour (juce::Slider::textBoxHighlightColourId, baseColour.withAlpha (0.3f));
    }
}

void VoSkein_ModKnobPanel::calcLayout()
{
    storeLocalBounds();
    // Each knob is a square whose side is the inner height; the leftover width, after both squares
    // and the gap, is split evenly on either side.
    const auto r = localBounds.reduced (1);
    const auto side = r.getHeight();
    const auto gap = scaled (localBounds.getWidth(), 0.13f);
    const auto freeWidth = r.getWidth() - 2 * side - gap;

    // Example: inner area 100 wide and 30 high with a gap of 14 leaves 26, so the first knob
    // starts at r.x + 13 and the second at r.x + 57.
    depthKnobBounds[0] = r.withWidth (side).withX (r.getX() + freeWidth / 2);
    depthKnobBounds[1] = depthKnobBounds[0].withX (depthKnobBounds[0].getX() + side + gap);
}

void VoSkein_ModKnobPanel::resized()
{
    calcLayout();

    for (size_t i = 0; i < depthKnobs.size(); ++i)
        depthKnobs[i].setBounds (depthKnobBounds[i]);
}

void VoSkein_ModKnobPanel::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
    g.setColour (juce::Colour (0xff000000));
    // A black rounded plate with corner radius 4 covers the background fill; only the corners show
    // the background.
    g.fillRoundedRectangle (localBoundsF, 4.0f);
}
