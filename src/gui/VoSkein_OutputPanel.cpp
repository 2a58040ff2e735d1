/*
 * Extends the shared level section with limiter and bypass toggles and lays out one row left to
 * right: caption with lock, level knob, toggle column, meter. calcLayout depends on
 * layoutCaptionLockAndKnob running first, since it stores localBounds and knobArea used here;
 * resized then places the shared children before the two toggles.
 */
#include "gui/VoSkein_OutputPanel.h"

VoSkein_OutputPanel::VoSkein_OutputPanel (juce::AudioProcessorValueTreeState& state)
    : VoSkein_LevelSectionPanel (state, { "Output", "out_lev", "Level  :  adjusts the main output level", "out_lock" })
{
    setupToggleButton (toggleButtons[0], "Limiter", "Limiter  :  toggles the limiter on/off stateio");
    setupToggleButton (toggleButtons[1], "Bypass", "Bypass  :  toggles the bypass state");
    // Index 0 is the limiter and 1 the bypass, matching limiterArea and bypassArea in resized.
    toggleAttachments.add (new juce::AudioProcessorValueTreeState::ButtonAttachment (state, "out_lim", toggleButtons[0]));
    toggleAttachments.add (new juce::AudioProcessorValueTreeState::ButtonAttachment (state, "out_byp", toggleButtons[1]));
}

void VoSkein_OutputPanel::setupToggleButton (juce::TextButton& button, const juce::String& text,
                                             const juce::String& tooltip)
{
    addAndMakeVisible (button);
    button.setButtonText (text);
    button.setLookAndFeel (&toggleLook);
    button.setClickingTogglesState (true);
    button.setTooltip (tooltip);
    button.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight
                              | juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom);
    // On and off fills are the same colour, so only the text tells the state: black when off, the
    // brightened base colour when on.
    button.setColour (juce::TextButton::buttonOnColourId, backgroundColour.darker (0.11f));
    button.setColour (juce::TextButton::textColourOnId, baseColour.brighter (0.1f));
    button.setColour (juce::TextButton::buttonColourId, backgroundColour.darker (0.11f));
    button.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff000000));
}

void VoSkein_OutputPanel::updateColours()
{
    VoSkein_LevelSectionPanel::updateColours();
    // After a colour change the on text is brightened by 0.35, more than the 0.1 used at
    // construction.
    for (auto& button : toggleButtons)
        button.setColour (juce::TextButton::textColourOnId, baseColour.brighter (0.35f));
}

void VoSkein_OutputPanel::calcLayout()
{
    // Factors in order: caption inset, caption right trim, caption x and gap to the knob.
    layoutCaptionLockAndKnob ({ 0.005f, 0.78f, 0.026f, 0.059f });
    const auto W = localBounds.getWidth();
    const auto H = localBounds.getHeight();

    // The toggle column starts a gap right of the knob and keeps nearly the full height.
    toggleColumn = localBounds.reduced (scaled (H, 0.02f))
                       .withX (knobArea.getRight() + scaledGap (W, 0.07f))
                       .withWidth (scaled (W, 0.215f));

    const auto columnHeight = toggleColumn.getHeight();
    const auto gap = scaled (columnHeight, 0.1f);
    // Limiter and bypass are each 0.35 of the column's height with a gap of 0.1 between; the
    // limiter's top is offset by half the leftover so the pair is centred.
    limiterArea = toggleColumn.withHeight (scaled (columnHeight, 0.35f));
    limiterArea.setY (toggleColumn.getY() + scaled (columnHeight - 2 * limiterArea.getHeight() - gap, 0.5f));
    bypassArea = limiterArea.withY (limiterArea.getBottom() + gap);

    const auto insetX = scaled (toggleColumn.getWidth(), 0.06f);
    const auto insetY = scaled (columnHeight, 0.01f);
    // Insets come after centring, so they shrink each button without moving the pair.
    limiterArea = limiterArea.reduced (insetX, insetY);
    bypassArea = bypassArea.reduced (insetX, insetY);

    // The meter shares the knob's vertical span and runs from a gap after the toggles to 0.96 of
    // the width.
    meterArea = knobArea.withX (toggleColumn.getRight() + scaledGap (W, 0.051f)).withRight (scaled (W, 0.96f));
}

void VoSkein_OutputPanel::resized()
{
    calcLayout();
    placeCommonChildren();
    toggleButtons[0].setBounds (limiterArea);
    toggleButtons[1].setBounds (bypassArea);
}
