#pragma once

#include <juce_events/juce_events.h>

/** Holds the parameter ids for a MIDI-learn step; nothing in this product starts it. */
class VoMidiLearnHandler : public juce::Timer
{
public:
    ~VoMidiLearnHandler() override { stopTimer(); }

    void setLearnableIds (const juce::StringArray& ids) { learnableIds = ids; }

    void timerCallback() override
    {
        stopTimer();
        learnPending = false;
    }

protected:
    juce::StringArray learnableIds;
    bool learnPending = false;
};
