/*
 * Vertical radio selector for the filter mode: the base class gets five labels with "SVF" and
 * "Reso" first, calcLayout stacks one button rectangle per entry in a centred column, and paint
 * draws the dark rounded plate behind them.
 */
#include "gui/VoSkein_FilterModeButton.h"

VoSkein_FilterModeButton::VoSkein_FilterModeButton()
    : VoSkein_RadioSelector ({ "SVF", "Reso", "----", "----", "----" }, 2, "Mod Type",
                             { 0.5f, juce::Colour (0xff363636), juce::Colour (0xff454545) })
{
    selectFromSlider();
}

void VoSkein_FilterModeButton::attachParameter (juce::AudioProcessorValueTreeState& state)
{
    // Fixes the parameter ID, so callers need only the state; the base overload stays reachable
    // through the using declaration.
    attachParameter (state, "filt_mode");
}

void VoSkein_FilterModeButton::calcLayout()
{
    storeLocalBounds();
    const auto w = localBounds.getWidth(), h = localBounds.getHeight();

    backgroundArea = localBounds;
    const auto r = localBounds.reduced (scaledGap (w, 0.075f));
    const auto gap = scaledGap (r.getHeight(), 0.02f);
    const auto buttonHeight = scaled (h, 0.166f);
    const auto n = getNumButtons();

    auto button = r.withHeight (buttonHeight);
    // Centres the whole stack vertically. Example: r height 200, five buttons of 33 and gaps of 4
    // give (200 - 165 - 16) * 0.5 = 9.5, truncated to a 9-pixel top offset.
    button = button.withY (r.getY() + static_cast<int> (0.5f * static_cast<float> (r.getHeight() - n * buttonHeight - (n - 1) * gap)));

    for (int i = 0; i < n; ++i)
    {
        buttonBounds.set (i, button);
        button = button.withY (button.getBottom() + gap);
    }
}

void VoSkein_FilterModeButton::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
    g.setColour (darkBackgroundColour);
    g.fillRoundedRectangle (backgroundArea.toFloat(), 4.0f);
}
