#pragma once

/** Holds the one-pole coefficient of a detector with a time constant: each sample the
    detector moves from its value towards its input by (1 - coefficient).

    The plain detector uses exp (-1 / (time * rate)), the classic 63 % time constant;
    VoLimiter::FastEnvelope overrides updateCoefficient() for a 99 % time. */
class EnvDetectorForLimiter
{
public:
    /** A rate of 0 or below means 44.1 kHz. */
    EnvDetectorForLimiter (float timeSeconds, float sampleRateHz);
    virtual ~EnvDetectorForLimiter();

    virtual void setTime (float seconds);
    virtual float getTime() const;

    virtual void setSampleRate (float rateHz);
    virtual float getSampleRate() const;

    /** Recomputes the coefficient from the time and the rate; a non-finite result falls back to 0.97. */
    virtual void updateCoefficient();

    float getCoefficient() const noexcept { return coefficient; }

protected:
    float sampleRate = 44100.0f;
    float timeSeconds = 0.0f;
    float coefficient = 0.0f;
};
