/*
 * Builds the framework's half-band all-pass design once into per-lane tables and runs both
 * channels' filters in four lanes. The tables live in a function-local static shared by every
 * instance and by the header's templates. The constructor calls coefficients() so the design,
 * which allocates, runs there and not in the first audio call. Each process call loads the state
 * into a Lanes object, loops, and stores the state back, so the filter carries on across blocks.
 */
#include "VoHalfBandOversampler.h"

const VoHalfBandOversampler::Coefficients& VoHalfBandOversampler::coefficients() noexcept
{
    // Designed once per process, exactly as the framework designs its first 2x stage at normal
    // quality: transition widths 0.12 x 0.5 (up) and 0.15 x 0.5 (down), stop bands -70 and -60 dB.
    static const Coefficients shared = []
    {
        using Design = juce::dsp::FilterDesign<float>;
        const auto upDesign = Design::designIIRLowpassHalfBandPolyphaseAllpassMethod (0.12f * 0.5f, -70.0f);
        const auto downDesign = Design::designIIRLowpassHalfBandPolyphaseAllpassMethod (0.15f * 0.5f, -60.0f);

        Coefficients c {};

        // Lanes 0 and 2 run the direct path, lanes 1 and 3 the delayed one (whose first
        // element, a pure delay, is the interleaving itself).
        const auto fill = [] (float (*stages)[4], int numStages, const Design::IIRPolyphaseAllpassStructure& design)
        {
            for (int k = 0; k < numStages; ++k)
            {
                // A stage the direct path lacks gets 1, so both paths run the same number of
                // stages.
                const auto direct = k < design.directPath.size() ? design.directPath[k]->coefficients[0] : 1.0f;
                // Index k + 1 skips the delay element, so delayed stage k pairs with direct stage
                // k.
                const auto delayed = k + 1 < design.delayedPath.size() ? design.delayedPath[k + 1]->coefficients[0] : 1.0f;
                // Left and right share coefficients: lanes 0 and 1 are left, lanes 2 and 3 right.
                stages[k][0] = stages[k][2] = direct;
                stages[k][1] = stages[k][3] = delayed;
            }
        };

        // fill copies at most upStages and downStages, so a design with more stages would not fit
        // the tables.
        jassert (upDesign.directPath.size() <= upStages && upDesign.delayedPath.size() <= upStages + 1);
        jassert (downDesign.directPath.size() <= downStages && downDesign.delayedPath.size() <= downStages + 1);
        fill (c.up, upStages, upDesign);
        fill (c.down, downStages, downDesign);

        // This oversampler is built only to read its latency, so the figure is the framework's own
        // for one 2x stage of this filter type.
        const juce::dsp::Oversampling<float> framework (1, 1, juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, false, false);
        c.latency = framework.getLatencyInSamples();
        return c;
    }();

    return shared;
}

VoHalfBandOversampler::VoHalfBandOversampler() noexcept
{
    coefficients();
}

void VoHalfBandOversampler::reset() noexcept
{
    for (auto* stage : upState)
        std::fill (stage, stage + 4, 0.0f);

    for (auto* stage : downState)
        std::fill (stage, stage + 4, 0.0f);

    // downDelay holds the previous odd lanes; clearing it as well makes the next output start from
    // silence.
    std::fill (downDelay, downDelay + 4, 0.0f);
}

float VoHalfBandOversampler::getLatencyInSamples() noexcept
{
    return coefficients().latency;
}

void VoHalfBandOversampler::processUp (const juce::dsp::AudioBlock<const float>& input,
                                       const juce::dsp::AudioBlock<float>& output) noexcept
{
    const auto numChannels = juce::jmin ((size_t) 2, input.getNumChannels(), output.getNumChannels());
    // Each host sample fills two output samples, so n is at most half the output's length.
    const auto n = juce::jmin (input.getNumSamples(), output.getNumSamples() / 2);

    if (numChannels == 0)
        return;

    const auto* left = input.getChannelPointer (0);
    // With one channel, the right lanes run on zeros and are never written.
    const auto* right = numChannels > 1 ? input.getChannelPointer (1) : nullptr;
    auto* upLeft = output.getChannelPointer (0);
    auto* upRight = numChannels > 1 ? output.getChannelPointer (1) : nullptr;

    Lanes<VoLanes::Native> lanes (*this);

    for (size_t i = 0; i < n; ++i)
    {
        const auto u = lanes.up (left[i], right != nullptr ? right[i] : 0.0f);
        upLeft[2 * i] = u.get<0>();
        upLeft[2 * i + 1] = u.get<1>();

        if (upRight != nullptr)
        {
            upRight[2 * i] = u.get<2>();
            upRight[2 * i + 1] = u.get<3>();
        }
    }

    // Writes the state back so the next block continues the filter.
    lanes.store (*this);
}

void VoHalfBandOversampler::processDown (const juce::dsp::AudioBlock<const float>& input,
                                         const juce::dsp::AudioBlock<float>& output) noexcept
{
    using V = VoLanes::Native;
    const auto numChannels = juce::jmin ((size_t) 2, input.getNumChannels(), output.getNumChannels());
    // The integer division drops an unpaired last input sample.
    const auto n = juce::jmin (input.getNumSamples() / 2, output.getNumSamples());

    if (numChannels == 0)
        return;

    const auto* upLeft = input.getChannelPointer (0);
    const auto* upRight = numChannels > 1 ? input.getChannelPointer (1) : nullptr;
    auto* left = output.getChannelPointer (0);
    auto* right = numChannels > 1 ? output.getChannelPointer (1) : nullptr;

    Lanes<V> lanes (*this);

    for (size_t i = 0; i < n; ++i)
    {
        // Each pair goes in as (left even, left odd, right even, right odd), the order up
        // produces.
        const auto y = lanes.down (V::set (upLeft[2 * i], upLeft[2 * i + 1],
                                           upRight != nullptr ? upRight[2 * i] : 0.0f,
                                           upRight != nullptr ? upRight[2 * i + 1] : 0.0f));
        left[i] = y.get<0>();

        if (right != nullptr)
            right[i] = y.get<2>();
    }

    lanes.store (*this);
}
