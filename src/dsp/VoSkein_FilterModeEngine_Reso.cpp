/*
 * Runs three resonant band-pass units in parallel at twice the host rate and mixes them to stereo.
 * Each block scales the input and steps the per-block controls, some offset by the mean of their
 * modulation row. It renders LFO 1, LFO 2 and the envelope into controlBuffer and combines them by
 * routing mode into one cutoff row per band. runLanes() then up-samples 16 host samples at a time,
 * drives, filters and mixes with the placement gains, and down-samples. A block that any unit ends
 * non-finite is silenced.
 */
#include "VoSkein_FilterModeEngine_Reso.h"

namespace
{
    using Placement = VoSkein_FilterModeEngine_Reso::Placement;
    using Block = juce::dsp::AudioBlock<float>;

    constexpr float inputScale = 0.7f;       // headroom for the resonant peaks
    // Applied by downFromLanes() to the mixed band output.
    constexpr float outputScale = 1.8f;
    // Used on both sides for a centred band, and for every band of a mono block; mixGains() halves
    // it to about 0.354.
    constexpr float centreGain = 0.707f;
    // LFO 2's free rate is 1.3 times LFO 1's, so 2 Hz gives 2.6 Hz.
    constexpr float secondLfoRatio = 1.3f;

    // Which band sits where, by routing mode.
    constexpr Placement placements[3][3] = {
        { Placement::centre, Placement::left,   Placement::right },
        { Placement::left,   Placement::centre, Placement::right },
        { Placement::left,   Placement::right,  Placement::centre },
    };

    // The LFO term of each band's cutoff, by routing mode: control channel (0 LFO 1, 1 LFO 2) and sign.
    struct LfoTerm { int channel; float sign; };
    // In mode 0 all three bands follow LFO 1. In mode 1, band 2 follows LFO 2 and band 3 an
    // inverted LFO 1. In mode 2, band 2 follows an inverted LFO 1 and band 3 LFO 2.
    constexpr LfoTerm lfoTerms[3][3] = {
        { { 0, 1.0f }, { 0, 1.0f },  { 0, 1.0f } },
        { { 0, 1.0f }, { 1, 1.0f },  { 0, -1.0f } },
        { { 0, 1.0f }, { 0, -1.0f }, { 1, 1.0f } },
    };

    /** lo..hi, with NaN landing on lo so that a bad value can never index a table. */
    inline float limit (float x, float lo, float hi) noexcept
    {
        // Any comparison with NaN is false, so limit(NaN, 0, 2) returns 0. limit(5, 0, 2) returns
        // 2, and limit(-1, 0, 2) returns 0.
        return x > lo ? (x < hi ? x : hi) : lo;
    }
}

VoSkein_FilterModeEngine_Reso::VoSkein_FilterModeEngine_Reso()
    : sqrtTable (VoSharedTables::sqrt128())
{
    // Set before initialise(), which passes it to each unit's setRateMultiplier().
    oversamplingOrder = 1;
    initialise();
}

VoSkein_FilterModeEngine_Reso::~VoSkein_FilterModeEngine_Reso() = default;

VoSkein_FilterModeEngine_Reso::Placement VoSkein_FilterModeEngine_Reso::placementOf (int routing, int band) noexcept
{
    // An out-of-range routing or band index is clamped onto the nearest row or column of the
    // table.
    return placements[juce::jlimit (0, numModes - 1, routing)][juce::jlimit (0, numBands - 1, band)];
}

void VoSkein_FilterModeEngine_Reso::initialise()
{
    // Replaces every unit with a new one, so any cutoff or filter memory the old units held is
    // gone.
    bandUnits.clear();
    for (int b = 0; b < numBands; ++b)
        bandUnits.add (new VoBandPassUnit())->setRateMultiplier ((float) oversamplingOrder);

    // The ramps run at 44.1 kHz until prepare() gives the host rate.
    for (auto* ramp : { &driveAmount, &resonance, &spread, &lfoDepth, &envDepth })
        ramp->reset (44100.0);

    // Registers each modulation target with the id of the parameter that sets its depth;
    // setModDepth() handles those ids.
    fillModRouting ({ { resonanceTarget, "reso_reso_mod" }, { spreadTarget, "reso_sprd_mod" },
                      { lfoDepthTarget, "reso_lfodep_mod" }, { envDepthTarget, "reso_envfdep_mod" } });

    envFollower.updateCoefficients();
    // The spread gains must exist before the first block, because process() recomputes them only
    // when the spread moves.
    computeSpreadGains (spread.value.getCurrentValue());
}

