/*
 * Runs three resonant band-pass units side by side on a twice-oversampled copy of the input, then
 * mixes them back into the block with a routing mode that sets which band sits left, centre or
 * right. For each block, process scales the input, upsamples it and may drive it. runModulators
 * then fills a three-row control buffer (LFO 1, LFO 2, envelope), and fillCutoffRows turns it into
 * one cutoff row per band. runBands filters a separate copy per band, and mixBands sums the copies
 * over the oversampled signal before it is downsampled. parameterChanged stores knob values in
 * atomics, and process ramps them once per block. prepare sizes the buffers, and process leaves
 * any block longer than that size untouched.
 */
#include "Ref_VoSkein_FilterModeEngine_Reso.h"

// Kept unchanged from before the filter modes ran in SIMD lanes: the comparison tests
// hold the engines to this implementation.
namespace VoReference
{

namespace
{
    using Placement = VoSkein_FilterModeEngine_Reso::Placement;
    using Block = juce::dsp::AudioBlock<float>;

    // The input is scaled by 0.7 before filtering and by 1.8 after, a net 0.7 × 1.8 = 1.26 on the
    // path through the bands.
    constexpr float inputScale = 0.7f;       // headroom for the resonant peaks
    constexpr float outputScale = 1.8f;
    // Gain for a centre band, and for every band in mono. It is close to sqrt(0.5), the side gain
    // at zero spread, so spread 0 gives all bands about the same level.
    constexpr float centreGain = 0.707f;
    // LFO 2 runs at 1.3 times LFO 1's free rate, for example 2.6 Hz against 2 Hz.
    constexpr float secondLfoRatio = 1.3f;

    // Which band sits where, by routing mode.
    constexpr Placement placements[3][3] = {
        { Placement::centre, Placement::left,   Placement::right },
        { Placement::left,   Placement::centre, Placement::right },
        { Placement::left,   Placement::right,  Placement::centre },
    };

    // The LFO term of each band's cutoff, by routing mode: control channel (0 LFO 1, 1 LFO 2) and sign.
    struct LfoTerm { int channel; float sign; };
    // Rows are routing modes and columns are bands. In modes 1 and 2 the centre band follows LFO
    // 2, the left band +LFO 1 and the right band −LFO 1, so the two side cutoffs move against each
    // other. Mode 0 gives every band +LFO 1.
    constexpr LfoTerm lfoTerms[3][3] = {
        { { 0, 1.0f }, { 0, 1.0f },  { 0, 1.0f } },
        { { 0, 1.0f }, { 1, 1.0f },  { 0, -1.0f } },
        { { 0, 1.0f }, { 0, -1.0f }, { 1, 1.0f } },
    };

