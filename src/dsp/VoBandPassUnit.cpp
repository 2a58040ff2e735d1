/*
 * A band-pass unit over a trapezoidal state-variable core that maps its cutoff knob exponentially
 * to hertz and refreshes coefficients from the smoothed cutoff. process handles a whole block:
 * beginBlock fixes the resonance, knob and smoothing. Each 32-sample chunk then runs the inherited
 * prepareChunk and reloads the lane coefficients. The samples tick through SIMD lanes holding this
 * unit twice, and endBlock checks the state is still finite.
 */
#include "VoBandPassUnit.h"
#include "VoCurves.h"
#include "VoTptCore.h"

namespace
{
    using VoTptCore::limitUnit;
    using VoTptCore::flushTiny;

    // The exponential cutoff map's logarithms, taken once.
    const float logMinCutoff = std::log (VoBandPassUnit::minCutoffHz);
    const float logCutoffSpan = std::log (VoBandPassUnit::maxCutoffHz) - logMinCutoff;
}

VoBandPassUnit::VoBandPassUnit()
    : tanTable (VoSharedTables::tan128())
{
    updateCoefficients (0.5f, 0.1f);
    clearState();
}

void VoBandPassUnit::prepare (const juce::dsp::ProcessSpec& spec)
{
    // Rates below 1000 Hz are raised to 1000; the new rate forces new coefficients.
    sampleRate = juce::jmax (1000.0f, (float) spec.sampleRate);
    coefficientsDue = true;
    clearState();
}

void VoBandPassUnit::reset() noexcept
{
    clearState();
}

void VoBandPassUnit::clearState() noexcept
{
    smoother.value = 0.0f;
    cutoffJumps = false;
    ic1eq.fill (0.0f);
    ic2eq.fill (0.0f);
}

float VoBandPassUnit::smoothingSecondsFor (float knob) noexcept
{
    // Knob 0.25 gives 20.6 ms and 0.75 gives 0.495 x 0.5^1.9 + 0.033, about 166 ms.
    if (knob > 0.5f)
        return 0.495f * std::pow (2.0f * (knob - 0.5f), 1.9f) + 0.033f;

    if (knob < 0.5f)
        return 2.0f * knob * 0.02475f + 0.00825f;

    return 0.033f;
}

float VoBandPassUnit::resonanceCoefficientFor (float resonance) noexcept
{
    // Resonance 0.25: 0.892 x 0.5 + 0.1 = 0.546, so k = 0.908.
    return 0.892f * std::sqrt (limitUnit (resonance)) + 0.1f;
}

void VoBandPassUnit::refreshCoefficients (float cutoffNorm) noexcept
{
    // A settled cutoff keeps its coefficients while the resonance stays.
    if (coefficientsDue || cutoffNorm != coefficientsCutoff)
    {
        updateCoefficients (cutoffNorm, blockResonanceCoefficient);
        coefficientsCutoff = cutoffNorm;
        coefficientsDue = false;
    }
}

void VoBandPassUnit::updateCoefficients (float cutoffNorm, float resonanceCoefficient) noexcept
{
    // A direct call leaves coefficientsDue set, so the next refresh recomputes even at the same
    // cutoff; refreshCoefficients clears it afterwards.
    coefficientsDue = true;
    // Knob 0.5 lands on the geometric mean, sqrt (32 x 18000), about 759 Hz.
    const auto fc = std::exp (logCutoffSpan * limitUnit (cutoffNorm) + logMinCutoff);
    // 18000 Hz at 44100 Hz gives w about 1.28, clamped to 1, keeping the table lookup in range.
    const auto w = juce::jlimit (0.0f, 1.0f, fc * juce::MathConstants<float>::pi / sampleRate);
    const auto g = tanTable.processSampleUnchecked (w);

    coefficients = VoTptCore::Coefficients::make (g, 2.0f - 2.0f * resonanceCoefficient);
}

void VoBandPassUnit::beginBlock (float resonance) noexcept
{
    const auto rc = resonanceCoefficientFor (resonance);
    // A new resonance forces recomputation even while the cutoff stays settled.
    coefficientsDue = coefficientsDue || rc != blockResonanceCoefficient;
    blockResonanceCoefficient = rc;
    blockKnob = cutoff.load();
    beginCutoffBlock (blockKnob);
    // The coefficient is ln 2 over the smoothing length in samples: 33 ms at 44100 Hz is about
    // 1455 samples, giving about 0.00048; the floor of one sample keeps it at most 0.693.
    smoother.setCoefficient (0.693147f / juce::jmax (1.0f, rateMultiplier * sampleRate * smoothingTime.load()));
}

bool VoBandPassUnit::endBlock() noexcept
{
    // Only a non-finite input can spoil the state; start again from silence rather than
    // let it ring on.
    const auto finite = std::isfinite (ic1eq[0] + ic2eq[0] + ic1eq[1] + ic2eq[1]);

    if (! finite)
    {
        ic1eq.fill (0.0f);
        ic2eq.fill (0.0f);
    }

    for (size_t ch = 0; ch < 2; ++ch)
    {
        flushTiny (ic1eq[ch]);
        flushTiny (ic2eq[ch]);
    }

    return finite;
}

void VoBandPassUnit::process (juce::dsp::ProcessContextReplacing<float>& context, const float* cutoffMod,
                              float resonance, int numSamples) noexcept
{
    using V = VoLanes::Native;

    auto& block = context.getOutputBlock();
    const auto numChannels = juce::jmin (2, (int) block.getNumChannels());
    const auto n = juce::jmin (numSamples, (int) block.getNumSamples());

    if (n <= 0 || numChannels <= 0)
        return;

    beginBlock (resonance);

    auto* left = block.getChannelPointer (0);
    auto* right = numChannels > 1 ? block.getChannelPointer (1) : nullptr;

    // One modulation value serves two samples; a one-sample call still has its one value.
    const auto modCount = juce::jmax (1, n / 2);

    // The unit twice: its channels in lanes 0 and 1, again in 2 and 3.
    Lanes<V> lanes (*this, *this);

    for (int start = 0; start < n; start += updateInterval)
    {
        const auto end = juce::jmin (start + updateInterval, n);
        prepareChunk (cutoffMod, modCount, start, end);
        lanes.loadCoefficients (*this, *this);

        for (int i = start; i < end; ++i)
        {
            const auto r = right != nullptr ? right[i] : 0.0f;
            // tick returns twice the band output, hence the 0.5; a mono block feeds silence to the
            // right lane.
            const auto y = lanes.tick (V::set (left[i], r, left[i], r)) * V::broadcast (0.5f);
            left[i] = y.get<0>();

            if (right != nullptr)
                right[i] = y.get<1>();
        }
    }

    // Lanes 2 and 3 are stored first, so lanes 0 and 1 are the state this unit keeps.
    lanes.store (*this, *this);

    // A block that spoiled the state is silenced over all its processed channels.
    if (! endBlock())
        for (int ch = 0; ch < numChannels; ++ch)
            juce::FloatVectorOperations::clear (block.getChannelPointer ((size_t) ch), n);
}
