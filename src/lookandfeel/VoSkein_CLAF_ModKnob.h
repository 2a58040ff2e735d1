#pragma once

#include "VoGeometryCache.h"
#include "lookandfeel/VoCLAF_Base.h"

/** The small modulation-depth knob: a thick track split at the top, a value arc that grows
    from the top towards either end, and the knob's own name written inside it. */
class VoSkein_CLAF_ModKnob : public VoCLAF_Base
{
public:
    VoSkein_CLAF_ModKnob() = default;
    ~VoSkein_CLAF_ModKnob() override = default;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    /** How often the geometry has been built: once per change of the slider size. */
    int getGeometryBuildCount() const noexcept { return geometryCache.getBuildCount(); }

private:
    void updateGeometry (int x, int y, int width, int height, const juce::Slider&);

    const float arcStartLeft = 1.05f * juce::MathConstants<float>::pi;
    const float arcEndLeft = 1.95f * juce::MathConstants<float>::pi;
    const float arcStartRight = 2.05f * juce::MathConstants<float>::pi;
    const float arcEndRight = 2.95f * juce::MathConstants<float>::pi;
    juce::Colour outlineColour, trackColour, nameColour, highlightColour;
    const float arcInnerProportion = 0.74f;
    float bracketThickness = 0.0f;
    // Keyed on both dimensions: two knobs of one width but different heights share this look.
    VoGeometryCache geometryCache;
    float radius = 0.0f, centreX = 0.0f, centreY = 0.0f, arcX = 0.0f, arcY = 0.0f, arcSize = 0.0f;
    juce::Path trackPath, bracketPath;
    juce::Rectangle<int> sliderBounds, textArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VoSkein_CLAF_ModKnob)
};
