/*
 * Applies level, constant-power pan and make-up gain to a block in place. parameterChanged() only
 * stores knob and depth values in atomics and recomputes the per-path active flags, and process()
 * reads them once per block. When level modulation is on and two source rows are given,
 * applyLevel() multiplies a smoothed per-sample gain into every channel and applyPan() leaves the
 * level out. Otherwise applyPan() folds the ramped decibel level of ampGain into its pan multiply.
 * process() does nothing until prepare() has sized the work buffers, since the block is cut to
 * their length.
 */
#include "VoSkein_Amp.h"
#include "VoSharedTables.h"

namespace
{
    // Indexes into modSmoothers and the selector of updateModActive(): 0 is the level path, 1 the
    // pan path.
    constexpr int level = 0, pan = 1;

    // Maps a depth knob onto -1..+1: 0 gives -1, 0.5 gives exactly 0 (path off), 1 gives +1.
    float knobToDepth (float knob) noexcept { return 2.0f * knob - 1.0f; }
}

VoSkein_Amp::VoSkein_Amp()
    : panTable (VoSharedTables::sqrt256())
{
    // Silent until the first followLevelKnob(). levelKnobOfGain starts at -1, which no knob in
    // 0..1 equals, so that call always sets the gain.
    ampGain.setGainLinear (0.0f);
    ampGain.setRampDurationSeconds (ampRampSeconds);

    // A 44.1 kHz ramp until prepare() gives the real rate.
    panPosition.reset (44100.0, panRampSeconds);
    panPosition.setCurrentAndTargetValue (0.5f);

    designSmoothers (44100.0);
    reset();
}

VoSkein_Amp::~VoSkein_Amp() = default;

// Knob 1 gives 0 dB, 0.25 gives 24 * 0.5 - 24 = -12 dB, and 0 gives -24 dB; a negative knob counts
// as 0.
float VoSkein_Amp::levelDecibels (float knob) noexcept
{
    return 24.0f * std::sqrt (juce::jmax (0.0f, knob)) - 24.0f;
}

// Both paths get the same second-order 20 Hz low-pass with Q = sqrt(2)/2, written into their own
// coefficient sets, and their memories are cleared.
void VoSkein_Amp::designSmoothers (double sampleRate)
{
    const auto design = juce::dsp::IIR::ArrayCoefficients<float>::makeLowPass (sampleRate, modSmootherHz,
                                                                               juce::MathConstants<float>::sqrt2 * 0.5f);
    for (auto& smoother : modSmoothers)
    {
        *smoother.coefficients = design;
        smoother.reset();
    }
}

void VoSkein_Amp::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    ampGain.prepare (spec);

    // At least one channel, so the buffers always have a row 0 to write into.
    const auto channels = juce::jmax (1, (int) spec.numChannels);
    const auto samples = (int) spec.maximumBlockSize;

    // Reallocates only when the shape changed, so a repeat prepare() with the same spec keeps the
    // buffers.
    for (auto* buffer : { &ampModBuffer, &panModBuffer })
        if (buffer->getNumChannels() != channels || buffer->getNumSamples() != samples)
            buffer->setSize (channels, samples);

    // The target is set first because reset() with a rate also snaps the current value to the
    // target, which leaves the pan standing at its knob.
    panPosition.setTargetValue (panKnob.load());
    panPosition.reset (spec.sampleRate, panRampSeconds);

    designSmoothers (spec.sampleRate);
    reset();
}

void VoSkein_Amp::reset()
{
    for (auto& smoother : modSmoothers)
        smoother.reset();

    ampModBuffer.clear();
    panModBuffer.clear();
    ampGain.reset();
}

void VoSkein_Amp::restart()
{
    // Sets the level's target before reset(), so the gain jumps to it instead of ramping.
    followLevelKnob (ampKnob.load());
    panPosition.setCurrentAndTargetValue (panKnob.load());
    reset();
}

// Called every block. The sqrt and decibel conversion, and the restart of the 20 ms gain ramp,
// happen only when the knob differs from the last one applied.
void VoSkein_Amp::followLevelKnob (float knob)
{
    // The level's power only changes with its knob.
    if (knob != levelKnobOfGain)
    {
        levelKnobOfGain = knob;
        ampGain.setGainDecibels (levelDecibels (knob));
    }
}

// Ids other than the six listed are ignored. The last character of a depth id picks depth 1 or 2.
// After each depth store, the path's active flag is recomputed from both depths.
void VoSkein_Amp::parameterChanged (const juce::String& id, float value)
{
    if (id == "filt_amp")
    {
        ampKnob.store (value);
    }
    else if (id == "filt_pan")
    {
        panKnob.store (value);
    }
    else if (id == "filt_amp_m1" || id == "filt_amp_m2")
    {
        (id.getLastCharacter() == '1' ? ampDepth1 : ampDepth2).store (knobToDepth (value));
        updateModActive (level);
    }
    else if (id == "filt_pan_m1" || id == "filt_pan_m2")
    {
        (id.getLastCharacter() == '1' ? panDepth1 : panDepth2).store (knobToDepth (value));
        updateModActive (pan);
    }
}

void VoSkein_Amp::updateModActive (int which)
{
    // Exact comparison works because knob 0.5 maps to exactly 0; any other depth, however small,
    // keeps the path on.
    if (which == level)
        ampModActive.store (ampDepth1.load() != 0.0f || ampDepth2.load() != 0.0f);
    else
        panModActive.store (panDepth1.load() != 0.0f || panDepth2.load() != 0.0f);
}