void VoSkein_FilterModeEngine_Reso::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;

    lfo1.prepare (spec);
    lfo2.prepare (spec);
    envFollower.prepare (spec);

    // At least one sample. process() refuses any longer block, since controlBuffer's three rows
    // (LFO 1, LFO 2, envelope) have this length.
    preparedBlockSize = juce::jmax (1, (int) spec.maximumBlockSize);
    controlBuffer.setSize (3, preparedBlockSize);

    // Coefficients for the host rate, although the units run at twice it.
    for (auto* unit : bandUnits)
        unit->prepare (spec);

    // The ramps take the host rate here, and the reset() that follows settles them.
    for (auto* ramp : { &driveAmount, &resonance, &spread, &lfoDepth, &envDepth })
        ramp->reset (spec.sampleRate);

    reset();
}

void VoSkein_FilterModeEngine_Reso::reset()
{
    for (auto* unit : bandUnits)
        unit->reset();

    lfo1.reset();
    lfo2.reset();
    envFollower.reset();
    halfBand.reset();
    forgetClearedRows();

    controlBuffer.clear();

    for (auto* ramp : { &driveAmount, &resonance, &spread, &lfoDepth, &envDepth })
        ramp->settle();

    // A prepare may have ended a spread ramp early: the gains follow the value it left.
    computeSpreadGains (spread.value.getCurrentValue());
}

void VoSkein_FilterModeEngine_Reso::restart()
{
    // reset() runs first. The jumps requested afterwards make the next block's cutoffs and control
    // ramps land on their targets at once instead of gliding.
    reset();
    envFollower.restart();

    for (auto* unit : bandUnits)
        unit->jumpCutoffAtNextBlock();

    for (auto* ramp : { &driveAmount, &resonance, &spread, &lfoDepth, &envDepth })
        ramp->jumpAtNextStep();
}

void VoSkein_FilterModeEngine_Reso::setBpm (float bpm)
{
    lfo1.setBpm (bpm);
    lfo2.setBpm (bpm);
}

void VoSkein_FilterModeEngine_Reso::setModBuffers (float* const* rows, int numSamples, int numRows)
{
    storeModRows (rows, numSamples, numRows);
}

int VoSkein_FilterModeEngine_Reso::getLatencySamples()
{
    // The engine's latency is that of its oversampler alone.
    return getOversamplerLatency();
}

void VoSkein_FilterModeEngine_Reso::computeModBuffers (juce::AudioBuffer<float>& modSources, int numSamples)
{
    fillDepthRows (modSources, numSamples);
}

void VoSkein_FilterModeEngine_Reso::setFreeRates (float knob) noexcept
{
    // Both LFOs derive their rate from the same knob, with LFO 2 faster by secondLfoRatio.
    const auto hz = VoLfo::freeRateHzFor (knob);
    lfo1.setRateHz (hz);
    lfo2.setRateHz (secondLfoRatio * hz);
}

