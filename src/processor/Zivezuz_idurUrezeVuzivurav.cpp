/*
 * The host-facing processor: the constructor builds the engine, creates the parameters into the
 * value-tree state and starts the timers, and processBlock routes parameter changes, then guards
 * and runs the engine. Edits arrive through parameterChanged on any thread. On the message thread
 * they start the undo-step and modified-mark timers directly; elsewhere they are flagged for
 * housekeeping, which starts those timers later with the elapsed time subtracted. Host restarts
 * are also only flagged, and the next block performs them. The destructor stops the callbacks
 * first and destroys the engine last.
 */
#include "Zivezuz_idurUrezeVuzivurav.h"
#include "gui/Zivezuz_idurUrezeVuzivuravEditor.h"

namespace
{
    /** True when every sample of the first n samples of the given channels is finite. */
    bool isFinite (const juce::AudioBuffer<float>& buffer, int numChannels, int n) noexcept
    {
        // Only the first numChannels channels and n samples are checked, and each channel is
        // summed in full with no early exit inside it.
        for (int ch = 0; ch < numChannels; ++ch)
        {
            const auto* data = buffer.getReadPointer (ch);
            float sum = 0.0f;

            // x - x is 0 for a finite x and NaN for NaN and inf; one NaN spoils the sum.
            for (int i = 0; i < n; ++i)
                sum += data[i] - data[i];

            if (sum != 0.0f)
                return false;
        }

        return true;
    }
}

Zivezuz_idurUrezeVuzivurav::Zivezuz_idurUrezeVuzivurav()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    engine = std::make_unique<VoSkein_MainEngine>();

    const juce::PluginHostType host;
    if (host.isCubase() || host.isLogic())
        engine->setDelayedTransportStart (true);

    loadSettings();

    // Cleared while the parameters are created, so parameterChanged ignores any callback they fire
    // during setup.
    isInitialised = false;
    paramTable = std::make_unique<VoSkein_ParamTable>();
    parameterState = std::make_unique<juce::AudioProcessorValueTreeState> (*this, &undoManager);
    createParameters();

    for (int i = 0; i < numParameters; ++i)
        rangeEndByIndex[(size_t) i] = paramTable->getRangeEnd (i);

    isInitialised = true;

    // Off the message thread this is left to the first housekeeping tick, which calls it every
    // time.
    if (juce::MessageManager::existsAndIsCurrentThread())
        VoParameter::rememberMessageThread();

    // Fires once after 100 ms; its callback stops the timer and clears whatever undo history was
    // recorded before then.
    startTimer (clearUndoTimer, clearUndoMs);
    housekeepingTimer.startTimer (housekeepingMs);
}

Zivezuz_idurUrezeVuzivurav::~Zivezuz_idurUrezeVuzivurav()
{
    // A host may delete the processor off the message thread while a callback runs.
    housekeepingTimer.disconnect();

    {
        // Waits for any timer callback already running, and the flag makes every later one return
        // at once.
        const juce::ScopedLock sl (timerCallbackLock);
        isShuttingDown = true;

        for (auto id : { undoStepTimer, modifiedMarkTimer, clearUndoTimer })
            stopTimer (id);
    }

    saveSettings();

    // Nothing may reach the engine once it starts to go.
    for (const auto& id : parameterIds)
        parameterState->removeParameterListener (id, this);

    // Destroyed last, after the timers, the settings save and the listeners are gone; the meter
    // getters then fall back to spareMeterValue.
    engine.reset();
}

void Zivezuz_idurUrezeVuzivurav::createParameters()
{
    // Cleared so that the index of each id matches the table index, which routeChangedParameters
    // relies on when it reads parameterIds[i].
    parameterIds.clear();

    for (int i = 0; i < numParameters; ++i)
    {
        const auto& id = paramTable->ids[i];
        const auto defaultValue = paramTable->getDefaultValue (i);

        auto parameter = std::make_unique<VoParameter> (juce::ParameterID { id, 1 }, paramTable->displayNames[i],
                                                        paramTable->getRange (i), defaultValue, paramTable->isStepped (i));
        // A raw pointer kept before the tree takes ownership; routeChangedParameters reads changes
        // through it on every block.
        parameterObjects[(size_t) i] = parameter.get();
        parameterState->createAndAddParameter (std::move (parameter));

        parameterState->addParameterListener (id, this);
        parameterIds.add (id);
        // The engine starts from each default, the same value the parameter starts with.
        engine->routeParameter (id, defaultValue);
    }

    parameterState->state = juce::ValueTree ("VO-Skein");
    setLearnableIds (parameterIds);
}

