/*
 * Builds the randomizer panel from the columns table, one randomize/clear pair and one range knob
 * per column, all reporting to the listeners passed in. Only the first numActiveColumns knobs get
 * a parameter attachment; the columns after them are made inert placeholders. calcLayout derives
 * every rectangle from the local bounds, resized places the children in them, and paint draws the
 * column captions from the same arrays. So resized, which runs calcLayout, must have run before
 * paint finds usable areas.
 */
#include "gui/VoSkein_RandomizerPanel.h"

#include "gui/VoSkein_PanelParts.h"

namespace
{
    struct Column
    {
        const char* caption;
        const char* randomizeId;
        const char* clearId;
        const char* rangeKnobId;
        const char* parameterId; // only the acting columns have a parameter
    };

    // Indexed in step with rndRstButtons and rangeKnobs; parameterId is read only below
    // numActiveColumns, so the nullptr entries never reach an attachment.
    const Column columns[VoSkein_RandomizerPanel::numColumns] = {
        { "Filter", "rnd_filt", "clr_filt", "rndrange_filt", "rndrg_f" },
        { "AmpPan", "rnd_amp",  "clr_amp",  "rndrange_amp",  "rndrg_a" },
        { "----",   "rnd_mod1", "clr_mod1", "rndrange_mod1", nullptr },
        { "----",   "rnd_mod2", "clr_mod2", "rndrange_mod2", nullptr },
        { "----",   "rnd_fx1",  "clr_fx1",  "rndrange_fx1",  nullptr },
        { "----",   "rnd_fx2",  "clr_fx2",  "rndrange_fx2",  nullptr },
    };
}

VoSkein_RandomizerPanel::VoSkein_RandomizerPanel (juce::AudioProcessorValueTreeState& state,
                                                  juce::Slider::Listener* sliderListener,
                                                  juce::Button::Listener* buttonListener)
{
    VoSkein_PanelParts::setupSectionCaption (*this, captionLabel, sectionLabelLook, "Randomizer");

    for (size_t i = 0; i < rndRstButtons.size(); ++i)
    {
        auto& pair = rndRstButtons[i];
        addAndMakeVisible (pair);
        pair.setButtonIds (columns[i].randomizeId, columns[i].clearId);
        pair.addButtonListener (buttonListener);

        // Every column at or past numActiveColumns is shown but takes no input.
        if (i >= numActiveColumns)
            pair.makePlaceholder();
    }

    for (size_t i = 0; i < rangeKnobs.size(); ++i)
    {
        auto& knob = rangeKnobs[i];
        setupNumberBox (knob);
        knob.setComponentID (columns[i].rangeKnobId);

        if (sliderListener != nullptr)
            knob.addListener (sliderListener);

        if (i >= numActiveColumns)
        {
            // No parameter behind it: the plain 0..1 range, and no way to move it.
            knob.setRange (0.0, 1.0, 0.0);
            knob.setInterceptsMouseClicks (false, false);
            knob.setWantsKeyboardFocus (false);
            knob.setAccessible (false);
        }
    }

    // Each attachment takes its knob's range and value from the parameter, so active knobs keep no
    // range of their own; the placeholder knobs keep the 0..1 set above.
    for (size_t i = 0; i < numActiveColumns; ++i)
        sliderAttachments.add (new juce::AudioProcessorValueTreeState::SliderAttachment (state, columns[i].parameterId,
                                                                                          rangeKnobs[i]));
    setOpaque (true);
}

void VoSkein_RandomizerPanel::setupNumberBox (juce::Slider& knob)
{
    addAndMakeVisible (knob);
    knob.setLookAndFeel (&numberBoxLook);
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    // An arc from 1.3π to 2.7π, 1.4π wide and centred on 2π, so the gap in the arc is at the
    // bottom.
    knob.setRotaryParameters (juce::MathConstants<float>::pi * 1.3f, juce::MathConstants<float>::pi * 2.7f, false);
    knob.setMouseCursor (juce::MouseCursor::NoCursor);
    knob.setName ("Rnd Range");
    knob.setTooltip ("Rnd Range  :  sets the randomize range of the target section");
    setNumberBoxColours (knob);
}

