/*
 * A three-band equaliser whose settings cross threads through atomics. parameterChanged() stores a
 * target gain or frequency and raises a flag. process() first calls update(), which takes the
 * targets over into linear smoothers when the flag is set, advances each gliding band one step and
 * redesigns that band's biquad. Each band has one coefficient set shared by all channels, while
 * filter memory is kept per channel. Channel pairs then run through filterPair() and a leftover
 * odd channel through filterLanes<1>(), both with the same transposed direct form II arithmetic.
 */
#include "VoSkein_Eq.h"
#include "VoCurves.h"
#include "VoLanes.h"

namespace
{
    constexpr float centreKnob = 0.5f;
    // The frequency glides start here. initialise() targets the centre knob's frequency, and
    // restart() (from prepare()) makes them jump to it.
    constexpr float startFrequencyHz = 100.0f;

    // Knob 0 gives -12 dB (about 0.25), 0.5 gives 0 dB (1.0) and 1 gives +12 dB (about 3.98). The
    // knob is clamped first, so the -100 dB floor is never reached.
    float knobToGain (float knob) noexcept
    {
        const auto decibels = 24.0f * juce::jlimit (0.0f, 1.0f, knob) - 12.0f;
        return juce::Decibels::decibelsToGain (decibels, -100.0f);
    }
}

VoSkein_Eq::VoSkein_Eq()
{
    for (int b = 0; b < numBands; ++b)
    {
        // A flat band starts at unity: a peak filter designed for a gain of 0 has no finite coefficients.
        bandGain[b].setCurrentAndTargetValue (1.0f);
        bandFrequency[b].setCurrentAndTargetValue (startFrequencyHz);
        gainTarget[b].store (1.0f);
        frequencyTarget[b].store (mapLogRange (centreKnob, frequencyRange[b].lo, frequencyRange[b].hi));
    }

    initialise();
}

float VoSkein_Eq::mapLogRange (float x, float lo, float hi)
{
    return VoCurves::logRangeCurve (x, lo, hi);
}

// At 44.1 kHz the limit is 21609 Hz, so a 20 kHz high band passes unchanged. At 32 kHz the limit
// is 15680 Hz, and a 20 kHz setting is designed at 15680 Hz. Only the design is limited; the
// smoothed value keeps the setting.
float VoSkein_Eq::limitedFrequency (float frequency, double sampleRate) noexcept
{
    return juce::jmin (frequency, (float) sampleRate * maxFrequencyRatio);
}

void VoSkein_Eq::initialise()
{
    spec.sampleRate = 44100.0;

    for (int b = 0; b < numBands; ++b)
    {
        const auto centre = mapLogRange (centreKnob, frequencyRange[b].lo, frequencyRange[b].hi);
        const auto designed = limitedFrequency (centre, spec.sampleRate);
        // Every band starts flat (gain 1) at its centre frequency. These first assignments happen
        // while constructing, so later assignments in computeCoefficients() have storage to reuse.
        bandCoefficients[b] = b == high
            ? juce::dsp::IIR::ArrayCoefficients<float>::makeHighShelf (spec.sampleRate, designed, bandQ[b], 1.0f)
            : juce::dsp::IIR::ArrayCoefficients<float>::makePeakFilter (spec.sampleRate, designed, bandQ[b], 1.0f);
    }

    spec.maximumBlockSize = 512;
    spec.numChannels = 2;
    // Zeroed memory for two channels, matching numChannels.
    channelState.assign (spec.numChannels, {});

    resetSmoothers();

    // bandFrequency then glides from the value it stood at (100 Hz straight after construction) to
    // the centre, one step per update().
    for (int b = 0; b < numBands; ++b)
        bandFrequency[b].setTargetValue (mapLogRange (centreKnob, frequencyRange[b].lo, frequencyRange[b].hi));
}

// Resetting with a rate also snaps each value to its target. The ramp length counts update()
// calls, one per block: 0.0004 s at 44.1 kHz is 17 steps, so a glide spans 17 blocks.
void VoSkein_Eq::resetSmoothers()
{
    for (int b = 0; b < numBands; ++b)
    {
        bandGain[b].reset (spec.sampleRate, rampSeconds);
        bandFrequency[b].reset (spec.sampleRate, rampSeconds);
    }
}

