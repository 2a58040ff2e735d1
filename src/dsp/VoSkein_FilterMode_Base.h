#pragma once

#include <array>
#include <atomic>
#include <initializer_list>
#include <memory>
#include <juce_dsp/juce_dsp.h>
#include "VoHalfBandOversampler.h"
#include "VoLanes.h"
#include "VoMod_ModBufHandler.h"

/** The drive stage's shaping function: the framework's fast sine wherever it follows a sine
    (|x| <= pi). Beyond that the bare approximation grows without bound (about -6.8 at 3 pi,
    hundreds for hot input), so the argument is first folded back by whole periods: the stage
    keeps shaping like a sine and the result stays within -1..1 for every input, NaN included. */
float driveSine (float x) noexcept;

/** driveSine in lanes, operation for operation (so with the same bits). */
template <typename V>
inline V driveSineLanes (V x) noexcept
{
    constexpr float pi = juce::MathConstants<float>::pi;
    constexpr float twoPi = juce::MathConstants<float>::twoPi;
    constexpr float foldLimit = 1.0e6f;

    const auto withinPi = VoLanes::lessEqual (VoLanes::abs (x), V::broadcast (pi));   // false for NaN

    if (VoLanes::allTrue (withinPi))
        return VoLanes::fastSine (x);

    // NaN lands on the lower limit, as in the scalar form.
    auto y = VoLanes::min (VoLanes::max (x, V::broadcast (-foldLimit)), V::broadcast (foldLimit));
    const auto turns = VoLanes::truncate (y * V::broadcast (1.0f / twoPi) + VoLanes::copySign (V::broadcast (0.5f), y));
    y = VoLanes::min (VoLanes::max (y - turns * V::broadcast (twoPi), V::broadcast (-pi)), V::broadcast (pi));

    return VoLanes::fastSine (VoLanes::select (withinPi, x, y));
}

/** The drive stage's two factors for a shaper gain: the input scale a = gain x pi/10 and the
    normalisation 1 / shaper(min(max(a, 0.01), pi/2)). */
struct VoDriveScale
{
    float input, normalise;

    static VoDriveScale forGain (float gain, float (*shaper) (float) = driveSine) noexcept;

    template <typename V>
    V apply (V x) const noexcept    { return driveSineLanes (x * V::broadcast (input)) * V::broadcast (normalise); }
};

/** VoDriveScale::forGain with the fast sine, recomputed only when the gain changes. */
struct VoDriveScaleCache
{
    const VoDriveScale& forGain (float gain) noexcept
    {
        if (! (gain == lastGain))
        {
            lastGain = gain;
            scale = VoDriveScale::forGain (gain);
        }

        return scale;
    }

    float lastGain = std::numeric_limits<float>::quiet_NaN();
    VoDriveScale scale { 0.0f, 0.0f };
};

/** Sine drive shared by both filter modes: a = gain x pi/10, every sample x becomes
    shaper(a x) / shaper(min(max(a, 0.01), pi/2)). With gain 1 an input of 1 stays at 1.
    Runs in place on the context's block. */
void applyDrive (juce::dsp::WaveShaper<float>& shaper,
                 juce::dsp::ProcessContextReplacing<float>& context,
                 const float& gain);

/** Interface of the two filter modes (SVF and RESO). The main engine owns one of each and
    drives them only through these virtual operations.

    The base also holds what both modes share: the 2x oversampler and its latency, the
    modulation rows lent by the main engine with the depth-key routing that fills them, and
    the per-block control ramps.

    Threads: parameterChanged() and setModDepth() may run on any thread and only store
    atomics; process() takes the stored values over at the start of its next block. */
class VoSkein_FilterMode_Base : public VoMod_ModBufHandler
{
public:
    VoSkein_FilterMode_Base() = default;
    virtual ~VoSkein_FilterMode_Base();

    virtual void setBpm (float bpm) { juce::ignoreUnused (bpm); }
    virtual void reset() {}

    /** A host's stop or restart: as reset(), but nothing glides in afterwards and nothing
        measured before stays, so the next block sounds as if the engine had long been
        running at its settings on silence. A mode switch and a new prepare reset instead. */
    virtual void restart() { reset(); }

    virtual void prepare (const juce::dsp::ProcessSpec& newSpec) = 0;
    virtual void process (juce::dsp::ProcessContextReplacing<float>& context,
                          juce::AudioBuffer<float>& modSources,
                          float ppqPosition, bool isPlaying, int numSamples)
    {
        juce::ignoreUnused (context, modSources, ppqPosition, isPlaying, numSamples);
    }
    virtual void parameterChanged (const juce::String& id, float value) = 0;
    virtual void setModBuffers (float* const* rows, int numSamples, int numRows)
    {
        juce::ignoreUnused (rows, numSamples, numRows);
    }
    virtual int getLatencySamples() { return 0; }