    /** lo..hi, with NaN landing on lo so that a bad value can never index a table. */
    inline float limit (float x, float lo, float hi) noexcept
    {
        // Both comparisons are false for NaN, so it falls through to lo. For example, limit (NaN,
        // 0, 2) is 0 and limit (5, 0, 2) is 2.
        return x > lo ? (x < hi ? x : hi) : lo;
    }
}

VoSkein_FilterModeEngine_Reso::VoSkein_FilterModeEngine_Reso()
{
    // Order 1 means 1 << 1 = 2 oversampled samples per host sample, which the band-buffer size and
    // the two-samples-per-row reading rely on.
    oversamplingOrder = 1;
    // Builds the oversampler, units, ramps and table at default settings, so that all state exists
    // before prepare rebuilds it for the real spec.
    initialise();
}

VoSkein_FilterModeEngine_Reso::~VoSkein_FilterModeEngine_Reso() = default;

VoSkein_FilterModeEngine_Reso::Placement VoSkein_FilterModeEngine_Reso::placementOf (int routing, int band) noexcept
{
    // Both indices are clamped, so an out-of-range routing or band reads the nearest table entry
    // instead of past the table.
    return placements[juce::jlimit (0, numModes - 1, routing)][juce::jlimit (0, numBands - 1, band)];
}

void VoSkein_FilterModeEngine_Reso::initialise()
{
    // A stereo oversampler for blocks of up to 512 samples, replaced in prepare by one sized from
    // the spec.
    createOversampling (2, (size_t) oversamplingOrder, false, 512);

    bandUnits.clear();
    // The array is cleared first, so running initialise again still leaves exactly numBands units.
    for (int b = 0; b < numBands; ++b)
        bandUnits.add (new VoBandPassUnit())->setRateMultiplier ((float) oversamplingOrder);

    // Ramps run at 44.1 kHz until prepare resets them to the real rate.
    for (auto* ramp : { &driveAmount, &resonance, &spread, &lfoDepth, &envDepth })
        ramp->reset (44100.0);

    // Links each modulation target to the id of its depth parameter.
    fillModRouting ({ { resonanceTarget, "reso_reso_mod" }, { spreadTarget, "reso_sprd_mod" },
                      { lfoDepthTarget, "reso_lfodep_mod" }, { envDepthTarget, "reso_envfdep_mod" } });

    envFollower.updateCoefficients();
    // Square root over 0..1 at 128 points, used by computeSpreadGains for equal-power side gains.
    sqrtTable.initialise ([] (float x) { return std::sqrt (x); }, 0.0f, 1.0f, 128);
    // Sets the gains and their cached spread from the current value, so the first process compares
    // against a real value.
    computeSpreadGains (spread.value.getCurrentValue());
}

void VoSkein_FilterModeEngine_Reso::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    // Rebuilt for the host's channel count and block size. process takes only the channels it uses
    // from the oversampler's output.
    createOversampling (spec.numChannels, (size_t) oversamplingOrder, false, spec.maximumBlockSize);

    lfo1.prepare (spec);
    lfo2.prepare (spec);
    envFollower.prepare (spec);

    const auto channels = juce::jmax (1, (int) spec.numChannels);
    // The floors of 1 keep the buffers non-empty when a spec reports zero. preparedBlockSize is
    // also the longest block process will accept.
    preparedBlockSize = juce::jmax (1, (int) spec.maximumBlockSize);

    // Each band buffer holds one oversampled block, for example 2 × 512 = 1024 samples per
    // channel.
    for (auto& buffer : bandBuffers)
        buffer.setSize (channels, (1 << oversamplingOrder) * preparedBlockSize);

    // Rows 0, 1 and 2 hold LFO 1, LFO 2 and the envelope at host rate, for fillCutoffRows to read.
    controlBuffer.setSize (3, preparedBlockSize);

    // Coefficients for the host rate, although the units run at twice it.
    for (auto* unit : bandUnits)
        unit->prepare (spec);

    for (auto* ramp : { &driveAmount, &resonance, &spread, &lfoDepth, &envDepth })
        ramp->reset (spec.sampleRate);

    // Clears filter, LFO and oversampler state, so nothing left over from the previous settings
    // rings into the new ones.
    reset();
}

void VoSkein_FilterModeEngine_Reso::reset()
{
    for (auto* unit : bandUnits)
        unit->reset();

    for (auto& buffer : bandBuffers)
        buffer.clear();

    lfo1.reset();
    lfo2.reset();
    envFollower.reset();

    if (oversampling != nullptr)
        oversampling->reset();

    controlBuffer.clear();

    // A prepare may have ended a spread ramp early: the gains follow the value it left.
    computeSpreadGains (spread.value.getCurrentValue());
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
    return getOversamplerLatency();
}

void VoSkein_FilterModeEngine_Reso::computeModBuffers (juce::AudioBuffer<float>& modSources, int numSamples)
{
    fillDepthRows (modSources, numSamples);
}

