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
        if (element->getTagName() == stateTag)
            restoreState (*element, true);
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
    // "1.0.1" read as a number is 1.0.
    element.setAttribute ("pluginVersion", VoStateText::formatNumber (juce::String (JucePlugin_VersionString).getDoubleValue()));
    element.setAttribute ("presetName", getPresetName());
    element.setAttribute ("lastPresetFolder", getCurrentPresetPath());

    for (int i = 0; i < numParameters; ++i)
        element.setAttribute (parameterIds[i], VoStateText::formatNumber (getParameterNormalised (i)));
}

Zivezuz_idurUrezeVuzivurav::StateContents Zivezuz_idurUrezeVuzivurav::readStateContents (const juce::XmlElement& element) const
{
    StateContents contents;
    // Bounded, so that the state written from this one reads back; an over-long name is
    // cut rather than refused, so the values still load.
    contents.presetName = element.getStringAttribute ("presetName").substring (0, VoStateText::maxNameLength);

    // A later Save overwrites this path, so it must name an archive in the preset tree.
    const auto path = element.getStringAttribute ("lastPresetFolder");
    const bool fits = (int) path.getNumBytesAsUTF8() <= VoStateText::maxPathBytes;
    contents.lastPresetFolder = fits && isPresetFileInsideLocation (path) ? path : juce::String();

    for (int i = 0; i < numParameters; ++i)
        contents.values[(size_t) i] = VoStateText::readNormalised (element, parameterIds[i]);

    return contents;
}

void Zivezuz_idurUrezeVuzivurav::applyStateFromXml (const juce::XmlElement* element)
{
    if (element == nullptr || element->getTagName() != stateTag)
        return;

    if (VoParameter::isMessageThread())
        applyStateContents (readStateContents (*element));
    else
        restoreState (*element, false);
}

void Zivezuz_idurUrezeVuzivurav::applyStateContents (const StateContents& contents)
{
    jassert (VoParameter::isMessageThread());

    isLoadingState = true;
    setPresetName (contents.presetName);
    setCurrentPresetPath (contents.lastPresetFolder);

    // A document from the editor (a preset, a paste) is the user's edit: it keeps the
    // locked sections and its undo step; only a host's project restore may override them.
    editWithGestures ([this, &contents]
    {
        const bool in = inLock, out = outLock;

        for (int i = 0; i < numParameters; ++i)
            if (! isLockProtected (i, in, out))
                setParameterNormalised (i, contents.values[(size_t) i]);
    });

    // A loaded document is no edit: an earlier edit's modified mark must not land on the
    // new name, though its undo step still closes.
    stopTimer (modifiedMarkTimer);

    if (editPendingOffMessageThread.exchange (false))
        startTimer (undoStepTimer, undoStepMs);

    isLoadingState = false;
}

void Zivezuz_idurUrezeVuzivurav::restoreState (const juce::XmlElement& element, bool isHostChunk)
{
    const auto contents = readStateContents (element);

    // A host's restore gives back exactly what it saved (its undo, its A/B, its own
    // presets), so it sets the locked sections too; its first is its project and cannot be
    // undone. The locks as the parameters hold them now: an earlier restore may not have
    // reached the lock flags yet.
    const bool first = isHostChunk && isFirstStateLoad.exchange (false);
    const bool in = isSectionLockOn (inLockIndex), out = isSectionLockOn (outLockIndex);

    isLoadingState = true;
    setPresetName (contents.presetName);
    setCurrentPresetPath (contents.lastPresetFolder);

    // An edit made before the restore must not mark the restored preset modified.
    editPendingOffMessageThread = false;

    {
        // In effect at once, on this thread; the parameters' listeners (the value-tree
        // state, the editor) hear of it, the host that is restoring this state does not.
        const VoHostListenerGate::ScopedSilence silence;

        for (int i = 0; i < numParameters; ++i)
            if (isHostChunk || ! isLockProtected (i, in, out))
                parameterObjects[(size_t) i]->setValueNotifyingHost (contents.values[(size_t) i]);
    }

    isLoadingState = false;

    const auto kind = first ? firstRestore : laterRestore;

    if (VoParameter::isMessageThread())
    {
        finishRestore (kind);
        return;
    }

    auto expected = (int) noRestore;
    if (kind == firstRestore)
        restoreFollowUp = firstRestore;
    else
        restoreFollowUp.compare_exchange_strong (expected, laterRestore);
}

void Zivezuz_idurUrezeVuzivurav::finishRestore (int kind)
{
    jassert (VoParameter::isMessageThread());

    // The restored values go into the tree now, so that they join the open undo step (and
    // a first restore's are cleared with the history) rather than a later one.
    parameterState->copyState();

    stopTimer (modifiedMarkTimer);

    if (kind == firstRestore)
        undoManager.clearUndoHistory();
}
