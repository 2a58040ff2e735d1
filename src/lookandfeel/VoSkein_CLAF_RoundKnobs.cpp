/*
 * Draws two round knob looks that share one base. The base's updateGeometry lays out the caption
 * strip, the knob area, the arc square, the body ellipses and the hover brackets, and calls the
 * subclass's buildTrack and then buildMarks, so each may use only the geometry set before it. All
 * of this is skipped while the cache reports the same size. Each drawRotarySlider paints the hover
 * brackets, the track, any marks, the body and the pointer, in that order, then the caption unless
 * the name is "bal". Pointer shapes are built around the origin and rotated into place on every
 * paint.
 */
#include "lookandfeel/VoSkein_CLAF_RoundKnobs.h"

#include "lookandfeel/VoKnobDrawing.h"

using namespace juce;

namespace
{
    constexpr float pi = MathConstants<float>::pi;

    Font captionFont (float pointHeight)
    {
        return VoCLAF_Base::fontWithPointHeight ("Bold", true, pointHeight);
    }
}

//==============================================================================
void VoSkein_CLAF_RoundKnobBase::updateGeometry (int x, int, int width, int height, const Slider& slider)
{
    if (! geometryCache.needsRebuild (width, height))
        return;

    sliderBounds = slider.getLocalBounds();
    const auto H = sliderBounds.getHeight();

    // The caption strip is the top part left after trimming 82% of the height from the bottom;
    // e.g. H 100 gives a caption 18 high, and the knob area starts 3 px below it, at 21.
    captionArea = sliderBounds.withTrimmedBottom ((int) (0.82f * (float) H));
    const auto knobArea = sliderBounds.withTop (captionArea.getBottom() + jmax (1, (int) (0.03f * (float) H)));

    // The radius comes from the height parameter, not from the knob area; e.g. height 100 gives
    // 37.
    radius = (float) height * 0.74f * 0.5f;
    centreX = (float) x + (float) width * 0.5f;
    centreY = (float) (knobArea.getY() + knobArea.getHeight() / 2);
    arcX = centreX - radius;
    arcY = centreY - radius;
    arcSize = 2.0f * radius;

    arcPath.clear();
    // arcPath is cleared here because buildTrack only appends; the track must exist before the
    // body size is read from its bounds.
    buildTrack();

    // The body is 84% of the track's bounding width, and the inner disc is 96% of that, both
    // centred on the arc; bodyPath holds the inner disc, so drawKnobBody takes its sizes from it.
    const auto bodySide = 0.84f * arcPath.getBounds().getWidth();
    bodyArea = Rectangle<float> (bodySide, bodySide).withCentre ({ centreX, centreY });
    innerArea = Rectangle<float> (0.96f * bodySide, 0.96f * bodySide).withCentre ({ centreX, centreY });

    bodyPath.clear();
    bodyPath.addEllipse (innerArea);

    buildMarks (knobArea);

    // The brackets surround the knob area inset by 1 px, with legs 9.3% of that width; the stroke
    // is 1.5% of the knob width less 2, but at least 1.
    createCornerBracketPath (bracketPath, knobArea.reduced (1).toFloat(), 0.093f);
    bracketThickness = jmax (1.0f, 0.015f * (float) (knobArea.getWidth() - 2));
}

bool VoSkein_CLAF_RoundKnobBase::isHovered (const Slider& slider)
{
    // A disabled slider never counts as hovered, so it shows no brackets.
    return slider.isMouseOverOrDragging() && slider.isEnabled();
}

void VoSkein_CLAF_RoundKnobBase::paintHoverBrackets (Graphics& g, const Slider& slider, Colour thumb) const
{
    if (! isHovered (slider))
        return;

    g.setColour (thumb.withAlpha (0.8f));
    g.strokePath (bracketPath, PathStrokeType (bracketThickness, PathStrokeType::mitered, PathStrokeType::butt));
}

