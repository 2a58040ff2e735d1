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
    auto id = messageThreadId.load();

    if (id == nullptr || id != juce::Thread::getCurrentThreadId())
        return false;

    // A host may have moved the message loop to another thread since it was remembered (the
    // VST2 wrapper on Linux does when its editor closes). Only the remembered thread asks.
    if (juce::MessageManager::existsAndIsCurrentThread())
        return true;

    messageThreadId.compare_exchange_strong (id, nullptr);
    return false;
}
