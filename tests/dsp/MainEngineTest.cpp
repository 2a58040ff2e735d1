/*
 * Exercises the main engine through its public routing, process, latency, meter and transport
 * calls. Each test builds a fresh EngineWithDefaults, so the parameter state matches a freshly
 * constructed processor before the test overrides anything. Parameters go in through
 * routeParameter by string id, before or after prepare. Audio runs through process on a replacing
 * context, and results are read back from samples, latency, meter levels, smoothed cutoffs and the
 * playing flag. Most tests first process a few hundred silent or constant blocks so the fade-in
 * and level ramps have ended before they measure, and the meter checks also let MessageLoop's
 * pumpUntil run the message thread.
 */
#include <functional>
#include <gtest/gtest.h>
#include "MessageLoop.h"
#include "TestPlayHead.h"
#include "dsp/VoSkein_FilterModeEngine_Reso.h"
#include "dsp/VoSkein_FilterModeEngine_SVF.h"
#include "dsp/VoSkein_MainEngine.h"
#include "processor/VoSkein_ParamTable.h"

namespace
{
    using Route = VoSkein_MainEngine::Route;

    /** An engine that has received the 52 defaults, as the processor's constructor leaves it. */
    struct EngineWithDefaults
    {
        // Feeds every parameter's default through the same routing call the tests use later, so a
        // test only overrides the ids it cares about.
        EngineWithDefaults()
        {
            for (int i = 0; i < VoSkein_ParamTable::numParameters; ++i)
                engine.routeParameter (table.ids[i], table.getDefaultValue (i));
        }

        void prepare (double rate, int blockSize, int channels = 2)
        {
            // Channels default to 2; only the mono meter test passes 1.
            engine.prepare ({ rate, (juce::uint32) blockSize, (juce::uint32) channels });
        }

        /** Only the dry path reaches the output: w x filtered is exactly 0, so the result
            is linear in the input and free of the filter modes' own shaping. */
        void useDryPathOnly()
        {
            engine.routeParameter ("filt_dw", 0.0f);
            // The limiter is switched off too, so the output stays a fixed gain times the delayed
            // input and no look-ahead adds to the latency.
            engine.routeParameter ("out_lim", 0.0f);
        }

        void process (juce::AudioBuffer<float>& audio)
        {
            // The block wraps the buffer's own channel data, so process writes its result back
            // into audio in place.
            juce::dsp::AudioBlock<float> block (audio);
            juce::dsp::ProcessContextReplacing<float> context (block);
            engine.process (context);
        }

        /** Processes `count` blocks of a constant value and returns the last sample of the last one. */
        float processConstant (float value, int blockSize, int count, int channels = 2)
        {
            juce::AudioBuffer<float> audio (channels, blockSize);
            for (int b = 0; b < count; ++b)
            {
                // The buffer is refilled before every block because processing replaces its
                // contents; only the final block's output is read.
                for (int ch = 0; ch < channels; ++ch)
                    juce::FloatVectorOperations::fill (audio.getWritePointer (ch), value, blockSize);
                process (audio);
            }
            return audio.getSample (0, blockSize - 1);
        }

        VoSkein_ParamTable table;
        VoSkein_MainEngine engine;
    };

    using MessageLoop::pumpUntil;
}

