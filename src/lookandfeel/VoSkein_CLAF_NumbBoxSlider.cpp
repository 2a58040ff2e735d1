/*
 * Shows a rotary slider as a text box. describeValue turns the slider's component name and value
 * into a formatted string and a font-size factor, and drawRotarySlider paints the background and
 * that text. updateGeometry rebuilds the corner-bracket frame only when the geometry cache sees a
 * new size. The "Smth" box replaces the brackets with a thin rectangle that appears under the
 * mouse.
 */
#include "lookandfeel/VoSkein_CLAF_NumbBoxSlider.h"

#include "dsp/VoCurves.h"
#include "lookandfeel/VoKnobDrawing.h"

#include <cmath>

using namespace juce;

namespace
{
    // The products are formed in double precision and rounded to float before the floor.
    String percent (double v)          { return String (std::floor ((float) (v * 100.0))); }
    // Pads to three characters with leading zeros; a string three or more characters long stays as
    // it is.
    String pad3 (const String& n)      { return n.paddedLeft ('0', 3); }

    String lfoRateHz (double v)
    {
        // Maps v through the log curve with bounds 0.01 and 20, then truncates the result to three
        // decimals.
        const auto hz = VoCurves::logRangeCurve ((float) v, 0.01f, 20.0f);
        return String (std::floor (hz * 1000.0f) * 0.001f) + "Hz";
    }
}

VoSkein_CLAF_NumbBoxSlider::ValueText VoSkein_CLAF_NumbBoxSlider::describeValue (const String& name, double v)
{
    // Names are compared exactly, trailing spaces included, and one more space is added. E.g. v
    // 0.5 gives (int) 8.5 = 8, so 0..1 spans 1..16.
    if (name == "Start " || name == "Size ")
        return { name + " " + String ((int) (v * 15.0 + 1.0)), 0.65f };

    if (name == "loopSpdHz")
        return { String (std::floor ((float) ((v * 4.99 + 0.01) * 100.0)) * 0.01f) + "Hz", 0.65f };

    if (name == "LFO Rate")
        return { lfoRateHz (v), 0.6f };

    if (name == "Smth")
        return { name + " " + percent (v) + "%", 0.6f };

    if (name == "Percent")
        return { percent (v) + "%", 0.65f };

    if (name == "Rnd Range")
        return { percent (v) + "%", 0.86f };

    if (name == "Dual Smth")
        return { "Smth : " + pad3 (percent (v)) + "%", 0.65f };

    if (name == "Reso")
        return { "Reso : " + pad3 (percent (v)), 0.65f };

    if (name == "Drive")
        return { "Drive : " + pad3 (percent (v)), 0.65f };

    if (name == "Cutoff Smooth")
        return { "Cutoff Smooth  :  " + pad3 (percent (v)) + "%", 0.65f };

    if (name == "Gain" || name == "Attack" || name == "Release")
        return { percent (v), 0.65f };

    if (name == "LFO Depth")
    {
        // Centred at 0.5: v 0.75 gives 50 and a "+" sign, v 0.25 gives -50, which carries its own
        // sign, and 0 gets no sign.
        const auto d = std::floor ((float) ((v - 0.5) * 200.0));
        return { "Depth  :  " + String (d > 0.0f ? "+" : "") + String (d) + "%", 0.6f };
    }

    if (name == "LFO Phase")
        return { "Phase  :  " + pad3 (percent (v)) + "%", 0.6f };

    if (name == "LFO Rate2")
        return { "Rate  :  " + lfoRateHz (v), 0.6f };

    // Any other name is shown as it is, without the value.
    return { name, 0.65f };
}

void VoSkein_CLAF_NumbBoxSlider::updateGeometry (int width, int height, const Slider& slider)
{
    if (! geometryCache.needsRebuild (width, height))
        return;

    sliderBounds = slider.getLocalBounds();
    bracketPath.clear();
    // The legs are 30% of the height, truncated; the stroke is 9% of the height but at least 1.
    addCornerBrackets (bracketPath, sliderBounds.toFloat(), (float) (int) (0.3f * (float) sliderBounds.getHeight()));
    bracketThickness = jmax (1.0f, 0.09f * (float) height);
}

void VoSkein_CLAF_NumbBoxSlider::drawRotarySlider (Graphics& g, int, int, int width, int height, float,
                                                   float, float, Slider& slider)
{
    updateGeometry (width, height, slider);

    g.fillAll (slider.findColour (Slider::backgroundColourId));

    const auto hovered = slider.isMouseOverOrDragging();
    const auto boxHeight = (float) slider.getHeight();
    const auto name = slider.getName();
    const auto value = describeValue (name, slider.getValue());

    g.setColour (slider.findColour (Slider::textBoxTextColourId));
    // E.g. a factor of 0.65 in a box 20 high gives a 13-point font.
    g.setFont (g.getCurrentFont().withPointHeight (value.pointHeightFactor * boxHeight));
    g.drawFittedText (value.text, slider.getLocalBounds(), Justification::centred, 1, 0.3f);

    if (name == "Smth")
    {
        // The smoothing box has no brackets, only a thin frame under the mouse.
        g.setColour (slider.findColour (Slider::textBoxTextColourId).withAlpha (0.45f));

        if (hovered)
            g.drawRect (sliderBounds, 1);

        return;
    }

    // Hovering gives full alpha and 1.8 times the stroke; butt caps end the lines exactly at the
    // leg ends.
    g.setColour (slider.findColour (Slider::textBoxOutlineColourId).withAlpha (hovered ? 1.0f : 0.4f));
    g.strokePath (bracketPath, PathStrokeType (hovered ? bracketThickness * 1.8f : bracketThickness,
                                               PathStrokeType::mitered, PathStrokeType::butt));
}
