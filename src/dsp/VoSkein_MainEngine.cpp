/*
 * Runs the whole audio path for each block and hands parameter changes to the stage that owns
 * them. The constructor builds the stages, the routing lists and a 45 ms meter timer. prepare()
 * rebuilds buffers and delays only for new settings and otherwise just restarts. process() reads
 * the control atomics once at block start. It keeps a copy of the input delayed by the path's
 * latency for the bypass mix, delays a scaled dry copy by the filter latency, runs the selected
 * filter mode, then the equaliser, amp, output level and limiter, and finally mixes in the bypass
 * and the fade-in. The meter levels pass from the audio thread through atomics to the timer.
 */
#include "VoSkein_MainEngine.h"
#include "VoSkein_FilterModeEngine_Reso.h"
#include "VoSkein_FilterModeEngine_SVF.h"

namespace
{
    // process() takes one step of these smoothers per block, so at 48 kHz the bypass ramp
    // (floor(0.0004 x 48000) = 19 steps) lasts 19 blocks and the wet ramp 24 blocks.
    constexpr double bypassRampSeconds = 0.0004;
    constexpr double wetRampSeconds    = 0.0005;
    constexpr double fadeInSeconds     = (double) 0.003f;   // single precision: 48 kHz gives 144 steps, not 143
    constexpr double levelRampSeconds  = 0.1;
    constexpr int dryRingSamples       = 256;   // far longer than any filter mode's latency
    constexpr int bypassRingSamples    = 2048;   // the longest latency: a filter mode's few samples and at most 1023 of look-ahead

    // Anything at or below -100 dB gives exact silence; for example 6 dB gives 10^0.3, about
    // 1.995. in_lev and out_lev map to -12..+12 dB, which stays above that cut.
    float decibelsToGainOrSilence (float decibels) noexcept
    {
        return decibels > -100.0f ? std::pow (10.0f, decibels / 20.0f) : 0.0f;
    }

    // The step count is floored, and juce's reset(int) also ends any running ramp at its current
    // target.
    void resetSmoother (juce::LinearSmoothedValue<float>& value, double sampleRate, double seconds)
    {
        value.reset ((int) std::floor (seconds * sampleRate));
    }
}

// The meter jitter generator gets its own random seed. initialise() runs before the routing lists
// exist, which is harmless because routeOf() only reads them.
VoSkein_MainEngine::VoSkein_MainEngine()
    : meterRandom (juce::Random::getSystemRandom().nextInt64())
{
    initialise();
    fillRoutingLists();
    meterTimer.startTimer (45);
}

// The timer is disconnected first, so meterTick() cannot run while the members it reads are being
// destroyed. The stages then go in a fixed order: equaliser, amp, the RESO engine at index 1, then
// the SVF engine.
VoSkein_MainEngine::~VoSkein_MainEngine()
{
    meterTimer.disconnect();
    equaliser.reset();
    ampStage.reset();
    filterModeEngines.remove (1);
    filterModeEngines.clear();
}

