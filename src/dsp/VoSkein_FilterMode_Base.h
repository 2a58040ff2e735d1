#pragma once

#include <juce_dsp/juce_dsp.h>
#include "VoMod_ModBufHandler.h"

/** Interface of the two filter modes (SVF and RESO). The main engine owns one of each
    and drives them only through these virtual operations. */
class VoSkein_FilterMode_Base : public VoMod_ModBufHandler
{
public:
    VoSkein_FilterMode_Base() = default;
    virtual ~VoSkein_FilterMode_Base() = default;

    virtual void setBpm (float bpm) { juce::ignoreUnused (bpm); }
    virtual void reset() {}
    virtual void prepare (const juce::dsp::ProcessSpec& newSpec) = 0;
    virtual void process (juce::dsp::ProcessContextReplacing<float>& context,
                          juce::AudioBuffer<float>& modSources,
                          float ppqPosition, bool isPlaying, int numSamples)
    {
        juce::ignoreUnused (context, modSources, ppqPosition, isPlaying, numSamples);
    }
    virtual void parameterChanged (const juce::String& id, float value) = 0;
    virtual void setModBuffers (float* const* rows, int numSamples, int numRows) { juce::ignoreUnused (rows, numSamples, numRows); }
    virtual int getLatencySamples() { return 0; }
    virtual void initialise() = 0;
    virtual void computeModBuffers (juce::AudioBuffer<float>& modSources, int numSamples) = 0;

protected:
    juce::dsp::ProcessSpec spec { 44100.0, 512, 2 };
    int oversamplingOrder = 1;

private:
    JUCE_DECLARE_NON_COPYABLE (VoSkein_FilterMode_Base)
};
