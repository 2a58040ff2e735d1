/*
 * Runs a stereo state-variable filter over a block in place, with both channels in SIMD lanes.
 * beginBlock fixes the block's resonance coefficient, octave shift, mode weights and smoothing
 * coefficient, and sets coefficientsDue whenever one of them changes. process then walks the block
 * in chunks of updateInterval samples, loading the lane coefficients per chunk and the filter
 * state once per block. computeCoefficients turns a smoothed cutoff into two coefficient sets, the
 * left one shifted by the offset, and folds the mode weights into three output gains per lane.
 * endBlock clears a non-finite state and flushes tiny values.
 */
#include "VoSvfUnit.h"

namespace
{
    using VoTptCore::limitUnit;
    using VoTptCore::flushTiny;

    // The exponential cutoff map's logarithms, taken once.
    const float logMinCutoff = std::log (VoSvfUnit::minCutoffHz);
    // With a smoothed value v, f = 26 Hz · (20060 / 26)^v: v = 0 gives 26 Hz, v = 1 gives 20060
    // Hz, and v = 0.5 gives about 722 Hz.
    const float logCutoffSpan = std::log (VoSvfUnit::maxCutoffHz) - logMinCutoff;
}

VoSvfUnit::VoSvfUnit()
    : sqrtTable (VoSharedTables::sqrt128()),
      tanTable (VoSharedTables::tan128())
{
}

void VoSvfUnit::prepare (const juce::dsp::ProcessSpec& spec)
{
    // The floor of 1000 Hz keeps f / sampleRate finite when a spec carries a zero or tiny rate.
    sampleRate = juce::jmax (1000.0f, (float) spec.sampleRate);
    // Forces a recompute at the next refresh even if the smoothed cutoff comes back unchanged,
    // because g depends on the rate.
    coefficientsDue = true;
    reset();
}

void VoSvfUnit::reset() noexcept
{
    // The smoothed cutoff starts again from 0, the bottom of the map.
    smoother.value = 0.0f;
    cutoffJumps = false;
    std::fill (laneState1, laneState1 + 4, 0.0f);
    std::fill (laneState2, laneState2 + 4, 0.0f);
}

void VoSvfUnit::setCutoffSmoothing (float v) noexcept
{
    // NaN fails both tests below and keeps 30 ms. Examples: v = 0.25 gives 0.024 · 0.5 + 0.006 =
    // 18 ms, and v = 0.75 gives 0.45 · 0.5^1.9 + 0.03 ≈ 151 ms.
    float seconds = 0.03f;

    if (v > 0.5f)
        seconds = 0.45f * std::pow (2.0f * (v - 0.5f), 1.9f) + 0.03f;
    else if (v < 0.5f)
        seconds = 0.024f * 2.0f * v + 0.006f;

    // beginBlock reads this once per block, so a change takes effect at the next block.
    smoothingTime.store (seconds);
}

float VoSvfUnit::octaveShift (float offset) noexcept
{
    // 0 stands for no offset: the left channel then shares the right one's coefficients.
    if (offset == 0.0f || ! std::isfinite (offset))
        return 0.0f;

    // An offset of +1 doubles the left cutoff (2), −1 halves it (0.5), and +0.5 gives about 1.414.
    return offset > 0.0f ? std::pow (2.0f, offset) : std::pow (0.5f, std::abs (offset));
}

void VoSvfUnit::updateCoefficients (float smoothedCutoffValue, float resonanceCoefficient, float offset) noexcept
{
    // Computes immediately with the given resonance coefficient, but leaves the flag set so that
    // the next refresh rebuilds from the block settings.
    coefficientsDue = true;
    computeCoefficients (smoothedCutoffValue, resonanceCoefficient, octaveShift (offset));
}

