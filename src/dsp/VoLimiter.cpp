/*
 * Implements the look-ahead limiter. Each block is split into chunks no longer than the scratch
 * buffer. For each chunk, the loudest rectified channel feeds a sliding-window maximum, a one-pole
 * envelope with separate attack and release follows that maximum, and threshold / envelope is
 * applied to audio read lookAhead samples back from a per-channel delay ring. Setters only store
 * atomics and raise controlsChanged; applyControls() moves the new values into the detectors and
 * gains once per block, before any audio is touched.
 */
#include "VoLimiter.h"
#include <limits>

namespace
{
    constexpr float initialRate = 1000.0f;
    constexpr float defaultAttackSeconds = 0.001f;
    constexpr float defaultReleaseSeconds = 0.01f;

    float thresholdToGain (float decibels) noexcept
    {
        // -6 dB gives about 0.501; -100 dB and below give 0, a silent threshold.
        return decibels > -100.0f ? std::pow (10.0f, decibels / 20.0f) : 0.0f;
    }

    int lookAheadFor (float rate, float seconds) noexcept
    {
        // Look-ahead in whole samples, kept within 1..1023 to fit the ring: 48 kHz and 1 ms give
        // 48.
        return juce::jlimit (1, VoLimiter::ringSize - 1, (int) (rate * seconds));
    }
}

//==============================================================================
float VoLimiter::PeakWindow::push (float value, juce::uint32 length) noexcept
{
    // ringSize is a power of two, so masking maps the ever-growing counters into the arrays, and
    // unsigned wrap-around keeps now - time correct.
    constexpr auto mask = (juce::uint32) ringSize - 1;

    // An entry stays while now - time < length, which covers the last length pushes including this
    // one; with length 2, a value pushed at time 1 leaves at time 3.
    while (head != tail && now - times[head & mask] >= length)
        ++head;

    // Values that can never be the maximum again (an equal or larger one is newer) leave the back.
    while (head != tail && values[(tail - 1) & mask] <= value)
        --tail;

    values[tail & mask] = value;
    times[tail & mask] = now;
    ++tail;
    ++now;

    // The front holds the largest value in the window; the queue never holds more than length
    // entries, and length is at most 1024.
    return values[head & mask];
}

//==============================================================================
VoLimiter::VoLimiter()
{
    initialise();
}

void VoLimiter::initialise()
{
    spec = { (double) initialRate, 10, 2 };

    attackDetector.setSampleRate (initialRate);
    attackDetector.setTime (defaultAttackSeconds);
    releaseDetector.setSampleRate (initialRate);
    releaseDetector.setTime (defaultReleaseSeconds);
    // trunc(1000 * 0.001) gives 1 sample.
    lookAhead = lookAheadFor (attackDetector.getSampleRate(), defaultAttackSeconds);

    detectorRate.store (initialRate);
    attackRequest.store (defaultAttackSeconds);
    releaseRequest.store (defaultReleaseSeconds);
    thresholdRequest.store (thresholdDb);
    lookAheadRequest.store (lookAhead);

    delayRing.setSize ((int) spec.numChannels, ringSize);
    scratch.setSize (3, juce::jmax (ringSize, (int) spec.maximumBlockSize));

    reset();
}

void VoLimiter::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;

    const auto rate = (float) spec.sampleRate;
    attackDetector.setSampleRate (rate);
    releaseDetector.setSampleRate (rate);
    detectorRate.store (rate);

    // Room for a stereo block even when prepared for mono.
    delayRing.setSize (juce::jmax (2, (int) spec.numChannels), ringSize);
    // The three scratch rows hold the detector, the rectified channel and the gain; their width
    // sets the chunk length used in process().
    scratch.setSize (3, juce::jmax (ringSize, (int) spec.maximumBlockSize));

    reset();
}

void VoLimiter::reset()
{
    applyControls();

    delayRing.clear();
    scratch.clear();
    peakWindow.clear();
    // With the held peak and the envelope both at the threshold, the gain is threshold / threshold
    // = 1.
    heldPeak = gainEnvelope = thresholdGain;
    writeIndex = 0;
}

void VoLimiter::setAttack (float seconds)
{
    seconds = juce::jmax (0.0f, seconds);
    attackRequest.store (seconds);
    // Computed here with the rate stored at call time, giving a sample count that the audio thread
    // copies unchanged.
    lookAheadRequest.store (lookAheadFor (detectorRate.load(), seconds));
    controlsChanged.store (true);
}