// Resets the smoothers for the new rate before restart() snaps them and redesigns every band, so
// the coefficients match spec.sampleRate.
void VoSkein_Eq::prepare (const juce::dsp::ProcessSpec& hostSpec)
{
    spec = hostSpec;

    // Room for a stereo block even when prepared for mono.
    channelState.assign (juce::jmax ((size_t) 2, (size_t) spec.numChannels), {});
    resetSmoothers();
    restart();
}

void VoSkein_Eq::reset()
{
    // Zeroes the memory of every band on every channel; coefficients and smoothers keep their
    // values.
    std::fill (channelState.begin(), channelState.end(), ChannelState {});
}

void VoSkein_Eq::restart()
{
    // Picks up any change still pending so the jump lands on the latest value. The changed flags
    // go unused here because every band is redesigned.
    bool changed[numBands] {};
    takeOverTargets (changed);

    for (int b = 0; b < numBands; ++b)
    {
        bandGain[b].setCurrentAndTargetValue (bandGain[b].getTargetValue());
        bandFrequency[b].setCurrentAndTargetValue (bandFrequency[b].getTargetValue());
        computeCoefficients (b);
    }

    reset();
}

// An id matches at most one band and one kind, and the first match stores the target and raises
// the flag. An id that matches nothing leaves the flag untouched. The frequency knob is clamped to
// 0..1 before mapping.
void VoSkein_Eq::parameterChanged (const juce::String& id, float value)
{
    static constexpr const char* gainIds[numBands] { "eq_low_g", "eq_mid_g", "eq_hi_g" };
    static constexpr const char* frequencyIds[numBands] { "eq_low_f", "eq_mid_f", "eq_hi_f" };

    for (int b = 0; b < numBands; ++b)
    {
        if (id == gainIds[b])
            gainTarget[b].store (knobToGain (value));
        else if (id == frequencyIds[b])
            frequencyTarget[b].store (mapLogRange (juce::jlimit (0.0f, 1.0f, value), frequencyRange[b].lo, frequencyRange[b].hi));
        else
            continue;

        // Stored after the target, and both are sequentially consistent, so an update() whose
        // exchange sees the flag also sees that target.
        targetsChanged.store (true);
        return;
    }
}

void VoSkein_Eq::takeOverTargets (bool changed[numBands])
{
    // exchange() clears the flag as it reads it, so a change stored after this point raises it
    // again and is taken over the next block.
    if (! targetsChanged.exchange (false))
        return;

    for (int b = 0; b < numBands; ++b)
    {
        const auto gain = gainTarget[b].load();
        const auto frequency = frequencyTarget[b].load();
        // Compared with the smoothers' own targets, so a repeated value for a band does not count
        // as a change.
        changed[b] = gain != bandGain[b].getTargetValue() || frequency != bandFrequency[b].getTargetValue();
        bandGain[b].setTargetValue (gain);
        bandFrequency[b].setTargetValue (frequency);
    }
}

void VoSkein_Eq::update()
{
    bool changed[numBands] {};
    takeOverTargets (changed);

    for (int b = 0; b < numBands; ++b)
    {
        // A target that jumped (a ramp of zero steps) still needs its coefficients once.
        if (! (changed[b] || bandGain[b].isSmoothing() || bandFrequency[b].isSmoothing()))
            continue;

        // Frequency and gain advance one step each per block. A band with an unchanged target and
        // finished glides keeps its coefficients.
        bandFrequency[b].getNextValue();
        bandGain[b].getNextValue();
        computeCoefficients (b);
    }
}

void VoSkein_Eq::computeCoefficients (int b)
{
    using Design = juce::dsp::IIR::ArrayCoefficients<float>;

    // Designed from the current smoothed values, with the frequency capped by limitedFrequency().
    const auto frequency = limitedFrequency (bandFrequency[b].getCurrentValue(), spec.sampleRate);
    const auto gain = bandGain[b].getCurrentValue();

    // Assigning an array into an existing coefficient set reuses its storage: nothing is allocated.
    bandCoefficients[b] = b == high ? Design::makeHighShelf (spec.sampleRate, frequency, bandQ[b], gain)
                                   : Design::makePeakFilter (spec.sampleRate, frequency, bandQ[b], gain);
}

