#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** The single definition of the plug-in's 52 host parameters, in their fixed order:
    id, display name, range (start 0, linear; interval 1 makes a stepped parameter)
    and default in real units. Real value = range end x normalised value. */
class VoSkein_ParamTable
{
public:
    static constexpr int numParameters = 52;

    VoSkein_ParamTable();

    /** Rewrites all 52 rows, whatever the arrays held before. */
    void defineParameters();

    float getRangeEnd (int index) const            { return ranges.getReference (index).end; }
    float getDefaultValue (int index) const        { return defaults[index]; }
    juce::NormalisableRange<float> getRange (int index) const { return ranges[index]; }
    bool isStepped (int index) const               { return ranges.getReference (index).interval > 0.0f; }
    int indexOf (const juce::String& id) const     { return ids.indexOf (id); }

    juce::StringArray ids;
    juce::StringArray displayNames;
    juce::Array<juce::NormalisableRange<float>> ranges;
    juce::Array<float> defaults;

private:
    void setRow (int index, const char* id, const char* name, float end, float interval, float defaultValue);
};