void VoSkein_FilterModeEngine_Reso::setFreeRates (float knob) noexcept
{
    const auto hz = VoLfo::freeRateHzFor (knob);
    lfo1.setRateHz (hz);
    lfo2.setRateHz (secondLfoRatio * hz);
}

void VoSkein_FilterModeEngine_Reso::parameterChanged (const juce::String& id, float value)
{
    // Band cutoff ids are checked first and return at once. Any other id goes down the chain, and
    // an id that matches nothing is handed to setModDepth.
    const juce::StringRef bandIds[] = { "reso_bp1", "reso_bp2", "reso_bp3" };

    for (int b = 0; b < numBands; ++b)
        if (id == bandIds[b])
        {
            bandUnits[b]->setCutoff (value);
            return;
        }

    // The mode truncates the clamped value, so 1.7 gives 1 and NaN gives 0. The envelope-depth
    // knob 0..1 is stored as −1..1, so 0.5 means no envelope.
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
        // The knob is kept so that leaving sync can restore the free rate from it.
        freeRateKnob.store (value);
        // Free rates are applied only while the LFOs are not synced.
        if (! lfo1.isSynced())
            setFreeRates (value);
    }
    else if (id == "reso_lfo_syncrate")  { lfo1.setSyncRate (value); lfo2.setSyncRate (value); }
    else if (id == "reso_lfo_sync")
    {
        lfo1.setSync (value);
        lfo2.setSync (value);
        // Both LFOs received the same sync value, so LFO 1's state stands for the pair.
        if (! lfo1.isSynced())
            setFreeRates (freeRateKnob.load());
    }
    else if (id == "reso_lfo_phase")     { lfo1.setPhaseOffset (value); lfo2.setPhaseOffset (value); }
    else if (id == "reso_envf_atk")      envFollower.setAttack (value);
    else if (id == "reso_envf_rel")      envFollower.setRelease (value);
    else if (id == "reso_envf_gain")     envFollower.setGain (value);
    else                                 setModDepth (id, value);
}

// The goal is the knob value plus, when the target is active, the block's mean of its mod row,
// clamped to lo..hi only in that case. For example, knob 0.8 plus a mean of 0.5 gives a goal of 1.
// The ramp returns one value for the whole block.
float VoSkein_FilterModeEngine_Reso::stepControl (BlockRamp& ramp, int target, float lo, float hi, int numSamples) noexcept
{
    auto goal = ramp.knob.load();

    if (isModTargetActive (target))
        goal = limit (goal + modRowMean (target, numSamples), lo, hi);

    return ramp.step (goal);
}

void VoSkein_FilterModeEngine_Reso::computeSpreadGains (float s) noexcept
{
    // The spread is cached so that process can skip the lookups while it stays still. The gains
    // are sqrt(0.5 ± 0.49 s), whose squares always add to 1. s = 0 gives about 0.707 on both
    // sides, and s = 0.9999 gives about 0.995 and 0.10.
    spreadOfGains = s;
    spreadGainLeft = sqrtTable.processSampleUnchecked (limit (0.5f + 0.49f * s, 0.0f, 1.0f));
    spreadGainRight = sqrtTable.processSampleUnchecked (limit (0.5f - 0.49f * s, 0.0f, 1.0f));
}

