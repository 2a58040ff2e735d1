#pragma once

#include <juce_dsp/juce_dsp.h>
#include "VoLanes.h"

/** 2x up- and down-sampler for one or two channels: the framework's half-band polyphase IIR
    filter of order 1 at normal quality (the filter createOversampling builds, with the same
    coefficients, so the same response and latency), computed for both channels at once.

    Each up-sampled host sample is a lane set (left even, left odd, right even, right odd): the
    direct and the delayed all-pass chains of both channels run side by side. The framework's
    per-stage arithmetic is kept operation for operation, so the output is bit for bit the
    framework's. The state is a few floats: nothing is allocated after construction. */
class VoHalfBandOversampler
{
public:
    VoHalfBandOversampler() noexcept;

    void reset() noexcept;

    /** The framework's (fractional) latency of the same filter, in host samples. */
    static float getLatencyInSamples() noexcept;

    /** Up-samples n host samples of the input's first one or two channels into 2n samples of
        the output's. */
    void processUp (const juce::dsp::AudioBlock<const float>& input, const juce::dsp::AudioBlock<float>& output) noexcept;

    /** Down-samples 2n samples of the input's first one or two channels into n of the output's. */
    void processDown (const juce::dsp::AudioBlock<const float>& input, const juce::dsp::AudioBlock<float>& output) noexcept;

    static constexpr int upStages = 3, downStages = 2;

    /** Up-samples n host samples of one or two channels (right may be nullptr), each times
        gain, into n lane sets (left even, left odd, right even, right odd) of 4 floats, each
        passed through shape (lanes, i) on the way. */
    template <typename V, typename Shape>
    void upToLanes (const float* left, const float* right, int n, float gain, float* lanes, Shape&& shape) noexcept
    {
        Lanes<V> filter (*this);

        for (int i = 0; i < n; ++i)
            shape (filter.up (gain * left[i], right != nullptr ? gain * right[i] : 0.0f), i).store (lanes + 4 * i);

        filter.store (*this);
    }

    /** Down-samples n lane sets into n host samples of one or two channels, each times gain. */
    template <typename V>
    void downFromLanes (const float* lanes, int n, float gain, float* left, float* right) noexcept
    {
        Lanes<V> filter (*this);

        for (int i = 0; i < n; ++i)
        {
            const auto out = filter.down (V::load (lanes + 4 * i));
            left[i] = gain * out.template get<0>();

            if (right != nullptr)
                right[i] = gain * out.template get<2>();
        }

        filter.store (*this);
    }

    /** The state held in registers while a loop runs; store() puts it back. */
    template <typename V>
    struct Lanes
    {
        explicit Lanes (const VoHalfBandOversampler& owner) noexcept
        {
            for (int k = 0; k < upStages; ++k)
            {
                upCoefficient[k] = V::load (coefficients().up[k]);
                upState[k] = V::load (owner.upState[k]);
            }

            for (int k = 0; k < downStages; ++k)
            {
                downCoefficient[k] = V::load (coefficients().down[k]);
                downState[k] = V::load (owner.downState[k]);
            }

            delayed = V::load (owner.downDelay);
        }

        void store (VoHalfBandOversampler& owner) const noexcept
        {
            for (int k = 0; k < upStages; ++k)
                upState[k].store (owner.upState[k]);

            for (int k = 0; k < downStages; ++k)
                downState[k].store (owner.downState[k]);

            delayed.store (owner.downDelay);
        }

        /** One host sample of each channel in; (left even, left odd, right even, right odd) out. */
        V up (float left, float right) noexcept
        {
            auto x = V::set (left, left, right, right);

            for (int k = 0; k < upStages; ++k)
                x = allPass (x, upCoefficient[k], upState[k]);

            return x;
        }

        /** (left even, left odd, right even, right odd) in; the host samples in lanes 0 and 2. */
        V down (V x) noexcept
        {
            for (int k = 0; k < downStages; ++k)
                x = allPass (x, downCoefficient[k], downState[k]);

            const auto out = (delayed + x) * V::broadcast (0.5f);
            delayed = VoLanes::shuffle<1, 1, 3, 3> (x);
            return out;
        }

    private:
        static V allPass (V x, V alpha, V& state) noexcept
        {
            const auto y = alpha * x + state;
            state = x - alpha * y;
            return y;
        }

        V upCoefficient[upStages], upState[upStages];
        V downCoefficient[downStages], downState[downStages];
        V delayed;
    };

private:
    /** Per stage and lane. A lane with no stage left gets alpha 1, which passes it unchanged. */
    struct Coefficients
    {
        alignas (16) float up[upStages][4];
        alignas (16) float down[downStages][4];
        float latency;
    };

    static const Coefficients& coefficients() noexcept;

    alignas (16) float upState[upStages][4] {};
    alignas (16) float downState[downStages][4] {};
    alignas (16) float downDelay[4] {};
};
