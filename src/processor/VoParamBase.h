#pragma once

#include <array>
#include <atomic>
#include <juce_audio_processors/juce_audio_processors.h>
#include "VoMidiLearnHandler.h"
#include "VoSkein_ParamTable.h"

/** Owner of the parameter tree and of everything that sets parameters from inside the
    plug-in, addressed by table index in normalised units. */
class VoParamBase : public juce::AudioProcessorValueTreeState::Listener,
                    public VoMidiLearnHandler
{
public:
    static constexpr int numParameters = VoSkein_ParamTable::numParameters;

    VoParamBase() = default;
    ~VoParamBase() override = default;

    void parameterChanged (const juce::String& parameterID, float newValue) override = 0;

    /** Sets parameter `index` to normalised x range end through the tree's value, so the
        undo manager records it and the listeners run before this returns. */
    void setParameterNormalised (int index, float normalised);
    float getParameterNormalised (int index) const;
    float getDefaultNormalised (int index) const;

    juce::AudioProcessorValueTreeState& getParameterState() { return *parameterState; }
    juce::UndoManager& getUndoManager() noexcept { return undoManager; }
    const VoSkein_ParamTable& getParamTable() const noexcept { return *paramTable; }
    const juce::StringArray& getParameterIds() const noexcept { return parameterIds; }

    bool isInputLocked() const noexcept  { return inLock.load(); }
    bool isOutputLocked() const noexcept { return outLock.load(); }
    float getRandomizeRange (int entry) const noexcept { return randomizeRanges[(size_t) entry].load(); }

protected:
    // The undo manager is declared first so that it outlives the tree that points to it.
    juce::UndoManager undoManager;
    std::unique_ptr<VoSkein_ParamTable> paramTable;
    std::unique_ptr<juce::AudioProcessorValueTreeState> parameterState;
    juce::StringArray parameterIds;
    std::array<float, numParameters> rangeEndByIndex {};
    std::array<std::atomic<float>, 6> randomizeRanges { { { 1.0f }, { 1.0f }, { 1.0f }, { 1.0f }, { 1.0f }, { 1.0f } } };
    juce::Random randomSource;
    std::atomic<bool> inLock { false }, outLock { false };
    std::atomic<bool> isInitialised { false };

private:
    JUCE_DECLARE_NON_COPYABLE (VoParamBase)
};
