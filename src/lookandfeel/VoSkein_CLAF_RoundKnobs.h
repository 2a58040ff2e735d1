#pragma once

#include "VoGeometryCache.h"
#include "lookandfeel/VoCLAF_Base.h"

/** What the normal and the bipolar knob share: a caption strip on top, an arc track, a
    dark shadowed body with a coloured cap, a rotating pointer and hover brackets.
    The geometry is kept in members and rebuilt only when the slider's size changes,
    so one look can serve several sliders. */
class VoSkein_CLAF_RoundKnobBase : public VoCLAF_Base
{
public:
    ~VoSkein_CLAF_RoundKnobBase() override = default;

    /** How often the geometry has been built: once per change of the slider size. */
    int getGeometryBuildCount() const noexcept { return geometryCache.getBuildCount(); }

protected:
    VoSkein_CLAF_RoundKnobBase() = default;

    void updateGeometry (int x, int y, int width, int height, const juce::Slider&);

    /** Fills arcPath in the arc square. */
    virtual void buildTrack() = 0;

    /** Builds the pointer shapes (and any marks) once the common geometry stands. */
    virtual void buildMarks (const juce::Rectangle<int>& knobArea) = 0;

    static bool isHovered (const juce::Slider&);

    void paintHoverBrackets (juce::Graphics&, const juce::Slider&, juce::Colour thumb) const;
    void paintBody (juce::Graphics&, juce::Colour thumb) const;
    void paintPointer (juce::Graphics&, const juce::Path&, float angle, juce::Colour) const;

    VoGeometryCache geometryCache;
    float radius = 0.0f;
    float centreX = 0.0f, centreY = 0.0f;
    float arcX = 0.0f, arcY = 0.0f, arcSize = 0.0f;
    const float arcInnerProportion = 0.93f;
    float bracketThickness = 0.0f;
    juce::Rectangle<int> sliderBounds;
    juce::Path arcPath, bodyPath, pointerPath, bracketPath;
    juce::Rectangle<float> bodyArea, innerArea;
    juce::Rectangle<int> captionArea;

private:

    JUCE_DECLARE_NON_COPYABLE (VoSkein_CLAF_RoundKnobBase)
};

/** The ordinary section knob: fixed arc track, pointer, and the knob's name as caption
    ("SVF_MODE" shows "BP", "LP" and "HP" instead; "bal" shows nothing). */
class VoSkein_CLAF_NormalKnob : public VoSkein_CLAF_RoundKnobBase
{
public:
    VoSkein_CLAF_NormalKnob() = default;
    ~VoSkein_CLAF_NormalKnob() override = default;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    void drawCaption (juce::Graphics&, juce::Slider&);

private:
    void buildTrack() override;
    void buildMarks (const juce::Rectangle<int>& knobArea) override;

    juce::Path pointerOutlinePath;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VoSkein_CLAF_NormalKnob)
};

/** A knob whose value has a centre: the track is split at the top, a small triangle marks
    the centre, and end labels chosen by the knob's name sit below it. */
class VoSkein_CLAF_BipolarKnob : public VoSkein_CLAF_RoundKnobBase
{
public:
    VoSkein_CLAF_BipolarKnob() = default;
    ~VoSkein_CLAF_BipolarKnob() override = default;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    void drawCaption (juce::Graphics&, juce::Slider&);

private:
    void buildTrack() override;
    void buildMarks (const juce::Rectangle<int>& knobArea) override;

    juce::Path centreMarkPath;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VoSkein_CLAF_BipolarKnob)
};