TEST (MainEngine, RoutesEveryParameterIdToTheStageThatOwnsIt)
{
    VoSkein_MainEngine engine;
    VoSkein_ParamTable table;

    // Indices follow VoSkein_ParamTable order: 2 to 15 belong to the SVF mode, 16 to 34 to the
    // resonator, 35 and 36 to the amp stage and 38 to 43 to the EQ. Indices 44, 46 and 50 onward
    // get no route, and 0, 1, 37, 45 and 47 to 49 fall through to main.
    auto expectedRoute = [] (int index)
    {
        if (index >= 2 && index <= 15)            return Route::svf;
        if (index >= 16 && index <= 34)           return Route::reso;
        if (index == 35 || index == 36)           return Route::amp;
        if (index >= 38 && index <= 43)           return Route::eq;
        if (index == 44 || index == 46 || index >= 50) return Route::none;   // locks and randomizer ranges stay in the processor
        return Route::main;
    };

    for (int i = 0; i < VoSkein_ParamTable::numParameters; ++i)
        EXPECT_EQ (engine.routeOf (table.ids[i]), expectedRoute (i)) << table.ids[i];

    // Modulation ids for amp and pan also route to the amp stage.
    for (auto id : { "filt_amp_m1", "filt_amp_m2", "filt_pan_m1", "filt_pan_m2" })
        EXPECT_EQ (engine.routeOf (id), Route::amp) << id;

    // Matching is exact: a different case, a trailing space, an empty id, an unknown name or an m3
    // suffix all give none.
    for (auto id : { "SVF_CF", "svf_cf ", "", "test", "filt_amp_m3" })
        EXPECT_EQ (engine.routeOf (id), Route::none) << "\"" << id << "\"";
}

TEST (MainEngine, PassesBlocksUnchangedUntilPreparedWithARealProcessSpec)
{
    EngineWithDefaults e;
    e.prepare (1000.0, 10);   // the placeholder process spec itself: nothing changes
    EXPECT_FALSE (e.engine.isReady());

    // An 8-sample block with one non-zero sample shows that the unprepared engine leaves the data
    // untouched.
    juce::AudioBuffer<float> audio (2, 8);
    audio.clear();
    audio.setSample (0, 3, 0.7f);
    e.process (audio);
    EXPECT_EQ (audio.getSample (0, 3), 0.7f);

    // A spec that differs only in block size, 11 instead of 10, already counts as real.
    e.prepare (1000.0, 11);
    EXPECT_TRUE (e.engine.isReady());
}

TEST (MainEngine, KnowsItsLatencyRightAfterPrepare)
{
    for (auto limiterOn : { 0.0f, 1.0f })
    {
        EngineWithDefaults e;
        e.engine.routeParameter ("out_lim", limiterOn);
        e.prepare (44100.0, 256);

        const auto filterLatency = e.engine.getFilterModeEngine (0).getLatencySamples();
        // (int) (0.001 x 44100) = 44 samples of look-ahead when the limiter is on.
        const auto lookAhead = limiterOn > 0.0f ? (int) (0.001 * 44100.0) : 0;
        // With the limiter on, either total is accepted; only the limiter-off case must match the
        // filter latency exactly.
        EXPECT_TRUE (e.engine.getEngineLatencySamples() == filterLatency
                     || e.engine.getEngineLatencySamples() == filterLatency + lookAhead)
            << "latency " << e.engine.getEngineLatencySamples();

        if (limiterOn == 0.0f)
        {
            EXPECT_EQ (e.engine.getEngineLatencySamples(), filterLatency);
        }
    }
}

TEST (MainEngine, DryPathLinesUpWithTheFilterModesLatency)
{
    for (auto mode : { 0.0f, 1.0f })
    {
        EngineWithDefaults e;
        // Each filter mode is checked against its own latency, read from the engine at the same
        // index.
        e.engine.routeParameter ("filt_mode", mode);
        e.useDryPathOnly();
        e.prepare (48000.0, 64);
        e.processConstant (0.0f, 64, 200);   // past the fade-in and the level ramps

        juce::AudioBuffer<float> audio (2, 64);
        audio.clear();
        audio.setSample (0, 5, 0.5f);
        audio.setSample (1, 5, 0.5f);
        e.process (audio);

        const auto latency = e.engine.getFilterModeEngine ((int) mode).getLatencySamples();
        // Input at sample 5 must come out at 5 + latency and nowhere else, which needs a latency
        // below 59 so the impulse stays inside the 64-sample block.
        for (int i = 0; i < 64; ++i)
        {
            if (i == 5 + latency)
                EXPECT_NE (audio.getSample (0, i), 0.0f) << "mode " << mode;
            else
                EXPECT_EQ (audio.getSample (0, i), 0.0f) << "mode " << mode << ", sample " << i;
        }
    }
}

