/*
 * Builds the LFO's seven table waves from a library of shape functions of the phase, then plays
 * them from a phase that VoPhasor advances per sample at a smoothed rate. At each block start the
 * audio thread copies the atomically stored settings into the phasor and may realign the phase to
 * the host position. It then writes phases into the block and either turns channel 0 into wave
 * values by table lookup or fills the block with a sample-and-hold random value. advance() moves
 * the same phase without writing, so skipped blocks stay in step.
 */
#include "VoLfo.h"
#include "VoCurves.h"
#include "VoLanes.h"
#include "VoSyncRate.h"

namespace
{
    // The table shape each wave plays; wave 7 is the sample-and-hold and has none.
    constexpr int shapeOfWave[VoLfo::numWaves - 1] = { 0, 2, 4, 7, 5, 8, 10 };

    constexpr int wavePoints = VoLfo::wavePoints;

    // Where the framework's 64-point table transform over 0..1 puts a phase.
    constexpr float waveScaler = (float) (wavePoints - 1) / (1.0f - 0.0f);
    constexpr float waveOffset = -0.0f * waveScaler;

    /** x mod 1 for a non-negative x: exact like fmodf, without its cost on the usual path. */
    inline float wrapPhase (float x) noexcept
    {
        // A phase and an increment or offset below 1 sum to less than 2, so one subtraction is
        // enough; 1.3 gives 0.3.
        if (x >= 0.0f && x < 2.0f)
            return x >= 1.0f ? x - 1.0f : x;

        return std::fmod (x, 1.0f);
    }

    float bell (float p) noexcept
    {
        // Rises from 0 at p = 0 to 1 at p = 0.5 and falls back to 0 at p = 1 (0.46 - 0.5 + 0.04 =
        // 0, and 0.46 + 0.5 + 0.04 = 1).
        return 0.46f - 0.5f * std::cos (6.2831855f * p) + 0.04f * std::cos (12.566371f * p);
    }

    float triangle (float p) noexcept
    {
        const auto a = 2.0f * p;
        return a <= 1.0f ? a : 2.0f - a;
    }
}

std::function<float (float)> makeLfoShape (int type)
{
    switch (type)
    {
        // Shifted by half a cycle: 1 at p = 0 and 0 at p = 0.5.
        case 1:  return [] (float p) { return bell (p + 0.5f); };
        case 2:  return [] (float p) { return triangle (p); };
        case 3:  return [] (float p)
                 {
                     // Half a cycle after case 2, wrapped back into 0..1 by hand: p = 0 gives q =
                     // 0.5 and the value 1, and p = 0.5 gives 0.
                     auto q = p + 0.5f;
                     if (q >= 1.0f)
                         q -= 1.0f;
                     return triangle (q);
                 };
        case 4:  return [] (float p) { return p; };
        case 5:  return [] (float p) { return std::pow (p, 4.0f); };
        case 6:  return [] (float p) { return std::pow (p, 0.25f); };
        case 7:  return [] (float p) { return 1.0f - p; };
        case 8:  return [] (float p) { return p >= 0.0f ? 1.0f - std::pow (p, 0.25f) : p; };
        case 9:  return [] (float p) { return 1.0f - std::pow (p, 4.0f); };
        case 10: return [] (float p) { return p <= 0.5f ? 1.0f : 0.0f; };
        case 11: return [] (float p) { return p > 0.5f ? 1.0f : 0.0f; };
        case 12: return [] (float) { return 1.0f; };
        default: return [] (float p) { return juce::jlimit (0.0f, 1.0f, bell (p)); };
    }
}

//==============================================================================
void VoPhasor::prepare (const juce::dsp::ProcessSpec& spec)
{
    // Rates below 1 kHz are raised to it, which keeps the 1 ms ramp at least floor(0.001 * 1000) =
    // 1 step long.
    sampleRate = juce::jmax (1000.0f, (float) spec.sampleRate);
    inverseSampleRate = 1.0f / sampleRate;
    phase = 0.0f;
    // At 48 kHz and 120 bpm this is 24000 samples.
    samplesPerBeat = sampleRate * 60.0f / tempo;
    resetRateRamp();
}

void VoPhasor::setTempo (float bpm) noexcept
{
    const auto newTempo = juce::jmax (bpm, 10.0f);

    if (newTempo != tempo)
    {
        tempo = newTempo;
        samplesPerBeat = sampleRate * 60.0f / tempo;
    }
}