void VoSkein_MainEngine::initialise()
{
    // A placeholder spec, so the first prepare() with a different rate, channel count or larger
    // block counts as changed and rebuilds everything.
    spec = { 1000.0, 10, 2 };
    dryDelay.setup (1024, 2, 16);
    bypassDelay.setup (bypassRingSamples, 2, 16);

    filterModeEngines.clear();
    filterModeEngines.add (new VoSkein_FilterModeEngine_SVF());
    filterModeEngines.add (new VoSkein_FilterModeEngine_Reso());
    equaliser = std::make_unique<VoSkein_Eq>();
    ampStage = std::make_unique<VoSkein_Amp>();

    resetSmoother (bypassAmount, spec.sampleRate, bypassRampSeconds);
    // floor(1000 x 0.003) = 3 steps, starting from silence. prepare() sets the real length and the
    // target of 1.
    fadeIn.reset ((int) std::floor (spec.sampleRate * fadeInSeconds));
    fadeIn.setCurrentAndTargetValue (0.0f);
    bypassBuffer.setSize (2, 512);
    processedGain.setGainLinear (0.0f);
    allocateDryBlock (2, 512);
    wetAmount.reset (22);

    modSources.setSize (2, (int) spec.maximumBlockSize);
    // Resizing can move the rows, so lendModRows() must follow every setSize of modTargets.
    modTargets.setSize (numModRows, (int) spec.maximumBlockSize);
    lendModRows();

    // Both level gains start at 0. After a prepare, clearPath() lands them there, so the first
    // blocks ramp up to the set level over 0.1 s.
    for (auto* g : { &inputLevelGain, &outputLevelGain })
    {
        g->setRampDurationSeconds (levelRampSeconds);
        g->setGainLinear (0.0f);
    }

    limiter.setAttack (0.001f);
    limiter.setRelease (0.01f);
    limiter.setThreshold (-0.1f);

    reset();
}

void VoSkein_MainEngine::fillRoutingLists()
{
    svfIds = { "svf_mode", "svf_drive", "svf_cf", "svf_reso", "svf_offset", "svf_drive_prepost", "svf_cf_smth",
               "svf_offset_range", "svf_lfo_wave", "svf_lfo_rate", "svf_lfo_syncrate", "svf_lfo_sync",
               "svf_lfo_phase", "svf_lfo_depth" };
    resoIds = { "reso_mode", "reso_bp1", "reso_bp2", "reso_bp3", "reso_cfsmooth", "reso_reso", "reso_sprd",
                "reso_lfo_dep", "reso_envf_dep", "reso_drive_onoff", "reso_drive_drive", "reso_lfo_wave",
                "reso_lfo_rate", "reso_lfo_syncrate", "reso_lfo_sync", "reso_lfo_phase", "reso_envf_atk",
                "reso_envf_rel", "reso_envf_gain" };
    eqIds = { "eq_low_g", "eq_low_f", "eq_mid_g", "eq_mid_f", "eq_hi_g", "eq_hi_f" };
    ampIds = { "filt_amp", "filt_pan", "filt_amp_m1", "filt_amp_m2", "filt_pan_m1", "filt_pan_m2" };
    mainIds = { "filt_mode", "filt_dw", "eq_on", "in_lev", "out_lev", "out_lim", "out_byp" };
}

// Allocates: the AudioBlock constructor sizes dryMemory for the given channels and samples. Only
// initialise() and prepare() call it.
void VoSkein_MainEngine::allocateDryBlock (int numChannels, int numSamples)
{
    dryBlock = juce::dsp::AudioBlock<float> (dryMemory, (size_t) numChannels, (size_t) numSamples);
    dryBlock.clear();
}

// Both engines get the same rows, so whichever mode runs writes into shared storage.
void VoSkein_MainEngine::lendModRows()
{
    for (auto* e : filterModeEngines)
        e->setModBuffers (modTargets.getArrayOfWritePointers(), modTargets.getNumSamples(), numModRows);
}

