#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <juce_dsp/juce_dsp.h>

/** LFO shape library: a function of the phase 0..1. Types 1..12 give their shapes,
    any other type shape 0 (a bell from 0 through 1 at half a cycle back to 0). */
std::function<float (float)> makeLfoShape (int type);

/** Phase generator of the LFO: advances a phase 0..1 at a rate in Hz that ramps over 1 ms
    on every change. Audio thread only; the LFO hands it its settings at block start. */
struct VoPhasor
{
    void prepare (const juce::dsp::ProcessSpec& spec);

    /** Writes n phases into every channel of the block and keeps the phase that follows.
        While synced, a phase offset above 0 is added to the output (not to the kept phase). */
    void generatePhase (juce::dsp::AudioBlock<float>& block, int n) noexcept;

    /** Advances the phase over n samples, writing each phase to out unless it is nullptr. */
    void run (float* out, int n) noexcept;

    void setTempo (float bpm) noexcept;
    void resetRateRamp() noexcept   { rate.reset ((int) std::floor (0.001 * (double) sampleRate)); }

    bool synced = false;
    juce::LinearSmoothedValue<float> rate { 0.1f };
    float sampleRate = 48000.0f;
    float inverseSampleRate = 1.0f / 48000.0f;
    float samplesPerBeat = 24000.0f;
    float tempo = 120.0f;
    float phase = 0.0f;
    float phaseOffset = 0.0f;
};

/** Low-frequency oscillator of the filter modes: a unipolar 0..1 control signal at the host
    rate in eight waves (seven table shapes and a sample-and-hold random value), free or synced
    to the host tempo, with a phase offset and re-synchronisation to the host position.

    The setters may be called from any thread: they only store atomics, which the audio
    thread takes over at the start of its next block. The synced rate always follows the
    tempo last given to setBpm. */
class VoLfo
{
public:
    VoLfo();

    void prepare (const juce::dsp::ProcessSpec& spec);

    /** Phase 0, rate ramp ended at its target, new random seed. Does not allocate. */
    void reset() noexcept;

    void setBpm (float bpm) noexcept;
    void setRateHz (float hz) noexcept;
    void setSyncRate (float v) noexcept;
    void setSync (float v) noexcept;
    void setWave (float v) noexcept;
    void setPhaseOffset (float v) noexcept;

    bool isSynced() const noexcept  { return synced.load(); }

    /** The free rate a rate knob 0..1 stands for: 0.01 to 20 Hz, exponentially. */
    static float freeRateHzFor (float knob) noexcept;

    /** Block start: takes the settings over and, when the host plays and the LFO is synced,
        sets the phase to the fraction of cycles the rate completes up to ppqPosition. */
    void syncToHost (float ppqPosition, bool isPlaying) noexcept;

    /** Writes n samples of the wave (0..1) into the block's first channel. */
    void process (juce::dsp::AudioBlock<float>& block, int n) noexcept;

    /** Moves on by n samples exactly as process() would, without writing the wave (for a
        block whose LFO output would be multiplied by 0). */
    void advance (int n) noexcept;

    float getPhase() const noexcept         { return phasor.phase; }
    float getRateTarget() const noexcept    { return phasor.rate.getTargetValue(); }
    float getCurrentRate() const noexcept   { return phasor.rate.getCurrentValue(); }
    float getSamplesPerBeat() const noexcept { return phasor.samplesPerBeat; }
    float getSampleRate() const noexcept    { return phasor.sampleRate; }
    float getTempo() const noexcept         { return tempo.load(); }
    float getPhaseOffset() const noexcept   { return phaseOffset.load(); }
    int getWave() const noexcept            { return wave.load(); }

    static constexpr int numWaves = 8;
    static constexpr int randomWave = 7;

    static constexpr int wavePoints = 64;

    /** One table wave: its shape at wavePoints phases over 0..1, the last point once more. */
    struct WaveTable
    {
        float points[wavePoints + 1];

        /** The framework's table transform, operation for operation: the phase limited to
            0..1, then linear interpolation between the two neighbouring points. */
        float at (float phase) const noexcept;

        /** at() over n values in place, four at a time. */
        void lookUp (float* data, int n) const noexcept;
    };

    using WaveTables = std::array<WaveTable, numWaves - 1>;

    /** The table waves, built once per process and shared by every LFO. */
    static const WaveTables& sharedWaveTables();

private:
    void takeOverSettings() noexcept;
    float holdRandomValue() noexcept;

    juce::dsp::ProcessSpec spec { 48000.0, 512, 1 };

    // Written by the setters on any thread.
    std::atomic<float> tempo { 120.0f };
    std::atomic<float> freeRateHz { 0.1f };
    std::atomic<int> syncDivision { 0 };
    std::atomic<bool> synced { false };
    std::atomic<int> wave { 0 };
    std::atomic<float> phaseOffset { 0.0f };

    // Normalised free rate that setSync falls back to when sync is switched off.
    const float freeRate = 0.3f;

    VoPhasor phasor;
    const WaveTables& waveTables;
    float previousPhase = -1.0f;
    float heldValue = 0.0f;
    juce::Random random;
};