void VoSkein_FilterModeEngine_Reso::parameterChanged (const juce::String& id, float value)
{
    // The three band cutoff ids are checked first and go straight to their unit. The envelope
    // depth maps 0..1 onto -1..+1, and ids not handled below fall through to setModDepth().
    const juce::StringRef bandIds[] = { "reso_bp1", "reso_bp2", "reso_bp3" };

    for (int b = 0; b < numBands; ++b)
        if (id == bandIds[b])
        {
            bandUnits[b]->setCutoff (value);
            return;
        }

    // The mode goes through limit() before the int cast, so NaN becomes 0 and 1.7 truncates to 1.
    if (id == "reso_mode")               mode.store (juce::jlimit (0, numModes - 1, (int) limit (value, 0.0f, 2.0f)));
    else if (id == "reso_cfsmooth")      { for (auto* unit : bandUnits) unit->setCutoffSmoothing (value); }
    else if (id == "reso_reso")          resonance.knob.store (value);
    else if (id == "reso_sprd")          spread.knob.store (value);
    else if (id == "reso_lfo_dep")       lfoDepth.knob.store (value);
    else if (id == "reso_envf_dep")      envDepth.knob.store (2.0f * value - 1.0f);
    else if (id == "reso_drive_onoff")   driveOn.store (value > 0.0f);
    else if (id == "reso_drive_drive")   driveAmount.knob.store (value);
    else if (id == "reso_lfo_wave")      { lfo1.setWave (value); lfo2.setWave (value); }
    else if (id == "reso_lfo_rate")
    {
        // The free-rate knob is kept even while the LFOs are synced, so switching sync off later
        // restores this rate.
        freeRateKnob.store (value);
        if (! lfo1.isSynced())
            setFreeRates (value);
    }
    else if (id == "reso_lfo_syncrate")  { lfo1.setSyncRate (value); lfo2.setSyncRate (value); }
    else if (id == "reso_lfo_sync")
    {
        lfo1.setSync (value);
        lfo2.setSync (value);
        // Both LFOs get the same sync setting, so LFO 1's state stands for both.
        if (! lfo1.isSynced())
            setFreeRates (freeRateKnob.load());
    }
    else if (id == "reso_lfo_phase")     { lfo1.setPhaseOffset (value); lfo2.setPhaseOffset (value); }
    else if (id == "reso_envf_atk")      envFollower.setAttack (value);
    else if (id == "reso_envf_rel")      envFollower.setRelease (value);
    else if (id == "reso_envf_gain")     envFollower.setGain (value);
    else                                 setModDepth (id, value);
}

float VoSkein_FilterModeEngine_Reso::stepControl (BlockRamp& ramp, int target, float lo, float hi, int numSamples) noexcept
{
    auto goal = ramp.knob.load();

    if (isModTargetActive (target))
        goal = limit (goal + modRowMean (target, numSamples), lo, hi);

    return ramp.step (goal);
}

void VoSkein_FilterModeEngine_Reso::computeSpreadGains (float s) noexcept
{
    // Records which spread the gains belong to, for the change test in process().
    spreadOfGains = s;
    // Spread 0 gives sqrt(0.5), about 0.707 on both sides, the same as centreGain. Spread 0.9999
    // gives about 0.995 and 0.1. The unchecked lookup needs inputs within 0..1, hence limit().
    spreadGainLeft = sqrtTable.processSampleUnchecked (limit (0.5f + 0.49f * s, 0.0f, 1.0f));
    spreadGainRight = sqrtTable.processSampleUnchecked (limit (0.5f - 0.49f * s, 0.0f, 1.0f));
}