TEST (MainEngine, LevelKnobsSpanMinusToPlusTwelveDecibels)
{
    struct Case { const char* id; float value; float expectedDb; };
    // The expected values fit a gain linear in decibels, -12 + 24 x value: 0.25 gives -6 dB, 0
    // gives -12 dB and 1 gives +12 dB.
    for (auto c : { Case { "in_lev", 1.0f, 12.0f }, Case { "in_lev", 0.0f, -12.0f },
                    Case { "out_lev", 1.0f, 12.0f }, Case { "out_lev", 0.25f, -6.0f } })
    {
        EngineWithDefaults e;
        e.useDryPathOnly();
        e.prepare (48000.0, 128);
        const auto reference = e.processConstant (0.1f, 128, 200);   // past the 144-block fade-in

        e.engine.routeParameter (c.id, c.value);
        const auto changed = e.processConstant (0.1f, 128, 100);   // the 0.1 s ramp takes 38 blocks

        // The ratio of the same sample after and before the change cancels the dry path's other
        // gains, leaving only the knob's effect.
        EXPECT_NEAR (juce::Decibels::gainToDecibels (changed / reference), c.expectedDb, 0.01) << c.id << " at " << c.value;
    }
}

TEST (MainEngine, FadesInOverThreeMillisecondsCountedInBlocksAfterEachPrepare)
{
    struct Case { double rate; int steps; };
    // Step counts are the rate times 3 ms, floored: 0.003 x 44100 = 132.3 gives 132 and 0.003 x
    // 48000 gives 144. The fade advances one step per 32-sample block, not per sample.
    for (auto c : { Case { 44100.0, 132 }, Case { 48000.0, 144 } })
    {
        EngineWithDefaults e;
        e.useDryPathOnly();
        // The first prepare uses a rate unlike c.rate, so the second prepare counts as a new spec
        // and starts the fade again.
        e.prepare (c.rate == 44100.0 ? 96000.0 : 44100.0, 32);
        const auto steady = e.processConstant (0.25f, 32, 400);

        // A second prepare lets the level gains jump to their settings, so only the fade shows.
        e.prepare (c.rate, 32);
        const auto first = e.processConstant (0.25f, 32, 1);
        // After one block the output is steady / steps, the first step of a linear fade.
        EXPECT_NEAR (first, steady / (float) c.steps, 1.0e-6f) << c.rate;

        // Another steps - 1 blocks bring the total to steps, where the fade has reached full
        // level; one block more shows it stays there.
        const auto last = e.processConstant (0.25f, 32, c.steps - 1);
        EXPECT_NEAR (last, steady, 1.0e-6f) << c.rate;
        EXPECT_NEAR (e.processConstant (0.25f, 32, 1), steady, 1.0e-6f) << c.rate;
    }
}

TEST (MainEngine, BypassReachesTheUntouchedInputAfterItsRamp)
{
    EngineWithDefaults e;
    e.engine.routeParameter ("in_lev", 0.0f);   // processed audio is 12 dB down, so the two differ
    e.prepare (44100.0, 64);
    e.processConstant (0.3f, 64, 200);

    e.engine.routeParameter ("out_byp", 1.0f);
    // Switching bypass on starts a ramp: 16 blocks of 64 still differ from the input, and from the
    // 17th block on the output equals it exactly.
    EXPECT_NE (e.processConstant (0.3f, 64, 16), 0.3f);
    EXPECT_EQ (e.processConstant (0.3f, 64, 1), 0.3f);   // the 17th block
    EXPECT_EQ (e.processConstant (0.3f, 64, 5), 0.3f);
}

