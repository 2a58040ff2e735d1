/*
 * Registers one float parameter, id test, range 0..1, default 0.1.
 */
#include "VoProcBase.h"

VoProcBase::VoProcBase()
{
    addParameter (new juce::AudioParameterFloat (juce::ParameterID { "test", 1 }, "test",
                                                 juce::NormalisableRange<float> (0.0f, 1.0f), 0.1f));
}
