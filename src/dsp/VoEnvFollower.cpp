/*
 * Turns a mono or stereo input into a 0..1 level envelope. The setters only store atomics, and
 * each process call takes them over first. It then sums the channels into the work buffer,
 * rectifies them, and runs the attack/release one-pole into the output's channel 0. Last it
 * applies one gain step and clips. process writes nothing until prepare has sized the work buffer,
 * since n is limited to the buffer's length.
 */
#include "VoEnvFollower.h"
#include "VoCurves.h"

VoEnvFollower::VoEnvFollower()
{
    // At the default 44100 Hz, 0.5 ms is a ramp of 22 steps, taken one per block.
    outputGain.reset (spec.sampleRate, gainRampSeconds);
}

void VoEnvFollower::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    const auto length = (int) spec.maximumBlockSize;

    if (workBuffer.getNumSamples() != length || workBuffer.getNumChannels() != 2)
        workBuffer.setSize (2, length);

    // The target is set before reset, so reset lands the current gain on it and leaves no ramp
    // pending.
    outputGain.setTargetValue (gainTarget.load());
    outputGain.reset (spec.sampleRate, gainRampSeconds);
    workBuffer.clear();

    // The flag is cleared before recomputing, so a setter that runs meanwhile raises it again and
    // its change is taken next block.
    coefficientsDue.store (false);
    updateCoefficients();
}

void VoEnvFollower::reset() noexcept
{
    workBuffer.clear();

    // A NaN or infinite envelope would never recover, since each step keeps part of the old value.
    if (! std::isfinite (envelope))
        envelope = 0.0f;
}

void VoEnvFollower::restart() noexcept
{
    reset();
    envelope = 0.0f;
    outputGain.setCurrentAndTargetValue (gainTarget.load());
}

void VoEnvFollower::setAttack (float v) noexcept
{
    attack.store (v);
    coefficientsDue.store (true);
}

void VoEnvFollower::setRelease (float v) noexcept
{
    release.store (v);
    coefficientsDue.store (true);
}

void VoEnvFollower::setGain (float v) noexcept
{
    // v = 1 gives 2 dB, a factor of 10^(2/20) ≈ 1.259; anything at or below -100 dB gives exactly
    // 0.
    const auto decibels = 2.0f * v;
    gainTarget.store (decibels > -100.0f ? std::pow (10.0f, decibels / 20.0f) : 0.0f);
}

float VoEnvFollower::attackSecondsFor (float knob) noexcept
{
    return 0.03f + 0.12f * VoCurves::expoCurve (knob);
}

float VoEnvFollower::releaseSecondsFor (float knob) noexcept
{
    return 0.08f + 0.92f * VoCurves::expoCurve (knob);
}

float VoEnvFollower::coefficientFor (float seconds, double sampleRate) noexcept
{
    // A zero rate or time makes the exponent infinite: that counts as non-finite too.
    const auto exponent = (float) (-1.0 / ((double) seconds * sampleRate));
    // At 48 kHz and 30 ms the exponent is -1/1440, so c ≈ 0.99931.
    const auto c = std::exp (exponent);
    return std::isfinite (exponent) && std::isfinite (c) ? c : 0.99f;
}

void VoEnvFollower::updateCoefficients() noexcept
{
    attackCoefficient = coefficientFor (attackSecondsFor (attack.load()), spec.sampleRate);
    releaseCoefficient = coefficientFor (releaseSecondsFor (release.load()), spec.sampleRate);
}

void VoEnvFollower::takeOverSettings() noexcept
{
    if (coefficientsDue.exchange (false))
        updateCoefficients();

    outputGain.setTargetValue (gainTarget.load());
}

void VoEnvFollower::process (juce::dsp::AudioBlock<float>& output,
                             const juce::dsp::ProcessContextReplacing<float>& input, int numSamples) noexcept
{
    takeOverSettings();

    const auto& in = input.getInputBlock();
    // n is the shortest of the request, the work buffer and both blocks, so no pointer below runs
    // past its end.
    const auto n = juce::jmin (numSamples, workBuffer.getNumSamples(),
                               (int) in.getNumSamples(), (int) output.getNumSamples());

    if (n <= 0 || in.getNumChannels() == 0 || output.getNumChannels() == 0)
        return;

    auto* mono = workBuffer.getWritePointer (1);
    auto* rectified = workBuffer.getWritePointer (0);

    if (in.getNumChannels() == 2)
        juce::FloatVectorOperations::add (mono, in.getChannelPointer (0), in.getChannelPointer (1), n);
    else
        juce::FloatVectorOperations::copy (mono, in.getChannelPointer (0), n);

    juce::FloatVectorOperations::multiply (mono, 0.707f, n);
    juce::FloatVectorOperations::abs (rectified, mono, n);

    auto* out = output.getChannelPointer (0);
    auto env = envelope;

    for (int i = 0; i < n; ++i)
    {
        const auto x = rectified[i];
        // The coefficient is the share of the old envelope kept: attack while the input is above
        // it, release otherwise. For example, going from 0 toward 1 with 0.9993, env becomes
        // 0.0007.
        env = x + (env - x) * (x > env ? attackCoefficient : releaseCoefficient);
        out[i] = env;
    }

    // A non-finite input would otherwise hold the envelope at NaN for good.
    if (! std::isfinite (env))
    {
        env = 0.0f;
        // The whole block is zeroed, not only the samples after the non-finite one.
        juce::FloatVectorOperations::clear (out, n);
    }

    envelope = env;

    // One gain value serves the whole block. multiplyBy scales every channel of output, while only
    // channel 0 is clipped.
    output.multiplyBy (outputGain.getNextValue());
    juce::FloatVectorOperations::clip (out, out, 0.0f, 1.0f, n);
}
