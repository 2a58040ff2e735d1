/*
 * Implements the stereo state-variable unit. process smooths the cutoff once per sample, refreshes
 * the TPT coefficients at the first sample of each 32-sample chunk, and hands each chunk to
 * filterChunk. filterChunk runs each channel through VoTptCore::tick and blends the low, band and
 * high outputs with weights from computeModeWeights. The left channel uses coefficients shifted by
 * the octave offset; the right uses the plain cutoff. State is kept between blocks in ic1eq and
 * ic2eq, is flushed near zero, and is reset when it turns non-finite.
 */
#include "Ref_VoSvfUnit.h"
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

VoSvfUnit::VoSvfUnit()
{
    // Both tables span 0..1 at 128 points; the tan table's input is f / sampleRate.
    sqrtTable.initialise ([] (float x) { return std::sqrt (x); }, 0.0f, 1.0f, tablePoints);
    tanTable.initialise ([] (float x) { return std::tan (x); }, 0.0f, 1.0f, tablePoints);
}

void VoSvfUnit::prepare (const juce::dsp::ProcessSpec& spec)
{
    // Floored at 1 kHz so a zero or tiny rate cannot blow up f / sampleRate.
    sampleRate = juce::jmax (1000.0f, (float) spec.sampleRate);
    reset();
}

void VoSvfUnit::reset() noexcept
{
    smoothedCutoff = 0.0f;
    ic1eq.fill (0.0f);
    ic2eq.fill (0.0f);
}

void VoSvfUnit::setCutoffSmoothing (float v) noexcept
{
    // 0 gives 6 ms, 0.25 gives 18 ms, exactly 0.5 keeps 30 ms, 0.75 gives about 0.45·0.5^1.9 +
    // 0.03 ≈ 151 ms, and 1 gives 480 ms. Both branches meet at 30 ms.
    float seconds = 0.03f;

    if (v > 0.5f)
        seconds = 0.45f * std::pow (2.0f * (v - 0.5f), 1.9f) + 0.03f;
    else if (v < 0.5f)
        seconds = 0.024f * 2.0f * v + 0.006f;

    smoothingTime.store (seconds);
}

void VoSvfUnit::updateCoefficients (float smoothedCutoffValue, float resonanceCoefficient, float offset) noexcept
{
    const auto f = VoCurves::logRangeCurve (smoothedCutoffValue, minCutoffHz, maxCutoffHz);
    const auto g1 = tanTable (f / sampleRate);
    auto g0 = g1;

    if (offset != 0.0f)
    {
        // Both branches equal 2^offset. For example, offset 1 on 1 kHz gives 2 kHz for the left
        // channel, then clamped to 26..20065 Hz.
        const auto shift = offset > 0.0f ? std::pow (2.0f, offset) : std::pow (0.5f, std::abs (offset));
        const auto shifted = juce::jlimit (minCutoffHz, maxOffsetCutoffHz, f * shift);
        g0 = tanTable (shifted / sampleRate);
    }

    // The resonance coefficient from process spans 0.13 to 0.998, which gives k from 1.74 down to
    // 0.004. The 0.001 floor keeps k above zero.
    const auto k = juce::jmax (0.001f, 2.0f - 2.0f * resonanceCoefficient);
    coefficients[0] = Coefficients::make (g0, k);
    coefficients[1] = Coefficients::make (g1, k);
}

void VoSvfUnit::computeModeWeights (float mode) noexcept
{
    const auto s = [this] (float x) { return juce::jlimit (0.0f, 1.0f, sqrtTable (x)); };

    // An equal-power crossfade: mode 0.25 gives about 0.707 low and 0.707 band, and 0.75 gives
    // 0.707 band and 0.707 high.
    if (mode <= 0.0f)       modeWeights = { 1.0f, 0.0f, 0.0f };
    else if (mode < 0.5f)   modeWeights = { s (1.0f - 2.0f * mode), s (2.0f * mode), 0.0f };
    else if (mode == 0.5f)  modeWeights = { 0.0f, 1.0f, 0.0f };
    else if (mode < 1.0f)   modeWeights = { 0.0f, s (1.0f - 2.0f * (mode - 0.5f)), s (2.0f * (mode - 0.5f)) };
    else                    modeWeights = { 0.0f, 0.0f, 1.0f };
}