// The maximum block size never shrinks. For example, 48 kHz at 512 and then at 256 only restarts,
// while a later 1024 rebuilds with 1024.
void VoSkein_MainEngine::prepare (const juce::dsp::ProcessSpec& hostSpec)
{
    const bool changed = hostSpec.sampleRate != spec.sampleRate
                      || hostSpec.numChannels != spec.numChannels
                      || hostSpec.maximumBlockSize > spec.maximumBlockSize;
    if (! changed)
    {
        // The host restarts processing: nothing is rebuilt, but nothing of before may stay.
        restart();
        return;
    }

    spec.sampleRate = hostSpec.sampleRate;
    spec.numChannels = hostSpec.numChannels;
    spec.maximumBlockSize = juce::jmax (spec.maximumBlockSize, hostSpec.maximumBlockSize);

    const auto rate = spec.sampleRate;
    const auto channels = (int) spec.numChannels;
    const auto maxBlock = (int) spec.maximumBlockSize;

    dryDelay.setup (dryRingSamples, channels, 4);
    bypassDelay.setup (bypassRingSamples, channels, 4);
    modSources.setSize (2, maxBlock);

    // Targets are taken over before the smoothers are reset, so bypass and wet start at their
    // settings instead of gliding there.
    takeOverControlTargets();
    resetSmoother (bypassAmount, rate, bypassRampSeconds);
    bypassBuffer.setSize (channels, maxBlock);

    // With no ramp, processedGain follows 1 - bypass at once; the per-block bypass smoother does
    // the gliding.
    processedGain.setRampDurationSeconds (0.0);
    for (auto* g : { &processedGain, &inputLevelGain, &outputLevelGain })
        g->prepare (spec);

    allocateDryBlock (channels, maxBlock);
    resetSmoother (wetAmount, rate, wetRampSeconds);

    modTargets.setSize (numModRows, maxBlock);
    lendModRows();
    for (auto* e : filterModeEngines)
        e->prepare (spec);

    equaliser->prepare (spec);
    ampStage->prepare (spec);
    limiter.prepare (spec);

    limiter.setAttack (0.001f);
    limiter.setRelease (0.01f);
    limiter.setThreshold (-0.1f);

    // The fade rises from 0 to 1 by one step per block; at 48 kHz that is 144 blocks.
    resetSmoother (fadeIn, rate, fadeInSeconds);
    fadeIn.setCurrentAndTargetValue (0.0f);
    fadeIn.setTargetValue (1.0f);

    // isPrepared is set last: until then process() leaves every block untouched.
    reset();
    computeLatency();
    isPrepared = true;
}

// The smoothed controls keep their state; only the stages and the path buffers are cleared.
void VoSkein_MainEngine::reset()
{
    for (auto* e : filterModeEngines)
        e->reset();

    equaliser->reset();
    ampStage->reset();
    clearPath();
}

void VoSkein_MainEngine::clearPath()
{
    for (auto& level : meterLevels)
        level.store (0.0f);

    // This also zeroes the modulation rows lent to both filter modes.
    modTargets.clear();
    modSources.clear();
    bypassBuffer.clear();
    dryBlock.clear();
    dryDelay.clear();
    bypassDelay.clear();
    // Gain::reset lands each gain on its current target.
    processedGain.reset();
    limiter.reset();
    inputLevelGain.reset();
    outputLevelGain.reset();
}

void VoSkein_MainEngine::restart()
{
    // Each smoother jumps to its target, and the fade ends at 1.
    takeOverControlTargets();
    bypassAmount.setCurrentAndTargetValue (bypassAmount.getTargetValue());
    wetAmount.setCurrentAndTargetValue (wetAmount.getTargetValue());
    fadeIn.setCurrentAndTargetValue (1.0f);

    // The gains are set before clearPath(), whose Gain::reset then makes them stand at these
    // levels instead of ramping.
    inputLevelGain.setGainLinear (levelGainFor (inputLevelGain, inputLevelDb.load()));
    outputLevelGain.setGainLinear (levelGainFor (outputLevelGain, outputLevelDb.load()));

    // Restarts the count of the delayed transport start.
    playingSamples = 0;
    clearPath();

    for (auto* e : filterModeEngines)
        e->restart();

    equaliser->restart();
    ampStage->restart();
}

void VoSkein_MainEngine::takeOverControlTargets()
{
    wetAmount.setTargetValue (wetTarget.load());
    bypassAmount.setTargetValue (bypassTarget.load());
}

void VoSkein_MainEngine::computeLatency()
{
    // The same sum that process() stores each block.
    const auto filterLatency = filterModeEngines[filterMode.load()]->getLatencySamples();
    latencySamples.store (filterLatency + (limiterOn.load() ? limiter.getLookAheadSamples() : 0));
}