    /** Replaces the framework's oversampler: 2^order times, half-band polyphase IIR, fractional
        latency left uncompensated (the reported latency is its truncation). Allocates. Both
        filter modes run the same 2x filter (order 1) in `halfBand` instead, which needs no
        buffers; this one serves other orders. */
    void createOversampling (size_t numChannels, size_t order, bool maxQuality, size_t maxBlockSize);

    virtual void initialise() = 0;
    virtual void computeModBuffers (juce::AudioBuffer<float>& modSources, int numSamples) = 0;

    /** Sets one modulation depth by its key (a target's modulation name followed by 1 or 2):
        value 0..1 becomes a depth of -1..+1. Keys that are not routed are ignored. */
    void setModDepth (const juce::String& id, float value);

    bool isModTargetActive (int target) const noexcept;
    float getModDepth (int target, int source) const noexcept;

    /** A control value that follows its target one step per processed block, so a ramp of
        N steps lasts N blocks. The knob is written from any thread. */
    struct BlockRamp
    {
        BlockRamp (float initialKnob, double rampSeconds) noexcept
            : knob (initialKnob), seconds (rampSeconds) {}

        /** floor(seconds x sampleRate) steps; ends any running ramp at its target. */
        void reset (double sampleRate) noexcept     { value.reset (sampleRate, seconds); }

        /** Ends a running ramp at its target; the next step ramps again. */
        void settle() noexcept
        {
            value.setCurrentAndTargetValue (value.getTargetValue());
            jumpsNext = false;
        }

        /** The next step lands on its target at once instead of ramping there. */
        void jumpAtNextStep() noexcept              { jumpsNext = true; }

        /** Starts a new ramp when the target moved, then takes one step. */
        float step (float target) noexcept
        {
            if (jumpsNext)
                value.setCurrentAndTargetValue (target);
            else
                value.setTargetValue (target);

            jumpsNext = false;
            return value.getNextValue();
        }

        std::atomic<float> knob;
        juce::LinearSmoothedValue<float> value;
        const double seconds;
        bool jumpsNext = false;   // audio thread only
    };

    static constexpr int maxModTargets = 10;

    /** The lane kernels run on the plain scalar form instead of SSE2 (the same results; lets
        tests cover both). */
    void useScalarLanes (bool shouldUseScalar) noexcept { scalarLanes = shouldUseScalar; }

protected:
    struct ModKey { int target; const char* name; };

    /** Routes "<name>1" to source channel 0 and "<name>2" to source channel 1 of each
        target, and marks these targets as the ones computeModBuffers fills. */
    void fillModRouting (std::initializer_list<ModKey> depthDrivenTargets);

    void storeModRows (float* const* rows, int numSamples, int numRows) noexcept;

    /** Forgets which rows this engine left zeroed (the rows are shared: another writer may have
        used them since). Both modes call it from reset(), which precedes every mode switch. */
    void forgetClearedRows() noexcept       { rowCleared.fill (false); }
    void clearModRows (int numSamples) noexcept;

    /** Each depth-driven row: source 0 x depth 1 + source 1 x depth 2, clipped to -1..+1,
        over numSamples; the row of an inactive target is zeroed over its whole length. */
    void fillDepthRows (const juce::AudioBuffer<float>& modSources, int numSamples) noexcept;

    /** The target's row at the row start; 0 while the target is inactive. */
    float modAtRowStart (int target) const noexcept;

    /** Mean of the row's first and last of numSamples samples (the first alone when
        numSamples <= 0); 0 while the target is inactive. */
    float modRowMean (int target, int numSamples) const noexcept;

    /** Row of a target, or nullptr when no such row has been lent. */
    float* getModRow (int target) const noexcept;

    /** The framework oversampler's latency when one was created, else the 2x filter's. */
    int getOversamplerLatency() const noexcept;

    juce::dsp::ProcessSpec spec { 44100.0, 512, 2 };
    int oversamplingOrder = 1;
    std::unique_ptr<juce::dsp::Oversampling<float>> oversampling;
    VoHalfBandOversampler halfBand;
    bool scalarLanes = false;

    float* const* modRows = nullptr;
    int modRowCount = 0;
    juce::int64 modRowStart = 0;
    int modRowLength = 0;

    struct ModRoute { int target = 0; int source = 0; };
    juce::HashMap<juce::String, ModRoute> modRouting;

private:
    struct ModDepth
    {
        std::atomic<float> depth1 { 0.0f }, depth2 { 0.0f };
        std::atomic<bool> active { false };
    };

    std::array<ModDepth, maxModTargets> modDepths;
    std::array<int, maxModTargets> depthDrivenTargets {};
    std::array<bool, maxModTargets> rowCleared {};   // zeroed over its whole length and untouched since
    int numDepthDrivenTargets = 0;

    JUCE_DECLARE_NON_COPYABLE (VoSkein_FilterMode_Base)
};
