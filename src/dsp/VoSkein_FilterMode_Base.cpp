/*
 * Holds what the filter modes share: a sine drive with gain-dependent scaling, creation of the
 * oversampler, and modulation bookkeeping. Parameter IDs with suffix 1 or 2 map to a target and a
 * source, whose depths live in atomics per target. Each block the host hands over one row per
 * target through storeModRows(); fillDepthRows() writes into depth-driven rows the two source
 * channels times their depths, and the modes read a row through getModRow(), modAtRowStart() or
 * modRowMean(). An inactive row is cleared once and then left alone until storeModRows() forgets
 * those flags.
 */
#include "VoSkein_FilterMode_Base.h"

namespace
{
    constexpr float pi = juce::MathConstants<float>::pi;
    constexpr float twoPi = juce::MathConstants<float>::twoPi;
    constexpr float halfPi = juce::MathConstants<float>::halfPi;
    // pi / 10: drive gain g gives a sine argument of g * pi / 10, so gain 5 reaches pi / 2.
    constexpr float piOverTen = 0.31415927f;

    // Far beyond any musical drive; keeps the whole-turn count inside an int.
    constexpr float foldLimit = 1.0e6f;

    inline float foldedFastSine (float x) noexcept
    {
        // The fast approximation is only used inside -pi..pi; larger arguments are folded back by
        // whole turns.
        if (x >= -pi && x <= pi)
            return juce::dsp::FastMathApproximations::sin (x);

        // Written so that NaN compares false and lands on the limit.
        x = x > -foldLimit ? x : -foldLimit;
        x = x < foldLimit ? x : foldLimit;

        // Rounds to the nearest whole turn, e.g. x = 7 gives 1.11 + 0.5, truncated to 1, leaving 7
        // - 6.283 = 0.717; x = -7 leaves -0.717.
        const auto turns = (float) (int) (x * (1.0f / twoPi) + (x < 0.0f ? -0.5f : 0.5f));
        // The clamp catches float error that leaves the remainder just outside -pi..pi.
        return juce::dsp::FastMathApproximations::sin (juce::jlimit (-pi, pi, x - turns * twoPi));
    }

    /** The usual shaper, inlined: blocks that stay within +-pi take a loop that vectorises. */
    void applyDriveSine (float* data, size_t n, float a, float normalise) noexcept
    {
        const auto range = juce::FloatVectorOperations::findMinAndMax (data, (int) n);
        // Largest input size times the gain; when it stays within pi, no sample of the block needs
        // folding.
        const auto reach = juce::jmax (std::abs (range.getStart()), std::abs (range.getEnd())) * std::abs (a);

        if (reach <= pi)
        {
            for (size_t i = 0; i < n; ++i)
                data[i] = juce::dsp::FastMathApproximations::sin (data[i] * a) * normalise;
        }
        else
        {
            for (size_t i = 0; i < n; ++i)
                data[i] = foldedFastSine (data[i] * a) * normalise;
        }
    }
}

float driveSine (float x) noexcept
{
    // applyDrive() recognises this function by its address and uses the block-wise path for it.
    return foldedFastSine (x);
}

VoDriveScale VoDriveScale::forGain (float gain, float (*shaper) (float)) noexcept
{
    const auto a = gain * piOverTen;
    // Normalises so that an input of 1 comes out as 1 while a <= pi/2, e.g. gain 1 gives 1 /
    // sin(0.314) ≈ 3.24; above pi/2 the clamp keeps the factor at 1 / shaper(pi/2), and 0.01 keeps
    // a near-zero gain from dividing by almost zero.
    return { a, 1.0f / shaper (juce::jlimit (0.01f, halfPi, a)) };
}

void applyDrive (juce::dsp::WaveShaper<float>& shaper,
                 juce::dsp::ProcessContextReplacing<float>& context,
                 const float& gain)
{
    const auto function = shaper.functionToUse;
    const auto scale = VoDriveScale::forGain (gain, function);
    const auto a = scale.input;
    const auto normalise = scale.normalise;

    auto& block = context.getOutputBlock();
    const auto n = block.getNumSamples();

    for (size_t ch = 0; ch < block.getNumChannels(); ++ch)
    {
        auto* data = block.getChannelPointer (ch);

        // Only driveSine takes the block-wise path; any other shaper function is called sample by
        // sample.
        if (function == &driveSine)
        {
            applyDriveSine (data, n, a, normalise);
        }
        else
        {
            for (size_t i = 0; i < n; ++i)
                data[i] = function (data[i] * a) * normalise;
        }
    }
}

//==============================================================================
VoSkein_FilterMode_Base::~VoSkein_FilterMode_Base()
{
    modRouting.clear();
    oversampling.reset();
}

void VoSkein_FilterMode_Base::createOversampling (size_t numChannels, size_t order, bool maxQuality, size_t maxBlockSize)
{
    using Oversampler = juce::dsp::Oversampling<float>;
    // At least one channel, polyphase IIR half-band stages, and integer latency (the last argument
    // is false).
    auto made = std::make_unique<Oversampler> (juce::jmax ((size_t) 1, numChannels), order,
                                               Oversampler::filterHalfBandPolyphaseIIR, maxQuality, false);
    oversampling = std::move (made);
    oversampling->initProcessing (juce::jmax ((size_t) 1, maxBlockSize));
}

int VoSkein_FilterMode_Base::getOversamplerLatency() const noexcept
{
    // Without a JUCE oversampler, the latency is taken from VoHalfBandOversampler.
    return (int) (oversampling != nullptr ? oversampling->getLatencyInSamples() : VoHalfBandOversampler::getLatencyInSamples());
}

