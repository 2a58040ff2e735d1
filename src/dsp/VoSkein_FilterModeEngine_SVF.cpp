/*
 * Runs the SVF filter mode: it maps parameter IDs onto atomics, then per host block steps its
 * control ramps once, builds a per-sample cutoff modulation from the LFO and the cutoff modulation
 * row, and sends both channels through up-sampling, drive, the state-variable unit and
 * down-sampling in fixed chunks. Modulation rows come in through setModBuffers() and are filled
 * from the depths by computeModBuffers(), which process() calls itself before it reads any row.
 * prepare() must run before process(), since it sizes the LFO buffer that caps the block length.
 */
#include "VoSkein_FilterModeEngine_SVF.h"

namespace
{
    // Upper bound on the size of the LFO depth, applied to the -1..1 depth knob in process().
    constexpr float maxLfoDepth = 0.9999f;
}

VoSkein_FilterModeEngine_SVF::VoSkein_FilterModeEngine_SVF()
{
    // Must be set before initialise(), which passes it to the new unit as its rate multiplier.
    oversamplingOrder = 1;
    initialise();
}

VoSkein_FilterModeEngine_SVF::~VoSkein_FilterModeEngine_SVF()
{
    // The block view points into lfoMemory, so it is emptied before that memory is freed.
    lfoBlock = {};
    lfoMemory.free();
    svfUnit.reset();
}

void VoSkein_FilterModeEngine_SVF::initialise()
{
    svfUnit = std::make_unique<VoSvfUnit>();
    svfUnit->setRateMultiplier ((float) oversamplingOrder);

    // Each name is registered with the suffixes 1 and 2 for the two modulation sources, e.g.
    // "svf_cf_mod2" routes source 2 to cutoffTarget.
    fillModRouting ({ { modeTarget, "svf_mode_mod" },
                      { driveTarget, "svf_drive_mod" },
                      { cutoffTarget, "svf_cf_mod" },
                      { resonanceTarget, "svf_reso_mod" },
                      { offsetTarget, "svf_offset_mod" } });
    reset();
}

void VoSkein_FilterModeEngine_SVF::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    lfo.prepare (spec);

    // A zero maximum block size still gets a one-sample buffer.
    const auto maxBlock = (size_t) juce::jmax ((juce::uint32) 1, spec.maximumBlockSize);

    lfoBlock = {};
    lfoMemory.free();
    // One channel, 16-byte aligned, holding the LFO output (later the summed cutoff modulation)
    // for one block.
    lfoBlock = juce::dsp::AudioBlock<float> (lfoMemory, 1, maxBlock, 16);
    lfoBlock.clear();

    svfUnit->prepare (spec);

    // The ramps take the new sample rate here; the reset() below then settles them on their
    // current values.
    for (auto* ramp : { &drive, &resonance, &mode, &offset, &depth })
        ramp->reset (spec.sampleRate);

    reset();
}

void VoSkein_FilterModeEngine_SVF::reset()
{
    svfUnit->reset();
    halfBand.reset();
    forgetClearedRows();
    lfo.reset();

    for (auto* ramp : { &drive, &resonance, &mode, &offset, &depth })
        ramp->settle();
}

void VoSkein_FilterModeEngine_SVF::restart()
{
    reset();
    svfUnit->jumpCutoffAtNextBlock();

    // The next step() of each ramp lands on its goal at once instead of gliding to it.
    for (auto* ramp : { &drive, &resonance, &mode, &offset, &depth })
        ramp->jumpAtNextStep();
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
        // Kept so that switching sync off can restore the free rate of the last rate knob.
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
    // Knob plus the first sample of the modulation row, clamped to 0..1; the ramp then moves once
    // per block toward that goal.
    const auto goal = juce::jlimit (0.0f, 1.0f, ramp.knob.load() + modAtRowStart (target));
    return juce::jlimit (0.0f, 1.0f, ramp.step (goal));
}

