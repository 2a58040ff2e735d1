#pragma once

#include <array>

#include "gui/VoSkein_GuiCommon.h"
#include "lookandfeel/VoCLAF_ButtonLooks.h"

/** A randomize/clear pair: an "R" and a "C" push button side by side. The pair does not
    act on clicks itself; whoever listens tells them apart by their component IDs. */
class VoRndRstButton : public VoSkein_GuiCommon
{
public:
    VoRndRstButton();

    /** Component IDs of the "R" and the "C" button. */
    void setButtonIds (juce::String randomizeId, juce::String clearId);

    /** Adds the listener to both buttons; a null listener is skipped. */
    void addButtonListener (juce::Button::Listener* listener);

    /** For a pair that is shown but not used: no mouse, no keyboard focus, not offered
        to accessibility clients, so neither button can be pressed. */
    void makePlaceholder();

    void paint (juce::Graphics&) override;
    void resized() override;
    void updateColours() override;
    void calcLayout() override;

private:
    void setupPushButton (juce::TextButton& button, const juce::String& text, const juce::String& tooltip);
    void setPushButtonColours (juce::TextButton& button);

    // The look first: it outlives the buttons that use it.
    VoCLAF_FlatPushButton flatPushButtonLook;
    std::array<juce::TextButton, 2> buttons;
    std::array<juce::Rectangle<int>, 2> buttonBounds;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VoRndRstButton)
};