void VoPhasor::generatePhase (juce::dsp::AudioBlock<float>& block, int n) noexcept
{
    n = juce::jmin (n, (int) block.getNumSamples());
    if (n <= 0 || block.getNumChannels() == 0)
        return;

    auto* out = block.getChannelPointer (0);
    run (out, n);

    // Every further channel gets a copy of the same phases.
    for (size_t ch = 1; ch < block.getNumChannels(); ++ch)
        juce::FloatVectorOperations::copy (block.getChannelPointer (ch), out, n);
}

void VoPhasor::run (float* out, int n) noexcept
{
    // The offset shifts only the written phases, so the kept phase and the host-sync arithmetic
    // stay free of it.
    const auto offset = synced && phaseOffset > 0.0f ? phaseOffset : 0.0f;

    if (rate.isSmoothing())
    {
        // The 1 ms rate ramp runs per sample.
        for (int i = 0; i < n; ++i)
        {
            if (out != nullptr)
                out[i] = offset > 0.0f ? wrapPhase (phase + offset) : phase;

            // Each sample takes the next ramp value; at 48 kHz the ramp lasts 48 samples.
            phase = wrapPhase (phase + rate.getNextValue() * inverseSampleRate);
        }

        return;
    }

    const auto r = rate.getTargetValue();

    if (out != nullptr)
    {
        const auto increment = r * inverseSampleRate;
        auto p = phase;

        for (int i = 0; i < n; ++i)
        {
            out[i] = offset > 0.0f ? wrapPhase (p + offset) : p;
            p = wrapPhase (p + increment);
        }
    }

    // The kept phase comes from one product rather than from n summed increments, and the same
    // formula serves a nullptr out. At 48 kHz and 2 Hz, 480 samples starting from 0.99 give
    // fmod(1.01, 1) = 0.01.
    phase = std::fmod ((float) n * r * inverseSampleRate + phase, 1.0f);
}

//==============================================================================
const VoLfo::WaveTables& VoLfo::sharedWaveTables()
{
    // Sampled as the framework's table transform samples its function.
    static const WaveTables tables = []
    {
        WaveTables t {};
        for (size_t w = 0; w < t.size(); ++w)
        {
            const auto shape = makeLfoShape (shapeOfWave[w]);
            auto& points = t[w].points;

            for (int i = 0; i < wavePoints; ++i)
                points[i] = shape (juce::jlimit (0.0f, 1.0f, juce::jmap ((float) i, 0.0f, (float) (wavePoints - 1), 0.0f, 1.0f)));

            // This extra point lets at() read points[i + 1] at phase 1, where i is 63 and f is 0.
            points[wavePoints] = points[wavePoints - 1];
        }
        return t;
    }();

    return tables;
}

float VoLfo::WaveTable::at (float phase) const noexcept
{
    const auto limited = phase > 0.0f ? (phase < 1.0f ? phase : 1.0f) : 0.0f;   // NaN to 0
    // The index runs from 0 to 63; phase 0.5 gives 31.5, halfway between points 31 and 32.
    const auto index = waveScaler * limited + waveOffset;
    const auto i = (int) index;
    const auto f = index - (float) i;
    return points[i] + f * (points[i + 1] - points[i]);
}

void VoLfo::WaveTable::lookUp (float* data, int n) const noexcept
{
    using V = VoLanes::Native;
    int i = 0;

    for (; i + 4 <= n; i += 4)
    {
        // Applies the same limiting and scaling as at() to four phases per step; any leftover
        // samples go through at() in the loop below.
        const auto index = V::broadcast (waveScaler) * VoLanes::min (VoLanes::max (V::load (data + i), V::broadcast (0.0f)), V::broadcast (1.0f))
                         + V::broadcast (waveOffset);
        int k[4];
        VoLanes::truncateToInts (index, k);
        const auto f = index - VoLanes::truncate (index);
        const auto x0 = V::set (points[k[0]], points[k[1]], points[k[2]], points[k[3]]);
        const auto x1 = V::set (points[k[0] + 1], points[k[1] + 1], points[k[2] + 1], points[k[3] + 1]);
        (x0 + f * (x1 - x0)).store (data + i);
    }

    for (; i < n; ++i)
        data[i] = at (data[i]);
}

VoLfo::VoLfo()
    : waveTables (sharedWaveTables())
{
    // Each LFO gets its own random sequence for the sample-and-hold wave.
    random.setSeedRandomly();
}