VoSkein_MainEngine::Route VoSkein_MainEngine::routeOf (const juce::String& id) const
{
    // Searches the lists in order, so an id held by two lists goes to the first one.
    if (svfIds.contains (id))   return Route::svf;
    if (resoIds.contains (id))  return Route::reso;
    if (eqIds.contains (id))    return Route::eq;
    if (ampIds.contains (id))   return Route::amp;
    if (mainIds.contains (id))  return Route::main;
    return Route::none;
}

void VoSkein_MainEngine::routeParameter (const juce::String& id, float value)
{
    switch (routeOf (id))
    {
        case Route::svf:  filterModeEngines[0]->parameterChanged (id, value); return;
        case Route::reso: filterModeEngines[1]->parameterChanged (id, value); return;
        case Route::eq:   equaliser->parameterChanged (id, value); return;
        case Route::amp:  ampStage->parameterChanged (id, value); return;
        case Route::none: return;
        case Route::main: break;
    }

    if (id == "filt_mode")
    {
        // The value is truncated, then clamped: 0.7 gives 0 (SVF) and 1.0 gives 1 (RESO). The
        // change flag is set even when the mode stays the same, so the next block resets that
        // engine.
        filterMode.store (juce::jlimit (0, 1, (int) value));
        filterModeChanged.store (true);
    }
    else if (id == "filt_dw")  { wetTarget.store (value); }
    else if (id == "eq_on")    { eqOn.store (value > 0.0f); eqSwitched.store (true); }
    else if (id == "in_lev")   { inputLevelDb.store (24.0f * value - 12.0f); }
    else if (id == "out_lev")  { outputLevelDb.store (24.0f * value - 12.0f); }
    else if (id == "out_lim")  { limiterOn.store (value > 0.0f); limiterSwitched.store (true); }
    else if (id == "out_byp")  { bypassTarget.store (value); }
}

void VoSkein_MainEngine::updateTransport (int numSamples, float& ppq, bool& isPlaying)
{
    ppq = 0.0f;
    isPlaying = false;

    // With no play head or no position, the defaults stand: ppq 0 and not playing.
    auto* head = getPlayHead();
    const auto position = head != nullptr ? head->getPosition() : juce::Optional<juce::AudioPlayHead::PositionInfo>();

    if (! position.hasValue())
    {
        playingSamples = 0;
        return;
    }

    if (const auto bpm = position->getBpm())
    {
        const auto newTempo = (float) *bpm;

        // Only a positive, changed tempo reaches the filter modes.
        if (newTempo > 0.0f && newTempo != tempo)
        {
            tempo = newTempo;
            for (auto* e : filterModeEngines)
                e->setBpm (tempo);
        }
    }

    if (! position->getIsPlaying())
    {
        playingSamples = 0;
        return;
    }

    // A piece later in the host's block is that much further on.
    const auto pieceQuarters = (double) pieceOffset * position->getBpm().orFallback (0.0) / (60.0 * spec.sampleRate);
    ppq = juce::jmax (0.0f, (float) (position->getPpqPosition().orFallback (0.0) + pieceQuarters));

    if (! delayedTransportStart)
    {
        isPlaying = true;
        return;
    }

    // Counting stops at the threshold, so the counter never overflows in a long session.
    if (playingSamples < transportDelaySamples)
        playingSamples = juce::jmin (transportDelaySamples, playingSamples + numSamples);

    isPlaying = playingSamples >= transportDelaySamples;
}

float VoSkein_MainEngine::levelGainFor (const juce::dsp::Gain<float>& gain, float decibels) noexcept
{
    // The power only changes with the level.
    auto& cache = &gain == &inputLevelGain ? inputLevelCache : outputLevelCache;
    if (! (decibels == cache.decibels))
        cache = { decibels, decibelsToGainOrSilence (decibels) };

    return cache.gain;
}

