#pragma once

#include <array>
#include <juce_dsp/juce_dsp.h>

#include "gui/VoSkein_GuiCommon.h"

/** A two-bar level meter (bar 0 left, bar 1 right) over two shared Values.

    Passive: each change of the left value triggers one asynchronous update that reads
    both values, maps them through a square-root table and repaints. Values outside 0..1
    are limited to it; NaN and anything that is not a number show as 0. */
class VoLevelMeterUnit : public VoSkein_GuiCommon
{
public:
    VoLevelMeterUnit();
    ~VoLevelMeterUnit() override;

    /** Bar 0 refers to `value` and listens to it; bar 1 only refers to it; other bars are ignored. */
    void setLevelValue (juce::Value value, int bar);

    /** The level a bar shows after the square-root mapping, 0..1; 0 for an unknown bar. */
    float getDisplayLevel (int bar) const noexcept;

    void paint (juce::Graphics&) override;
    void resized() override;
    void updateColours() override;
    void handleAsyncUpdate() override;
    void valueChanged (juce::Value&) override;

    /** A meter value as a level 0..1: limited, NaN and non-numbers 0. */
    static float readLevel (const juce::var& v) noexcept;

private:
    std::array<juce::Value, 2> levelValues;
    std::array<juce::Rectangle<float>, 2> barBounds;
    std::array<float, 2> displayLevels {};
    juce::dsp::LookupTableTransform<float> sqrtTable;
    juce::ColourGradient barGradient;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VoLevelMeterUnit)
};
