/*
 * Draws the modulation-depth knob. updateGeometry rebuilds the arc square, the split track, the
 * text area and the hover brackets only when the geometry cache reports a new size.
 * drawRotarySlider then paints the brackets on hover, the track, a value arc starting at the top,
 * and the slider's name. Colours are read from the slider again on every paint.
 */
#include "lookandfeel/VoSkein_CLAF_ModKnob.h"

#include "lookandfeel/VoKnobDrawing.h"

using namespace juce;

void VoSkein_CLAF_ModKnob::updateGeometry (int x, int y, int width, int height, const Slider& slider)
{
    if (! geometryCache.needsRebuild (width, height))
        return;

    sliderBounds = slider.getLocalBounds();
    // The radius is the smaller half-side, halved in integers, less 2 px; e.g. 50 by 40 gives 20 -
    // 2 = 18.
    radius = (float) (jmin (height / 2, width / 2) - 2);
    centreX = (float) x + 0.5f * (float) width;
    centreY = (float) y + 0.5f * (float) height;
    arcX = centreX - radius;
    arcY = centreY - radius;
    arcSize = 2.0f * radius;

    trackPath.clear();
    // In JUCE's angles, measured clockwise from 12 o'clock, the segments 1.05π–1.95π and
    // 2.05π–2.95π leave one small gap around the top and another around the bottom.
    trackPath.addPieSegment (arcX, arcY, arcSize, arcSize, arcStartLeft, arcEndLeft, arcInnerProportion);
    trackPath.closeSubPath();
    trackPath.addPieSegment (arcX, arcY, arcSize, arcSize, arcStartRight, arcEndRight, arcInnerProportion);
    trackPath.closeSubPath();

    textArea = slider.getLocalBounds().reduced ((int) (0.2f * (float) width));

    bracketPath.clear();
    // The leg is 18% of the slider width, truncated to whole pixels; the stroke is 7% of the width
    // but never below 1.
    addCornerBrackets (bracketPath, sliderBounds.toFloat(), (float) (int) (0.18f * (float) sliderBounds.getWidth()));
    bracketThickness = jmax (1.0f, 0.07f * (float) width);
}

void VoSkein_CLAF_ModKnob::drawRotarySlider (Graphics& g, int x, int y, int width, int height, float sliderPos,
                                             float rotaryStartAngle, float rotaryEndAngle, Slider& slider)
{
    updateGeometry (x, y, width, height, slider);

    // The sweep is measured from the centre position; e.g. start -2.5 and end 2.5 rad with
    // sliderPos 0.75 give 5 × 0.25 = 1.25 rad.
    const auto sweep = (rotaryEndAngle - rotaryStartAngle) * (sliderPos - 0.5f);
    const auto hovered = slider.isMouseOverOrDragging() && slider.isEnabled();

    outlineColour = slider.findColour (Slider::textBoxOutlineColourId);
    trackColour = slider.findColour (Slider::trackColourId);
    nameColour = hovered ? trackColour : slider.findColour (Slider::textBoxTextColourId);
    highlightColour = slider.findColour (Slider::textBoxHighlightColourId);

    if (hovered)
    {
        g.setColour (highlightColour.brighter (0.3f));
        g.strokePath (bracketPath, PathStrokeType (bracketThickness));
    }

    g.setColour (outlineColour);
    g.fillPath (trackPath);

    // The value arc grows from 12 o'clock, whatever the rotary start angle.
    const auto from = sliderPos < 0.5f ? -0.1f : (sliderPos > 0.5f ? 0.1f : 0.0f);
    const auto to = sliderPos == 0.5f ? 0.0f : sweep;

    Path valueArc;
    valueArc.addPieSegment (arcX, arcY, arcSize, arcSize, from, to, arcInnerProportion);
    valueArc.closeSubPath();
    g.setColour (trackColour.withAlpha (0.77f));
    g.fillPath (valueArc);

    // The point height is 88% of the text area's height; that area is the local bounds inset on
    // every side by 20% of the width, e.g. 10 px for a width of 50.
    g.setFont (fontWithPointHeight ("Bold", true, 0.88f * (float) textArea.getHeight()));
    g.setColour (hovered ? nameColour : nameColour.darker (0.6f));
    g.drawFittedText (slider.getName(), textArea, Justification::centred, 1, 0.3f);
}