void VoSkein_MainEngine::applyLevel (juce::dsp::Gain<float>& gain, float decibels,
                                     juce::dsp::ProcessContextReplacing<float>& context)
{
    // A settled gain is one multiply (none at exactly 1); the framework's process would
    // build a per-sample gain array first.
    const auto linear = levelGainFor (gain, decibels);
    gain.setGainLinear (linear);

    // While ramping, the framework's per-sample process runs; once settled, a gain of exactly 1
    // leaves the block as it is.
    if (gain.isSmoothing())
        gain.process (context);
    else if (linear != 1.0f)
        context.getOutputBlock().multiplyBy (linear);
}

void VoSkein_MainEngine::measureLevels (const juce::dsp::AudioBlock<float>& block, int firstSlot, float offset) noexcept
{
    const auto n = (int) block.getNumSamples();
    // Stores the largest sample value of each channel, not its magnitude. A mono block copies the
    // left value into the right slot.
    const auto left = juce::FloatVectorOperations::findMaximum (block.getChannelPointer (0), n);
    const auto right = block.getNumChannels() == 2
                         ? juce::FloatVectorOperations::findMaximum (block.getChannelPointer (1), n)
                         : left;

    meterLevels[firstSlot].store (left + offset);
    meterLevels[firstSlot + 1].store (right + offset);
}

void VoSkein_MainEngine::process (juce::dsp::ProcessContextReplacing<float>& context)
{
    if (! isPrepared)
        return;

    auto& block = context.getOutputBlock();
    const auto n = (int) block.getNumSamples();
    const auto numChannels = juce::jmin ((int) block.getNumChannels(), (int) spec.numChannels);

    // The work buffers hold only maximumBlockSize samples, so an empty or longer block passes
    // through untouched.
    if (n <= 0 || numChannels <= 0 || n > (int) spec.maximumBlockSize)
        return;

    // Block start: the mode and its change flag are taken together, so the engine that
    // runs is the one that gets reset.
    const auto modeChanged = filterModeChanged.exchange (false);
    const auto mode = filterMode.load();
    auto& filterEngine = *filterModeEngines.getUnchecked (mode);
    const auto filterLatency = filterEngine.getLatencySamples();
    // The dry copy is delayed by the filter's latency, clamped to the 256-sample ring, so it lines
    // up with the wet signal.
    dryDelay.delaySamples = juce::jlimit (0, dryDelay.getRingSize() - 1, filterLatency);
    const auto limiterIsOn = limiterOn.load();
    const auto eqIsOn = eqOn.load();
    takeOverControlTargets();

    float ppq = 0.0f;
    bool isPlaying = false;
    updateTransport (n, ppq, isPlaying);
    playingInLastBlock = isPlaying;

    // The input always runs through the bypass delay, so that a bypass ramp starting at
    // any moment finds the input of the last `latency` samples there.
    const auto latency = filterLatency + (limiterIsOn ? limiter.getLookAheadSamples() : 0);
    const auto bypass = bypassAmount.getNextValue();
    delayBypassCopy (block, numChannels, n, latency, bypass);

    applyLevel (inputLevelGain, inputLevelDb.load(), context);

    float meterOffset = 0.0f;
    if (metersDue.load())
    {
        // One tiny random offset is added to both the input and the output measurements of this
        // block.
        meterOffset = meterRandom.nextFloat() * 1.0e-8f;
        measureLevels (block, 0, meterOffset);
    }

    const auto wet = wetAmount.getNextValue();
    // At a wet value of exactly 1 the dry path is skipped, and its delay is not fed.
    const auto mixesDry = wet != 1.0f;
    auto dry = dryBlock.getSubBlock (0, (size_t) n).getSubsetChannelBlock (0, (size_t) numChannels);

    if (mixesDry)
    {
        dry.copyFrom (block.getSubsetChannelBlock (0, (size_t) numChannels));
        dry.multiplyBy (1.0f - wet);
        juce::dsp::ProcessContextReplacing<float> dryContext (dry);
        dryDelay.process (dryContext, n);
    }

    latencySamples.store (latency);

    // The reset comes just before the engine's first block in its new mode.
    if (modeChanged)
        filterEngine.reset();

    filterEngine.process (context, modSources, ppq, isPlaying, n);

    // Output = wet x filtered + (1 - wet) x delayed dry; for example, wet 0.25 keeps a quarter of
    // the filtered signal and three quarters of the dry signal.
    if (mixesDry)
    {
        auto wetPart = block.getSubsetChannelBlock (0, (size_t) numChannels);
        wetPart.multiplyBy (wet);
        wetPart.add (dry);
    }

    // While the equaliser is on, the switch flag stays set, so the equaliser is reset on the first
    // block after it is turned off.
    if (eqIsOn)
        equaliser->process (context);
    else if (eqSwitched.exchange (false))
        equaliser->reset();

    ampStage->process (context, modSources, n);

    applyLevel (outputLevelGain, outputLevelDb.load(), context);

    // Any switch, on or off, clears the limiter's state before it next runs.
    if (limiterSwitched.exchange (false))
        limiter.reset();

    if (limiterIsOn)
        limiter.process (context, n);

    // Output = processed x (1 - bypass) + delayed input x bypass; at bypass 0.3 that is 70% and
    // 30%.
    if (bypass > 0.0f)
    {
        processedGain.setGainLinear (1.0f - bypass);
        processedGain.process (context);

        for (int ch = 0; ch < numChannels; ++ch)
            juce::FloatVectorOperations::add (block.getChannelPointer ((size_t) ch), bypassBuffer.getReadPointer (ch), n);
    }

    // The whole block is scaled by one fade value per block.
    if (fadeIn.isSmoothing())
        block.multiplyBy (fadeIn.getNextValue());

    // Output levels are taken after every stage, including bypass and fade. The exchange ensures
    // each meter tick is measured in exactly one block.
    if (metersDue.exchange (false))
        measureLevels (block, 2, meterOffset);
}

