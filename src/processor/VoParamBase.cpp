/*
 * Carries out the plug-in's own bulk edits of its parameters. Each operation runs inside
 * editWithGestures, which snapshots every normalised value, makes the changes through
 * setParameterNormalised with host notification silenced, then reports to the host each parameter
 * that ended up different, as one gesture. Randomize and clear walk fixed row lists per section;
 * each row names a parameter index, which randomize range applies, and the normalised bounds
 * lo..hi.
 */
#include "VoParamBase.h"
#include "VoHostListenerGate.h"

float randomizeValue (juce::Random& random, float current, float range, float lo, float hi)
{
    // A range of exactly 1 ignores current: for example, lo 0, hi 0.5 and a draw of 0.6 give 0 +
    // 0.6 x 0.5 = 0.3.
    if (range == 1.0f)
        return lo + random.nextFloat() * (hi - lo);

    const auto sign = random.nextBool() ? 1.0f : -1.0f;
    const auto u = random.nextFloat();
    // Example: current 0.5, range 0.25, lo 0, hi 1, sign -1 and u 0.4 give 0.5 - 0.4 x 1 x 0.25 =
    // 0.4; a result past lo or hi is pinned there.
    return juce::jlimit (lo, hi, current + sign * u * (hi - lo) * range);
}

const std::vector<VoParamBase::RandomizeRow>& VoParamBase::getSvfRows()
{
    using R = RangeSource;
    // Built once, on first call. Randomize consumes the random source in row order, so reordering
    // rows changes what a given sequence of draws produces; a hi below 1 caps only randomized
    // values, never cleared ones.
    static const std::vector<RandomizeRow> rows {
        { 2, R::filter, 0.0f, 1.0f },  { 3, R::filter, 0.0f, 0.5f },  { 5, R::filter, 0.0f, 1.0f },
        { 7, R::filter, 0.0f, 0.97f }, { 8, R::filter, 0.0f, 1.0f },  { 10, R::full, 0.0f, 1.0f },
        { 11, R::filter, 0.0f, 1.0f }, { 12, R::filter, 0.0f, 1.0f }, { 13, R::full, 0.0f, 1.0f },
        { 14, R::filter, 0.0f, 1.0f }, { 15, R::filter, 0.0f, 1.0f }
    };
    return rows;
}

const std::vector<VoParamBase::RandomizeRow>& VoParamBase::getResoRows()
{
    using R = RangeSource;
    static const std::vector<RandomizeRow> rows {
        { 16, R::full, 0.0f, 1.0f },   { 17, R::filter, 0.0f, 1.0f }, { 18, R::filter, 0.0f, 1.0f },
        { 19, R::filter, 0.0f, 1.0f }, { 21, R::filter, 0.0f, 0.97f }, { 22, R::filter, 0.0f, 1.0f },
        { 23, R::filter, 0.0f, 1.0f }, { 24, R::filter, 0.0f, 1.0f }, { 27, R::full, 0.0f, 1.0f },
        { 28, R::filter, 0.0f, 1.0f }, { 29, R::filter, 0.0f, 1.0f }, { 31, R::filter, 0.0f, 1.0f },
        { 32, R::filter, 0.0f, 1.0f }, { 33, R::filter, 0.0f, 1.0f }, { 34, R::filter, 0.0f, 1.0f },
        { 26, R::filter, 0.0f, 0.55f }
    };
    return rows;
}

const std::vector<VoParamBase::RandomizeRow>& VoParamBase::getAmpRows()
{
    static const std::vector<RandomizeRow> rows {
        { 35, RangeSource::amp, 0.0f, 1.0f }, { 36, RangeSource::amp, 0.0f, 1.0f }
    };
    return rows;
}

bool VoParamBase::isLockProtected (int index, bool inLocked, bool outLocked) noexcept
{
    // The input lock guards indices 44 and 45, the output lock 46 through 49 inclusive, so the
    // lock parameters themselves are kept too; for example, index 47 is protected only while the
    // output is locked.
    return (inLocked && (index == inLockIndex || index == inLevelIndex))
        || (outLocked && index >= outLockIndex && index <= outBypassIndex);
}

void VoParamBase::setParameterNormalised (int index, float normalised)
{
    if (! std::isfinite (normalised))
        return;

    const auto& id = parameterIds[index];

    // Snap first: the tree must hold the value the parameter itself will hold, or the
    // framework later writes the snapped value as a separate, empty undo step.
    const auto real = parameterState->getParameter (id)->convertFrom0to1 (normalised);
    parameterState->getParameterAsValue (id) = real;
}

