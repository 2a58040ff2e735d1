#pragma once

#include <juce_graphics/juce_graphics.h>
#include <map>

/** A table of small vector icons, found by a short text key.

    Every look of the family holds the one library of this module through a
    juce::SharedResourcePointer, so it exists from the first look to the last.
    The maps are filled in the constructor and never change afterwards, so
    reading them needs no lock.
*/
class VoIconPathLibrary
{
public:
    /** Clears the path, then writes one open sub-path into the rectangle.
        Only "Rnd" writes the float result (a stroke width suggestion). */
    using IconPathBuilder = void (*) (juce::Path&, const juce::Rectangle<float>&, float&);

    /** Appends one open sub-path for the level (0..1, not limited) in the rectangle. */
    using LevelIconPathBuilder = void (*) (juce::Path&, const float&, const juce::Rectangle<int>&);

    VoIconPathLibrary();

    /** Level shapes "0" to "12". */
    std::map<juce::String, LevelIconPathBuilder> numberedPaths;

    /** LFO wave outlines "Sin" to "Rnd". */
    std::map<juce::String, IconPathBuilder> namedPaths;

    JUCE_DECLARE_NON_COPYABLE (VoIconPathLibrary)
};