void VoSkein_FilterModeEngine_Reso::process (juce::dsp::ProcessContextReplacing<float>& context,
                                             juce::AudioBuffer<float>& modSources,
                                             float ppqPosition, bool isPlaying, int numSamples)
{
    auto& hostBlock = context.getOutputBlock();
    // At most two channels, and no more than prepare() was given; any others pass through
    // untouched.
    const auto numChannels = juce::jmin ((int) hostBlock.getNumChannels(), (int) spec.numChannels, 2);
    const auto n = juce::jmin (numSamples, (int) hostBlock.getNumSamples());

    // A block longer than the prepared size is left unprocessed, because the control rows could
    // not hold it.
    if (n <= 0 || numChannels <= 0 || n > preparedBlockSize)
        return;

    auto block = hostBlock.getSubsetChannelBlock (0, (size_t) numChannels).getSubBlock (0, (size_t) n);
    juce::dsp::ProcessContextReplacing<float> hostContext (block);
    // Scaled in place, before the envelope follower reads hostContext, which wraps this same
    // block.
    block.multiplyBy (inputScale);

    // Must come before the control steps below, which read the modulation rows filled here.
    computeModBuffers (modSources, n);

    const auto d = driveAmount.step (driveAmount.knob.load());
    // d = 0 gives a gain of 1, d = 0.5 gives 1 + 29 * 0.25 = 8.25, and d = 1 gives 30.
    lastControls.driveGain = 1.0f + 29.0f * d * d;

    lfo1.syncToHost (ppqPosition, isPlaying);
    lfo2.syncToHost (ppqPosition, isPlaying);

    const auto routing = mode.load();
    // runModulators() sets lastControls.lfoDepth and envDepth, which fillCutoffRows() reads to
    // decide what each row holds.
    runModulators (hostContext, routing, n);
    fillCutoffRows (routing, n);

    lastControls.resonance = limit (stepControl (resonance, resonanceTarget, 0.0f, 1.0f, n), 0.0f, 1.0f);

    // The gains come from a table lookup: only worth redoing when the spread moved.
    lastControls.spread = stepControl (spread, spreadTarget, 0.0f, 0.9999f, n);
    if (lastControls.spread != spreadOfGains)
        computeSpreadGains (lastControls.spread);

    for (auto* unit : bandUnits)
        unit->beginBlock (lastControls.resonance);

    auto* left = block.getChannelPointer (0);
    auto* right = numChannels > 1 ? block.getChannelPointer (1) : nullptr;
    const auto drive = driveScale.forGain (lastControls.driveGain);
    const auto withDrive = driveOn.load();

    // The same lane code runs instantiated with VoLanes::Scalar instead of VoLanes::Native.
    if (scalarLanes)
        runLanes<VoLanes::Scalar> (left, right, n, drive, withDrive, routing);
    else
        runLanes<VoLanes::Native> (left, right, n, drive, withDrive, routing);

    auto finite = true;
    for (auto* unit : bandUnits)
        finite = unit->endBlock() && finite;

    if (! finite)
    {
        // The half-band memory is cleared along with the output, so non-finite values do not carry
        // into the next block.
        halfBand.reset();
        block.clear();
    }
}

// firstTwo holds band 1 left, band 1 right, band 2 left and band 2 right; third holds band 3 left,
// band 3 right and two zeros. Every gain is halved. A side band takes the larger spread gain on
// its own side: with spread 0.9999 a left band gets 0.5 * 0.995 left and 0.5 * 0.1 right.
void VoSkein_FilterModeEngine_Reso::mixGains (int routing, int numChannels, float* firstTwo, float* third) const noexcept
{
    float* lanes[] = { firstTwo, firstTwo + 2, third };

    for (int b = 0; b < numBands; ++b)
    {
        auto gainLeft = centreGain, gainRight = centreGain;
        const auto place = placements[routing][b];

        if (numChannels == 2 && place != Placement::centre)
        {
            gainLeft = place == Placement::left ? spreadGainLeft : spreadGainRight;
            gainRight = place == Placement::left ? spreadGainRight : spreadGainLeft;
        }

        lanes[b][0] = 0.5f * gainLeft;
        lanes[b][1] = 0.5f * gainRight;
    }

    // Band 3 contributes only to lanes 0 and 1 of the mix.
    third[2] = third[3] = 0.0f;
}

