/*
 * Keeps a row of radio-grouped text buttons in step with one parameter through a slider that is
 * never shown. attachParameter copies the parameter's range to that slider and makes a
 * ParameterAttachment that writes each parameter change into it; sliderValueChanged then lights
 * the button at the slider's whole-number value. A click writes the button's index back as one
 * complete gesture. Buttons past numSelectable are drawn but never chosen, and currentIndex holds
 * the last chosen index for both directions.
 */
#include "gui/VoSkein_RadioSelector.h"

namespace
{
    // Radio groups act only among siblings, so each selector's buttons switch only each other even
    // though every selector uses this id.
    constexpr int radioGroup = 1000;
}

VoSkein_RadioSelector::VoSkein_RadioSelector (const juce::StringArray& texts, int selectable,
                                              const juce::String& sliderName, Style buttonStyle)
    : buttonTexts (texts),
      numSelectable (juce::jlimit (0, texts.size(), selectable)),
      style (buttonStyle)
{
    for (int i = 0; i < buttonTexts.size(); ++i)
    {
        auto* button = buttons.add (new juce::TextButton());
        addAndMakeVisible (button);
        button->addListener (this);
        button->setRadioGroupId (radioGroup);
        button->setLookAndFeel (&flatButtonLook);
        button->setClickingTogglesState (true);
        button->setConnectedEdges (15);
        button->setButtonText (buttonTexts[i]);

        if (i >= numSelectable)
        {
            // A placeholder must not be pressed any other way than the mouse either.
            button->setInterceptsMouseClicks (false, false);
            button->setWantsKeyboardFocus (false);
            button->setMouseClickGrabsKeyboardFocus (false);
            button->setAccessible (false);
        }

        // Keeps buttonBounds as long as buttons, so resized can index it for each button.
        buttonBounds.add ({});
    }

    // Style colours are fixed at construction; only the on colours follow baseColour.
    updateColours();

    valueSlider.setName (sliderName);
    valueSlider.addListener (this);
    // A 0 to 5 range stands until a parameter is attached.
    valueSlider.setRange (0.0, 5.0, 0.0);

    setOpaque (true);
}

VoSkein_RadioSelector::~VoSkein_RadioSelector()
{
    // Each button's look pointer is cleared before the members are torn down.
    for (auto* button : buttons)
        button->setLookAndFeel (nullptr);
}

void VoSkein_RadioSelector::attachParameter (juce::AudioProcessorValueTreeState& state,
                                             const juce::String& parameterId)
{
    // Any earlier binding is dropped first; if the id is not found the selector stays unbound.
    valueAttachment.reset();

    auto* parameter = state.getParameter (parameterId);
    jassert (parameter != nullptr);

    if (parameter == nullptr)
        return;

    const auto range = parameter->getNormalisableRange();
    // The slider takes the parameter's own range, so values written by the attachment are not
    // clamped; a two-choice parameter gives 0 to 1 in steps of 1.
    valueSlider.setRange (range.start, range.end, range.interval);

    valueAttachment = std::make_unique<juce::ParameterAttachment> (
        *parameter, [this] (float value) { valueSlider.setValue (value, juce::sendNotificationSync); }, state.undoManager);
    valueAttachment->sendInitialUpdate();
    // Called again because setValue sends no change when the value equals the slider's current
    // one, which would leave no button lit.
    selectFromSlider();
}

void VoSkein_RadioSelector::selectFromSlider()
{
    // The value is truncated: 1.0 picks index 1, 0.9 picks index 0. Out-of-range values keep the
    // button lit before.
    const auto index = static_cast<int> (valueSlider.getValue());

    if (index < 0 || index >= numSelectable)
        return;

    currentIndex = index;
    lightButton (index);
}

void VoSkein_RadioSelector::lightButton (int index)
{
    // No click notification: the radio group switches the others off silently too.
    buttons[index]->setToggleState (true, juce::dontSendNotification);
}

void VoSkein_RadioSelector::sliderValueChanged (juce::Slider* slider)
{
    if (slider == &valueSlider)
        selectFromSlider();
}

void VoSkein_RadioSelector::buttonClicked (juce::Button* button)
{
    // The index is found by text, so duplicate texts all map to the first one.
    const auto index = buttonTexts.indexOf (button->getButtonText());

    if (index < 0 || index >= numSelectable)
    {
        // Whatever switched it on, the lit button keeps telling the parameter's value.
        if (button->getToggleState())
            lightButton (currentIndex);
        return;
    }

    // Clicking the lit button writes nothing.
    if (index == currentIndex)
        return;

    currentIndex = index;

    // Bound, the index goes to the parameter as a full gesture and comes back through the slider;
    // unbound, it is stored in the slider silently.
    if (valueAttachment != nullptr)
        valueAttachment->setValueAsCompleteGesture (static_cast<float> (index));
    else
        valueSlider.setValue (static_cast<double> (index), juce::dontSendNotification);
}

void VoSkein_RadioSelector::resized()
{
    calcLayout();

    for (int i = 0; i < buttons.size(); ++i)
        buttons[i]->setBounds (buttonBounds[i]);
}

void VoSkein_RadioSelector::updateColours()
{
    for (auto* button : buttons)
    {
        button->setColour (juce::TextButton::buttonOnColourId, baseColour.brighter (0.1f).withAlpha (style.onAlpha));
        button->setColour (juce::TextButton::textColourOnId, baseColour.brighter (0.1f));
        button->setColour (juce::TextButton::buttonColourId, style.buttonColour);
        button->setColour (juce::TextButton::textColourOffId, style.textOffColour);
    }
}

void VoSkein_RadioSelector::layoutRow (float reduceFactor, float widthFactor, float gapFactor)
{
    storeLocalBounds();
    const auto w = localBounds.getWidth();
    const auto n = buttons.size();

    // Buttons are as wide as a share of the full width, while the gap is a share of the reduced
    // width.
    const auto r = localBounds.reduced (scaledGap (w, reduceFactor));
    const auto buttonWidth = scaled (w, widthFactor);
    const auto gap = scaledGap (r.getWidth(), gapFactor);

    // The row is centred: with r 100 wide, two buttons of 40 and a gap of 6, the first starts at
    // r.x + 7 and the second at r.x + 53.
    auto x = r.getX() + (r.getWidth() - n * buttonWidth - (n - 1) * gap) / 2;

    for (int i = 0; i < n; ++i)
    {
        buttonBounds.set (i, { x, r.getY(), buttonWidth, r.getHeight() });
        x += buttonWidth + gap;
    }
}

void VoSkein_RadioSelector::setTooltipOfEveryButton (const juce::String& tooltip)
{
    for (auto* button : buttons)
        button->setTooltip (tooltip);
}
