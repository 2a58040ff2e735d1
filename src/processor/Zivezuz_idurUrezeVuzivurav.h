#pragma once

#include <array>
#include <atomic>
#include <juce_audio_processors/juce_audio_processors.h>
#include "dsp/VoSkein_MainEngine.h"
#include "PluginSettingState.h"
#include "VoParamBase.h"

/** The object the host talks to: owns the DSP engine, the 52 parameters with their undo
    history and the settings, and forwards every block and every parameter change to the
    engine.

    Hosts apply automation and restore state off the message thread, so parameterChanged
    only routes to the engine and marks atomics; the processor's message-thread timers
    turn those marks into undo steps, the modified mark and latency reports, and apply
    state documents given on other threads (the tree and its undo history belong to the
    message thread). */
class Zivezuz_idurUrezeVuzivurav : public juce::AudioProcessor,
                                   public VoParamBase,
                                   public PluginSettingState,
                                   public juce::MultiTimer
{
public:
    Zivezuz_idurUrezeVuzivurav();
    ~Zivezuz_idurUrezeVuzivurav() override;

    const juce::String getName() const override { return "VO-Zuvad_ariv"; }
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override { return 1.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    juce::AudioProcessorParameter* getBypassParameter() const override;

    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void timerCallback (int timerID) override;
    using VoMidiLearnHandler::timerCallback;
    using juce::MultiTimer::startTimer;
    using juce::MultiTimer::stopTimer;
    using juce::MultiTimer::isTimerRunning;

    //==============================================================================
    // State document: the host chunk, the clipboard text and a preset's content.

    /** Adds the version, preset name, preset path and the 52 normalised values to an
        element made with stateTag. Safe from any thread. */
    void writeStateToXml (juce::XmlElement& element);
    std::unique_ptr<juce::XmlElement> createStateXml();

    /** The document as one line of text, without declaration. */
    juce::String getStateAsText();

    /** Applies a document whose tag is exactly stateTag; anything else changes nothing.
        The parameter tree and its undo history belong to the message thread, so a
        document given on another thread is applied there by the next housekeeping tick;
        until then the state written for the host is the one it will hold. */
    void applyStateFromXml (const juce::XmlElement* element);

    /** Parses untrusted text (the clipboard, a preset entry) and applies its element. */
    void setStateFromText (const juce::String& text);

    juce::Value getInputMeterValue (int channel);
    juce::Value getOutputMeterValue (int channel);

    VoSkein_MainEngine* getEngine() noexcept { return engine.get(); }

    enum TimerIds
    {
        undoStepTimer = 0,
        housekeepingTimer = 1,
        modifiedMarkTimer = 2,
        clearUndoTimer = 3
    };

    static constexpr int undoStepMs = 60, modifiedMarkMs = 300, clearUndoMs = 100, housekeepingMs = 10;

private:
    /** What a document sets: checked and limited, ready to apply on the message thread. */
    struct StateContents
    {
        juce::String presetName, lastPresetFolder;
        std::array<float, numParameters> values {};
    };

    void createParameters();
    void processInPieces (juce::AudioBuffer<float>& buffer, int numChannels);
    void noteEditFromAnyThread();
    void startEditTimers (juce::uint32 elapsedMs);

    StateContents readStateContents (const juce::XmlElement& element) const;
    StateContents getStateToWrite() const;
    void applyStateContents (const StateContents& contents);
    void applyPendingState();

    std::unique_ptr<VoSkein_MainEngine> engine;
    juce::Value spareMeterValue;
    juce::AudioPlayHead* passedPlayHead = nullptr;
    bool playHeadPassed = false;

    // An edit made off the message thread and its time, waiting for the housekeeping timer.
    std::atomic<bool> editPendingOffMessageThread { false };
    std::atomic<juce::uint32> lastEditMs { 0 };

    // A document given off the message thread, waiting for the housekeeping timer.
    mutable juce::CriticalSection pendingStateLock;
    std::unique_ptr<StateContents> pendingState;
    std::atomic<bool> hasPendingState { false };

    // Held by the timer callbacks and by the destructor while it stops the timers, so a
    // callback running on the message thread finishes before the processor goes.
    juce::CriticalSection timerCallbackLock;
    bool isShuttingDown = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Zivezuz_idurUrezeVuzivurav)
};