juce::Value VoSkein_MainEngine::getInputMeterValue (int channel)
{
    // The channel is clamped to 0..1. The returned Value shares its source with the stored one, so
    // listeners see each published level.
    return juce::Value (inputMeterValues[juce::jlimit (0, 1, channel)]);
}

juce::Value VoSkein_MainEngine::getOutputMeterValue (int channel)
{
    return juce::Value (outputMeterValues[juce::jlimit (0, 1, channel)]);
}

void VoSkein_MainEngine::publishMeterLevels()
{
    for (int ch = 0; ch < 2; ++ch)
    {
        inputMeterValues[ch] = (double) meterLevels[ch].load();
        outputMeterValues[ch] = (double) meterLevels[2 + ch].load();
    }
}

void VoSkein_MainEngine::delayBypassCopy (const juce::dsp::AudioBlock<float>& block, int numChannels, int n,
                                          int latency, float bypass)
{
    auto copy = juce::dsp::AudioBlock<float> (bypassBuffer).getSubBlock (0, (size_t) n)
                                                          .getSubsetChannelBlock (0, (size_t) numChannels);
    // The input is copied on every block, even at bypass 0, so the delay line always holds the
    // last `latency` samples.
    copy.copyFrom (block.getSubsetChannelBlock (0, (size_t) numChannels));

    // Clamped to the 2048-sample ring, at most 2047 samples.
    bypassDelay.delaySamples = juce::jlimit (0, bypassDelay.getRingSize() - 1, latency);
    juce::dsp::ProcessContextReplacing<float> context (copy);
    bypassDelay.process (context, n);

    if (bypass > 0.0f)
        copy.multiplyBy (bypass);
}

// Publishes the previous measurement, then asks the audio thread for a fresh one.
void VoSkein_MainEngine::meterTick()
{
    publishMeterLevels();
    metersDue.store (true);
}