void VoSvfUnit::computeCoefficients (float smoothedCutoffValue, float resonanceCoefficient, float shift) noexcept
{
    const auto f = std::exp (logCutoffSpan * smoothedCutoffValue + logMinCutoff);
    // The right set (1) always uses the unshifted cutoff.
    const auto g1 = tanTable (f / sampleRate);
    auto g0 = g1;

    if (shift != 0.0f)
        g0 = tanTable (juce::jlimit (minCutoffHz, maxOffsetCutoffHz, f * shift) / sampleRate);

    // The floor keeps k positive for coefficients above 0.9995. For example, coefficient 0.998 at
    // full resonance gives k = 0.004.
    const auto k = juce::jmax (0.001f, 2.0f - 2.0f * resonanceCoefficient);
    coefficients[0] = Coefficients::make (g0, k);
    coefficients[1] = Coefficients::make (g1, k);

    // band = a1 s1 - a2 s2 + a2 x, low = a2 s1 + (1 - a3) s2 + a3 x, high = x - k band - low.
    const auto wh = modeWeights[2];
    // The mix wl·low + wb·band + wh·high, with high = x − k·band − low, becomes (wl − wh)·low +
    // (wb − k·wh)·band + wh·x.
    const auto lowPart = modeWeights[0] - wh;
    const auto bandPart = modeWeights[1] - k * wh;

    // Set 0 (left) goes to lanes 0 and 2, and set 1 (right) goes to lanes 1 and 3, matching the
    // order in which process feeds the samples.
    for (int lane = 0; lane < 2; ++lane)
    {
        const auto& c = coefficients[(size_t) lane];
        laneA1[lane] = laneA1[lane + 2] = c.a1;
        laneA2[lane] = laneA2[lane + 2] = c.a2;
        laneA3[lane] = laneA3[lane + 2] = c.a3;
        // These are lowPart and bandPart expanded over the band and low formulas above, collected
        // on s1, s2 and x.
        laneOut1[lane] = laneOut1[lane + 2] = lowPart * c.a2 + bandPart * c.a1;
        laneOut2[lane] = laneOut2[lane + 2] = lowPart * (1.0f - c.a3) - bandPart * c.a2;
        laneOut3[lane] = laneOut3[lane + 2] = (lowPart * c.a3 + bandPart * c.a2) + wh;
    }
}

void VoSvfUnit::refreshCoefficients (float smoothedCutoffValue) noexcept
{
    // A settled cutoff keeps its coefficients while the block's settings stay.
    if (coefficientsDue || smoothedCutoffValue != coefficientsCutoff)
    {
        // Uses the block constants from beginBlock, so this must run after it. coefficientsCutoff
        // starts at −1, so the first call always computes.
        computeCoefficients (smoothedCutoffValue, blockResonanceCoefficient, blockShift);
        coefficientsCutoff = smoothedCutoffValue;
        coefficientsDue = false;
    }
}

void VoSvfUnit::computeModeWeights (float mode) noexcept
{
    // NaN is unequal to every value, so the next beginBlock always recomputes the weights from its
    // own mode.
    lastMode = std::numeric_limits<float>::quiet_NaN();   // weights set from outside a block
    coefficientsDue = true;

    const auto s = [this] (float x) { return juce::jlimit (0.0f, 1.0f, sqrtTable (x)); };

    // NaN fails every test and lands on high-pass. Example: mode 0.25 weights low and band alike,
    // both sqrtTable(0.5).
    if (mode <= 0.0f)       modeWeights = { 1.0f, 0.0f, 0.0f };
    else if (mode < 0.5f)   modeWeights = { s (1.0f - 2.0f * mode), s (2.0f * mode), 0.0f };
    else if (mode == 0.5f)  modeWeights = { 0.0f, 1.0f, 0.0f };
    else if (mode < 1.0f)   modeWeights = { 0.0f, s (1.0f - 2.0f * (mode - 0.5f)), s (2.0f * (mode - 0.5f)) };
    else                    modeWeights = { 0.0f, 0.0f, 1.0f };
}