void VoSkein_CLAF_RoundKnobBase::paintBody (Graphics& g, Colour thumb) const
{
    g.setColour (Colours::black.brighter (0.03f));
    g.fillEllipse (bodyArea);
    g.setColour (Colours::black.brighter (0.3f));
    g.fillEllipse (innerArea);

    drawKnobBody (g, bodyPath, thumb);
}

void VoSkein_CLAF_RoundKnobBase::paintPointer (Graphics& g, const Path& shape, float angle, Colour colour) const
{
    // The shape is copied so the stored one stays unrotated; the rotation turns about the origin
    // before the move to the knob centre, so shapes must be built around (0, 0).
    auto pointer = shape;
    pointer.applyTransform (AffineTransform::rotation (angle).translated (centreX, centreY));
    g.setColour (colour);
    g.fillPath (pointer);
}

//==============================================================================
void VoSkein_CLAF_NormalKnob::buildTrack()
{
    // One segment from 1.25π to 2.75π sweeps 1.5π and leaves a gap centred on the bottom.
    arcPath.addPieSegment (arcX, arcY, arcSize, arcSize, 1.25f * pi, 2.75f * pi, arcInnerProportion);
    arcPath.closeSubPath();
}

void VoSkein_CLAF_NormalKnob::buildMarks (const Rectangle<int>&)
{
    const auto r = radius;
    pointerPath.clear();
    // The pointer spans y -0.82r to -0.62r, above the origin; the outline is 0.02r wider on each
    // side and reaches 0.03r further inward, and it is painted first, in black, as a border.
    pointerPath.addRectangle (-0.12f * r, -0.82f * r, 0.24f * r, 0.2f * r);
    pointerOutlinePath.clear();
    pointerOutlinePath.addRectangle (-0.14f * r, -0.82f * r, 0.28f * r, 0.23f * r);
}

void VoSkein_CLAF_NormalKnob::drawRotarySlider (Graphics& g, int x, int y, int width, int height, float sliderPos,
                                                float rotaryStartAngle, float rotaryEndAngle, Slider& slider)
{
    updateGeometry (x, y, width, height, slider);

    // E.g. start -2.4 and end 2.4 rad with sliderPos 0.25 give -2.4 + 1.2 = -1.2 rad.
    const auto angle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);
    const auto thumb = slider.findColour (Slider::thumbColourId);

    paintHoverBrackets (g, slider, thumb);

    // The track is fixed: the pointer alone shows the value.
    g.setColour (slider.findColour (Slider::rotarySliderOutlineColourId));
    g.fillPath (arcPath);

    paintBody (g, thumb);
    paintPointer (g, pointerOutlinePath, angle, Colour (0xff000000));
    paintPointer (g, pointerPath, angle, Colour (0xffcfcfcf));

    if (slider.getName() != "bal")
        drawCaption (g, slider);
}

void VoSkein_CLAF_NormalKnob::drawCaption (Graphics& g, Slider& slider)
{
    g.setFont (captionFont (0.8f * (float) captionArea.getHeight()));
    g.setColour (slider.findColour (Slider::textBoxTextColourId));

    const auto name = slider.getName();

    if (name != "SVF_MODE")
    {
        g.drawFittedText (name, captionArea, Justification::centred, 1, 0.5f);
        return;
    }

    // The mode knob names its three ends instead of itself.
    const auto labels = sliderBounds.reduced (1, 0).withTrimmedTop ((int) (0.8f * (float) sliderBounds.getHeight()));
    g.setFont (captionFont (0.57f * (float) labels.getHeight()));
    g.drawFittedText ("BP", captionArea, Justification::centredBottom, 1, 0.3f);
    g.drawFittedText ("LP", labels, Justification::bottomLeft, 1, 0.3f);
    g.drawFittedText ("HP", labels, Justification::bottomRight, 1, 0.3f);
}