void VoLfo::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    // The tempo is set before phasor.prepare(), which derives samplesPerBeat from it and from the
    // new sample rate.
    phasor.setTempo (tempo.load());
    phasor.prepare (spec);
    phasor.phase = 0.0f;
    phasor.resetRateRamp();
    random.setSeedRandomly();
}

void VoLfo::reset() noexcept
{
    phasor.phase = 0.0f;
    phasor.resetRateRamp();
    random.setSeedRandomly();
}

void VoLfo::setBpm (float bpm) noexcept          { tempo.store (juce::jmax (bpm, 10.0f)); }
void VoLfo::setRateHz (float hz) noexcept        { freeRateHz.store (hz); }

float VoLfo::freeRateHzFor (float knob) noexcept
{
    return VoCurves::logRangeCurve (knob, 0.01f, 20.0f);
}
void VoLfo::setSyncRate (float v) noexcept       { syncDivision.store ((int) v); }
void VoLfo::setWave (float v) noexcept           { wave.store (juce::jlimit (0, numWaves - 1, (int) v)); }
// Kept below 1, so phase plus offset stays under 2 and wrapPhase takes its fast path.
void VoLfo::setPhaseOffset (float v) noexcept    { phaseOffset.store (v < 0.0f ? 0.0f : (v > 0.9999f ? 0.9999f : v)); }

void VoLfo::setSync (float v) noexcept
{
    const auto shouldSync = v > 0.0f;
    synced.store (shouldSync);

    // Switching sync off overwrites any rate set before with the free rate of knob value 0.3.
    if (! shouldSync)
        freeRateHz.store (freeRateHzFor (freeRate));
}

void VoLfo::takeOverSettings() noexcept
{
    phasor.setTempo (tempo.load());
    phasor.synced = synced.load();
    phasor.phaseOffset = phaseOffset.load();

    // The synced rate is recomputed at the tempo the host plays now.
    const auto target = phasor.synced ? syncRateToHz (syncDivision.load(), phasor.tempo)
                                      : freeRateHz.load();

    // A changed target starts a fresh 1 ms ramp from the current rate; an unchanged one leaves any
    // ramp in progress alone.
    if (target != phasor.rate.getTargetValue())
        phasor.rate.setTargetValue (target);
}

void VoLfo::syncToHost (float ppqPosition, bool isPlaying) noexcept
{
    takeOverSettings();

    if (! (isPlaying && phasor.synced))
        return;

    // Cycles completed since the song start: rate * 60 / tempo * ppq. At 2 Hz and 120 bpm, ppq
    // 3.25 gives 3.25 cycles and phase 0.25.
    const auto x = phasor.inverseSampleRate * phasor.rate.getTargetValue() * phasor.samplesPerBeat * ppqPosition;

    // A non-finite product, such as one from an infinite position, leaves the phase where it was.
    if (std::isfinite (x))
        phasor.phase = x - std::floor (x);
}

void VoLfo::process (juce::dsp::AudioBlock<float>& block, int n) noexcept
{
    takeOverSettings();

    n = juce::jmin (n, (int) block.getNumSamples());
    if (n <= 0 || block.getNumChannels() == 0)
        return;

    phasor.generatePhase (block, n);

    const auto w = wave.load();

    // Table waves overwrite the phases in channel 0 with wave values; the other channels keep
    // their phases.
    if (w != randomWave)
    {
        auto* data = block.getChannelPointer (0);
        waveTables[(size_t) w].lookUp (data, n);
        return;
    }

    // The held value fills every channel and every sample of the block.
    block.fill (holdRandomValue());
}

void VoLfo::advance (int n) noexcept
{
    takeOverSettings();

    if (n <= 0)
        return;

    phasor.run (nullptr, n);

    // The wrap check runs as it does in process(), so a skipped block can still draw the next
    // random value.
    if (wave.load() == randomWave)
        holdRandomValue();
}

float VoLfo::holdRandomValue() noexcept
{
    // Sample-and-hold: a new value in the block in which the phase wrapped.
    const auto p = phasor.phase;

    // Checked once per block: a phase lower than at the last check means a wrap, for example 0.9
    // followed by 0.1. Because previousPhase starts at -1, the first check never draws.
    if (previousPhase > p)
        heldValue = random.nextFloat();

    previousPhase = p;
    return heldValue;
}
