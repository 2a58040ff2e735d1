#pragma once

#include <juce_dsp/juce_dsp.h>

/** Constant lookup tables that many units read: built once per process on first use (from a
    constructor, never on the audio thread) and shared read-only by every instance. */
namespace VoSharedTables
{
    using Table = juce::dsp::LookupTableTransform<float>;

    /** tan over 0..1, 128 points. */
    const Table& tan128();

    /** sqrt over 0..1, 128 points. */
    const Table& sqrt128();

    /** sqrt over 0..1, 256 points. */
    const Table& sqrt256();
}
