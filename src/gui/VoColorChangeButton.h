#pragma once

#include <juce_gui_extra/juce_gui_extra.h>

/** A colour swatch that opens a colour selector in a call-out box. Every change made in
    the selector becomes the button's current colour and is published through its colour
    Value (ARGB bits as a 32-bit integer); the button touches nothing else. */
class VoColorChangeButton : public juce::TextButton,
                            public juce::ChangeListener
{
public:
    VoColorChangeButton();

    /** Dismisses a selector that is still open and stops listening to it, so that the
        box never calls back into a button that has gone. */
    ~VoColorChangeButton() override;

    /** A Value sharing the published colour; its listeners hear every change. */
    juce::Value getColourValue() { return juce::Value (colourValue); }

    juce::Colour getCurrentColour() const noexcept { return currentColour; }

    /** Shows the colour on the swatch without publishing it. */
    void setCurrentColour (juce::Colour colour);

    /** The selector of the box that is open, or nullptr. */
    juce::ColourSelector* getOpenSelector() const noexcept { return selector.getComponent(); }

    void clicked() override;
    using juce::TextButton::clicked;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    static constexpr int selectorWidth = 300, selectorHeight = 400;

private:
    juce::Value colourValue;
    juce::Colour currentColour { 0xff121212 };

    juce::Component::SafePointer<juce::ColourSelector> selector;
    juce::Component::SafePointer<juce::CallOutBox> callOutBox;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VoColorChangeButton)
};
