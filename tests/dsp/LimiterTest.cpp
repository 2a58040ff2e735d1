/*
 * Checks VoLimiter, a look-ahead peak limiter, and its two envelope types. Each test prepares a
 * limiter as prepareAsEngine does, then pushes audio through run in cycling block sizes. The
 * checks cover an exact delay equal to getLookAheadSamples, bit-exact passing of quiet audio,
 * peaks held under the threshold times maxOvershoot, linked stereo gain, release timing, and
 * silence for silent input or extreme thresholds. The last tests check envelope coefficients
 * derived from a time and sample rate, and their fallbacks for non-finite times.
 */
#include <gtest/gtest.h>
#include "dsp/VoLimiter.h"

namespace
{
    // -0.1 dB as a linear gain, about 0.98855.
    const float threshold = std::pow (10.0f, -0.1f / 20.0f);
    // The highest output the tests accept: the threshold raised by the limiter's own maxOvershoot
    // figure.
    const float ceiling = threshold * VoLimiter::maxOvershoot;

    /** A limiter as the main engine sets it up: 1 ms attack and look-ahead, 10 ms release, -0.1 dB. */
    void prepareAsEngine (VoLimiter& limiter, double rate, int maxBlock = 512, int channels = 2)
    {
        limiter.prepare ({ rate, (juce::uint32) maxBlock, (juce::uint32) channels });
        limiter.setAttack (0.001f);
        limiter.setRelease (0.01f);
        limiter.setThreshold (-0.1f);
        // Reset comes after the setters, so each test starts from an empty look-ahead window.
        limiter.reset();
    }

    /** Processes in place in blocks of the given sizes, cycled. */
    void run (VoLimiter& limiter, juce::AudioBuffer<float>& audio, std::initializer_list<int> blockSizes = { 512 })
    {
        const std::vector<int> sizes (blockSizes);
        size_t next = 0;

        for (int start = 0; start < audio.getNumSamples();)
        {
            // Sizes cycle through the list and continue across blocks; the last block is clamped.
            const auto n = juce::jmin (sizes[next++ % sizes.size()], audio.getNumSamples() - start);
            auto block = juce::dsp::AudioBlock<float> (audio).getSubBlock ((size_t) start, (size_t) n);
            juce::dsp::ProcessContextReplacing<float> context (block);
            limiter.process (context, n);
            start += n;
        }
    }

    float peakOf (const juce::AudioBuffer<float>& audio)
    {
        auto peak = 0.0f;
        for (int ch = 0; ch < audio.getNumChannels(); ++ch)
            peak = juce::jmax (peak, audio.getMagnitude (ch, 0, audio.getNumSamples()));
        return peak;
    }

    bool allFinite (const juce::AudioBuffer<float>& audio)
    {
        for (int ch = 0; ch < audio.getNumChannels(); ++ch)
            for (int i = 0; i < audio.getNumSamples(); ++i)
                if (! std::isfinite (audio.getSample (ch, i)))
                    return false;
        return true;
    }

    struct RateCase { double rate; int lookAhead; };
    class LimiterLookAhead : public ::testing::TestWithParam<RateCase> {};
}