void Zivezuz_idurUrezeVuzivurav::parameterChanged (const juce::String& parameterID, float newValue)
{
    // The engine takes its values from the parameters at block start (routeChangedParameters).
    if (! isInitialised)
        return;

    // Squared, so 0.5 gives 0.25; the locks count as on for any value above zero.
    if (parameterID == "rndrg_f")       randomizeRanges[0] = newValue * newValue;
    else if (parameterID == "rndrg_a")  randomizeRanges[1] = newValue * newValue;
    else if (parameterID == "in_lock")  inLock = newValue > 0.0f;
    else if (parameterID == "out_lock") outLock = newValue > 0.0f;

    // Values set while a state is loading are not reported as edits.
    if (! isLoadingState)
        noteEditFromAnyThread();
}

void Zivezuz_idurUrezeVuzivurav::noteEditFromAnyThread()
{
    // Timers allocate and lock: only the message thread may start them. Elsewhere the
    // edit and its time are marked for the housekeeping timer.
    if (VoParameter::isMessageThread())
    {
        startEditTimers (0);
    }
    else
    {
        // The time is stored before the flag is raised, so housekeeping never sees the flag
        // without the time.
        lastEditMs = juce::Time::getMillisecondCounter();
        editPendingOffMessageThread = true;
    }
}

void Zivezuz_idurUrezeVuzivurav::startEditTimers (juce::uint32 elapsedMs)
{
    // With 40 ms elapsed, the undo step is due in 20 ms and the modified mark in 260 ms; elapsed
    // time is capped at 1000, and each interval is at least 1 ms.
    const auto remaining = [elapsedMs] (int interval) { return juce::jmax (1, interval - (int) juce::jmin (elapsedMs, 1000u)); };

    // Each edit restarts both countdowns, so edits less than 60 ms apart share one undo
    // transaction.
    startTimer (modifiedMarkTimer, remaining (modifiedMarkMs));
    startTimer (undoStepTimer, remaining (undoStepMs));
}

void Zivezuz_idurUrezeVuzivurav::timerCallback (int timerID)
{
    const juce::ScopedLock sl (timerCallbackLock);

    if (isShuttingDown)
        return;

    switch (timerID)
    {
        case undoStepTimer:
            stopTimer (undoStepTimer);
            undoManager.beginNewTransaction();
            break;

        case modifiedMarkTimer:
            stopTimer (modifiedMarkTimer);
            markPresetModified();
            break;

        case clearUndoTimer:
            stopTimer (clearUndoTimer);
            undoManager.clearUndoHistory();
            break;

        default:
            break;
    }
}

void Zivezuz_idurUrezeVuzivurav::housekeeping()
{
    VoParameter::rememberMessageThread();

    // The exchange takes each pending restore once, even if another restore arrives during the
    // tick.
    if (const auto restore = restoreFollowUp.exchange (noRestore); restore != noRestore)
        finishRestore (restore);

    if (editPendingOffMessageThread.exchange (false))
        startEditTimers (juce::Time::getMillisecondCounter() - lastEditMs.load());

    publishPendingPresetName();

    // Reported only when the engine's latency differs from the last value reported.
    if (engine->getEngineLatencySamples() != getLatencySamples())
        setLatencySamples (engine->getEngineLatencySamples());
}

void Zivezuz_idurUrezeVuzivurav::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    // Invalid values leave the engine as it was.
    if (sampleRate <= 0.0 || maximumExpectedSamplesPerBlock <= 0)
        return;

    // No block runs during a prepare; an unchanged setting restarts the engine all the same.
    restartPending = false;
    // Pending parameter changes reach the engine before it prepares.
    routeChangedParameters();
    engine->prepare ({ sampleRate, (juce::uint32) maximumExpectedSamplesPerBlock,
                       (juce::uint32) getTotalNumInputChannels() });
    setLatencySamples (engine->getEngineLatencySamples());
}

void Zivezuz_idurUrezeVuzivurav::releaseResources()
{
    // Only raises the flag; the audio thread performs the restart at the start of the next block.
    restartPending = true;
}

void Zivezuz_idurUrezeVuzivurav::reset()
{
    restartPending = true;
}

