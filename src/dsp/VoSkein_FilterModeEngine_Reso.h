#pragma once

#include <array>
#include "VoSkein_FilterMode_Base.h"
#include "VoBandPassUnit.h"
#include "VoEnvFollower.h"
#include "VoLfo.h"

/** Filter path of the "RESO" mode: three resonant band-pass units filter the same 2x
    oversampled input and are mixed across the stereo field, with an optional sine drive
    before them, two LFOs and an envelope follower that move the three cutoffs, a shared
    resonance and a stereo spread. The routing mode (0, 1 or 2) decides which band sits in
    the centre and which LFO moves which band.

    The band units get coefficients for the host rate while they run at twice it, so each
    band sits at twice its mapped frequency and glides in half its nominal smoothing time.
    The three bands of both channels run side by side in SIMD lanes, in one loop with the
    oversampler and the drive.

    parameterChanged() may run on any thread: it only stores atomics (here, in the band units,
    the LFOs and the envelope follower), which process() takes over at the start of its next
    block. reset() allocates nothing. */
class VoSkein_FilterModeEngine_Reso : public VoSkein_FilterMode_Base
{
public:
    VoSkein_FilterModeEngine_Reso();
    ~VoSkein_FilterModeEngine_Reso() override;

    void setBpm (float bpm) override;
    void reset() override;
    void restart() override;
    void prepare (const juce::dsp::ProcessSpec& newSpec) override;
    void process (juce::dsp::ProcessContextReplacing<float>& context,
                  juce::AudioBuffer<float>& modSources,
                  float ppqPosition, bool isPlaying, int numSamples) override;
    void parameterChanged (const juce::String& id, float value) override;
    void setModBuffers (float* const* rows, int numSamples, int numRows) override;
    int getLatencySamples() override;
    void initialise() override;
    void computeModBuffers (juce::AudioBuffer<float>& modSources, int numSamples) override;

    /** Modulation targets, each the row of the same number. Rows 0..2 are the bands' cutoff
        rows, which process() writes itself; the others are filled from the depths. */
    enum ModTarget { band1Target = 0, band2Target, band3Target, resonanceTarget, spreadTarget,
                     lfoDepthTarget, envDepthTarget, numModTargets };

    static constexpr int numBands = 3;
    static constexpr int numModes = 3;

    /** Where a band sits in the stereo field. */
    enum class Placement { centre, left, right };
    static Placement placementOf (int mode, int band) noexcept;

    const VoBandPassUnit& getBand (int band) const noexcept  { return *bandUnits.getUnchecked (band); }
    const VoLfo& getLfo (int index) const noexcept           { return index == 0 ? lfo1 : lfo2; }
    const VoEnvFollower& getEnvFollower() const noexcept     { return envFollower; }
    int getMode() const noexcept                             { return mode.load(); }
    bool isDriveOn() const noexcept                          { return driveOn.load(); }
    float getSpreadGainLeft() const noexcept                 { return spreadGainLeft; }
    float getSpreadGainRight() const noexcept                { return spreadGainRight; }
    float getSpreadValue() const noexcept                    { return spread.value.getCurrentValue(); }

    /** Values of the last processed block, after their ramps and limits. */
    struct BlockControls { float driveGain = 1.0f, lfoDepth = 0.0f, envDepth = 0.0f, resonance = 0.0f, spread = 0.0f; };
    const BlockControls& getLastControls() const noexcept    { return lastControls; }

private:
    float stepControl (BlockRamp& ramp, int target, float lo, float hi, int numSamples) noexcept;
    void setFreeRates (float knob) noexcept;
    void computeSpreadGains (float s) noexcept;
    void runModulators (juce::dsp::ProcessContextReplacing<float>& hostContext, int routing, int numSamples) noexcept;
    void fillCutoffRows (int routing, int numSamples) noexcept;
    /** Gains of the bands in the stereo mix (halved: the lanes give twice each band's output),
        as lanes (band 1 left, band 1 right, band 2 left, band 2 right) and (band 3 left, band 3 right, -, -). */
    void mixGains (int routing, int numChannels, float* firstTwo, float* third) const noexcept;

    /** Up-sampling, drive, the three bands and their mix, and down-sampling, sample by sample. */
    template <typename V>
    void runLanes (float* left, float* right, int n, VoDriveScale drive, bool withDrive, int routing) noexcept;

    juce::OwnedArray<VoBandPassUnit> bandUnits;
    std::atomic<int> mode { 0 };

    juce::dsp::WaveShaper<float> driveShaper { driveSine };
    VoDriveScaleCache driveScale;
    std::atomic<bool> driveOn { false };

    BlockRamp driveAmount { 0.0f, 0.0004 };
    BlockRamp resonance { 0.0f, 0.0004 };
    BlockRamp spread { 0.0f, 0.0009 };
    BlockRamp lfoDepth { 0.0f, 0.0005 };
    BlockRamp envDepth { 0.0f, 0.0 };        // -1..1, takes each value at once

    float spreadGainLeft = 0.707f, spreadGainRight = 0.707f;
    float spreadOfGains = 0.0f;              // the spread value the gains were computed from

    std::atomic<float> freeRateKnob { 0.5f };
    VoLfo lfo1, lfo2;
    VoEnvFollower envFollower;

    juce::AudioBuffer<float> controlBuffer;  // 0: LFO 1, 1: LFO 2, 2: envelope, at the host rate
    std::array<const float*, numBands> cutoffRows {};
    int preparedBlockSize = 0;

    const juce::dsp::LookupTableTransform<float>& sqrtTable;
    BlockControls lastControls;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VoSkein_FilterModeEngine_Reso)
};
