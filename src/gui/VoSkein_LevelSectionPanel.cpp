/*
 * Builds what the input and output panels share: a level knob and a lock button bound to
 * parameters, a section caption and a meter. A subclass calls layoutCaptionLockAndKnob first in
 * its calcLayout, then sets meterArea and its own areas from the stored bounds and knobArea, and
 * calls placeCommonChildren from resized. The caption's right edge decides where the knob starts,
 * and the knob's right edge is where the subclass continues the row.
 */
#include "gui/VoSkein_LevelSectionPanel.h"

#include "VoResources.h"
#include "gui/VoSkein_PanelParts.h"

namespace
{
    const char* const lockTooltip = "Lock  :  toggles the lock state,  if lock is active, "
                                    "param values of this section will not affected by preset changes";

    // Reads the embedded bytes as UTF-8 text and parses them as XML; if parsing fails the result
    // is nullptr, which createLockButton checks before making drawables.
    std::unique_ptr<juce::XmlElement> parseSvg (const char* data, int size)
    {
        return juce::XmlDocument::parse (juce::String::fromUTF8 (data, size));
    }
}

VoSkein_LevelSectionPanel::VoSkein_LevelSectionPanel (juce::AudioProcessorValueTreeState& state, const Ids& ids)
{
    // The level knob is drawn by the bipolar look.
    setupKnob (levelKnob, &bipolarKnobLook, "Level", ids.levelTooltip);
    sliderAttachments.add (new juce::AudioProcessorValueTreeState::SliderAttachment (state, ids.levelId, levelKnob));

    VoSkein_PanelParts::setupSectionCaption (*this, captionLabel, sectionLabelLook, ids.caption);
    addAndMakeVisible (meter);

    // The button must exist before the lock attachment below, which dereferences lockButton.
    createLockButton (lockTooltip);
    buttonAttachments.add (new juce::AudioProcessorValueTreeState::ButtonAttachment (state, ids.lockId, *lockButton));
    setOpaque (true);
}

void VoSkein_LevelSectionPanel::createLockButton (const juce::String& tooltip)
{
    lockButton = std::make_unique<juce::DrawableButton> ("Lock Button", juce::DrawableButton::ImageFitted);
    lockButton->setTooltip (tooltip);

    // Without both drawings the button stays usable, only without images.
    const auto openSvg = parseSvg (VoResources::lockopen_svg, VoResources::lockopen_svgSize);
    const auto closedSvg = parseSvg (VoResources::lockclose_svg, VoResources::lockclose_svgSize);
    // Both drawings must parse; if either fails, the button gets neither image.
    if (openSvg != nullptr && closedSvg != nullptr)
    {
        lockIcons[0] = juce::Drawable::createFromSVG (*openSvg);
        lockIcons[1] = juce::Drawable::createFromSVG (*closedSvg);

        // Images are set only when both drawables were made, so the button never shows an open
        // image without its closed one.
        if (lockIcons[0] != nullptr && lockIcons[1] != nullptr)
        {
            // Swaps the same fill colour for a dim one in the open image and a light one in the
            // closed image, so the locked state reads brighter.
            lockIcons[0]->replaceColour (juce::Colour (0xff4b4b4b), juce::Colour (0xff535353));
            lockIcons[1]->replaceColour (juce::Colour (0xff4b4b4b), juce::Colour (0xffdddddd));
            // The open drawing is the normal (off) image and the closed one the normal-on image;
            // over, down and disabled states get none.
            lockButton->setImages (lockIcons[0].get(), nullptr, nullptr, nullptr, lockIcons[1].get());
        }
    }

    addAndMakeVisible (*lockButton);
    lockButton->setClickingTogglesState (true);
    lockButton->setEdgeIndent (1);
    // Both backgrounds are fully transparent, so only the padlock shows in either state.
    lockButton->setColour (juce::DrawableButton::backgroundColourId, juce::Colour (0x00000000));
    lockButton->setColour (juce::DrawableButton::backgroundOnColourId, juce::Colour (0x00000000));
}

// A juce::Value copy shares its source with the engine's Value, so the meter follows the engine's
// changes.
void VoSkein_LevelSectionPanel::setMeterValue (juce::Value value, int channel)
{
    meter.setLevelValue (value, channel);
}

void VoSkein_LevelSectionPanel::updateColours()
{
    VoSkein_PanelParts::setKnobColours (levelKnob, baseColour, baseColour.darker (0.1f));
    meter.setBaseColour (baseColour);
}

void VoSkein_LevelSectionPanel::layoutCaptionLockAndKnob (const CaptionAndKnobLayout& factors)
{
    storeLocalBounds();
    const auto B = localBounds;
    const auto W = B.getWidth();
    const auto H = B.getHeight();

    // The caption is inset on both sides, trimmed on the right and ends at 0.49 of the height;
    // setX below then moves it without changing its width, so captionInsetX and captionTrimRight
    // set its width and captionX its position.
    captionArea = B.reduced (scaled (W, factors.captionInsetX), scaled (H, 0.11f))
                      .withTrimmedRight (scaled (W, factors.captionTrimRight))
                      .withBottom (scaled (H, 0.49f));
    captionArea.setX (scaled (W, factors.captionX));

    // The lock is a smaller box under the caption: a gap below the caption's bottom down to 0.87
    // of the height.
    lockArea = captionArea.reduced (scaled (H, 0.1f))
                   .withY (captionArea.getBottom() + scaledGap (H, 0.13f))
                   .withBottom (scaled (H, 0.87f));

    knobArea = B.reduced (scaled (H, 0.09f));
    // The knob's width is 0.901 of its height, so it stays near square whatever the panel's width.
    knobArea.setWidth (scaled (knobArea.getHeight(), 0.901f));
    // The knob starts knobGap to the right of the caption's right edge and shares the caption's
    // top at 0.11 of the height.
    knobArea.setX (captionArea.getRight() + scaled (W, factors.knobGap));
    knobArea.setY (scaled (H, 0.11f));
}

void VoSkein_LevelSectionPanel::placeCommonChildren()
{
    // meterArea is set by the subclass, so this must run after the subclass's calcLayout.
    captionLabel.setBounds (captionArea);
    levelKnob.setBounds (knobArea);
    meter.setBounds (meterArea);
    lockButton->setBounds (lockArea);
}

void VoSkein_LevelSectionPanel::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
}
