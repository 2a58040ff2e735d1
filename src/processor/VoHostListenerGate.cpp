/*
 * Keeps one forwarder per host listener for the gate's whole life: release only clears the
 * forwarder's target, and a later forwarderFor for the same listener points that same object at it
 * again. A per-thread counter, raised and lowered by ScopedSilence, decides whether a
 * parameter-value change passes. Processor changes and gesture begins and ends pass whenever a
 * target is set.
 */
#include "VoHostListenerGate.h"

namespace
{
    // Per thread, so silencing the editor's edits never hides changes the host makes on its own
    // threads; a count rather than a flag, so nested silences hold until the outermost one ends.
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

VoHostListenerGate::Forwarder* VoHostListenerGate::find (juce::AudioProcessorListener* listener) const
{
    for (auto* f : forwarders)
        if (f->original == listener)
            return f;

    return nullptr;
}

juce::AudioProcessorListener* VoHostListenerGate::forwarderFor (juce::AudioProcessorListener* listener)
{
    const juce::ScopedLock sl (lock);

    if (auto* f = find (listener))
    {
        f->target = listener;
        return f;
    }

    return forwarders.add (new Forwarder (listener));
}

juce::AudioProcessorListener* VoHostListenerGate::release (juce::AudioProcessorListener* listener)
{
    const juce::ScopedLock sl (lock);

    auto* f = find (listener);
    if (f != nullptr)
        f->target = nullptr;

    return f;
}

VoHostListenerGate::ScopedSilence::ScopedSilence()  { ++silenceDepth; }
VoHostListenerGate::ScopedSilence::~ScopedSilence() { --silenceDepth; }