// For each sample and lane, x passes low, mid then high: y = b0 x + s1, s1 = b1 x - a1 y + s2, s2
// = b2 x - a2 y, with the five raw coefficients in that order. The memories are copied into locals
// for the block and written back at the end.
template <size_t lanes>
void VoSkein_Eq::filterLanes (float* const* channels, ChannelState* states, int numSamples) const noexcept
{
    const float* k[numBands];
    for (int b = 0; b < numBands; ++b)
        k[b] = bandCoefficients[b].getRawCoefficients();

    BiquadState s[lanes][numBands];
    for (size_t l = 0; l < lanes; ++l)
        for (int b = 0; b < numBands; ++b)
            s[l][b] = states[l][(size_t) b];

    for (int i = 0; i < numSamples; ++i)
    {
        for (size_t l = 0; l < lanes; ++l)
        {
            auto x = channels[l][i];

            for (int b = 0; b < numBands; ++b)
            {
                const auto y = x * k[b][0] + s[l][b].s1;
                s[l][b].s1 = x * k[b][1] - y * k[b][3] + s[l][b].s2;
                s[l][b].s2 = x * k[b][2] - y * k[b][4];
                x = y;
            }

            channels[l][i] = x;
        }
    }

    for (size_t l = 0; l < lanes; ++l)
        for (int b = 0; b < numBands; ++b)
        {
            // Tiny memory values are flushed to zero, so a decaying recursion does not keep
            // producing denormal numbers block after block.
            juce::dsp::util::snapToZero (s[l][b].s1);
            juce::dsp::util::snapToZero (s[l][b].s2);
            states[l][(size_t) b] = s[l][b];
        }
}

// Left goes into lanes 0 and 2 and right into lanes 1 and 3, so both channels pass all three bands
// in one vector pass. Only lanes 0 and 1 are read back, both for the output and for the stored
// memory.
void VoSkein_Eq::filterPair (float* left, float* right, ChannelState* states, int numSamples) const noexcept
{
    using V = VoLanes::Native;

    struct Band { V b0, b1, b2, a1, a2, s1, s2; };
    Band bands[numBands];

    for (int b = 0; b < numBands; ++b)
    {
        const auto* k = bandCoefficients[b].getRawCoefficients();
        const auto& l = states[0][(size_t) b];
        const auto& r = states[1][(size_t) b];
        bands[b] = { V::broadcast (k[0]), V::broadcast (k[1]), V::broadcast (k[2]), V::broadcast (k[3]), V::broadcast (k[4]),
                     V::set (l.s1, r.s1, l.s1, r.s1), V::set (l.s2, r.s2, l.s2, r.s2) };
    }

    for (int i = 0; i < numSamples; ++i)
    {
        auto x = V::set (left[i], right[i], left[i], right[i]);

        for (auto& band : bands)
        {
            const auto y = x * band.b0 + band.s1;
            band.s1 = x * band.b1 - y * band.a1 + band.s2;
            band.s2 = x * band.b2 - y * band.a2;
            x = y;
        }

        // Lanes 2 and 3 carry duplicate values and are dropped.
        left[i] = x.get<0>();
        right[i] = x.get<1>();
    }

    for (int b = 0; b < numBands; ++b)
    {
        BiquadState l { bands[b].s1.get<0>(), bands[b].s2.get<0>() };
        BiquadState r { bands[b].s1.get<1>(), bands[b].s2.get<1>() };

        for (auto* state : { &l, &r })
        {
            juce::dsp::util::snapToZero (state->s1);
            juce::dsp::util::snapToZero (state->s2);
        }

        states[0][(size_t) b] = l;
        states[1][(size_t) b] = r;
    }
}

// update() runs first so the block uses this block's coefficients. Channels are taken two at a
// time: with three channels, 0 and 1 go through filterPair() and channel 2 through
// filterLanes<1>(). Channels past channelState's size are not touched. An empty block returns
// after update(), so the glides still advance.
void VoSkein_Eq::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    update();

    auto& block = context.getOutputBlock();
    const auto numChannels = juce::jmin (block.getNumChannels(), channelState.size());
    const auto n = (int) block.getNumSamples();

    if (n == 0)
        return;

    size_t ch = 0;

    for (; ch + 2 <= numChannels; ch += 2)
    {
        filterPair (block.getChannelPointer (ch), block.getChannelPointer (ch + 1), &channelState[ch], n);
    }

    if (ch < numChannels)
    {
        float* const single[] { block.getChannelPointer (ch) };
        filterLanes<1> (single, &channelState[ch], n);
    }
}
