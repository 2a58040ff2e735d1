#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Stands between the processor and the listeners a host's wrapper registers on it, so
    that a host restoring its own state is not told of the restored values as edits.

    The processor registers a forwarder in place of each listener. A forwarder passes on
    everything, except parameter changes made on a thread inside a ScopedSilence; the
    parameters' own listeners (the value-tree state, the editor's attachments) still
    hear of those. Forwarders live as long as the gate, so one that a listener was just
    removed from may still be called safely. */
class VoHostListenerGate
{
public:
    VoHostListenerGate() = default;

    /** The forwarder to register for a listener (the same one each time). */
    juce::AudioProcessorListener* forwarderFor (juce::AudioProcessorListener* listener);

    /** Disconnects a listener; returns its forwarder to unregister, or nullptr. */
    juce::AudioProcessorListener* release (juce::AudioProcessorListener* listener);

    /** Parameter changes made on this thread while one exists reach no host listener. */
    struct ScopedSilence
    {
        ScopedSilence();
        ~ScopedSilence();
        JUCE_DECLARE_NON_COPYABLE (ScopedSilence)
    };

private:
    struct Forwarder : public juce::AudioProcessorListener
    {
        explicit Forwarder (juce::AudioProcessorListener* l) : original (l), target (l) {}

        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override;
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override;
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override;
        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override;

        juce::AudioProcessorListener* const original;
        std::atomic<juce::AudioProcessorListener*> target;
    };

    Forwarder* find (juce::AudioProcessorListener* listener) const;

    juce::CriticalSection lock;
    juce::OwnedArray<Forwarder> forwarders;

    JUCE_DECLARE_NON_COPYABLE (VoHostListenerGate)
};
