/*
 * A knob unit holds one main knob and a panel of modulation knobs. A bipolar unit uses the
 * centre-snapping slider and the bipolar look. attachKnob binds the main knob to a parameter after
 * construction. Layout sizes only the main knob.
 */
#include "gui/VoSkein_KnobUnitWithModPanel.h"

#include "gui/VoSkein_PanelParts.h"

VoSkein_KnobUnitWithModPanel::VoSkein_KnobUnitWithModPanel (juce::String name, juce::String tooltip, bool bipolar)
{
    juce::LookAndFeel* look = &normalKnobLook;

    if (bipolar)
    {
        mainKnob = std::make_unique<VoSkein_GuiCommon::SnapSlider_Center>();
        look = &bipolarKnobLook;
    }
    else
    {
        mainKnob = std::make_unique<juce::Slider>();
    }

    setupKnob (*mainKnob, look, name, tooltip);

    modKnobs = std::make_unique<VoSkein_ModKnobPanel>();
    addAndMakeVisible (*modKnobs);

    setOpaque (true);
}

VoSkein_KnobUnitWithModPanel::~VoSkein_KnobUnitWithModPanel()
{
    // The attachment is dropped in the destructor body, before any member is destroyed, so it
    // never outlives the knob it listens to.
    knobAttachment.reset();
}

void VoSkein_KnobUnitWithModPanel::attachKnob (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId)
{
    // The old binding is released first, so calling this again moves the knob to another
    // parameter.
    knobAttachment.reset();
    knobAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, parameterId, *mainKnob);
}

void VoSkein_KnobUnitWithModPanel::calcLayout()
{
    storeLocalBounds();
    const auto reduced = localBounds.reduced (2);
    // The knob is 1.1 times as tall as the reduced width: 60 px wide gives 66 px tall.
    knobBounds = reduced.withHeight (scaled (reduced.getWidth(), 1.1f));
}

void VoSkein_KnobUnitWithModPanel::resized()
{
    calcLayout();
    mainKnob->setBounds (knobBounds);
}

void VoSkein_KnobUnitWithModPanel::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
    // A 5% white wash over the background lightens it slightly.
    g.fillAll (juce::Colour (0xffffffff).withAlpha (0.05f));
}

void VoSkein_KnobUnitWithModPanel::updateColours()
{
    if (mainKnob != nullptr)
        VoSkein_PanelParts::setKnobColours (*mainKnob, baseColour, baseColour);

    if (modKnobs != nullptr)
        modKnobs->setBaseColour (baseColour);
}