float VoParamBase::getParameterNormalised (int index) const
{
    return parameterState->getParameter (parameterIds[index])->getValue();
}

float VoParamBase::getDefaultNormalised (int index) const
{
    return parameterState->getParameter (parameterIds[index])->getDefaultValue();
}

float VoParamBase::snapNormalised (int index, float normalised) const
{
    const auto* parameter = parameterState->getParameter (parameterIds[index]);
    return parameter->convertTo0to1 (parameter->convertFrom0to1 (normalised));
}

void VoParamBase::initialiseAllParameters()
{
    editWithGestures ([this]
    {
        // Read once, so every parameter in this pass is judged against the same lock state.
        const bool in = inLock, out = outLock;

        for (int i = 0; i < numParameters; ++i)
            if (! isLockProtected (i, in, out))
                setParameterNormalised (i, getDefaultNormalised (i));
    });
}

void VoParamBase::undo()
{
    if (undoManager.canUndo())
        editWithGestures ([this] { undoManager.undo(); });
}

void VoParamBase::redo()
{
    if (undoManager.canRedo())
        editWithGestures ([this] { undoManager.redo(); });
}

void VoParamBase::randomizeOrClearSection (int kind, int group)
{
    editWithGestures ([this, kind, group]
    {
        if (group == filterGroup)
            randomizeOrClearFilter (kind);
        else if (group == ampGroup)
            randomizeOrClearAmp (kind);
    });
}

void VoParamBase::editWithGestures (const std::function<void()>& edit)
{
    std::array<float, numParameters> before {};
    for (int i = 0; i < numParameters; ++i)
        before[(size_t) i] = getParameterNormalised (i);

    {
        // The tree, the engine and the editor follow each value at once; the host hears
        // of it below, inside its gesture.
        const VoHostListenerGate::ScopedSilence silence;
        edit();
    }

    for (int i = 0; i < numParameters; ++i)
    {
        auto* parameter = parameterState->getParameter (parameterIds[i]);
        const auto value = parameter->getValue();

        // Exact comparison against the snapshot: a parameter changed and then changed back inside
        // the edit is not reported.
        if (value == before[(size_t) i])
            continue;

        parameter->beginChangeGesture();
        // Outside the silence now, so the forwarders pass this on to the host.
        parameter->setValueNotifyingHost (value);
        parameter->endChangeGesture();
    }
}

void VoParamBase::randomizeOrClearFilter (int kind)
{
    // Filter mode is stepped 0..1, so its normalised value is 0 or 1; times 1.99 that gives 0 or
    // 1.99, truncated to 0 (SVF) or 1 (RESO).
    const auto mode = juce::jlimit (0, 1, (int) (getParameterNormalised (0) * 1.99f));

    if (mode == 0)
        randomizeOrClearSvf (kind);
    else
        randomizeOrClearReso (kind);
}

void VoParamBase::randomizeOrClearSvf (int kind)  { randomizeOrClearRows (getSvfRows(), kind); }
void VoParamBase::randomizeOrClearReso (int kind) { randomizeOrClearRows (getResoRows(), kind); }
void VoParamBase::randomizeOrClearAmp (int kind)  { randomizeOrClearRows (getAmpRows(), kind); }

void VoParamBase::randomizeOrClearRows (const std::vector<RandomizeRow>& rows, int kind)
{
    for (const auto& row : rows)
    {
        // Full rows always draw afresh between lo and hi; the others use the filter range (entry
        // 0) or the amp range (entry 1).
        const auto range = row.range == RangeSource::full   ? 1.0f
                         : row.range == RangeSource::filter ? randomizeRanges[0].load()
                                                            : randomizeRanges[1].load();

        randomizeOrClearParameter (row.index, kind, range, row.lo, row.hi);
    }
}

void VoParamBase::randomizeOrClearParameter (int index, int kind, float range, float lo, float hi)
{
    // Any kind other than randomize clears, and clearing sets the default whatever lo and hi are.
    if (kind != randomize)
    {
        setParameterNormalised (index, getDefaultNormalised (index));
        return;
    }

    // Stepped parameters snap inside setParameterNormalised: for example, svf_lfo_wave (end 7)
    // drawn at 0.3 becomes real 2.1 and is stored as 2.
    setParameterNormalised (index, randomizeValue (randomSource, getParameterNormalised (index), range, lo, hi));
}