void VoLimiter::setRelease (float seconds)
{
    releaseRequest.store (juce::jmax (0.0f, seconds));
    controlsChanged.store (true);
}

void VoLimiter::setThreshold (float decibels)
{
    thresholdRequest.store (decibels);
    controlsChanged.store (true);
}

void VoLimiter::applyControls()
{
    // exchange clears the flag in the same step, so a setter that runs after it raises the flag
    // again for the next block.
    if (! controlsChanged.exchange (false))
        return;

    attackDetector.setTime (attackRequest.load());
    releaseDetector.setTime (releaseRequest.load());
    lookAhead = lookAheadRequest.load();

    thresholdDb = thresholdRequest.load();
    thresholdGain = thresholdToGain (thresholdDb);

    // A raised threshold must not leave the envelope below it: the gain would exceed 1.
    heldPeak = juce::jmax (heldPeak, thresholdGain);
    gainEnvelope = juce::jmax (gainEnvelope, thresholdGain);
}

void VoLimiter::process (const juce::dsp::ProcessContextReplacing<float>& context, int numSamples)
{
    const auto& block = context.getOutputBlock();
    const auto n = juce::jmin (numSamples, (int) block.getNumSamples());
    // Channels beyond the ring's channel count pass through unchanged.
    const auto numChannels = juce::jmin ((int) block.getNumChannels(), delayRing.getNumChannels());

    if (n <= 0 || numChannels <= 0)
        return;

    applyControls();

    const auto chunk = scratch.getNumSamples();

    // A 2500-sample block with 1024-sample scratch runs as chunks of 1024, 1024 and 452.
    for (int start = 0; start < n; start += chunk)
    {
        const auto length = juce::jmin (chunk, n - start);
        processChunk (block.getSubBlock ((size_t) start, (size_t) length), numChannels, length);
    }
}

void VoLimiter::processChunk (const juce::dsp::AudioBlock<float>& block, int numChannels, int n) noexcept
{
    auto* detector = scratch.getWritePointer (0);
    auto* rectified = scratch.getWritePointer (1);
    auto* gain = scratch.getWritePointer (2);

    // The detector is the largest absolute value across channels, so every channel gets the same
    // gain.
    juce::FloatVectorOperations::abs (detector, block.getChannelPointer (0), n);

    for (int ch = 1; ch < numChannels; ++ch)
    {
        juce::FloatVectorOperations::abs (rectified, block.getChannelPointer ((size_t) ch), n);
        juce::FloatVectorOperations::max (detector, detector, rectified, n);
    }

    // Each input sample stays in the window from its arrival until it leaves the delay.
    const auto windowLength = (juce::uint32) lookAhead + 1;
    const auto attack = attackDetector.getCoefficient();
    const auto release = releaseDetector.getCoefficient();
    const auto threshold = thresholdGain;
    auto held = heldPeak;
    auto envelope = gainEnvelope;

    for (int i = 0; i < n; ++i)
    {
        // held is at least the threshold, so the envelope, which starts at or above it, stays
        // there and the gain never exceeds 1.
        held = juce::jmax (threshold, peakWindow.push (detector[i], windowLength));
        // One-pole step toward held, using the attack coefficient when rising and the release
        // coefficient when falling.
        envelope = held + (envelope - held) * (held > envelope ? attack : release);

        // The envelope only reaches 0 with a threshold of 0: silence then stays silence, not 0/0.
        gain[i] = threshold / juce::jmax (envelope, std::numeric_limits<float>::min());
    }

    heldPeak = held;
    gainEnvelope = envelope;

    for (int ch = 0; ch < numChannels; ++ch)
    {
        auto* ring = delayRing.getWritePointer (ch);
        auto* samples = block.getChannelPointer ((size_t) ch);
        auto write = writeIndex;

        for (int i = 0; i < n; ++i)
        {
            // Reading before writing keeps the delay at lookAhead, which is at least 1. A negative
            // difference wraps under the mask: write 2 with look-ahead 5 reads slot 1021.
            const auto delayed = ring[(write - lookAhead) & ringMask];
            ring[write] = samples[i];
            // gain[i] comes from input lookAhead samples newer than the sample now played, so it
            // already reacts to peaks still waiting in the ring.
            samples[i] = delayed * gain[i];
            write = (write + 1) & ringMask;
        }
    }

    // Every channel started at the same writeIndex, so it advances once for all of them.
    writeIndex = (writeIndex + n) & ringMask;
}