void VoSkein_FilterModeEngine_Reso::process (juce::dsp::ProcessContextReplacing<float>& context,
                                             juce::AudioBuffer<float>& modSources,
                                             float ppqPosition, bool isPlaying, int numSamples)
{
    auto& hostBlock = context.getOutputBlock();
    // At most two channels, and no more than both the block and the spec have.
    const auto numChannels = juce::jmin ((int) hostBlock.getNumChannels(), (int) spec.numChannels, 2);
    const auto n = juce::jmin (numSamples, (int) hostBlock.getNumSamples());

    // An empty block, one longer than the buffers were sized for, or a missing oversampler leaves
    // the audio as it came, without even scaling.
    if (n <= 0 || numChannels <= 0 || n > preparedBlockSize || oversampling == nullptr)
        return;

    auto block = hostBlock.getSubsetChannelBlock (0, (size_t) numChannels).getSubBlock (0, (size_t) n);
    juce::dsp::ProcessContextReplacing<float> hostContext (block);
    // Scaled before upsampling, so that the oversampled copy already carries the headroom.
    block.multiplyBy (inputScale);

    // Fills the mod rows before stepControl or fillCutoffRows reads them.
    computeModBuffers (modSources, n);

    // The oversampler's buffer has the prepared channel count; use only the block's channels.
    auto oversampled = oversampling->processSamplesUp (block).getSubsetChannelBlock (0, (size_t) numChannels);
    juce::dsp::ProcessContextReplacing<float> oversampledContext (oversampled);

    // Drive ramps every block even while it is off. The formula 1 + 29 d² gives 1 at d = 0, 8.25
    // at 0.5 and 30 at 1.
    const auto d = driveAmount.step (driveAmount.knob.load());
    lastControls.driveGain = 1.0f + 29.0f * d * d;

    if (driveOn.load())
        applyDrive (driveShaper, oversampledContext, lastControls.driveGain);

    lfo1.syncToHost (ppqPosition, isPlaying);
    lfo2.syncToHost (ppqPosition, isPlaying);

    const auto routing = mode.load();
    // Has to run before fillCutoffRows, which reads the control buffer and the lfoDepth and
    // envDepth values that this call sets.
    runModulators (hostContext, routing, n);
    fillCutoffRows (routing, n);

    // Clamped again because stepControl clamps only when the target is modulated.
    lastControls.resonance = limit (stepControl (resonance, resonanceTarget, 0.0f, 1.0f, n), 0.0f, 1.0f);

    // The gains come from a table lookup: only worth redoing when the spread moved.
    lastControls.spread = stepControl (spread, spreadTarget, 0.0f, 0.9999f, n);
    if (lastControls.spread != spreadOfGains)
        computeSpreadGains (lastControls.spread);

    // Resonance is one value for the whole block; the cutoff varies sample by sample through the
    // rows.
    runBands (oversampled, lastControls.resonance);
    // Writes the mix over the oversampled input, and processSamplesDown then brings it back into
    // block.
    mixBands (oversampled, routing);

    oversampling->processSamplesDown (block);
    block.multiplyBy (outputScale);
}

