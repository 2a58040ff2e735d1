#include "VoHostListenerGate.h"

namespace
{
    thread_local int silenceDepth = 0;
}

void VoHostListenerGate::Forwarder::audioProcessorParameterChanged (juce::AudioProcessor* p, int index, float value)
{
    if (silenceDepth == 0)
        if (auto* t = target.load())
            t->audioProcessorParameterChanged (p, index, value);
}

void VoHostListenerGate::Forwarder::audioProcessorChanged (juce::AudioProcessor* p, const ChangeDetails& details)
{
    if (auto* t = target.load())
        t->audioProcessorChanged (p, details);
}

void VoHostListenerGate::Forwarder::audioProcessorParameterChangeGestureBegin (juce::AudioProcessor* p, int index)
{
    if (auto* t = target.load())
        t->audioProcessorParameterChangeGestureBegin (p, index);
}

void VoHostListenerGate::Forwarder::audioProcessorParameterChangeGestureEnd (juce::AudioProcessor* p, int index)
{
    if (auto* t = target.load())
        t->audioProcessorParameterChangeGestureEnd (p, index);
}

juce::AudioProcessorListener* VoHostListenerGate::forwarderFor (juce::AudioProcessorListener* listener)
{
    const juce::ScopedLock sl (lock);

    for (auto* f : forwarders)
    {
        if (f->original == listener)
        {
            f->target = listener;
            return f;
        }
    }

    return forwarders.add (new Forwarder (listener));
}

juce::AudioProcessorListener* VoHostListenerGate::release (juce::AudioProcessorListener* listener)
{
    const juce::ScopedLock sl (lock);

    for (auto* f : forwarders)
    {
        if (f->original == listener)
        {
            f->target = nullptr;
            return f;
        }
    }

    return nullptr;
}

VoHostListenerGate::ScopedSilence::ScopedSilence()  { ++silenceDepth; }
VoHostListenerGate::ScopedSilence::~ScopedSilence() { --silenceDepth; }