void VoSkein_RandomizerPanel::setNumberBoxColours (juce::Slider& knob)
{
    // Alpha 0, so the knob's background is fully transparent.
    knob.setColour (juce::Slider::backgroundColourId, juce::Colour (0x00161616));
    knob.setColour (juce::Slider::textBoxOutlineColourId, baseColour);
    knob.setColour (juce::Slider::textBoxTextColourId, baseColour.brighter (0.2f));
}

void VoSkein_RandomizerPanel::updateColours()
{
    // rndRstButtons and rangeKnobs both hold numColumns entries, so one index serves both.
    for (size_t i = 0; i < rndRstButtons.size(); ++i)
    {
        rndRstButtons[i].setBaseColour (baseColour);
        setNumberBoxColours (rangeKnobs[i]);
    }

    repaint();
}

void VoSkein_RandomizerPanel::calcLayout()
{
    storeLocalBounds();
    const auto B = localBounds;
    const auto W = B.getWidth();
    const auto H = B.getHeight();

    // The caption sits at the left, trimmed by most of the width and cut off near half the height;
    // its X is then set apart from the reduction.
    captionArea = B.reduced (scaled (W, 0.005f), scaled (H, 0.11f))
                      .withTrimmedRight (scaled (W, 0.8f))
                      .withBottom (scaled (H, 0.48f));
    captionArea.setX (scaled (W, 0.012f));

    // The field for the columns starts one gap right of the caption and ends near the right edge.
    const auto field = B.reduced (juce::jmax (2, scaled (W, 0.013f)))
                           .withX (captionArea.getRight() + scaledGap (W, 0.023f))
                           .withRight (scaled (W, 0.988f));
    const auto gap = scaledGap (field.getWidth(), 0.015f);

    auto first = field.withWidth (scaled (field.getWidth(), 0.153f)).withY (scaled (H, 0.13f)).withHeight (scaled (H, 0.22f));
    // The six columns and five gaps are centred in the field. For example, 153-wide columns and
    // 15-wide gaps in a 1000-wide field leave 7 pixels, and about half of them go before the first
    // column.
    first.setX (field.getX() + scaled (field.getWidth() - numColumns * first.getWidth() - (numColumns - 1) * gap, 0.5f));

    for (size_t i = 0; i < columnCaptionAreas.size(); ++i)
    {
        // Each column is the first one moved right past the previous one and a gap. Below it come
        // the pair area and then the knob area, which reaches down to 0.92 of the height.
        columnCaptionAreas[i] = i == 0 ? first : first.withX (columnCaptionAreas[i - 1].getRight() + gap);
        pairAreas[i] = columnCaptionAreas[i].withY (columnCaptionAreas[i].getBottom() + scaledGap (H, 0.08f))
                                            .withHeight (scaled (H, 0.215f));
        knobAreas[i] = pairAreas[i].withY (pairAreas[i].getBottom() + scaledGap (H, 0.12f)).withBottom (scaled (H, 0.92f));
    }
}

void VoSkein_RandomizerPanel::resized()
{
    calcLayout();
    captionLabel.setBounds (captionArea);

    for (size_t i = 0; i < rndRstButtons.size(); ++i)
    {
        rndRstButtons[i].setBounds (pairAreas[i]);
        rangeKnobs[i].setBounds (knobAreas[i]);
    }
}

void VoSkein_RandomizerPanel::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);

    // Every caption area is a copy of the first with only X moved, so the first one's height sizes
    // the font for all of them.
    const auto captionHeight = columnCaptionAreas[0].getHeight();
    g.setFont (VoCLAF_Base::fontWithPointHeight ("Bold", true, (float) scaled (captionHeight, 0.65f)));

    g.setColour (baseColour.brighter (0.9f).withAlpha (0.41f));
    for (const auto& area : columnCaptionAreas)
        g.fillRect (area);

    // Text in a darkened background colour over the light boxes; drawFittedText keeps it on one
    // line and may squash it down to 0.3 of its width.
    g.setColour (backgroundColour.darker (0.1f));
    for (size_t i = 0; i < columnCaptionAreas.size(); ++i)
        g.drawFittedText (columns[i].caption, columnCaptionAreas[i], juce::Justification::centred, 1, 0.3f);
}
