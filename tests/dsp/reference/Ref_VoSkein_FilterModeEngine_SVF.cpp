/*
 * Runs one state-variable unit on a twice-oversampled block. Drive goes before or after the
 * filter, and the controls set a low-to-band-to-high morph, a stereo cutoff offset, and a
 * per-sample cutoff modulation made of the LFO plus the cutoff mod row. parameterChanged stores
 * knob values in atomics, and process adds each target's mod value and ramps the result once per
 * block. The LFO buffer is empty until prepare allocates it, so process does nothing before
 * prepare and handles at most that many samples per call.
 */
#include "Ref_VoSkein_FilterModeEngine_SVF.h"

// Kept unchanged from before the filter modes ran in SIMD lanes: the comparison tests
// hold the engines to this implementation.
namespace VoReference
{

namespace
{
    // Keeps the LFO depth just short of ±1.
    constexpr float maxLfoDepth = 0.9999f;
}

VoSkein_FilterModeEngine_SVF::VoSkein_FilterModeEngine_SVF()
{
    oversamplingOrder = 1;
    initialise();
}

VoSkein_FilterModeEngine_SVF::~VoSkein_FilterModeEngine_SVF()
{
    // The block views lfoMemory, so the view is dropped before the memory is freed.
    lfoBlock = {};
    lfoMemory.free();
    svfUnit.reset();
}

void VoSkein_FilterModeEngine_SVF::initialise()
{
    // A stereo oversampler for 512-sample blocks until prepare rebuilds it.
    createOversampling (2, (size_t) oversamplingOrder, false, 512);

    svfUnit = std::make_unique<VoSvfUnit>();
    svfUnit->setRateMultiplier ((float) oversamplingOrder);

    fillModRouting ({ { modeTarget, "svf_mode_mod" },
                      { driveTarget, "svf_drive_mod" },
                      { cutoffTarget, "svf_cf_mod" },
                      { resonanceTarget, "svf_reso_mod" },
                      { offsetTarget, "svf_offset_mod" } });
    // reset calls into both the unit and the oversampler, which both exist by this point.
    reset();
}

void VoSkein_FilterModeEngine_SVF::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    lfo.prepare (spec);

    const auto maxBlock = (size_t) juce::jmax ((juce::uint32) 1, spec.maximumBlockSize);
    createOversampling (spec.numChannels, (size_t) oversamplingOrder, false, maxBlock);

    lfoBlock = {};
    lfoMemory.free();
    // Dropped and freed first so the view never points at freed memory. The new buffer holds one
    // channel of maxBlock host-rate samples, 16-byte aligned.
    lfoBlock = juce::dsp::AudioBlock<float> (lfoMemory, 1, maxBlock, 16);
    lfoBlock.clear();

    svfUnit->prepare (spec);

    for (auto* ramp : { &drive, &resonance, &mode, &offset, &depth })
        ramp->reset (spec.sampleRate);

    reset();
}

void VoSkein_FilterModeEngine_SVF::reset()
{
    svfUnit->reset();
    oversampling->reset();
    lfo.reset();
}

void VoSkein_FilterModeEngine_SVF::setBpm (float bpm)
{
    lfo.setBpm (bpm);
}

int VoSkein_FilterModeEngine_SVF::getLatencySamples()
{
    return getOversamplerLatency();
}

void VoSkein_FilterModeEngine_SVF::setModBuffers (float* const* rows, int numSamples, int numRows)
{
    storeModRows (rows, numSamples, numRows);
    clearModRows (numSamples);
}

void VoSkein_FilterModeEngine_SVF::computeModBuffers (juce::AudioBuffer<float>& modSources, int numSamples)
{
    fillDepthRows (modSources, numSamples);
}

void VoSkein_FilterModeEngine_SVF::parameterChanged (const juce::String& id, float value)
{
    if (id == "svf_cf")                 svfUnit->setCutoff (value);
    else if (id == "svf_reso")          resonance.knob.store (value);
    else if (id == "svf_mode")          mode.knob.store (value);
    else if (id == "svf_drive")         drive.knob.store (value);
    else if (id == "svf_offset")        offset.knob.store (value);
    else if (id == "svf_drive_prepost") drivePost.store (value > 0.0f);
    else if (id == "svf_cf_smth")       svfUnit->setCutoffSmoothing (value);
    else if (id == "svf_offset_range")  offsetRange.store (juce::jlimit (1.0f, 3.0f, value + 1.0f));
    else if (id == "svf_lfo_wave")      lfo.setWave (value);
    else if (id == "svf_lfo_rate")
    {
        rateKnob.store (value);
        if (! lfo.isSynced())
            lfo.setRateHz (VoLfo::freeRateHzFor (value));
    }
    else if (id == "svf_lfo_syncrate")  lfo.setSyncRate (value);
    else if (id == "svf_lfo_sync")
    {
        lfo.setSync (value);
        if (! lfo.isSynced())
            lfo.setRateHz (VoLfo::freeRateHzFor (rateKnob.load()));
    }
    else if (id == "svf_lfo_phase")     lfo.setPhaseOffset (value);
    else if (id == "svf_lfo_depth")     depth.knob.store ((value - 0.5f) * 2.0f);
    else                                setModDepth (id, value);
}

