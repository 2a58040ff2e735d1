#pragma once

#include <atomic>
#include <juce_audio_processors/juce_audio_processors.h>

/** A parameter that any thread, the audio thread included, can set without a lock or an
    allocation.

    The value lives in an atomic here and setValue only stores it: the engine takes
    changes at the start of a block (takeChange). The value-tree state, whose listener
    list is locked, hears of a change through the parameter's listeners, that is when
    it is set with setValueNotifyingHost (the wrappers' automation, the editor, the
    tree). Ranges, steps and texts are the framework's float parameter's. */
class VoParameter : public juce::AudioParameterFloat
{
public:
    VoParameter (const juce::ParameterID& parameterID, const juce::String& parameterName,
                 juce::NormalisableRange<float> valueRange, float defaultValue, bool isStepped);

    /** Once per change: true with the new real value. For the one thread that feeds the
        engine. */
    bool takeChange (float& realValue) noexcept;

    /** The message thread's id, remembered from that thread, because asking the
        framework locks a mutex: other threads (the audio thread) are told apart without
        asking. The remembered thread asks, so a thread that has stopped being the message
        thread is no longer taken for it. Until a message-thread call has been seen, every
        thread counts as another thread. */
    static void rememberMessageThread() noexcept;
    static bool isMessageThread() noexcept;

private:
    float getValue() const override { return normalisedValue.load(); }

    /** Limits and snaps the value; a value that is not a finite number is ignored. */
    void setValue (float newValue) override;

    int getNumSteps() const override     { return juce::RangedAudioParameter::getNumSteps(); }
    bool isDiscrete() const override     { return stepped; }

    const bool stepped;
    std::atomic<float> normalisedValue;
    std::atomic<bool> changed { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VoParameter)
};
