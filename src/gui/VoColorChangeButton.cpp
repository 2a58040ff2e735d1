/*
 * Shows a colour swatch that opens a ColourSelector in a call-out box on click and listens to the
 * selector for changes. Each change repaints the swatch through setCurrentColour and then writes
 * the colour as a 32-bit ARGB integer into the shared Value.
 */
#include "gui/VoColorChangeButton.h"

VoColorChangeButton::VoColorChangeButton()
    : juce::TextButton (juce::String())
{
}

VoColorChangeButton::~VoColorChangeButton()
{
    // The SafePointers are null once the selector or box is gone.
    if (auto* s = selector.getComponent())
        s->removeChangeListener (this);

    if (auto* box = callOutBox.getComponent())
        box->dismiss();
}

void VoColorChangeButton::setCurrentColour (juce::Colour colour)
{
    currentColour = colour;
    setColour (juce::TextButton::buttonOnColourId, colour);
    // The off state shows the same colour at half alpha.
    setColour (juce::TextButton::buttonColourId, colour.withAlpha (0.5f));
}

void VoColorChangeButton::clicked()
{
    using CS = juce::ColourSelector;
    auto newSelector = std::make_unique<CS> (CS::showColourAtTop | CS::showSliders | CS::showColourspace
                                                 | CS::showAlphaChannel,
                                             4, 7);
    newSelector->setName ("background");
    newSelector->setCurrentColour (currentColour);
    newSelector->addChangeListener (this);
    newSelector->setColour (CS::backgroundColourId, juce::Colours::transparentBlack);
    newSelector->setSize (selectorWidth, selectorHeight);

    // The raw pointer is kept before ownership of the selector passes to the box.
    selector = newSelector.get();
    callOutBox = &juce::CallOutBox::launchAsynchronously (std::move (newSelector), getScreenBounds(), nullptr);
}

void VoColorChangeButton::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    auto* changed = dynamic_cast<juce::ColourSelector*> (source);

    if (changed == nullptr)
        return;

    setCurrentColour (changed->getCurrentColour());
    // Only changes coming from a selector reach the Value; setCurrentColour alone does not
    // publish.
    colourValue = static_cast<int> (currentColour.getARGB());
}
