#pragma once

#include <array>
#include <atomic>
#include <juce_audio_processors/juce_audio_processors.h>
#include "VoMidiLearnHandler.h"
#include "VoSkein_ParamTable.h"

/** A randomized value: with range exactly 1 drawn anew between lo and hi; otherwise
    moved from current by at most range x (hi - lo), up or down at random, and held
    within lo..hi. Consumes one (range 1) or two steps of the random source. */
float randomizeValue (juce::Random& random, float current, float range, float lo, float hi);

/** Owner of the parameter tree and of everything that sets parameters from inside the
    plug-in (initialise, randomize, clear, undo, redo), addressed by table index in
    normalised units. Every change goes through the parameter's tree value, so the undo
    manager records it and the processor's parameterChanged sees it.

    The operations run on the message thread; the lock flags and randomize ranges are
    atomics because the processor's parameterChanged keeps them from any thread. */
class VoParamBase : public juce::AudioProcessorValueTreeState::Listener,
                    public VoMidiLearnHandler
{
public:
    static constexpr int numParameters = VoSkein_ParamTable::numParameters;

    /** Indices guarded by the section locks. */
    static constexpr int inLockIndex = 44, inLevelIndex = 45, outLockIndex = 46, outBypassIndex = 49;

    /** The randomize operations' kinds and groups. */
    enum Kind { randomize = 0, clear = 1 };
    enum Group { filterGroup = 0, ampGroup = 1 };

    /** Which range a randomize row uses: the filter range, the amp range or the full range 1. */
    enum class RangeSource { filter, amp, full };

    struct RandomizeRow
    {
        int index;
        RangeSource range;
        float lo, hi;
    };

    VoParamBase() = default;
    ~VoParamBase() override = default;

    void parameterChanged (const juce::String& parameterID, float newValue) override = 0;

    /** Sets parameter `index` to normalised x range end through the tree's value, so the
        undo manager records it and the listeners run before this returns. The value is
        limited to 0..1 and snapped to the parameter's steps first; a value that is not a
        finite number changes nothing. */
    void setParameterNormalised (int index, float normalised);
    float getParameterNormalised (int index) const;
    float getDefaultNormalised (int index) const;

    /** Every parameter to its default, except the sections whose lock is on. */
    void initialiseAllParameters();

    void undo();
    void redo();

    /** kind 0 randomize, 1 clear; group 0 the filter section, 1 the amp section, any
        other group nothing. */
    void randomizeOrClearSection (int kind, int group);

    /** The SVF or the RESO list, by the filter mode. */
    void randomizeOrClearFilter (int kind);
    void randomizeOrClearSvf (int kind);
    void randomizeOrClearReso (int kind);
    void randomizeOrClearAmp (int kind);
    void randomizeOrClearParameter (int index, int kind, float range, float lo, float hi);

    /** True when a lock that is on protects parameter `index`. */
    static bool isLockProtected (int index, bool inLocked, bool outLocked) noexcept;

    static const std::vector<RandomizeRow>& getSvfRows();
    static const std::vector<RandomizeRow>& getResoRows();
    static const std::vector<RandomizeRow>& getAmpRows();

    juce::AudioProcessorValueTreeState& getParameterState() { return *parameterState; }
    juce::UndoManager& getUndoManager() noexcept { return undoManager; }
    const VoSkein_ParamTable& getParamTable() const noexcept { return *paramTable; }
    const juce::StringArray& getParameterIds() const noexcept { return parameterIds; }

    bool isInputLocked() const noexcept  { return inLock.load(); }
    bool isOutputLocked() const noexcept { return outLock.load(); }
    float getRandomizeRange (int entry) const noexcept { return randomizeRanges[(size_t) entry].load(); }

protected:
    /** Runs an edit of many parameters from the editor (initialise, randomize, clear, a
        document, undo, redo) so that the host hears of each parameter it changed once,
        inside a begin and an end of a change gesture, as it hears a knob. */
    void editWithGestures (const std::function<void()>& edit);

    /** The normalised value parameter `index` takes when set to `normalised`. */
    float snapNormalised (int index, float normalised) const;

    // Declared first so that it outlives the tree that points to it.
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
    void randomizeOrClearRows (const std::vector<RandomizeRow>& rows, int kind);

    JUCE_DECLARE_NON_COPYABLE (VoParamBase)
};
