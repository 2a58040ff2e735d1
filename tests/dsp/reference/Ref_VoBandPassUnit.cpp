#include "Ref_VoBandPassUnit.h"
#include "dsp/VoCurves.h"
#include "Ref_VoTptCore.h"

// Kept unchanged from before the filter modes ran in SIMD lanes: the comparison tests
// hold the engines to this implementation.
namespace VoReference
{

namespace
{
    constexpr int tablePoints = 128;
    using VoTptCore::limitUnit;
    using VoTptCore::flushTiny;
}

VoBandPassUnit::VoBandPassUnit()
{
    tanTable.initialise ([] (float x) { return std::tan (x); }, 0.0f, 1.0f, tablePoints);
    updateCoefficients (0.5f, 0.1f);
    clearState();
}

void VoBandPassUnit::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = juce::jmax (1000.0f, (float) spec.sampleRate);
    clearState();
}

void VoBandPassUnit::reset() noexcept
{
    clearState();
}

void VoBandPassUnit::clearState() noexcept
{
    smoothedCutoff = 0.0f;
    ic1eq.fill (0.0f);
    ic2eq.fill (0.0f);
}

float VoBandPassUnit::smoothingSecondsFor (float knob) noexcept
{
    if (knob > 0.5f)
        return 0.495f * std::pow (2.0f * (knob - 0.5f), 1.9f) + 0.033f;

    if (knob < 0.5f)
        return 2.0f * knob * 0.02475f + 0.00825f;

    return 0.033f;
}

float VoBandPassUnit::resonanceCoefficientFor (float resonance) noexcept
{
    return 0.892f * std::sqrt (limitUnit (resonance)) + 0.1f;
}

void VoBandPassUnit::updateCoefficients (float cutoffNorm, float resonanceCoefficient) noexcept
{
    const auto fc = VoCurves::logRangeCurve (limitUnit (cutoffNorm), minCutoffHz, maxCutoffHz);
    const auto w = juce::jlimit (0.0f, 1.0f, fc * juce::MathConstants<float>::pi / sampleRate);
    const auto g = tanTable.processSampleUnchecked (w);

    coefficients = VoTptCore::Coefficients::make (g, 2.0f - 2.0f * resonanceCoefficient);
}

void VoBandPassUnit::process (juce::dsp::ProcessContextReplacing<float>& context, const float* cutoffMod,
                              float resonance, int numSamples) noexcept
{
    auto& block = context.getOutputBlock();
    const auto numChannels = juce::jmin (2, (int) block.getNumChannels());
    const auto n = juce::jmin (numSamples, (int) block.getNumSamples());

    if (n <= 0 || numChannels <= 0)
        return;

    const auto resonanceCoefficient = resonanceCoefficientFor (resonance);
    smoothingCoefficient = 0.693147f / juce::jmax (1.0f, rateMultiplier * sampleRate * smoothingTime.load());

    const auto knob = cutoff.load();
    const auto c = smoothingCoefficient;
    const auto pairCoefficient = c * (2.0f - c);   // two steps towards the same target in one
    // One modulation value serves two samples; a one-sample call still has its one value.
    const auto modCount = juce::jmax (1, n / 2);
    float* channels[2] = { block.getChannelPointer (0), numChannels > 1 ? block.getChannelPointer (1) : nullptr };

    const auto targetAt = [=] (int i) noexcept
    {
        // Only the last sample of an odd-length block can point one past the values: wrap it.
        auto index = i >> 1;
        if (index >= modCount)
            index -= modCount;

        return limitUnit (knob + (cutoffMod != nullptr ? cutoffMod[index] : 0.0f));
    };

    auto smoothed = smoothedCutoff;

    for (int start = 0; start < n; start += updateInterval)
    {
        const auto end = juce::jmin (start + updateInterval, n);

        // The coefficients follow the smoother at the chunk's first sample (always the first
        // of a pair); the rest of the chunk advances it a pair at a time.
        const auto first = targetAt (start);
        smoothed += (first - smoothed) * c;
        updateCoefficients (smoothed, resonanceCoefficient);

        auto i = start + 1;
        if (i < end)
            smoothed += (first - smoothed) * c;

        for (++i; i + 1 < end; i += 2)
            smoothed += (targetAt (i) - smoothed) * pairCoefficient;

        if (i < end)
            smoothed += (targetAt (i) - smoothed) * c;

        filterChunk (channels, numChannels, start, end - start);
    }

    smoothedCutoff = smoothed;

    // Only a non-finite input can spoil the state; start again from silence rather than
    // let it ring on.
    if (! std::isfinite (ic1eq[0] + ic2eq[0] + ic1eq[1] + ic2eq[1]))
    {
        ic1eq.fill (0.0f);
        ic2eq.fill (0.0f);

        for (int ch = 0; ch < numChannels; ++ch)
            juce::FloatVectorOperations::clear (channels[ch], n);
    }

    for (size_t ch = 0; ch < 2; ++ch)
    {
        flushTiny (ic1eq[ch]);
        flushTiny (ic2eq[ch]);
    }
}

void VoBandPassUnit::filterChunk (float* const* channels, int numChannels, int start, int length) noexcept
{
    const auto c = coefficients;

    // Only the band-pass output is used; the low-pass value only feeds the state.
    const auto step = [c] (float x, VoTptCore::State& state) noexcept
    {
        return VoTptCore::tick (x, state, c).band;
    };

    if (numChannels == 2)
    {
        // Both channels in one loop: two independent chains keep the pipeline busy.
        VoTptCore::State l { ic1eq[0], ic2eq[0] }, r { ic1eq[1], ic2eq[1] };
        auto* left = channels[0] + start;
        auto* right = channels[1] + start;

        for (int i = 0; i < length; ++i)
        {
            left[i] = step (left[i], l);
            right[i] = step (right[i], r);
        }

        ic1eq = { l.s1, r.s1 };
        ic2eq = { l.s2, r.s2 };
        return;
    }

    VoTptCore::State mono { ic1eq[0], ic2eq[0] };
    auto* data = channels[0] + start;

    for (int i = 0; i < length; ++i)
        data[i] = step (data[i], mono);

    ic1eq[0] = mono.s1;
    ic2eq[0] = mono.s2;
}
}