float VoSkein_FilterModeEngine_SVF::rampedUnit (BlockRamp& ramp, int target) noexcept
{
    // The knob plus the target's mod value is clamped to 0..1, ramped, and the ramp's output is
    // clamped again.
    const auto goal = juce::jlimit (0.0f, 1.0f, ramp.knob.load() + modAtRowStart (target));
    return juce::jlimit (0.0f, 1.0f, ramp.step (goal));
}

void VoSkein_FilterModeEngine_SVF::process (juce::dsp::ProcessContextReplacing<float>& context,
                                            juce::AudioBuffer<float>& modSources,
                                            float ppqPosition, bool isPlaying, int numSamples)
{
    auto& hostBlock = context.getOutputBlock();
    const auto numChannels = juce::jmin ((size_t) 2, hostBlock.getNumChannels(), (size_t) spec.numChannels);
    // n is also bounded by the LFO buffer, so samples beyond maxBlock are left as they came.
    const auto n = juce::jmin ((size_t) juce::jmax (0, numSamples), hostBlock.getNumSamples(), lfoBlock.getNumSamples());

    if (n == 0 || numChannels == 0)
        return;

    auto block = hostBlock.getSubsetChannelBlock (0, numChannels).getSubBlock (0, n);
    // Halved for headroom, then doubled again after downsampling.
    block.multiplyBy (0.5f);

    computeModBuffers (modSources, (int) n);

    auto upBlock = oversampling->processSamplesUp (block).getSubsetChannelBlock (0, numChannels);
    juce::dsp::ProcessContextReplacing<float> upContext (upBlock);

    const auto d = drive.step (juce::jlimit (0.0f, 1.0f, drive.knob.load() + modAtRowStart (driveTarget)));
    const auto driveGain = 1.0f + 29.0f * d * d;
    const auto post = drivePost.load();

    // Without drivePost the shaper acts before the filter; with it, the shaper acts on the
    // filter's output.
    if (! post)
        applyDrive (driveShaper, upContext, driveGain);

    const auto res = rampedUnit (resonance, resonanceTarget);
    const auto morph = rampedUnit (mode, modeTarget);

    const auto range = offsetRange.load();
    const auto offsetKnob = juce::jlimit (0.0f, 1.0f, offset.knob.load() + modAtRowStart (offsetTarget));
    // The knob 0..1 maps linearly onto −range..+range octaves. For example, range 2 and knob 0.75
    // give 2·2·0.75 − 2 = 1 octave.
    const auto octaves = juce::jlimit (-range, range, offset.step (2.0f * range * offsetKnob - range));

    lfo.syncToHost (ppqPosition, isPlaying);

    // The depth knob was stored as −1..1, so a negative depth inverts the LFO.
    const auto lfoDepth = juce::jlimit (-maxLfoDepth, maxLfoDepth, depth.step (depth.knob.load()));
    auto lfoOut = lfoBlock.getSubBlock (0, n);
    lfo.process (lfoOut, (int) n);
    lfoOut.multiplyBy (lfoDepth);

    // An active cutoff row adds to the LFO, one value per host sample like it.
    if (isModTargetActive (cutoffTarget))
        if (const auto* row = getModRow (cutoffTarget))
            juce::FloatVectorOperations::add (lfoOut.getChannelPointer (0), row, (int) juce::jmin (n, (size_t) modRowLength));

    // Passes the oversampled length; the unit reads lfoOut at index i / 2.
    svfUnit->process (upContext, lfoOut.getChannelPointer (0), res, morph, octaves, (int) upBlock.getNumSamples());

    if (post)
        applyDrive (driveShaper, upContext, driveGain);

    oversampling->processSamplesDown (block);
    block.multiplyBy (2.0f);

    // Records the values this block used.
    lastControls = { driveGain, res, morph, octaves, lfoDepth };
}
}
