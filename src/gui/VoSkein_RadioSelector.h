#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/VoSkein_GuiCommon.h"
#include "lookandfeel/VoCLAF_ButtonLooks.h"

/** A row or column of radio text buttons over a hidden slider that carries one stepped
    parameter through a parameter attachment: button i stands for the parameter's value i.

    Buttons and slider follow each other both ways. A click writes the parameter as one
    complete edit, inside a change gesture, as a host records touch automation and undo;
    a change of the parameter (host, preset, paste, undo) lights its button at once without
    a click notification, so the selector follows even while its panel is hidden and
    disabled.
    Buttons past `numSelectable` are placeholders: shown, but they take no mouse, focus
    or accessibility action, and an index that names one is ignored.

    The concrete selectors give the texts, colours, layout and background. */
class VoSkein_RadioSelector : public VoSkein_GuiCommon
{
public:
    struct Style
    {
        float onAlpha;              ///< alpha of the on fill (base brighter by 0.1)
        juce::Colour buttonColour;  ///< off fill
        juce::Colour textOffColour;
    };

    ~VoSkein_RadioSelector() override;

    /** Binds the hidden slider to the parameter (replacing an earlier binding): the slider
        takes the parameter's range and value, and the button of the value lights. Writes
        nothing to the parameter. */
    void attachParameter (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId);

    /** Index of the lit button as last synchronised. */
    int getCurrentIndex() const noexcept { return currentIndex; }

    void resized() override;
    void updateColours() override;
    void sliderValueChanged (juce::Slider*) override;
    void buttonClicked (juce::Button*) override;

protected:
    VoSkein_RadioSelector (const juce::StringArray& texts, int numSelectable,
                           const juce::String& sliderName, Style style);

    /** Lights the button named by the hidden slider's value, if it names a selectable one. */
    void selectFromSlider();

    /** Lays the buttons out side by side, centred in the bounds reduced by
        max(1, int(W x reduceFactor)); each int(W x widthFactor) wide, gaps
        max(1, int(inner width x gapFactor)). */
    void layoutRow (float reduceFactor, float widthFactor, float gapFactor);

    void setTooltipOfEveryButton (const juce::String& tooltip);

    int getNumButtons() const noexcept { return buttons.size(); }

    // Looks first and the attachment last: members go in reverse order, so the attachment
    // stops listening before the slider goes, and the look outlives the buttons.
    VoCLAF_FlatButton flatButtonLook;
    juce::OwnedArray<juce::TextButton> buttons;
    juce::Slider valueSlider;
    // The framework's slider attachment sends gestures only for a drag, and the hidden
    // slider is never dragged: a click is one complete gesture through this attachment.
    std::unique_ptr<juce::ParameterAttachment> valueAttachment;
    int currentIndex = 0;
    juce::Array<juce::Rectangle<int>> buttonBounds;
    const juce::StringArray buttonTexts;

private:
    void lightButton (int index);

    const int numSelectable;
    const Style style;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VoSkein_RadioSelector)
};
