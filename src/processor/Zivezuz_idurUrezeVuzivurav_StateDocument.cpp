// The processor's state document: writer, reader and the host chunk.
#include "Zivezuz_idurUrezeVuzivurav.h"
#include "VoStateText.h"

void Zivezuz_idurUrezeVuzivurav::getStateInformation (juce::MemoryBlock& destData)
{
    VoStateText::toHostChunk (*createStateXml(), destData);
}

void Zivezuz_idurUrezeVuzivurav::setStateInformation (const void* data, int sizeInBytes)
{
    if (auto element = VoStateText::parseHostChunk (data, sizeInBytes))
        applyStateFromXml (element.get());
}

std::unique_ptr<juce::XmlElement> Zivezuz_idurUrezeVuzivurav::createStateXml()
{
    auto element = std::make_unique<juce::XmlElement> (stateTag);
    writeStateToXml (*element);
    return element;
}

juce::String Zivezuz_idurUrezeVuzivurav::getStateAsText()
{
    return VoStateText::toOneLine (*createStateXml());
}

void Zivezuz_idurUrezeVuzivurav::setStateFromText (const juce::String& text)
{
    if (auto element = VoStateText::parseText (text))
        applyStateFromXml (element.get());
}

void Zivezuz_idurUrezeVuzivurav::writeStateToXml (juce::XmlElement& element)
{
    const auto state = getStateToWrite();

    // "1.0.1" read as a number is 1.0.
    element.setAttribute ("pluginVersion", VoStateText::formatNumber (juce::String (JucePlugin_VersionString).getDoubleValue()));
    element.setAttribute ("presetName", state.presetName);
    element.setAttribute ("lastPresetFolder", state.lastPresetFolder);

    for (int i = 0; i < numParameters; ++i)
        element.setAttribute (parameterIds[i], VoStateText::formatNumber (state.values[(size_t) i]));
}

Zivezuz_idurUrezeVuzivurav::StateContents Zivezuz_idurUrezeVuzivurav::getStateToWrite() const
{
    StateContents state;
    state.presetName = getPresetName();
    state.lastPresetFolder = getCurrentPresetPath();

    for (int i = 0; i < numParameters; ++i)
        state.values[(size_t) i] = getParameterNormalised (i);

    const juce::ScopedLock sl (pendingStateLock);

    if (pendingState == nullptr)
        return state;

    // A document not yet applied: write what the processor will hold once it is.
    const bool first = isFirstStateLoad, in = inLock, out = outLock;
    state.presetName = pendingState->presetName;
    state.lastPresetFolder = pendingState->lastPresetFolder;

    for (int i = 0; i < numParameters; ++i)
        if (first || ! isLockProtected (i, in, out))
            state.values[(size_t) i] = snapNormalised (i, pendingState->values[(size_t) i]);

    return state;
}

Zivezuz_idurUrezeVuzivurav::StateContents Zivezuz_idurUrezeVuzivurav::readStateContents (const juce::XmlElement& element) const
{
    StateContents contents;
    contents.presetName = element.getStringAttribute ("presetName");

    // A later Save overwrites this path, so it must name an archive in the preset tree.
    const auto path = element.getStringAttribute ("lastPresetFolder");
    contents.lastPresetFolder = isPresetFileInsideLocation (path) ? path : juce::String();

    for (int i = 0; i < numParameters; ++i)
        contents.values[(size_t) i] = VoStateText::readNormalised (element, parameterIds[i]);

    return contents;
}

void Zivezuz_idurUrezeVuzivurav::applyStateFromXml (const juce::XmlElement* element)
{
    if (element == nullptr || element->getTagName() != stateTag)
        return;

    auto contents = std::make_unique<StateContents> (readStateContents (*element));

    if (! juce::MessageManager::existsAndIsCurrentThread())
    {
        const juce::ScopedLock sl (pendingStateLock);
        pendingState = std::move (contents);
        hasPendingState = true;
        return;
    }

    {
        // This document is newer than any still waiting.
        const juce::ScopedLock sl (pendingStateLock);
        pendingState.reset();
        hasPendingState = false;
    }

    applyStateContents (*contents);
}

void Zivezuz_idurUrezeVuzivurav::applyPendingState()
{
    if (! hasPendingState)
        return;

    StateContents contents;
    const StateContents* taken = nullptr;

    {
        const juce::ScopedLock sl (pendingStateLock);

        if (pendingState == nullptr)
            return;

        contents = *pendingState;
        taken = pendingState.get();
    }

    applyStateContents (contents);

    // Kept until applied, so that the host's state stays right meanwhile.
    const juce::ScopedLock sl (pendingStateLock);

    if (pendingState.get() == taken)
    {
        pendingState.reset();
        hasPendingState = false;
    }
}

void Zivezuz_idurUrezeVuzivurav::applyStateContents (const StateContents& contents)
{
    jassert (juce::MessageManager::existsAndIsCurrentThread());

    isLoadingState = true;
    setPresetName (contents.presetName);
    setCurrentPresetPath (contents.lastPresetFolder);

    const bool first = isFirstStateLoad, in = inLock, out = outLock;

    for (int i = 0; i < numParameters; ++i)
        if (first || ! isLockProtected (i, in, out))
            setParameterNormalised (i, contents.values[(size_t) i]);

    // A loaded document is no edit: an earlier edit's modified mark must not land on the
    // new name, though its undo step still closes.
    stopTimer (modifiedMarkTimer);

    if (editPendingOffMessageThread.exchange (false))
        startTimer (undoStepTimer, undoStepMs);

    // The host restores its project at any time after construction; undo must not be
    // able to take that restore back.
    if (first)
        undoManager.clearUndoHistory();

    isFirstStateLoad = false;
    isLoadingState = false;
}