TEST_P (LimiterLookAhead, DelaysAnImpulseByExactlyTheLookAheadItReports)
{
    const auto [rate, expected] = GetParam();
    VoLimiter limiter;
    prepareAsEngine (limiter, rate);
    // Worked example: 1 ms is 22.05, 44.1, 48 and 96 samples at these rates, and the cases expect
    // 22, 44, 48 and 96, so fractions are dropped.
    ASSERT_EQ (limiter.getLookAheadSamples(), expected);

    // Impulse positions at the first block, inside a block, at 511, and past 512.
    for (const auto position : { 0, 5, 511, 700 })
    {
        limiter.reset();
        juce::AudioBuffer<float> audio (2, 2048);
        audio.clear();
        audio.setSample (0, position, 0.5f);
        audio.setSample (1, position, -0.25f);
        // Irregular sizes make the impulse and its echo fall in different blocks.
        run (limiter, audio, { 1, 7, 64, 512, 33 });

        for (int i = 0; i < audio.getNumSamples(); ++i)
        {
            const auto isEcho = i == position + expected;
            // Exact equality: an impulse below the threshold comes through unchanged, and every
            // other sample stays zero.
            ASSERT_EQ (audio.getSample (0, i), isEcho ? 0.5f : 0.0f) << "impulse at " << position << ", sample " << i;
            ASSERT_EQ (audio.getSample (1, i), isEcho ? -0.25f : 0.0f) << "impulse at " << position << ", sample " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Rates, LimiterLookAhead, ::testing::Values (RateCase { 22050.0, 22 }, RateCase { 44100.0, 44 },
                                                                     RateCase { 48000.0, 48 }, RateCase { 96000.0, 96 }));

TEST (Limiter, LongerAttackLengthensTheLookAhead)
{
    VoLimiter limiter;
    prepareAsEngine (limiter, 48000.0);
    limiter.setAttack (0.002f);
    // 2 ms at 48 kHz is 96 samples.
    EXPECT_EQ (limiter.getLookAheadSamples(), 96);

    // 2 s is far longer than the ring, so the look-ahead is held at ringSize - 1.
    limiter.setAttack (2.0f);   // beyond the ring: held at its end
    EXPECT_EQ (limiter.getLookAheadSamples(), VoLimiter::ringSize - 1);
}

TEST (Limiter, LeavesASignalBelowTheThresholdUnchangedApartFromTheDelay)
{
    VoLimiter limiter;
    prepareAsEngine (limiter, 44100.0);
    const auto delay = limiter.getLookAheadSamples();

    juce::Random random (11);
    juce::AudioBuffer<float> audio (2, 8192), original (2, 8192);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            original.setSample (ch, i, (random.nextFloat() * 2.0f - 1.0f) * 0.98f);

    audio.makeCopyOf (original);
    run (limiter, audio, { 100, 512, 3 });

    for (int ch = 0; ch < 2; ++ch)
        for (int i = delay; i < audio.getNumSamples(); ++i)
            ASSERT_EQ (audio.getSample (ch, i), original.getSample (ch, i - delay)) << "channel " << ch << ", sample " << i;
}

TEST (Limiter, PullsAnImpulseDownToTheThreshold)
{
    for (const auto height : { 1.2f, 2.0f, 50.0f })
    {
        VoLimiter limiter;
        prepareAsEngine (limiter, 44100.0);
        juce::AudioBuffer<float> audio (1, 1024);
        audio.clear();
        audio.setSample (0, 100, height);
        run (limiter, audio);

        const auto echo = 100 + limiter.getLookAheadSamples();
        // The echo must end up between just under the threshold and the ceiling.
        EXPECT_GT (audio.getSample (0, echo), 0.98f * threshold) << height;
        EXPECT_LE (audio.getSample (0, echo), ceiling) << height;
        // The echo must be the largest magnitude in the buffer, so nothing around it rises higher.
        EXPECT_EQ (peakOf (audio), audio.getSample (0, echo)) << height;
    }
}

TEST (Limiter, HoldsTheLargestPeakOfTheWholeLookAheadWindow)
{
    // A smaller peak just before the first one leaves the window must still be caught.
    VoLimiter limiter;
    prepareAsEngine (limiter, 44100.0);
    const auto lookAhead = limiter.getLookAheadSamples();

    // The second peak, on the other channel, lands on either side of the look-ahead edge; the
    // limiter must still catch it.
    for (const auto gap : { 1, lookAhead / 2, lookAhead - 1, lookAhead, lookAhead + 1 })
    {
        limiter.reset();
        juce::AudioBuffer<float> audio (2, 1024);
        audio.clear();
        audio.setSample (0, 100, 3.0f);
        audio.setSample (1, 100 + gap, 2.9f);
        run (limiter, audio);

        EXPECT_LE (peakOf (audio), ceiling) << "gap " << gap;
    }
}

TEST (Limiter, KeepsLoudSinesUnderTheCeilingOnBothChannels)
{
    // Worst overshoot over every case, so the figure the limiter claims is checked against a measurement.
    auto worst = 0.0f;

    for (const auto rate : { 44100.0, 96000.0 })
        for (const auto frequency : { 40.0, 1000.0, 5000.0, 15000.0 })
            for (const auto amplitude : { 1.5f, 4.0f, 30.0f })
            {
                VoLimiter limiter;
                prepareAsEngine (limiter, rate);
                // A quarter second of audio at each rate.
                juce::AudioBuffer<float> audio (2, (int) (rate / 4));
                for (int i = 0; i < audio.getNumSamples(); ++i)
                {
                    const auto phase = juce::MathConstants<double>::twoPi * frequency * i / rate;
                    audio.setSample (0, i, amplitude * (float) std::sin (phase));
                    // The right channel is a cosine at half amplitude, so the two channels peak at
                    // different times.
                    audio.setSample (1, i, amplitude * (float) std::cos (phase) * 0.5f);
                }

                run (limiter, audio, { 512, 128, 17 });
                const auto peak = peakOf (audio);
                worst = juce::jmax (worst, peak / threshold);

                EXPECT_LE (peak, ceiling) << rate << " Hz rate, " << frequency << " Hz, x" << amplitude;
                // The lower bound checks that the limiter does not pull the signal well below the
                // threshold.
                EXPECT_GT (peak, 0.9f * threshold) << rate << " Hz rate, " << frequency << " Hz, x" << amplitude;
            }

    // The worst ratio is stored as a test property and printed in dB.
    RecordProperty ("worstOvershootDb", juce::String (juce::Decibels::gainToDecibels (worst), 4).toStdString());
    std::cout << "[ limiter ] worst sine overshoot: " << juce::Decibels::gainToDecibels (worst) << " dB\n";
}

TEST (Limiter, LinksTheChannelsAndHandlesAMonoBlock)
{
    VoLimiter limiter;
    prepareAsEngine (limiter, 48000.0);

    juce::AudioBuffer<float> stereo (2, 2048);
    for (int i = 0; i < stereo.getNumSamples(); ++i)
    {
        stereo.setSample (0, i, 0.5f);
        stereo.setSample (1, i, 2.0f);
    }
    run (limiter, stereo);
    // Worked example: the right channel at 2.0 needs a gain of threshold / 2, which is applied to
    // the left too: 0.5 x threshold / 2 = 0.25 x threshold.
    EXPECT_NEAR (stereo.getSample (0, 2047), 0.25f * threshold, 1.0e-4f);   // the right channel's gain

    juce::AudioBuffer<float> mono (1, 2048);
    juce::FloatVectorOperations::fill (mono.getWritePointer (0), 2.0f, 2048);
    limiter.reset();
    run (limiter, mono);
    // Mono at 2.0 comes out at the threshold.
    EXPECT_NEAR (mono.getSample (0, 2047), threshold, 1.0e-4f);
}

TEST (Limiter, ReleasesOverTheReleaseTimeOnceThePeakHasPassed)
{
    VoLimiter limiter;
    prepareAsEngine (limiter, 44100.0);
    const auto lookAhead = limiter.getLookAheadSamples();

    constexpr int burstEnd = 4410;
    juce::AudioBuffer<float> audio (1, 8192);
    // 4410 samples (100 ms at 44.1 kHz) at 2.0, then 0.5, which is below the threshold so the gain
    // can return to 1.
    for (int i = 0; i < audio.getNumSamples(); ++i)
        audio.setSample (0, i, i < burstEnd ? 2.0f : 0.5f);

    run (limiter, audio, { 64 });

    // From here on the window holds only the quiet part: the output is 0.5 x gain.
    const auto gainAfter = [&] (int samples) { return audio.getSample (0, burstEnd + lookAhead + samples) / 0.5f; };
    // 88, 441 and 1323 samples are about 2, 10 and 30 ms. The release coefficient of 0.98961
    // raised to the 441st power is about 0.01, hence 99 % at 10 ms.
    EXPECT_LT (gainAfter (88), 0.8f);                // 2 ms: still well down
    EXPECT_NEAR (gainAfter (441), 0.99f, 0.005f);    // 10 ms: 99 % of the way back
    EXPECT_NEAR (gainAfter (1323), 1.0f, 1.0e-4f);   // 30 ms: back
}

TEST (Limiter, SilenceGivesSilenceWhateverTheThreshold)
{
    for (const auto thresholdDb : { -0.1f, -100.0f, -140.0f })
    {
        VoLimiter limiter;
        prepareAsEngine (limiter, 44100.0);
        // Thresholds include very low ones, where a gain computed from them may be extreme.
        limiter.setThreshold (thresholdDb);

        // A loud passage first, then reset, then silence.
        juce::AudioBuffer<float> audio (2, 4096);
        juce::FloatVectorOperations::fill (audio.getWritePointer (0), 3.0f, 4096);
        juce::FloatVectorOperations::fill (audio.getWritePointer (1), -3.0f, 4096);
        run (limiter, audio);
        // No infinity or NaN, even at these thresholds.
        EXPECT_TRUE (allFinite (audio)) << thresholdDb;

        limiter.reset();
        audio.clear();
        run (limiter, audio);
        EXPECT_TRUE (allFinite (audio)) << thresholdDb;
        // Silence after reset must come out exactly zero.
        EXPECT_EQ (peakOf (audio), 0.0f) << thresholdDb;
    }
}

TEST (Limiter, ThresholdAtMinus100DecibelsSilencesEverything)
{
    VoLimiter limiter;
    prepareAsEngine (limiter, 44100.0);
    limiter.setThreshold (-100.0f);

    juce::AudioBuffer<float> audio (2, 2048);
    juce::FloatVectorOperations::fill (audio.getWritePointer (0), 0.3f, 2048);
    juce::FloatVectorOperations::fill (audio.getWritePointer (1), 0.0f, 2048);
    run (limiter, audio);

    EXPECT_TRUE (allFinite (audio));
    // At -100 dB even a 0.3 signal comes out exactly zero, and the silent right channel stays
    // finite.
    EXPECT_EQ (peakOf (audio), 0.0f);
}

TEST (Limiter, ProcessesBlocksLongerThanItsRing)
{
    VoLimiter limiter;
    // Prepared for a maximum block of 4096.
    prepareAsEngine (limiter, 44100.0, 4096);
    juce::AudioBuffer<float> audio (2, 4096);
    audio.clear();
    audio.setSample (0, 3000, 0.5f);
    run (limiter, audio, { 4096 });
    // A single 4096-sample call still delays the impulse, unchanged, by the look-ahead.
    EXPECT_EQ (audio.getSample (0, 3000 + limiter.getLookAheadSamples()), 0.5f);
}

TEST (LimiterEnvelope, CoefficientsCoverTheirShareOfAStepInTheirTime)
{
    const VoLimiter::FastEnvelope attack (0.001f, 44100.0f), release (0.01f, 44100.0f);
    // Worked example: 1 ms at 44.1 kHz is 44.1 samples and 0.01^(1/44.1) is about 0.9008; 10 ms
    // gives 0.01^(1/441), about 0.98961. So the envelope covers 99 % of a step in its time, as the
    // next check confirms.
    EXPECT_NEAR (attack.getCoefficient(), 0.90080f, 1.0e-4f);
    EXPECT_NEAR (release.getCoefficient(), 0.98961f, 1.0e-5f);
    EXPECT_NEAR (std::pow (attack.getCoefficient(), 44.1f), 0.01f, 1.0e-5f);

    const EnvDetectorForLimiter plain (0.001f, 44100.0f);
    // The plain detector uses exp(-1 / samples), so its time is one time constant, not a 99 %
    // span.
    EXPECT_NEAR (plain.getCoefficient(), std::exp (-1.0f / 44.1f), 1.0e-6f);

    const EnvDetectorForLimiter noRate (0.001f, 0.0f);
    // A rate of 0 falls back to 44100.
    EXPECT_EQ (noRate.getSampleRate(), 44100.0f);
}

TEST (LimiterEnvelope, NonFiniteCoefficientsFallBack)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    VoLimiter::FastEnvelope fast (0.001f, 44100.0f);
    EnvDetectorForLimiter plain (0.001f, 44100.0f);
    fast.setTime (nan);
    plain.setTime (nan);
    // For a NaN time, each envelope falls back to a fixed coefficient, compared exactly.
    EXPECT_EQ (fast.getCoefficient(), 0.009f);
    EXPECT_EQ (plain.getCoefficient(), 0.97f);
}
