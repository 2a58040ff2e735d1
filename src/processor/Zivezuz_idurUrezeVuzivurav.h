#pragma once

#include <array>
#include <atomic>
#include <juce_audio_processors/juce_audio_processors.h>
#include "dsp/VoSkein_MainEngine.h"
#include "dsp/VoSafeTimer.h"
#include "PluginSettingState.h"
#include "VoHostListenerGate.h"
#include "VoParamBase.h"
#include "VoParameter.h"

/** The object the host talks to: owns the DSP engine, the 52 parameters with their undo
    history and the settings, and forwards every block and every parameter change to the
    engine.

    Hosts apply automation and restore state off the message thread. The parameters hold
    their values in atomics that the audio thread reads at the start of each block, so a
    change reaches the engine without a lock; a state from the host takes effect before
    setStateInformation returns and is not reported back as edits. What belongs to the
    message thread follows on the next housekeeping tick there: the value-tree state and
    its listeners, the undo history, the preset-name Value, the undo-step and
    modified-mark timers and latency reports. */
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
    /** A host that stops or deactivates the plug-in: the next block starts from silence. */
    void releaseResources() override;

    /** A host's stop (VST3 setProcessing(false)), which may come beside a running block:
        the engine restarts at the start of the next block, on the audio thread. */
    void reset() override;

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
    const juce::String getProgramName (int) override;
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    juce::AudioProcessorParameter* getBypassParameter() const override;

    /** Listeners (the host's wrapper) are registered through a gate that keeps a host's
        own state restore from being reported back to it as edits. */
    void addListener (juce::AudioProcessorListener* listener) override;
    void removeListener (juce::AudioProcessorListener* listener) override;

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
        On the message thread (the editor's paste and presets) the values go through the
        parameter tree as edits the undo manager records and the host hears of, each
        inside a change gesture. On any other thread it is applied as a host restore (see
        setStateInformation). Either way the section locks hold. A host's
        setStateInformation sets every value, the locks and their sections too, so that the
        host gets back what it saved; only its first (its project) clears the undo history. */
    void applyStateFromXml (const juce::XmlElement* element);

    /** Parses untrusted text (the clipboard, a preset entry) and applies its element. */
    void setStateFromText (const juce::String& text);

    juce::Value getInputMeterValue (int channel);
    juce::Value getOutputMeterValue (int channel);

    VoSkein_MainEngine* getEngine() noexcept { return engine.get(); }

    /** True until the message thread has taken over a host restore (tree, undo history).
        A host restore (setStateInformation, on any thread) sets the 52 values before it
        returns, without telling the host's listeners. */
    bool isRestorePending() const noexcept { return restoreFollowUp.load() != noRestore; }

    enum TimerIds
    {
        undoStepTimer = 0,
        modifiedMarkTimer = 2,
        clearUndoTimer = 3
    };

    static constexpr int undoStepMs = 60, modifiedMarkMs = 300, clearUndoMs = 100, housekeepingMs = 10;

private:
    /** What a document sets: checked and limited. */
    struct StateContents
    {
        juce::String presetName, lastPresetFolder;
        std::array<float, numParameters> values {};
    };

    enum RestoreFollowUp { noRestore = 0, laterRestore = 1, firstRestore = 2 };

    void createParameters();
    void routeChangedParameters() noexcept;
    void processInPieces (juce::AudioBuffer<float>& buffer, int numChannels);
    void noteEditFromAnyThread();
    void startEditTimers (juce::uint32 elapsedMs);
    void housekeeping();

    StateContents readStateContents (const juce::XmlElement& element) const;
    void applyStateContents (const StateContents& contents);
    void restoreState (const juce::XmlElement& element, bool isHostChunk);
    void finishRestore (int kind);
    bool isSectionLockOn (int lockIndex) const { return getParameterNormalised (lockIndex) > 0.0f; }

    VoHostListenerGate hostListenerGate;
    std::array<VoParameter*, numParameters> parameterObjects {};
    std::unique_ptr<VoSkein_MainEngine> engine;
    juce::Value spareMeterValue;
    juce::AudioPlayHead* passedPlayHead = nullptr;
    bool playHeadPassed = false;

    // An edit made off the message thread and its time, waiting for the housekeeping timer.
    std::atomic<bool> editPendingOffMessageThread { false };
    std::atomic<juce::uint32> lastEditMs { 0 };

    // A restart asked for by the host, taken by the next block.
    std::atomic<bool> restartPending { false };

    // A host restore whose message-thread part is still to come.
    std::atomic<int> restoreFollowUp { noRestore };

    // Held by the timer callbacks and by the destructor while it stops the timers, so a
    // callback running on the message thread finishes before the processor goes.
    juce::CriticalSection timerCallbackLock;
    bool isShuttingDown = false;

    // Every 10 ms on the message thread; it may be deleted on any thread.
    VoSafeTimer housekeepingTimer { [this] { housekeeping(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Zivezuz_idurUrezeVuzivurav)
};
