#include "VoParameter.h"

namespace
{
    std::atomic<juce::Thread::ThreadID> messageThreadId { nullptr };
}

VoParameter::VoParameter (const juce::ParameterID& parameterID, const juce::String& parameterName,
                          juce::NormalisableRange<float> valueRange, float defaultValue, bool isStepped)
    : juce::AudioParameterFloat (parameterID, parameterName, valueRange, defaultValue),
      stepped (isStepped),
      normalisedValue (convertTo0to1 (defaultValue))
{
}

void VoParameter::setValue (float newValue)
{
    if (! std::isfinite (newValue))
        return;

    normalisedValue.store (convertTo0to1 (convertFrom0to1 (newValue)));
    changed.store (true);
}

bool VoParameter::takeChange (float& realValue) noexcept
{
    if (! changed.exchange (false))
        return false;

    realValue = convertFrom0to1 (normalisedValue.load());
    return true;
}

void VoParameter::rememberMessageThread() noexcept
{
    messageThreadId.store (juce::Thread::getCurrentThreadId());
}

bool VoParameter::isMessageThread() noexcept
{
    const auto id = messageThreadId.load();
    return id != nullptr && id == juce::Thread::getCurrentThreadId();
}