template <typename V>
void VoSkein_FilterModeEngine_Reso::runLanes (float* left, float* right, int n, VoDriveScale drive,
                                              bool withDrive, int routing) noexcept
{
    // The units run at twice the host rate: a chunk of their 32 samples is 16 host samples,
    // and each cutoff-row value (one per host sample) serves two of their samples. Each chunk
    // goes through three short loops (few live registers each) over lane sets of
    // (left even, left odd, right even, right odd).
    constexpr int chunk = VoBandPassUnit::updateInterval / 2;
    // One set of four up-sampled values per host sample of the chunk.
    alignas (16) float lanes[4 * chunk];

    alignas (16) float gains12[4], gains3[4];
    // The gains stay fixed for the whole block; with no right pointer every band is centred.
    mixGains (routing, right != nullptr ? 2 : 1, gains12, gains3);
    const auto mixFirstTwo = V::load (gains12);
    const auto mixThird = V::load (gains3);

    auto& band1 = *bandUnits.getUnchecked (0);
    auto& band2 = *bandUnits.getUnchecked (1);
    auto& band3 = *bandUnits.getUnchecked (2);

    const auto* row1 = cutoffRows[0];
    const auto* row2 = cutoffRows[1];
    const auto* row3 = cutoffRows[2];

    for (int start = 0; start < n; start += chunk)
    {
        // The last chunk may be shorter: a 40-sample block runs as chunks of 16, 16 and 8.
        const auto length = juce::jmin (chunk, n - start);
        auto* chunkRight = right != nullptr ? right + start : nullptr;

        // The cutoff smoothing of the chunk's later samples runs alongside the up-sampling.
        band1.beginChunk (row1, start);
        band2.beginChunk (row2, start);
        band3.beginChunk (row3, start);
        // Copied out so the up-sampling callback steps local smoothers; they are written back into
        // the units after it.
        auto smoother1 = band1.cutoffSmoother(), smoother2 = band2.cutoffSmoother(), smoother3 = band3.cutoffSmoother();
        constexpr auto inPairs = VoBandPassUnit::smoothsInPairs;

        // The callback gets each up-sampled lane vector with its host-sample index i. For every
        // sample after the first, it steps each cutoff smoother by two unit samples, then returns
        // the vector, driven when drive is on.
        halfBand.upToLanes<V> (left + start, chunkRight, length, 1.0f, lanes,
                               [&] (V x, int i) noexcept
                               {
                                   if (i > 0)
                                   {
                                       smoother1.stepTwo (band1.cutoffTarget (row1, start + i), inPairs);
                                       smoother2.stepTwo (band2.cutoffTarget (row2, start + i), inPairs);
                                       smoother3.stepTwo (band3.cutoffTarget (row3, start + i), inPairs);
                                   }

                                   return withDrive ? drive.apply (x) : x;
                               });

        band1.cutoffSmoother() = smoother1;
        band2.cutoffSmoother() = smoother2;
        band3.cutoffSmoother() = smoother3;

        // bands12 runs band 1 in lanes 0 and 1 and band 2 in lanes 2 and 3, matching the gain
        // layout. bands3 carries band 3 in both halves.
        VoBandPassUnit::Lanes<V> bands12 (band1, band2), bands3 (band3, band3);
        bands12.loadCoefficients (band1, band2);
        bands3.loadCoefficients (band3, band3);

        // Input in lanes (left, right, left, right); the mix of the three bands in lanes 0 and 1.
        const auto filterAndMix = [&] (V x) noexcept
        {
            // Adding the high half folds band 2's lanes onto band 1's, so lanes 0 and 1 end up
            // holding the left and right sums.
            const auto firstTwo = mixFirstTwo * bands12.tick (x);
            return (firstTwo + VoLanes::highHalf (firstTwo)) + mixThird * bands3.tick (x);
        };

        // Even before odd: they are successive samples at the doubled rate, and each filter's
        // memory must see them in time order. Results go back into lanes in place for
        // downFromLanes().
        for (int i = 0; i < length; ++i)
        {
            const auto up = V::load (lanes + 4 * i);
            const auto even = filterAndMix (VoLanes::shuffle<0, 2, 0, 2> (up));
            const auto odd = filterAndMix (VoLanes::shuffle<1, 3, 1, 3> (up));
            VoLanes::interleaveLow (even, odd).store (lanes + 4 * i);
        }

        // The filter memory returns to the units so the next chunk continues from it.
        bands12.store (band1, band2);
        bands3.store (band3, band3);
        // Down-samples this chunk with outputScale back into the host buffers in place.
        halfBand.downFromLanes<V> (lanes, length, outputScale, left + start, chunkRight);
    }
}