//==============================================================================
void VoSkein_CLAF_BipolarKnob::buildTrack()
{
    // The segments 1.3π–1.95π and 2.05π–2.7π leave a 0.1π gap at the top, which the centre
    // triangle marks.
    arcPath.addPieSegment (arcX, arcY, arcSize, arcSize, 1.3f * pi, 1.95f * pi, arcInnerProportion);
    arcPath.closeSubPath();
    arcPath.addPieSegment (arcX, arcY, arcSize, arcSize, 2.05f * pi, 2.7f * pi, arcInnerProportion);
    arcPath.closeSubPath();
}

void VoSkein_CLAF_BipolarKnob::buildMarks (const Rectangle<int>& knobArea)
{
    // Measured from the slider's origin, not the knob area's.
    const auto wk = (float) knobArea.getWidth(), hk = (float) knobArea.getHeight();
    centreMarkPath.clear();
    // The base lies at 25% of the knob height, from 44% to 56% of the knob width, and the tip is
    // at 35% of the height on centreX, so it points down; the coordinates are truncated to whole
    // pixels.
    centreMarkPath.addTriangle ((float) (int) (0.44f * wk), (float) (int) (0.25f * hk),
                                (float) (int) (0.56f * wk), (float) (int) (0.25f * hk),
                                centreX, (float) (int) (0.35f * hk));

    const auto r = radius;
    pointerPath.clear();
    // This is the normal knob's pointer moved 0.02r toward the centre; it is painted without an
    // outline pass.
    pointerPath.addRectangle (-0.12f * r, -0.8f * r, 0.24f * r, 0.2f * r);
}

void VoSkein_CLAF_BipolarKnob::drawRotarySlider (Graphics& g, int x, int y, int width, int height, float sliderPos,
                                                 float rotaryStartAngle, float rotaryEndAngle, Slider& slider)
{
    updateGeometry (x, y, width, height, slider);

    const auto angle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);
    const auto thumb = slider.findColour (Slider::thumbColourId);

    paintHoverBrackets (g, slider, thumb);

    g.setColour (slider.findColour (Slider::rotarySliderOutlineColourId));
    g.fillPath (arcPath);

    g.setColour (thumb.brighter (0.1f));
    g.fillPath (centreMarkPath);

    paintBody (g, thumb);
    paintPointer (g, pointerPath, angle, Colour (0xffcfcfcf));

    if (slider.getName() != "bal")
        drawCaption (g, slider);
}

void VoSkein_CLAF_BipolarKnob::drawCaption (Graphics& g, Slider& slider)
{
    const auto name = slider.getName();
    const auto textColour = slider.findColour (Slider::textBoxTextColourId);
    const auto captionHeight = (float) captionArea.getHeight();

    g.setFont (captionFont (0.85f * captionHeight));
    g.setColour (textColour);
    g.drawFittedText (name, captionArea, Justification::centred, 1, 0.5f);

    const auto W = sliderBounds.getWidth(), H = sliderBounds.getHeight();
    // The ends strip is inset 5% of the width on every side, then its top is set to 83% and its
    // bottom to 93% of the height; e.g. H 100 gives rows 83 to 93.
    auto ends = sliderBounds.reduced ((int) (0.05f * (float) W));
    ends.setTop ((int) (0.83f * (float) H));
    ends.setBottom ((int) (0.93f * (float) H));

    const char* left = "-";
    const char* right = "+";
    auto factor = 0.9f;

    // By default the ends show "-" and "+" at 0.9 of the caption height; "Pan" and "Dry/Wet" show
    // letters at 0.8 instead.
    if (name == "Pan")
    {
        left = "L";
        right = "R";
        factor = 0.8f;
    }
    else if (name == "Dry/Wet")
    {
        left = "D";
        right = "W";
        factor = 0.8f;
    }

    g.setColour (textColour.withAlpha (0.85f));
    g.setFont (captionFont (factor * captionHeight));
    g.drawFittedText (left, ends, Justification::left, 1, 0.5f);
    g.drawFittedText (right, ends, Justification::right, 1, 0.5f);
}