TEST (MainEngine, TheBypassRampMixesTheInputInTimeWithTheProcessedPath)
{
    EngineWithDefaults e;
    e.useDryPathOnly();
    e.engine.routeParameter ("out_lim", 1.0f);   // the look-ahead counts in the latency too
    e.prepare (44100.0, 64);
    e.processConstant (0.0f, 64, 200);           // past the fade-in

    const auto latency = e.engine.getEngineLatencySamples();
    // The look-ahead alone is 44 samples at 44100 Hz, so the total must exceed it.
    ASSERT_GT (latency, 44);

    // An impulse in every block while the bypass ramps in over 17 blocks and after.
    constexpr int blocks = 24, impulseAt = 10;
    juce::AudioBuffer<float> output (2, blocks * 64);
    e.engine.routeParameter ("out_byp", 1.0f);

    for (int b = 0; b < blocks; ++b)
    {
        juce::AudioBuffer<float> audio (2, 64);
        audio.clear();
        audio.setSample (0, impulseAt, 0.5f);
        audio.setSample (1, impulseAt, 0.5f);
        e.process (audio);
        for (int ch = 0; ch < 2; ++ch)
            output.copyFrom (ch, b * 64, audio, ch, 0, 64);
    }

    // Processed and bypassed copies of one impulse land on the same sample.
    for (int i = 0; i < output.getNumSamples(); ++i)
    {
        // An impulse at sample 10 of block b may reach the output only at b x 64 + 10 + latency. A
        // bypassed copy that skipped the latency would show as a second non-zero sample during the
        // ramp.
        const auto expectsImpulse = i >= latency && (i - latency) % 64 == impulseAt;
        if (! expectsImpulse)
        {
            ASSERT_EQ (output.getSample (0, i), 0.0f) << "sample " << i << ", latency " << latency;
        }
    }

    // This index is the impulse of block 22 shifted by the latency, long after the 17-block ramp,
    // so it must equal the 0.5 input exactly.
    EXPECT_EQ (output.getSample (0, (blocks - 1) * 64 + impulseAt - 64 + latency), 0.5f);   // fully bypassed: the input itself
}

TEST (MainEngine, RepeatedPrepareWithTheSameProcessSpecRestartsWithoutTheFade)
{
    EngineWithDefaults e;
    e.useDryPathOnly();
    e.prepare (48000.0, 128);
    const auto steady = e.processConstant (0.2f, 128, 300);

    // Smaller block, same rate and channels: the delays start empty, the fade does not run.
    e.prepare (48000.0, 64);
    juce::AudioBuffer<float> audio (2, 64);
    for (int ch = 0; ch < 2; ++ch)
        juce::FloatVectorOperations::fill (audio.getWritePointer (ch), 0.2f, 64);
    e.process (audio);

    const auto latency = e.engine.getEngineLatencySamples();
    ASSERT_GT (latency, 0);
    // Samples before the latency hold what the emptied delays release, zero. The last sample is
    // the constant after the delay, already at the steady level because no fade ran.
    EXPECT_EQ (audio.getSample (0, latency - 1), 0.0f);
    EXPECT_EQ (audio.getSample (0, 63), steady);
}