void VoSkein_FilterModeEngine_Reso::runModulators (juce::dsp::ProcessContextReplacing<float>& hostContext,
                                                   int routing, int numSamples) noexcept
{
    // One ramp step per block, clamped to 0..1 and kept in lastControls for fillCutoffRows().
    const auto depth = limit (stepControl (lfoDepth, lfoDepthTarget, 0.0f, 1.0f, numSamples), 0.0f, 1.0f);
    lastControls.lfoDepth = depth;

    auto control = Block (controlBuffer).getSubBlock (0, (size_t) numSamples);
    auto first = control.getSingleChannelBlock (0);
    auto second = control.getSingleChannelBlock (1);
    auto envelope = control.getSingleChannelBlock (2);

    lfo1.process (first, numSamples);
    // Row 0 is LFO 1 scaled by the depth.
    first.multiplyBy (depth);

    // LFO 2 is bipolar, and only routing modes 1 and 2 use it.
    if (routing == 0)
    {
        // In mode 0 no band reads row 1, so LFO 2 is not run and the row is zeroed.
        second.clear();
    }
    else
    {
        lfo2.process (second, numSamples);
        // x becomes 2 * depth * x - depth: with depth 0.5, 0 maps to -0.5 and 1 to +0.5.
        second.multiplyBy (2.0f * depth).add (-depth);
    }

    const auto envAmount = limit (stepControl (envDepth, envDepthTarget, -1.0f, 1.0f, numSamples), -1.0f, 1.0f);
    lastControls.envDepth = envAmount;

    // The follower runs only when its depth is non-zero. Otherwise row 2 is zeroed so it never
    // holds a stale envelope.
    if (envAmount != 0.0f)
    {
        envFollower.process (envelope, hostContext, numSamples);
        envelope.multiplyBy (envAmount);
    }
    else
    {
        envelope.clear();
    }
}

void VoSkein_FilterModeEngine_Reso::fillCutoffRows (int routing, int numSamples) noexcept
{
    using V = VoLanes::Native;
    const auto withLfo = lastControls.lfoDepth > 0.0f;
    const auto withEnvelope = lastControls.envDepth != 0.0f;
    const auto* envelope = controlBuffer.getReadPointer (2);

    for (int b = 0; b < numBands; ++b)
    {
        // A band gets a null row when the modulation rows are shorter than the block, and
        // runLanes() receives that null pointer.
        auto* row = modRowLength >= numSamples ? getModRow (b) : nullptr;
        cutoffRows[(size_t) b] = row;

        if (row == nullptr)
            continue;

        if (! (withLfo || withEnvelope))
        {
            // With both depths at zero the row is cleared rather than left holding the last
            // block's values.
            juce::FloatVectorOperations::clear (row, numSamples);
            continue;
        }

        // One pass of what clearing, adding the signed LFO and the envelope, and clipping
        // to -1..1 would give, operation for operation.
        const auto term = lfoTerms[routing][b];
        const auto* lfo = controlBuffer.getReadPointer (term.channel);
        const auto sign = term.sign;
        int i = 0;

        // Four samples per vector; the scalar loop below handles the last numSamples % 4.
        for (; i + 4 <= numSamples; i += 4)
        {
            auto x = V::broadcast (0.0f);

            if (withLfo)
                x = x + V::load (lfo + i) * V::broadcast (sign);

            if (withEnvelope)
                x = x + V::load (envelope + i);

            VoLanes::max (VoLanes::min (x, V::broadcast (1.0f)), V::broadcast (-1.0f)).store (row + i);
        }

        for (; i < numSamples; ++i)
        {
            auto x = 0.0f;

            if (withLfo)
                x = x + lfo[i] * sign;

            if (withEnvelope)
                x = x + envelope[i];

            // Minimum before maximum, as in the vector loop, so both loops give identical results.
            x = x < 1.0f ? x : 1.0f;
            row[i] = x > -1.0f ? x : -1.0f;
        }
    }
}