//==============================================================================
void VoSkein_FilterMode_Base::fillModRouting (std::initializer_list<ModKey> depthDrivenTargets_)
{
    modRouting.clear();
    numDepthDrivenTargets = 0;

    for (const auto& key : depthDrivenTargets_)
    {
        jassert (juce::isPositiveAndBelow (key.target, maxModTargets));
        // Targets outside 0..maxModTargets-1 are not taken as depth-driven rows.
        if (juce::isPositiveAndBelow (key.target, maxModTargets) && numDepthDrivenTargets < maxModTargets)
            depthDrivenTargets[(size_t) numDepthDrivenTargets++] = key.target;
    }

    // Suffix 1 maps to source 0 and suffix 2 to source 1.
    for (int k = 1; k <= 2; ++k)
        for (const auto& key : depthDrivenTargets_)
            modRouting.set (juce::String (key.name) + juce::String (k), { key.target, k - 1 });
}

void VoSkein_FilterMode_Base::setModDepth (const juce::String& id, float value)
{
    if (! modRouting.contains (id))
        return;

    const auto route = modRouting[id];
    auto& depths = modDepths[(size_t) route.target];
    // Value 0..1 maps to depth -1..1, so 0.5 means no modulation.
    const auto depth = 2.0f * value - 1.0f;

    if (route.source == 0)
        depths.depth1.store (depth);
    else
        depths.depth2.store (depth);

    // A target stays active while either of its two depths is non-zero.
    depths.active.store (! (depths.depth1.load() == 0.0f && depths.depth2.load() == 0.0f));
}

bool VoSkein_FilterMode_Base::isModTargetActive (int target) const noexcept
{
    return juce::isPositiveAndBelow (target, maxModTargets) && modDepths[(size_t) target].active.load();
}

float VoSkein_FilterMode_Base::getModDepth (int target, int source) const noexcept
{
    if (! juce::isPositiveAndBelow (target, maxModTargets))
        return 0.0f;

    const auto& depths = modDepths[(size_t) target];
    return source == 0 ? depths.depth1.load() : depths.depth2.load();
}

void VoSkein_FilterMode_Base::storeModRows (float* const* rows, int numSamples, int numRows) noexcept
{
    forgetClearedRows();
    modRows = rows;
    // A null row array gives zero rows, and a negative count is taken as zero.
    modRowCount = rows != nullptr ? juce::jmax (0, numRows) : 0;
    modRowStart = 0;
    modRowLength = juce::jmax (0, numSamples);
}

void VoSkein_FilterMode_Base::clearModRows (int numSamples) noexcept
{
    // Never clears past the row length given to storeModRows().
    const auto n = juce::jlimit (0, modRowLength, numSamples);

    for (int t = 0; t < modRowCount; ++t)
        if (auto* row = getModRow (t))
            juce::FloatVectorOperations::clear (row, n);
}

float* VoSkein_FilterMode_Base::getModRow (int target) const noexcept
{
    if (modRows == nullptr || ! juce::isPositiveAndBelow (target, modRowCount) || modRows[target] == nullptr)
        return nullptr;

    // Rows are read from modRowStart onward.
    return modRows[target] + modRowStart;
}

void VoSkein_FilterMode_Base::fillDepthRows (const juce::AudioBuffer<float>& modSources, int numSamples) noexcept
{
    // Bounded by the row length, the source buffer length and the requested count.
    const auto n = juce::jlimit (0, juce::jmin (modRowLength, modSources.getNumSamples()), numSamples);
    const auto* source1 = modSources.getNumChannels() > 0 ? modSources.getReadPointer (0) : nullptr;
    const auto* source2 = modSources.getNumChannels() > 1 ? modSources.getReadPointer (1) : nullptr;

    for (int i = 0; i < numDepthDrivenTargets; ++i)
    {
        const auto target = depthDrivenTargets[(size_t) i];
        auto* row = getModRow (target);

        if (row == nullptr)
            continue;

        const auto& depths = modDepths[(size_t) target];

        if (! depths.active.load())
        {
            // An inactive row is cleared in full once; later blocks skip the clear while
            // rowCleared stays set.
            if (! rowCleared[(size_t) target])
                juce::FloatVectorOperations::clear (row, modRowLength);

            rowCleared[(size_t) target] = true;
            continue;
        }

        rowCleared[(size_t) target] = false;

        // A missing source channel counts as silence.
        juce::FloatVectorOperations::clear (row, n);

        if (source1 != nullptr)
            juce::FloatVectorOperations::addWithMultiply (row, source1, depths.depth1.load(), n);

        if (source2 != nullptr)
            juce::FloatVectorOperations::addWithMultiply (row, source2, depths.depth2.load(), n);

        // Sum of both sources times their depths, clipped, e.g. 0.8 * 0.5 + 0.6 * (-1) = -0.2; 0.9
        // * 1 + 0.5 * 1 = 1.4 clips to 1.
        juce::FloatVectorOperations::clip (row, row, -1.0f, 1.0f, n);
    }
}

float VoSkein_FilterMode_Base::modAtRowStart (int target) const noexcept
{
    if (! isModTargetActive (target) || modRowLength <= 0)
        return 0.0f;

    const auto* row = getModRow (target);
    // Only the first sample of the block is read; callers that step once per block use this.
    return row != nullptr ? row[0] : 0.0f;
}

float VoSkein_FilterMode_Base::modRowMean (int target, int numSamples) const noexcept
{
    if (! isModTargetActive (target) || modRowLength <= 0)
        return 0.0f;

    const auto* row = getModRow (target);
    if (row == nullptr)
        return 0.0f;

    if (numSamples <= 0)
        return row[0];

    const auto last = juce::jmin (numSamples, modRowLength) - 1;
    // The average of the first and last samples, not of the whole row, e.g. 0.2 and 0.6 give 0.4.
    return 0.5f * (row[0] + row[last]);
}
