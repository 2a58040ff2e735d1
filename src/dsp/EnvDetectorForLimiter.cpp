/*
 * Turns a time in seconds and a sample rate into a one-pole coefficient, recomputed whenever
 * either changes. FastEnvelope reuses the storage and setters but replaces the formula.
 */
#include "EnvDetectorForLimiter.h"
#include "VoLimiter.h"
#include <cmath>

EnvDetectorForLimiter::EnvDetectorForLimiter (float time, float rate)
    : sampleRate (rate > 0.0f ? rate : 44100.0f),
      timeSeconds (time)
{
    // The qualified call always runs the base formula; FastEnvelope's constructor then overwrites
    // it with its own.
    EnvDetectorForLimiter::updateCoefficient();
}

EnvDetectorForLimiter::~EnvDetectorForLimiter() = default;

void EnvDetectorForLimiter::setTime (float seconds)
{
    timeSeconds = seconds;
    updateCoefficient();
}

float EnvDetectorForLimiter::getTime() const
{
    return timeSeconds;
}

void EnvDetectorForLimiter::setSampleRate (float rate)
{
    sampleRate = rate;
    updateCoefficient();
}

float EnvDetectorForLimiter::getSampleRate() const
{
    return sampleRate;
}

void EnvDetectorForLimiter::updateCoefficient()
{
    // 10 ms at 44100 Hz: exp (-1 / 441), about 0.99773.
    coefficient = std::exp (-1.0f / (timeSeconds * sampleRate));

    if (! std::isfinite (coefficient))
        coefficient = 0.97f;
}

//==============================================================================
VoLimiter::FastEnvelope::FastEnvelope (float time, float rate)
    : EnvDetectorForLimiter (time, rate)
{
    FastEnvelope::updateCoefficient();
}

VoLimiter::FastEnvelope::~FastEnvelope() = default;

void VoLimiter::FastEnvelope::updateCoefficient()
{
    // 99 % of a step is covered after timeSeconds.
    coefficient = std::pow (0.01f, 1.0f / (timeSeconds * sampleRate));

    if (! std::isfinite (coefficient))
        coefficient = 0.009f;
}