TEST (MainEngine, ARestartPutsTheCutoffsOnTheirKnobsWhileANewPrepareOrAModeSwitchGlidesFromTheBottom)
{
    struct Action { const char* name; std::function<void (EngineWithDefaults&, float mode)> run; bool glides; };
    // glides marks actions expected to send the smoothed cutoffs back to the bottom and keep the
    // envelope. The other actions put the cutoffs on the knobs and clear the envelope.
    const Action actions[] {
        { "restart", [] (EngineWithDefaults& e, float) { e.engine.restart(); }, false },
        { "prepare with the same settings", [] (EngineWithDefaults& e, float) { e.prepare (48000.0, 64); }, false },
        { "prepare at another rate", [] (EngineWithDefaults& e, float) { e.prepare (44100.0, 64); }, true },
        { "filter mode selected again", [] (EngineWithDefaults& e, float mode) { e.engine.routeParameter ("filt_mode", mode); }, true },
    };

    // The SVF has one cutoff and the resonator three bands, each set to a different knob so a
    // wrong band index would show.
    const std::vector<float> svfKnobs { 0.7f }, resoKnobs { 0.3f, 0.6f, 0.8f };

    for (const auto mode : { 0.0f, 1.0f })
        for (const auto& action : actions)
        {
            EngineWithDefaults e;
            e.engine.routeParameter ("filt_mode", mode);
            e.engine.routeParameter ("svf_cf", svfKnobs[0]);
            e.engine.routeParameter ("reso_bp1", resoKnobs[0]);
            e.engine.routeParameter ("reso_bp2", resoKnobs[1]);
            e.engine.routeParameter ("reso_bp3", resoKnobs[2]);
            e.engine.routeParameter ("reso_envf_dep", 1.0f);   // the envelope moves the bands
            e.prepare (48000.0, 64);

            // The casts rely on index 0 holding the SVF mode and index 1 the resonator mode.
            const auto& svf = static_cast<const VoSkein_FilterModeEngine_SVF&> (e.engine.getFilterModeEngine (0));
            const auto& reso = static_cast<const VoSkein_FilterModeEngine_Reso&> (e.engine.getFilterModeEngine (1));
            const auto& knobs = mode == 0.0f ? svfKnobs : resoKnobs;
            const auto smoothed = [&] (size_t i) { return mode == 0.0f ? svf.getSvfUnit().getSmoothedCutoff()
                                                                        : reso.getBand ((int) i).getSmoothedCutoff(); };
            const auto context = juce::String (mode == 0.0f ? "SVF, " : "RESO, ") + action.name;

            // The start-up glides end exactly on the knobs.
            e.processConstant (0.0f, 64, 1500);
            for (size_t i = 0; i < knobs.size(); ++i)
                EXPECT_EQ (smoothed (i), knobs[i]) << context << ", cutoff " << i << " before";

            // 100 blocks at 0.5 raise the envelope before the action, and one silent block follows
            // so the check sees the state right after it.
            e.processConstant (0.5f, 64, 100);
            action.run (e, mode);
            e.processConstant (0.0f, 64, 1);

            for (size_t i = 0; i < knobs.size(); ++i)
            {
                if (action.glides)
                    EXPECT_LT (smoothed (i), 0.1f) << context << ", cutoff " << i;
                else
                    EXPECT_EQ (smoothed (i), knobs[i]) << context << ", cutoff " << i;
            }

            // The envelope outlasts all but a restart.
            if (mode == 1.0f)
            {
                // Gliding actions leave the envelope above 0.01 after that silent block; the
                // others leave it at exactly 0.
                if (action.glides)
                    EXPECT_GT (reso.getEnvFollower().getEnvelope(), 0.01f) << context;
                else
                    EXPECT_EQ (reso.getEnvFollower().getEnvelope(), 0.0f) << context;
            }
        }
}

TEST (MainEngine, MetersReportTheSignedMaximumOfEachChannel)
{
    EngineWithDefaults e;
    e.prepare (48000.0, 64);
    e.processConstant (0.0f, 64, 200);   // the input meter reads after the input level, whose ramp must end first

    juce::AudioBuffer<float> audio (2, 64);
    auto processNegativeBlock = [&]
    {
        // Channel 0 is -0.5 throughout, and channel 1 is -0.25 except one -0.125 sample. Its
        // signed maximum is therefore -0.125, whereas the largest magnitude would give 0.25.
        juce::FloatVectorOperations::fill (audio.getWritePointer (0), -0.5f, 64);
        juce::FloatVectorOperations::fill (audio.getWritePointer (1), -0.25f, 64);
        audio.setSample (1, 10, -0.125f);
        e.process (audio);
    };

    // The 45 ms timer marks the meters as due; the next block measures.
    ASSERT_TRUE (pumpUntil ([&] { return e.engine.getInputMeterLevel (0) < -0.4f; }, processNegativeBlock));
    EXPECT_NEAR (e.engine.getInputMeterLevel (0), -0.5f, 1.0e-7f);
    EXPECT_NEAR (e.engine.getInputMeterLevel (1), -0.125f, 1.0e-7f);
    // Output meter 0 is compared with the maximum of the processed block itself, since the output
    // level depends on the defaults.
    EXPECT_NEAR (e.engine.getOutputMeterLevel (0), juce::FloatVectorOperations::findMaximum (audio.getReadPointer (0), 64), 1.0e-7f);

    // The timer also hands the levels to the meter values on the message thread.
    EXPECT_TRUE (pumpUntil ([&] { return std::abs ((double) e.engine.getInputMeterValue (0).getValue() + 0.5) < 1.0e-7; }));
    EXPECT_NEAR ((double) e.engine.getInputMeterValue (1).getValue(), -0.125, 1.0e-7);
}

