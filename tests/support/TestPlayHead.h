#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** A play head whose tempo, position and transport a test sets directly. */
struct TestPlayHead : public juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        if (! hasPosition)
            return {};

        PositionInfo info;
        info.setBpm (bpm);
        info.setIsPlaying (playing);
        info.setPpqPosition (ppq);
        return info;
    }

    double bpm = 120.0;
    double ppq = 0.0;
    bool playing = false;
    bool hasPosition = true;
};