void VoSvfUnit::process (juce::dsp::ProcessContextReplacing<float>& context, const float* cutoffMod,
                         float resonance, float mode, float offset, int numSamples) noexcept
{
    auto& block = context.getOutputBlock();
    const auto numChannels = juce::jmin (2, (int) block.getNumChannels());
    const auto n = juce::jmin (numSamples, (int) block.getNumSamples());

    if (n <= 0 || numChannels <= 0)
        return;

    // Resonance 0 gives 0.13 and resonance 1 gives 0.998.
    const auto resonanceCoefficient = 0.868f * std::pow (limitUnit (resonance), 0.21f) + 0.13f;
    const auto safeOffset = std::isfinite (offset) ? offset : 0.0f;
    computeModeWeights (limitUnit (mode));

    updateCountdown = 0;
    // ln 2 divided by the smoothing time in samples, so the remaining distance halves once per
    // smoothing time. For example, 44.1 kHz and 30 ms give 1323 samples and a coefficient of about
    // 0.000524.
    smoothingCoefficient = 0.693147f / juce::jmax (1.0f, rateMultiplier * sampleRate * smoothingTime.load());

    const auto knob = cutoff.load();
    // There are two samples per row value, so the row holds n / 2 values, at least 1.
    const auto modCount = juce::jmax (1, n / 2);
    float* channels[2] = { block.getChannelPointer (0), numChannels > 1 ? block.getChannelPointer (1) : nullptr };

    for (int start = 0; start < n; start += updateInterval)
    {
        const auto length = juce::jmin (updateInterval, n - start);

        // The smoother runs per sample; the coefficients follow it at the chunk's first sample.
        for (int i = start; i < start + length; ++i)
        {
            // Sample i reads row value i / 2; any index past the row wraps around.
            auto index = i >> 1;
            if (index >= modCount)
                index %= modCount;

            const auto m = cutoffMod != nullptr ? cutoffMod[index] : 0.0f;
            // A one-pole step toward the knob plus modulation, clamped to 0..1.
            smoothedCutoff += (limitUnit (knob + m) - smoothedCutoff) * smoothingCoefficient;

            // The coefficients use the smoothed value at the chunk's first sample and hold for the
            // rest of the chunk.
            if (i == start)
                updateCoefficients (smoothedCutoff, resonanceCoefficient, safeOffset);
        }

        updateCountdown = updateInterval - length;
        filterChunk (channels, numChannels, start, length);
    }

    // Only a non-finite input can spoil the state; start again from silence rather than
    // let it ring on.
    if (! std::isfinite (ic1eq[0] + ic2eq[0] + ic1eq[1] + ic2eq[1]))
    {
        ic1eq.fill (0.0f);
        ic2eq.fill (0.0f);

        for (int ch = 0; ch < numChannels; ++ch)
            juce::FloatVectorOperations::clear (channels[ch], n);
    }

    // Flushes tiny values so that a decaying tail never turns denormal.
    flushTinyStates();
}

namespace
{
    inline float tick (float x, VoTptCore::State& state, const VoTptCore::Coefficients& c,
                       float lowWeight, float bandWeight, float highWeight) noexcept
    {
        const auto out = VoTptCore::tick (x, state, c);
        // The high-pass output is derived from the same core outputs, so all three responses share
        // one state.
        const auto high = x - c.k * out.band - out.low;
        return out.low * lowWeight + out.band * bandWeight + high * highWeight;
    }
}

void VoSvfUnit::filterChunk (float* const* channels, int numChannels, int start, int length) noexcept
{
    const auto lowWeight = modeWeights[0], bandWeight = modeWeights[1], highWeight = modeWeights[2];
    // State is copied into locals and written back after the loop. In mono the right state is
    // written back as it was.
    VoTptCore::State left { ic1eq[0], ic2eq[0] }, right { ic1eq[1], ic2eq[1] };
    // Index 0 holds the offset-shifted coefficients, used for the left channel.
    const auto cLeft = coefficients[0], cRight = coefficients[1];
    auto* l = channels[0] + start;

    if (numChannels > 1)
    {
        // Both channels in one loop: two independent chains keep the pipeline busy.
        auto* r = channels[1] + start;
        for (int i = 0; i < length; ++i)
        {
            l[i] = tick (l[i], left, cLeft, lowWeight, bandWeight, highWeight);
            r[i] = tick (r[i], right, cRight, lowWeight, bandWeight, highWeight);
        }
    }
    else
    {
        for (int i = 0; i < length; ++i)
            l[i] = tick (l[i], left, cLeft, lowWeight, bandWeight, highWeight);
    }

    ic1eq = { left.s1, right.s1 };
    ic2eq = { left.s2, right.s2 };
}

void VoSvfUnit::flushTinyStates() noexcept
{
    // The smoothed cutoff is flushed too, since it also decays toward targets near 0.
    flushTiny (smoothedCutoff);

    for (size_t ch = 0; ch < 2; ++ch)
    {
        flushTiny (ic1eq[ch]);
        flushTiny (ic2eq[ch]);
    }
}
}
