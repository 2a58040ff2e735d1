#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Drawing helpers shared by the knob and number-box looks. */

/** Adds four open corner brackets around area, each leg `leg` long horizontally and
    vertically, to what the path holds. */
void addCornerBrackets (juce::Path& path, juce::Rectangle<float> area, float leg);

/** Replaces the path's content by four corner brackets whose legs are
    area width x legFraction long. */
void createCornerBracketPath (juce::Path& path, juce::Rectangle<float> area, float legFraction);

/** The shadowed dark knob body with its coloured cap, in the bounds of `body`. */
void drawKnobBody (juce::Graphics& g, const juce::Path& body, juce::Colour capColour);
