/*
 * Shows the filter output's amp knob above its pan knob and binds each to the first id of its id
 * list; the other two ids stay unbound. Resizing runs calcLayout to fill both areas before placing
 * the knobs, and a colour change restyles both knobs alike.
 */
#include "gui/VoSkein_LevelPanPanel.h"

#include "gui/VoSkein_PanelParts.h"

VoSkein_LevelPanPanel::VoSkein_LevelPanPanel (juce::AudioProcessorValueTreeState& state)
{
    setupKnob (ampKnob, &normalKnobLook, "Amp", "AMP  :   sets the amp level of filter output");
    setupKnob (panKnob, &bipolarKnobLook, "Pan", "Pan  :   sets the pan position of filter output");

    // Only index 0 of each id list is bound to a slider.
    sliderAttachments.add (new juce::AudioProcessorValueTreeState::SliderAttachment (state, ampParameterIds[0], ampKnob));
    sliderAttachments.add (new juce::AudioProcessorValueTreeState::SliderAttachment (state, panParameterIds[0], panKnob));
    setOpaque (true);
}

void VoSkein_LevelPanPanel::updateColours()
{
    for (auto* knob : { static_cast<juce::Slider*> (&ampKnob), static_cast<juce::Slider*> (&panKnob) })
        VoSkein_PanelParts::setKnobColours (*knob, baseColour, baseColour.darker (0.1f));
}

void VoSkein_LevelPanPanel::calcLayout()
{
    storeLocalBounds();
    const auto W = localBounds.getWidth();
    const auto H = localBounds.getHeight();
    const auto gap = scaled (H, 0.09f);

    // The column keeps the full height and loses a share of the width on each side.
    const auto column = localBounds.reduced (scaled (W, 0.1f), 0);
    ampArea = column.withHeight (scaled (column.getHeight(), 0.365f));
    // The amp knob's top sits below the column's top by the leftover height (column height minus
    // both knob heights and the gap) scaled by 0.5, so the pair with its gap is centred
    // vertically.
    ampArea.setY (column.getY() + scaled (column.getHeight() - 2 * ampArea.getHeight() - gap, 0.5f));
    panArea = ampArea.withY (ampArea.getBottom() + gap);
}

void VoSkein_LevelPanPanel::resized()
{
    calcLayout();
    ampKnob.setBounds (ampArea);
    panKnob.setBounds (panArea);
}

void VoSkein_LevelPanPanel::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
}
