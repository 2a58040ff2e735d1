#pragma once

#include "VoSkein_FilterMode_Base.h"
#include "VoLfo.h"
#include "VoSvfUnit.h"

/** Filter path of the "SVF" mode. Per host block it halves the input, up-samples by 2,
    applies the sine drive before or after the filter, runs the morphing state-variable filter
    with its LFO cutoff modulation, down-samples and doubles the output.

    parameterChanged() may run on any thread: it only stores atomics (in the engine, the
    filter unit and the LFO), which process() takes over at the start of its next block. */
class VoSkein_FilterModeEngine_SVF : public VoSkein_FilterMode_Base
{
public:
    VoSkein_FilterModeEngine_SVF();
    ~VoSkein_FilterModeEngine_SVF() override;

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

    /** Modulation targets, each the row of the same number. */
    enum ModTarget { modeTarget = 0, driveTarget, cutoffTarget, resonanceTarget, offsetTarget, numModTargets };

    const VoSvfUnit& getSvfUnit() const noexcept  { return *svfUnit; }
    const VoLfo& getLfo() const noexcept          { return lfo; }
    float getOffsetRange() const noexcept         { return offsetRange.load(); }
    float getLfoDepthKnob() const noexcept        { return depth.knob.load(); }
    bool isDrivePost() const noexcept             { return drivePost.load(); }

    /** Values of the last processed block, after their ramps and limits. */
    struct BlockControls { float driveGain = 1.0f, resonance = 0.0f, mode = 0.0f, offset = 0.0f, lfoDepth = 0.0f; };
    const BlockControls& getLastControls() const noexcept { return lastControls; }

private:
    float rampedUnit (BlockRamp& ramp, int target) noexcept;

    /** Up-sampling, drive, filter and down-sampling of both channels, sample by sample. */
    template <typename V>
    void runLanes (float* left, float* right, int n, const float* cutoffMod, VoDriveScale shaping, bool post) noexcept;

    std::unique_ptr<VoSvfUnit> svfUnit;
    juce::dsp::WaveShaper<float> driveShaper { driveSine };
    VoDriveScaleCache driveScale;
    std::atomic<bool> drivePost { false };

    BlockRamp drive { 0.0f, 0.0004 };
    BlockRamp resonance { 0.0f, 0.0004 };
    BlockRamp mode { 0.0f, 0.0007 };
    BlockRamp offset { 0.5f, 0.0004 };       // knob 0..1, ramped in octaves
    BlockRamp depth { 0.0f, 0.0 };           // knob -1..1, takes each value at once
    std::atomic<float> offsetRange { 1.0f };
    std::atomic<float> rateKnob { 0.5f };

    VoLfo lfo;
    juce::HeapBlock<char> lfoMemory;
    juce::dsp::AudioBlock<float> lfoBlock;

    BlockControls lastControls;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VoSkein_FilterModeEngine_SVF)
};
