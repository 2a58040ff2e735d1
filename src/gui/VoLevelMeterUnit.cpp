/*
 * Draws a two-bar level meter driven by two shared Values. A change of the left Value schedules an
 * asynchronous update. That update reads both Values, limits each to 0..1 and takes its square
 * root through a table, then repaints. resized caches the bar rectangles and one gradient, which
 * paint uses for both bars.
 */
#include "gui/VoLevelMeterUnit.h"

#include <cmath>

VoLevelMeterUnit::VoLevelMeterUnit()
{
    // Covers 0..2, but readLevel limits input to 1, so only the lower half is used. A level of
    // 0.25 shows as about 0.5.
    sqrtTable.initialise ([] (float x) { return std::sqrt (x); }, 0.0f, 2.0f, 256);
    // paint fills the whole area, so the component can be opaque.
    setOpaque (true);
}

VoLevelMeterUnit::~VoLevelMeterUnit()
{
    // Keeps a queued update from running on a destroyed meter.
    cancelPendingUpdate();
    // Only bar 0 ever has a listener.
    levelValues[0].removeListener (this);
}

void VoLevelMeterUnit::setLevelValue (juce::Value value, int bar)
{
    if (bar == 0)
    {
        levelValues[0].referTo (value);
        levelValues[0].addListener (this);
    }
    else if (bar == 1)
    {
        levelValues[1].referTo (value);
    }
}

float VoLevelMeterUnit::getDisplayLevel (int bar) const noexcept
{
    return bar == 0 || bar == 1 ? displayLevels[(size_t) bar] : 0.0f;
}

float VoLevelMeterUnit::readLevel (const juce::var& v) noexcept
{
    // A string reads as its number, anything else that is no number as 0.
    const auto x = static_cast<double> (v);
    if (std::isnan (x))
        return 0.0f;

    return static_cast<float> (juce::jlimit (0.0, 1.0, x));
}

void VoLevelMeterUnit::valueChanged (juce::Value&)
{
    // Several changes before the message thread runs collapse into one update.
    cancelPendingUpdate();
    triggerAsyncUpdate();
}

void VoLevelMeterUnit::handleAsyncUpdate()
{
    for (size_t bar = 0; bar < levelValues.size(); ++bar)
        displayLevels[bar] = sqrtTable.processSample (readLevel (levelValues[bar].getValue()));

    repaint();
}

void VoLevelMeterUnit::resized()
{
    const auto r = getLocalBounds().toFloat().reduced (1.0f);
    localBoundsF = r;
    // Each bar takes 47% of the width, leaving a gap of 6% in the middle.
    barBounds[0] = r.withTrimmedRight (r.getWidth() * 0.53f);
    barBounds[1] = r.withTrimmedLeft (r.getWidth() * 0.53f);

    const auto& bar = barBounds[0];
    const auto centreX = bar.getX() + bar.getWidth() * 0.5f;
    // Computed from bar 0 only. Both bars span the same heights, so they share this gradient.
    barGradient = juce::ColourGradient (baseColour.brighter (0.5f).withAlpha (1.0f), centreX, bar.getY(),
                                        baseColour.brighter (0.0f).withAlpha (0.005f), centreX, bar.getHeight() * 1.5f,
                                        false);
}

void VoLevelMeterUnit::updateColours()
{
    // Rebuilds the gradient from the current base colour.
    resized();
    repaint();
}

void VoLevelMeterUnit::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);

    for (size_t i = 0; i < barBounds.size(); ++i)
    {
        const auto& track = barBounds[i];
        g.setColour (blackColour);
        g.fillRect (track);

        g.setGradientFill (barGradient);
        // The lit part starts (1 − level) · height down the track. For example, level 0.75 on an
        // 80-pixel track starts about 20 pixels down and runs to the track's bottom.
        g.fillRect (track.withY ((1.0f - displayLevels[i]) * track.getHeight())
                         .withBottom (track.getY() + track.getHeight()));
    }
}
