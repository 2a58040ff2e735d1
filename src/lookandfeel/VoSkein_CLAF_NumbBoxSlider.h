#pragma once

#include "VoGeometryCache.h"
#include "lookandfeel/VoCLAF_Base.h"

/** Draws a rotary slider as a flat number box: the value as text, framed by four corner
    brackets. The slider's component name chooses the text, its unit, number format and
    font size; an unknown name is shown as it is. */
class VoSkein_CLAF_NumbBoxSlider : public VoCLAF_Base
{
public:
    VoSkein_CLAF_NumbBoxSlider() = default;
    ~VoSkein_CLAF_NumbBoxSlider() override = default;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    struct ValueText
    {
        juce::String text;
        float pointHeightFactor; ///< point height as a fraction of the box height
    };

    /** The text a box of this component name shows for the value v. */
    static ValueText describeValue (const juce::String& name, double v);

    /** How often the frame has been built: once per change of the slider size. */
    int getGeometryBuildCount() const noexcept { return geometryCache.getBuildCount(); }

private:
    void updateGeometry (int width, int height, const juce::Slider&);

    VoGeometryCache geometryCache;
    juce::Rectangle<int> sliderBounds;
    juce::Path bracketPath;
    float bracketThickness = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VoSkein_CLAF_NumbBoxSlider)
};