void VoSkein_FilterModeEngine_Reso::runModulators (juce::dsp::ProcessContextReplacing<float>& hostContext,
                                                   int routing, int numSamples) noexcept
{
    // Depth is clamped to 0..1 whether or not it is modulated.
    const auto depth = limit (stepControl (lfoDepth, lfoDepthTarget, 0.0f, 1.0f, numSamples), 0.0f, 1.0f);
    lastControls.lfoDepth = depth;

    // Views of the first numSamples samples; process has already bounded numSamples by
    // preparedBlockSize.
    auto control = Block (controlBuffer).getSubBlock (0, (size_t) numSamples);
    auto first = control.getSingleChannelBlock (0);
    auto second = control.getSingleChannelBlock (1);
    auto envelope = control.getSingleChannelBlock (2);

    lfo1.process (first, numSamples);
    first.multiplyBy (depth);

    // LFO 2 is bipolar, and only routing modes 1 and 2 use it.
    if (routing == 0)
    {
        // No band reads LFO 2 in mode 0, so its row is zeroed and LFO 2 is not advanced.
        second.clear();
    }
    else
    {
        lfo2.process (second, numSamples);
        // An output x becomes depth·(2x − 1): 0 maps to −depth, 0.5 to 0 and 1 to +depth.
        second.multiplyBy (2.0f * depth).add (-depth);
    }

    const auto envAmount = limit (stepControl (envDepth, envDepthTarget, -1.0f, 1.0f, numSamples), -1.0f, 1.0f);
    lastControls.envDepth = envAmount;

    // At zero depth the follower is skipped and its row is zeroed. Any other depth, negative
    // included, runs the follower on the host-rate input and scales the result.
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

// Builds each band's cutoff row in place in the mod row with the band's index: cleared, then the
// routed LFO term and the envelope added, then clipped to −1..1.
void VoSkein_FilterModeEngine_Reso::fillCutoffRows (int routing, int numSamples) noexcept
{
    using FVO = juce::FloatVectorOperations;
    const auto withLfo = lastControls.lfoDepth > 0.0f;
    const auto withEnvelope = lastControls.envDepth != 0.0f;

    for (int b = 0; b < numBands; ++b)
    {
        // If the mod rows are shorter than the block, the band gets a null row, and its unit
        // receives a null cutoff pointer.
        auto* row = modRowLength >= numSamples ? getModRow (b) : nullptr;
        cutoffRows[(size_t) b] = row;

        if (row == nullptr)
            continue;

        // Cleared even when no term follows, so the row only ever holds this block's cutoff
        // values.
        FVO::clear (row, numSamples);

        if (! (withLfo || withEnvelope))
            continue;

        if (withLfo)
        {
            const auto term = lfoTerms[routing][b];
            // For example, routing 1 adds −1 × LFO 1 to band 2 and +1 × LFO 2 to band 1.
            FVO::addWithMultiply (row, controlBuffer.getReadPointer (term.channel), term.sign, numSamples);
        }

        if (withEnvelope)
            FVO::add (row, controlBuffer.getReadPointer (2), numSamples);

        // Keeps the sum within ±1, so an LFO value of 0.8 plus an envelope of 0.5 becomes 1.
        FVO::clip (row, row, -1.0f, 1.0f, numSamples);
    }
}

void VoSkein_FilterModeEngine_Reso::runBands (const juce::dsp::AudioBlock<float>& oversampled, float resonanceValue) noexcept
{
    for (int b = 0; b < numBands; ++b)
    {
        // Each band filters its own copy, because mixBands later overwrites the oversampled
        // signal.
        auto band = Block (bandBuffers[(size_t) b]).getSubsetChannelBlock (0, oversampled.getNumChannels())
                                                    .getSubBlock (0, oversampled.getNumSamples());
        band.copyFrom (oversampled);

        // Each row value serves two oversampled samples.
        juce::dsp::ProcessContextReplacing<float> bandContext (band);
        // Passes the oversampled length, while the row holds host-rate values.
        bandUnits.getUnchecked (b)->process (bandContext, cutoffRows[(size_t) b], resonanceValue,
                                             (int) band.getNumSamples());
    }
}

void VoSkein_FilterModeEngine_Reso::mixBands (juce::dsp::AudioBlock<float>& oversampled, int routing) noexcept
{
    using FVO = juce::FloatVectorOperations;
    const auto n = (int) oversampled.getNumSamples();
    const auto numChannels = (int) oversampled.getNumChannels();

    for (int ch = 0; ch < numChannels; ++ch)
    {
        auto* out = oversampled.getChannelPointer ((size_t) ch);

        for (int b = 0; b < numBands; ++b)
        {
            // In mono every band gets centreGain.
            auto gain = centreGain;

            if (numChannels == 2)
            {
                const auto place = placements[routing][b];
                // True when the band belongs to this channel: a left band on channel 0, or a right
                // band on channel 1.
                const auto ownSide = (place == Placement::left) == (ch == 0);

                if (place != Placement::centre)
                    gain = ownSide ? spreadGainLeft : spreadGainRight;
            }

            const auto* y = bandBuffers[(size_t) b].getReadPointer (ch);

            // The first band copies over the input and later bands add to it, so no separate clear
            // is needed.
            if (b == 0)
                FVO::copyWithMultiply (out, y, gain, n);
            else
                FVO::addWithMultiply (out, y, gain, n);
        }
    }
}
}