// destination = depth1 * source 0 + depth2 * source 1, clipped to -1..1. With depths 1 and 0.5 and
// sources 0.8 and 0.6 that is 0.8 + 0.3 = 1.1, stored as 1. Both source rows must hold n samples.
void VoSkein_Amp::fillModulation (float* destination, const float* const* sources, int n,
                                  float depth1, float depth2) const
{
    juce::FloatVectorOperations::copyWithMultiply (destination, sources[0], depth1, n);
    juce::FloatVectorOperations::addWithMultiply (destination, sources[1], depth2, n);
    juce::FloatVectorOperations::clip (destination, destination, -1.0f, 1.0f, n);
}

void VoSkein_Amp::process (const juce::dsp::ProcessContextReplacing<float>& context,
                           juce::AudioBuffer<float>& modSources, int numSamples)
{
    const auto& whole = context.getOutputBlock();
    // Also limited by the work buffer length, so a block longer than the prepared maximum is
    // processed only up to it.
    const auto n = juce::jmin (numSamples, (int) whole.getNumSamples(), ampModBuffer.getNumSamples());

    if (n <= 0 || whole.getNumChannels() == 0)
        return;

    const auto block = whole.getSubBlock (0, (size_t) n);

    // Without two source rows as long as the block there is nothing to modulate with.
    const auto* const* sources = modSources.getNumChannels() >= 2 && modSources.getNumSamples() >= n
                                   ? modSources.getArrayOfReadPointers() : nullptr;

    // When level modulation runs, applyLevel() has already applied the level, so applyPan() is
    // told not to apply it again.
    const auto levelModulated = sources != nullptr && ampModActive.load();
    if (levelModulated)
        applyLevel (block, sources, n);

    panPosition.setTargetValue (panKnob.load());
    // The pan ramp takes one step per block, so at 44.1 kHz its 17 steps span 17 blocks. If pan
    // modulation is on but there are no usable sources, the fixed pan below is used.
    const auto position = juce::jlimit (0.0f, 1.0f, panPosition.getNextValue());
    applyPan (block, panModActive.load() ? sources : nullptr, n, position, ! levelModulated);
}

// Per sample, gain = knob + smoothed modulation, clipped to 0..1.05. Here the knob is used
// linearly, not through the decibel curve: knob 0.5 with modulation -0.2 gives 0.3. The smoother
// runs only while this path is on, so its memory carries over from the last block in which it ran.
void VoSkein_Amp::applyLevel (const juce::dsp::AudioBlock<float>& block, const float* const* sources, int n)
{
    auto* m = ampModBuffer.getWritePointer (0);
    fillModulation (m, sources, n, ampDepth1.load(), ampDepth2.load());

    for (int i = 0; i < n; ++i)
        m[i] = modSmoothers[level].processSample (m[i]);

    juce::FloatVectorOperations::add (m, ampKnob.load(), n);
    juce::FloatVectorOperations::clip (m, m, 0.0f, modLevelCeiling, n);

    for (size_t ch = 0; ch < block.getNumChannels(); ++ch)
        juce::FloatVectorOperations::multiply (block.getChannelPointer (ch), m, n);
}

// Channel 0 gets sqrt(1 - position) and channel 1 gets sqrt(position) from the shared table. At
// position 0.5 each is about 0.707, which times make-up 1.3 is about 0.92. Channels from 2 on get
// only the level and make-up gain.
void VoSkein_Amp::applyPan (const juce::dsp::AudioBlock<float>& block, const float* const* sources, int n,
                            float position, bool fixedLevel)
{
    const auto numChannels = block.getNumChannels();

    // The unmodulated level joins the pan and make-up gains in one multiply per channel,
    // unless it is gliding, which needs its per-sample ramp first.
    auto levelFactor = 1.0f;
    if (fixedLevel)
    {
        followLevelKnob (ampKnob.load());

        // While ampGain ramps, it multiplies the block sample by sample and levelFactor stays 1.
        // Once the ramp has settled, its constant gain is folded into the per-channel factor.
        if (ampGain.isSmoothing())
        {
            juce::dsp::AudioBlock<float> view (block);
            ampGain.process (juce::dsp::ProcessContextReplacing<float> (view));
        }
        else
        {
            levelFactor = ampGain.getGainLinear();
        }
    }

    if (sources == nullptr)
    {
        const auto scale = levelFactor * makeUpGain;

        for (size_t ch = 0; ch < numChannels; ++ch)
        {
            const auto panGain = ch == 0 ? panTable (1.0f - position) : (ch == 1 ? panTable (position) : 1.0f);
            block.getSingleChannelBlock (ch).multiplyBy (scale * panGain);
        }

        return;
    }

    // Modulated pan is the position plus the clipped modulation, clipped again to 0..1 and then
    // smoothed per sample before the table lookup. Position 0.7 with modulation 0.5 gives 1.2,
    // stored as 1: fully right before smoothing.
    auto* p = panModBuffer.getWritePointer (0);
    fillModulation (p, sources, n, panDepth1.load(), panDepth2.load());
    juce::FloatVectorOperations::add (p, position, n);
    juce::FloatVectorOperations::clip (p, p, 0.0f, 1.0f, n);

    const auto scale = levelFactor * makeUpGain;
    auto* left = block.getChannelPointer (0);
    auto* right = numChannels > 1 ? block.getChannelPointer (1) : nullptr;

    // A mono block has no right pointer and takes only the left gain.
    for (int i = 0; i < n; ++i)
    {
        const auto smoothed = modSmoothers[pan].processSample (p[i]);
        left[i] *= scale * panTable (1.0f - smoothed);

        if (right != nullptr)
            right[i] *= scale * panTable (smoothed);
    }

    for (size_t ch = 2; ch < numChannels; ++ch)
        block.getSingleChannelBlock (ch).multiplyBy (scale);
}