TEST (MainEngine, AMonoBlockWritesChannelZeroIntoBothMeters)
{
    EngineWithDefaults e;
    // Prepared and fed with one channel only.
    e.prepare (48000.0, 64, 1);
    e.processConstant (0.0f, 64, 200, 1);

    ASSERT_TRUE (pumpUntil ([&] { return e.engine.getInputMeterLevel (0) > 0.3f; },
                            [&] { e.processConstant (0.375f, 64, 1, 1); }));
    EXPECT_NEAR (e.engine.getInputMeterLevel (0), 0.375f, 1.0e-7f);
    // Exact equality shows that channel 1's meters copy channel 0's reading.
    EXPECT_EQ (e.engine.getInputMeterLevel (0), e.engine.getInputMeterLevel (1));
    EXPECT_EQ (e.engine.getOutputMeterLevel (0), e.engine.getOutputMeterLevel (1));
}

TEST (MainEngine, DelaysThePlayingFlagInHostsThatStartTheirTransportEarly)
{
    EngineWithDefaults e;
    TestPlayHead head;
    head.playing = true;
    e.engine.setPlayHead (&head);
    // Delayed start is switched on before prepare, and the play head reports playing from the
    // first block.
    e.engine.setDelayedTransportStart (true);
    e.prepare (44100.0, 512);

    auto playingPerBlock = [&] (int blocks)
    {
        std::vector<bool> flags;
        for (int b = 0; b < blocks; ++b)
        {
            e.processConstant (0.0f, 512, 1);
            flags.push_back (e.engine.wasPlayingInLastBlock());
        }
        return flags;
    };

    auto flags = playingPerBlock (20);
    for (int b = 0; b < 20; ++b)
        EXPECT_EQ (flags[(size_t) b], b >= 15) << "block " << b + 1;   // 16 x 512 passes 7,900

    head.playing = false;
    EXPECT_FALSE (playingPerBlock (1)[0]);

    head.playing = true;
    // After a stop, playing again restarts the count: block 15 still reads false and block 16
    // reads true.
    flags = playingPerBlock (16);
    EXPECT_FALSE (flags[14]);
    EXPECT_TRUE (flags[15]);

    // A play head without position info is reported as not playing, even while playing is still
    // set.
    head.hasPosition = false;
    EXPECT_FALSE (playingPerBlock (1)[0]);
}

TEST (MainEngine, OtherHostsSeeTheirTransportAtOnce)
{
    EngineWithDefaults e;
    TestPlayHead head;
    head.playing = true;
    e.engine.setPlayHead (&head);
    e.prepare (44100.0, 512);

    // Without setDelayedTransportStart, the very first block already reports playing.
    e.processConstant (0.0f, 512, 1);
    EXPECT_TRUE (e.engine.wasPlayingInLastBlock());
}

TEST (MainEngine, FollowsPositiveHostTemposOnly)
{
    EngineWithDefaults e;
    TestPlayHead head;
    e.engine.setPlayHead (&head);
    e.prepare (44100.0, 64);

    // Host tempos of 0 and -20 are ignored, so the engine keeps the last positive tempo, 140.5.
    for (auto [hostTempo, expected] : { std::pair { 90.0, 90.0f }, { 140.5, 140.5f }, { 0.0, 140.5f }, { -20.0, 140.5f } })
    {
        head.bpm = hostTempo;
        e.processConstant (0.0f, 64, 1);
        EXPECT_EQ (e.engine.getTempo(), expected) << "host tempo " << hostTempo;
    }
}