void VoSvfUnit::beginBlock (float resonance, float mode, float offset) noexcept
{
    // The powers only change with their inputs.
    if (resonance != lastResonance)
    {
        lastResonance = resonance;
        // Resonance 0 gives 0.13 (k = 1.74), 0.5 gives about 0.880 (k ≈ 0.24), and 1 gives 0.998.
        // lastResonance starts at −1, so the first block always computes.
        blockResonanceCoefficient = 0.868f * std::pow (limitUnit (resonance), 0.21f) + 0.13f;
        coefficientsDue = true;
    }

    if (offset != lastOffset)
    {
        lastOffset = offset;
        blockShift = octaveShift (offset);
        coefficientsDue = true;
    }

    // The knob is read once here, so a concurrent setCutoff waits for the next block.
    blockKnob = cutoff.load();
    beginCutoffBlock (blockKnob);

    if (mode != lastMode)
    {
        computeModeWeights (limitUnit (mode));
        // Must follow the call above, which sets lastMode to NaN.
        lastMode = mode;
        coefficientsDue = true;
    }

    // k is the same for both sets and every chunk of the block.
    coefficients[0].k = coefficients[1].k = juce::jmax (0.001f, 2.0f - 2.0f * blockResonanceCoefficient);
    // Example: 48 kHz, 30 ms and a multiplier of 1 give 0.693147 / 1440 ≈ 0.00048. The floor of 1
    // avoids dividing by zero when the time or multiplier is 0.
    smoother.setCoefficient (0.693147f / juce::jmax (1.0f, rateMultiplier * sampleRate * smoothingTime.load()));
}

bool VoSvfUnit::endBlock() noexcept
{
    auto finite = true;

    // A NaN or infinity in either state makes the sum non-finite.
    for (int lane = 0; lane < 4; ++lane)
        finite = finite && std::isfinite (laneState1[lane] + laneState2[lane]);

    // Only a non-finite input can spoil the state; start again from silence rather than
    // let it ring on.
    if (! finite)
    {
        std::fill (laneState1, laneState1 + 4, 0.0f);
        std::fill (laneState2, laneState2 + 4, 0.0f);
    }

    // Values at or below 1e-8 in magnitude become 0.
    flushTiny (smoother.value);

    for (int lane = 0; lane < 4; ++lane)
    {
        flushTiny (laneState1[lane]);
        flushTiny (laneState2[lane]);
    }

    return finite;
}

void VoSvfUnit::process (juce::dsp::ProcessContextReplacing<float>& context, const float* cutoffMod,
                         float resonance, float mode, float offset, int numSamples) noexcept
{
    using V = VoLanes::Native;

    auto& block = context.getOutputBlock();
    // Only the first two channels are filtered.
    const auto numChannels = juce::jmin (2, (int) block.getNumChannels());
    const auto n = juce::jmin (numSamples, (int) block.getNumSamples());

    if (n <= 0 || numChannels <= 0)
        return;

    // A non-finite offset passes as 0 so that lastOffset stays comparable; NaN would force a
    // recompute every block.
    beginBlock (resonance, mode, std::isfinite (offset) ? offset : 0.0f);

    auto* left = block.getChannelPointer (0);
    auto* right = numChannels > 1 ? block.getChannelPointer (1) : nullptr;
    // One modulation value per two samples, at least one. For example, n = 1 gives 1 and n = 64
    // gives 32.
    const auto modCount = juce::jmax (1, n / 2);

    Lanes<V> lanes (*this);

    // For n = 70 the chunks are 0–32, 32–64 and 64–70.
    for (int start = 0; start < n; start += updateInterval)
    {
        const auto end = juce::jmin (start + updateInterval, n);
        prepareChunk (cutoffMod, modCount, start, end);
        // Runs after prepareChunk so that the lanes take the lane arrays as they stand for this
        // chunk.
        lanes.loadCoefficients (*this);

        for (int i = start; i < end; ++i)
        {
            const auto r = right != nullptr ? right[i] : 0.0f;
            // Lanes 2 and 3 repeat left and right, and their outputs are dropped. A mono block
            // feeds 0 as the right channel.
            const auto y = lanes.tick (V::set (left[i], r, left[i], r));
            left[i] = y.get<0>();

            if (right != nullptr)
                right[i] = y.get<1>();
        }
    }

    // The state is written back once, after all chunks.
    lanes.store (*this);

    if (! endBlock())
        for (int ch = 0; ch < numChannels; ++ch)
            juce::FloatVectorOperations::clear (block.getChannelPointer ((size_t) ch), n);
}