void VoSkein_FilterModeEngine_SVF::process (juce::dsp::ProcessContextReplacing<float>& context,
                                            juce::AudioBuffer<float>& modSources,
                                            float ppqPosition, bool isPlaying, int numSamples)
{
    auto& hostBlock = context.getOutputBlock();
    const auto numChannels = juce::jmin ((size_t) 2, hostBlock.getNumChannels(), (size_t) spec.numChannels);
    // A negative numSamples counts as zero, and a block never runs past the LFO buffer sized in
    // prepare().
    const auto n = juce::jmin ((size_t) juce::jmax (0, numSamples), hostBlock.getNumSamples(), lfoBlock.getNumSamples());

    if (n == 0 || numChannels == 0)
        return;

    computeModBuffers (modSources, (int) n);

    const auto d = drive.step (juce::jlimit (0.0f, 1.0f, drive.knob.load() + modAtRowStart (driveTarget)));
    // Drive 0..1 maps to gain 1..30 along a square law, e.g. d = 0.5 gives 1 + 29 * 0.25 = 8.25.
    const auto driveGain = 1.0f + 29.0f * d * d;
    const auto post = drivePost.load();

    const auto res = rampedUnit (resonance, resonanceTarget);
    const auto morph = rampedUnit (mode, modeTarget);

    const auto range = offsetRange.load();
    const auto offsetKnob = juce::jlimit (0.0f, 1.0f, offset.knob.load() + modAtRowStart (offsetTarget));
    // Knob 0..1 spans -range..+range octaves, e.g. range 2 and knob 0.75 give 2 * 2 * 0.75 - 2 = 1
    // octave; the ramp moves in octaves.
    const auto octaves = juce::jlimit (-range, range, offset.step (2.0f * range * offsetKnob - range));

    lfo.syncToHost (ppqPosition, isPlaying);

    const auto lfoDepth = juce::jlimit (-maxLfoDepth, maxLfoDepth, depth.step (depth.knob.load()));
    const auto* cutoffRow = isModTargetActive (cutoffTarget) ? getModRow (cutoffTarget) : nullptr;
    auto lfoOut = lfoBlock.getSubBlock (0, n);
    const float* cutoffMod = nullptr;   // none: the cutoff follows its knob alone

    // The LFO is only rendered when something uses it; otherwise cutoffMod stays null.
    if (lfoDepth != 0.0f || cutoffRow != nullptr)
    {
        lfo.process (lfoOut, (int) n);
        lfoOut.multiplyBy (lfoDepth);

        // An active cutoff row adds to the LFO, one value per host sample like it.
        if (cutoffRow != nullptr)
            juce::FloatVectorOperations::add (lfoOut.getChannelPointer (0), cutoffRow, (int) juce::jmin (n, (size_t) modRowLength));

        cutoffMod = lfoOut.getChannelPointer (0);
    }
    else
    {
        // The wave times 0 is 0: only its phase moves on.
        lfo.advance ((int) n);
    }

    svfUnit->beginBlock (res, morph, octaves);

    auto* left = hostBlock.getChannelPointer (0);
    auto* right = numChannels > 1 ? hostBlock.getChannelPointer (1) : nullptr;
    const auto scale = driveScale.forGain (driveGain);

    // The same loop is instantiated with scalar or native SIMD lanes, chosen by the base's flag.
    if (scalarLanes)
        runLanes<VoLanes::Scalar> (left, right, (int) n, cutoffMod, scale, post);
    else
        runLanes<VoLanes::Native> (left, right, (int) n, cutoffMod, scale, post);

    // When endBlock() returns false, the oversampler history is dropped and the processed part of
    // the output is silenced.
    if (! svfUnit->endBlock())
    {
        halfBand.reset();
        hostBlock.getSubsetChannelBlock (0, numChannels).getSubBlock (0, n).clear();
    }

    lastControls = { driveGain, res, morph, octaves, lfoDepth };
}

template <typename V>
void VoSkein_FilterModeEngine_SVF::runLanes (float* left, float* right, int n, const float* cutoffMod,
                                             VoDriveScale shaping, bool post) noexcept
{
    // The unit runs at twice the host rate: a chunk of its 32 samples is 16 host samples,
    // and each modulation value (one per host sample) serves two of its samples. Each chunk
    // goes through three short loops (few live registers each) over lane sets of
    // (left even, left odd, right even, right odd).
    constexpr int chunk = VoSvfUnit::updateInterval / 2;
    // Four floats per host sample: left even, left odd, right even, right odd.
    alignas (16) float lanes[4 * chunk];

    auto& unit = *svfUnit;

    for (int start = 0; start < n; start += chunk)
    {
        // The last chunk of a block may be shorter than chunk.
        const auto length = juce::jmin (chunk, n - start);
        auto* chunkRight = right != nullptr ? right + start : nullptr;

        // The cutoff smoothing of the chunk's later samples runs alongside the up-sampling.
        unit.beginChunk (cutoffMod, start);
        // Stepped by the up-sampling callback as a local copy, then written back so the next chunk
        // continues from its state.
        auto smoother = unit.cutoffSmoother();

        halfBand.upToLanes<V> (left + start, chunkRight, length, 0.5f, lanes,
                               [&] (V x, int i) noexcept
                               {
                                   // Each later host sample takes two smoothing steps, one for
                                   // each of its two oversampled samples.
                                   if (i > 0)
                                       smoother.stepTwo (unit.cutoffTarget (cutoffMod, start + i), VoSvfUnit::smoothsInPairs);

                                   // Pre-filter drive; the 0.5 above halves the input before it,
                                   // and the 2.0 in down-sampling restores the level.
                                   return post ? x : shaping.apply (x);
                               });

        unit.cutoffSmoother() = smoother;
        // The filter state is copied into lanes here and written back to the unit by
        // filter.store() after the chunk.
        VoSvfUnit::Lanes<V> filter (unit);
        filter.loadCoefficients (unit);

        for (int i = 0; i < length; ++i)
        {
            const auto up = V::load (lanes + 4 * i);
            // Lanes 0 and 2 carry the even samples of left and right and are filtered first, then
            // the odd samples, so each channel advances in time order.
            const auto even = filter.tick (VoLanes::shuffle<0, 2, 0, 2> (up));
            const auto odd = filter.tick (VoLanes::shuffle<1, 3, 1, 3> (up));
            // Puts the results back in the order (left even, left odd, right even, right odd) that
            // down-sampling expects.
            const auto filtered = VoLanes::interleaveLow (even, odd);
            (post ? shaping.apply (filtered) : filtered).store (lanes + 4 * i);
        }

        filter.store (unit);
        halfBand.downFromLanes<V> (lanes, length, 2.0f, left + start, chunkRight);
    }
}
