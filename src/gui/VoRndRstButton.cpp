/*
 * Builds the randomize and clear buttons, colours them from the base colour and lays them out as
 * an equal pair centred with a gap. The owner sets the component IDs and the listener, which tells
 * the clicks apart; updateColours reapplies the same colour rules after the base colour changes.
 */
#include "gui/VoRndRstButton.h"

VoRndRstButton::VoRndRstButton()
{
    setupPushButton (buttons[0], "R", "Randomize  :  randomize the parameter values of the target section");
    setupPushButton (buttons[1], "C", "Clear  :  initialize the parameter values of the target section");
    setOpaque (true);
}

void VoRndRstButton::setupPushButton (juce::TextButton& button, const juce::String& text, const juce::String& tooltip)
{
    addAndMakeVisible (button);
    button.setButtonText (text);
    button.setTooltip (tooltip);
    button.setLookAndFeel (&flatPushButtonLook);
    button.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setPushButtonColours (button);
}

void VoRndRstButton::setPushButtonColours (juce::TextButton& button)
{
    // Every colour follows baseColour except the on-state text, which follows the background.
    button.setColour (juce::TextButton::buttonOnColourId, baseColour.brighter (0.2f));
    button.setColour (juce::TextButton::buttonColourId, baseColour.withAlpha (0.4f));
    button.setColour (juce::TextButton::textColourOnId, backgroundColour.darker (0.1f));
    button.setColour (juce::TextButton::textColourOffId, baseColour.withAlpha (0.7f));
}

void VoRndRstButton::setButtonIds (juce::String randomizeId, juce::String clearId)
{
    buttons[0].setComponentID (randomizeId);
    buttons[1].setComponentID (clearId);
}

void VoRndRstButton::addButtonListener (juce::Button::Listener* listener)
{
    if (listener == nullptr)
        return;

    for (auto& button : buttons)
        button.addListener (listener);
}

void VoRndRstButton::makePlaceholder()
{
    // Refusing clicks for the children as well blocks the buttons, and taking away their focus
    // keeps the keyboard from pressing them.
    setInterceptsMouseClicks (false, false);
    setAccessible (false);

    for (auto& button : buttons)
    {
        button.setWantsKeyboardFocus (false);
        button.setMouseClickGrabsKeyboardFocus (false);
    }
}

void VoRndRstButton::updateColours()
{
    for (auto& button : buttons)
        setPushButtonColours (button);
}

void VoRndRstButton::calcLayout()
{
    storeLocalBounds();
    const auto W = localBounds.getWidth();
    const auto gap = scaledGap (W, 0.05f);

    // Each button gets 0.47 of the width; the x offset is the scaled half of what the two buttons
    // and the gap leave over, which centres the pair.
    buttonBounds[0] = localBounds.withWidth (scaled (W, 0.47f));
    buttonBounds[0].setX (scaled (W - 2 * buttonBounds[0].getWidth() - gap, 0.5f));
    buttonBounds[1] = buttonBounds[0].withX (buttonBounds[0].getRight() + gap);
}

void VoRndRstButton::resized()
{
    calcLayout();
    for (size_t i = 0; i < buttons.size(); ++i)
        buttons[i].setBounds (buttonBounds[i]);
}

void VoRndRstButton::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
}