void Zivezuz_idurUrezeVuzivurav::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    const auto numInputs = getTotalNumInputChannels();
    // Output channels with no matching input are silenced before processing.
    for (auto ch = numInputs; ch < buffer.getNumChannels(); ++ch)
        buffer.clear (ch, 0, buffer.getNumSamples());

    // The play head is handed over on the first block, and again should the host swap it.
    auto* head = getPlayHead();
    // The flag makes sure a null play head is still handed over on the first block.
    if (! playHeadPassed || head != passedPlayHead)
    {
        playHeadPassed = true;
        passedPlayHead = head;
        engine->setPlayHead (head);
    }

    const auto n = buffer.getNumSamples();
    // An empty block leaves pending parameter changes and a pending restart for the next block.
    if (n == 0)
        return;

    routeChangedParameters();

    if (restartPending.exchange (false))
        engine->restart();

    // The engine serves at most the channels it was prepared for.
    const auto numChannels = juce::jmin (buffer.getNumChannels(), (int) engine->getSpec().numChannels);

    // A non-finite input silences the whole block and resets the engine without processing.
    if (! isFinite (buffer, numChannels, n))
    {
        buffer.clear();
        engine->reset();
        return;
    }

    processInPieces (buffer, numChannels);

    if (! isFinite (buffer, numChannels, n))
    {
        buffer.clear();
        engine->reset();
        return;
    }

    // Every channel is clipped to ±5, including the ones the engine did not process.
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
    {
        auto* data = buffer.getWritePointer (ch);
        juce::FloatVectorOperations::clip (data, data, -5.0f, 5.0f, n);
    }
}

void Zivezuz_idurUrezeVuzivurav::routeChangedParameters() noexcept
{
    float value = 0.0f;

    for (int i = 0; i < numParameters; ++i)
        if (parameterObjects[(size_t) i]->takeChange (value))
            engine->routeParameter (parameterIds[i], value);
}

void Zivezuz_idurUrezeVuzivurav::processInPieces (juce::AudioBuffer<float>& buffer, int numChannels)
{
    // A host may send more samples than it announced in prepareToPlay.
    const auto maxPiece = juce::jmax (1, (int) engine->getSpec().maximumBlockSize);
    const auto n = buffer.getNumSamples();
    juce::dsp::AudioBlock<float> whole (buffer.getArrayOfWritePointers(), (size_t) numChannels, (size_t) n);

    for (int start = 0; start < n; start += maxPiece)
    {
        auto piece = whole.getSubBlock ((size_t) start, (size_t) juce::jmin (maxPiece, n - start));
        juce::dsp::ProcessContextReplacing<float> context (piece);
        engine->setPieceOffset (start);
        engine->process (context);
    }

    // The offset is set back to 0 so that later engine calls outside processInPieces see no stale
    // offset.
    engine->setPieceOffset (0);
}

const juce::String Zivezuz_idurUrezeVuzivurav::getProgramName (int)
{
    // The only program is the current state, so it carries the current preset's name;
    // hosts list programs by name and an empty one reads as a fault.
    const auto name = getPresetName();
    return name.isNotEmpty() ? name : juce::String ("Preset");
}

juce::AudioProcessorEditor* Zivezuz_idurUrezeVuzivurav::createEditor()
{
    return new Zivezuz_idurUrezeVuzivuravEditor (*this);
}

bool Zivezuz_idurUrezeVuzivurav::hasEditor() const
{
    return true;
}

bool Zivezuz_idurUrezeVuzivurav::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto out = layouts.getMainOutputChannelSet();
    // Only stereo in and stereo out are accepted.
    return out == juce::AudioChannelSet::stereo() && layouts.getMainInputChannelSet() == out;
}

juce::AudioProcessorParameter* Zivezuz_idurUrezeVuzivurav::getBypassParameter() const
{
    // Null until the parameter state exists.
    return parameterState != nullptr ? parameterState->getParameter ("out_byp") : nullptr;
}

void Zivezuz_idurUrezeVuzivurav::addListener (juce::AudioProcessorListener* listener)
{
    // The gate's forwarder is registered in place of the host's listener.
    juce::AudioProcessor::addListener (hostListenerGate.forwarderFor (listener));
}

void Zivezuz_idurUrezeVuzivurav::removeListener (juce::AudioProcessorListener* listener)
{
    // Removes the forwarder only if the gate had one for this listener.
    if (auto* forwarder = hostListenerGate.release (listener))
        juce::AudioProcessor::removeListener (forwarder);
}

juce::Value Zivezuz_idurUrezeVuzivurav::getInputMeterValue (int channel)
{
    return engine != nullptr ? engine->getInputMeterValue (channel) : juce::Value (spareMeterValue);
}

juce::Value Zivezuz_idurUrezeVuzivurav::getOutputMeterValue (int channel)
{
    return engine != nullptr ? engine->getOutputMeterValue (channel) : juce::Value (spareMeterValue);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new Zivezuz_idurUrezeVuzivurav();
}
