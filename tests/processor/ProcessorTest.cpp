/*
 * Exercises the audio processor as a host drives it: parameter metadata, bus layouts, latency
 * reporting, clipping, recovery from non-finite input, long-block splitting, tempo positions,
 * restarts, and restores, automation and resets arriving from several threads at once. The helpers
 * set normalised values through the host path, build sine buffers and push blocks through
 * processBlock. HostAudioThread stands in for a host's audio thread, playing noise until it is
 * stopped. The test's own thread acts as the message thread, so timers and pending restores finish
 * only while it pumps the loop with pumpUntil or pump.
 */
#include <atomic>
#include <functional>
#include <thread>
#include <gtest/gtest.h>
#include "MessageLoop.h"
#include "TestPlayHead.h"
#include "processor/Zivezuz_idurUrezeVuzivurav.h"

namespace
{
    using MessageLoop::pumpUntil;

    /** The one-shot timer that clears the undo history after construction has fired. */
    bool constructionSettled (Zivezuz_idurUrezeVuzivurav& p)
    {
        // Passes pumpUntil's result through, so a test can assert that the clear-undo timer has
        // stopped before it looks at the undo history or the modified mark.
        return pumpUntil ([&] { return ! p.isTimerRunning (Zivezuz_idurUrezeVuzivurav::clearUndoTimer); });
    }

    void setNormalised (Zivezuz_idurUrezeVuzivurav& p, const char* id, float value)
    {
        // Goes through setValueNotifyingHost, so listeners and the host hear the change just as
        // they would hear a user edit or automation.
        p.getParameterState().getParameter (id)->setValueNotifyingHost (value);
    }

    /** The processor with only the level-adjusted dry signal reaching the output. */
    void useDryPathOnly (Zivezuz_idurUrezeVuzivurav& p)
    {
        setNormalised (p, "filt_dw", 0.0f);
        // With out_lim at 0 the limiter is off, so in the clipping test nothing but the output
        // clip bounds the level.
        setNormalised (p, "out_lim", 0.0f);
    }

    juce::AudioBuffer<float> sine (int channels, int samples, float amplitude, double cyclesPerSample = 0.01)
    {
        juce::AudioBuffer<float> audio (channels, samples);
        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < samples; ++i)
                audio.setSample (ch, i, amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * cyclesPerSample * i));
        return audio;
    }

    void process (Zivezuz_idurUrezeVuzivurav& p, juce::AudioBuffer<float>& audio)
    {
        juce::MidiBuffer midi;
        p.processBlock (audio, midi);
    }

    void processSilence (Zivezuz_idurUrezeVuzivurav& p, int blockSize, int blocks)
    {
        juce::AudioBuffer<float> audio (2, blockSize);
        for (int b = 0; b < blocks; ++b)
        {
            // Cleared on every pass because processBlock leaves its output in this same buffer.
            audio.clear();
            process (p, audio);
        }
    }

    /** A host's audio thread playing 128-sample blocks of noise (within +-amplitude) until
        it is stopped; beforeBlock runs before each block, as automation does. */
    class HostAudioThread
    {
    public:
        // The thread starts in the initialiser list. The atomics it reads are declared before
        // thread, so they are built before it runs.
        HostAudioThread (Zivezuz_idurUrezeVuzivurav& p, float amplitude, juce::int64 seed,
                         std::function<void (juce::Random&)> beforeBlock = {})
            : thread ([this, &p, amplitude, seed, beforeBlock]
              {
                  juce::AudioBuffer<float> buffer (2, 128);
                  juce::Random random (seed);

                  while (! stopped)
                  {
                      // beforeBlock runs on this thread and draws from the same seeded Random as
                      // the noise, so each run gets the same sequence of inputs.
                      if (beforeBlock)
                          beforeBlock (random);

                      for (int ch = 0; ch < 2; ++ch)
                          for (int i = 0; i < 128; ++i)
                              buffer.setSample (ch, i, amplitude * (random.nextFloat() * 2.0f - 1.0f));

                      process (p, buffer);
                      ++blocks;

                      for (int ch = 0; ch < 2; ++ch)
                          if (! std::isfinite (buffer.getRMSLevel (ch, 0, 128)))
                              finite = false;
                  }
              })
        {
        }

        ~HostAudioThread() { stop(); }

        void stop()
        {
            // The loop sees the flag at its next check. The block in flight finishes before join
            // returns.
            stopped = true;
            if (thread.joinable())
                thread.join();
        }

        int blocksPlayed() const { return blocks.load(); }
        bool allFinite() const { return finite.load(); }

    private:
        std::atomic<bool> stopped { false }, finite { true };
        std::atomic<int> blocks { 0 };
        std::thread thread;
    };
}

TEST (Processor, OffersTheFiftyTwoParametersWithTextAndSteps)
{
    Zivezuz_idurUrezeVuzivurav p;
    const auto& parameters = p.getParameters();
    // The loop below pairs parameter i with row i of the table, so the processor must create its
    // parameters in table order.
    ASSERT_EQ (parameters.size(), 52);

    const auto& table = p.getParamTable();
    for (int i = 0; i < 52; ++i)
    {
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (parameters[i]);
        ASSERT_NE (parameter, nullptr);
        SCOPED_TRACE (table.ids[i]);

        EXPECT_EQ (parameter->getParameterID(), table.ids[i]);
        EXPECT_EQ (parameter->getName (100), table.displayNames[i]);
        EXPECT_EQ (parameter->getLabel(), juce::String());
        // The table holds defaults in real units. Dividing by the range end assumes the range
        // starts at 0: a default of 0.5 on a 0 to 2 range expects 0.25.
        EXPECT_FLOAT_EQ (parameter->getDefaultValue(), table.getDefaultValue (i) / table.getRangeEnd (i));
        EXPECT_EQ (parameter->isDiscrete(), table.isStepped (i));
        if (table.isStepped (i))
        {
            // A stepped range ending at 7 covers 0 to 7, which is eight steps; hence the + 1.
            EXPECT_EQ (parameter->getNumSteps(), (int) table.getRangeEnd (i) + 1);
        }

        // A host asks for texts at any value; an empty text function would crash here.
        for (auto v : { 0.0f, 0.37f, 1.0f })
            EXPECT_TRUE (parameter->getText (v, 16).isNotEmpty());
    }

    // The host's bypass is the out_byp parameter itself, not a separate one.
    EXPECT_EQ (p.getBypassParameter(), p.getParameterState().getParameter ("out_byp"));
}

TEST (Processor, AcceptsOnlyStereoInToStereoOut)
{
    Zivezuz_idurUrezeVuzivurav p;
    using Set = juce::AudioChannelSet;

    // One input bus and one output bus, as a plain effect insert has.
    auto layout = [] (Set in, Set out)
    {
        juce::AudioProcessor::BusesLayout l;
        l.inputBuses.add (in);
        l.outputBuses.add (out);
        return l;
    };

    EXPECT_TRUE (p.checkBusesLayoutSupported (layout (Set::stereo(), Set::stereo())));
    EXPECT_FALSE (p.checkBusesLayoutSupported (layout (Set::mono(), Set::mono())));
    EXPECT_FALSE (p.checkBusesLayoutSupported (layout (Set::mono(), Set::stereo())));
    EXPECT_FALSE (p.checkBusesLayoutSupported (layout (Set::stereo(), Set::create5point1())));
}

TEST (Processor, ConstructionLeavesNoUndoStepAndNoModifiedMark)
{
    Zivezuz_idurUrezeVuzivurav p;
    ASSERT_TRUE (constructionSettled (p));

    // Housekeeping has run for 100 ms: an edit noted by construction would have started these.
    EXPECT_FALSE (p.isTimerRunning (Zivezuz_idurUrezeVuzivurav::modifiedMarkTimer));
    EXPECT_FALSE (p.isTimerRunning (Zivezuz_idurUrezeVuzivurav::undoStepTimer));
    EXPECT_FALSE (p.getUndoManager().canUndo());
    EXPECT_EQ (p.getPresetName(), "Preset");
}

TEST (Processor, AnEditClosesOneUndoStepAndMarksThePresetModified)
{
    Zivezuz_idurUrezeVuzivurav p;
    ASSERT_TRUE (constructionSettled (p));

    setNormalised (p, "svf_cf", 0.3f);
    setNormalised (p, "svf_reso", 0.6f);

    // The mark arrives through the housekeeping timers, so the test pumps the loop instead of
    // checking at once.
    EXPECT_TRUE (pumpUntil ([&] { return p.getPresetName() == "Preset*"; }));
    EXPECT_TRUE (p.getUndoManager().canUndo());
}

TEST (Processor, AutomationFromAnotherThreadStillMarksThePresetModified)
{
    Zivezuz_idurUrezeVuzivurav p;
    ASSERT_TRUE (constructionSettled (p));

    // The edit comes from a thread other than the message thread, so the modified mark has to be
    // handed over to the message thread before it can appear.
    std::thread host ([&] { setNormalised (p, "eq_low_g", 0.8f); });
    host.join();

    EXPECT_TRUE (pumpUntil ([&] { return p.getPresetName() == "Preset*"; }));
    EXPECT_FLOAT_EQ (p.getParameterState().getParameter ("eq_low_g")->getValue(), 0.8f);
}

TEST (Processor, AutomationOnTheAudioThreadRunsAlongsideHostRestoresAndEdits)
{
    Zivezuz_idurUrezeVuzivurav p, source;
    // The chunk carries svf_cf 0.2 and filt_mode 1. Nothing else in the test touches either, so
    // the final checks show whether the restores landed.
    setNormalised (source, "svf_cf", 0.2f);
    setNormalised (source, "filt_mode", 1.0f);
    juce::MemoryBlock chunk;
    source.getStateInformation (chunk);

    p.prepareToPlay (48000.0, 128);

    // The host's audio thread: automation as the wrappers deliver it, then a block.
    auto* cutoff = p.getParameterState().getParameter ("reso_bp1");
    auto* bypass = p.getParameterState().getParameter ("out_byp");
    HostAudioThread audio (p, 0.5f, 3, [cutoff, bypass] (juce::Random& random)
    {
        cutoff->setValueNotifyingHost (random.nextFloat());
        bypass->setValueNotifyingHost (random.nextBool() ? 1.0f : 0.0f);
    });

    // The host restores on another thread while the message thread edits and ticks.
    for (int round = 0; round < 20; ++round)
    {
        // In each round a host thread restores the chunk while this thread edits eq_mid_g, from 0
        // up to 0.95 in steps of 0.05. Pumping for 5 ms lets the deferred parts of the restore and
        // of the edit run.
        std::thread host ([&] { p.setStateInformation (chunk.getData(), (int) chunk.getSize()); });
        setNormalised (p, "eq_mid_g", (float) round / 20.0f);
        host.join();
        MessageLoop::pump (5);
    }

    audio.stop();

    EXPECT_TRUE (audio.allFinite());
    // A restore leaves work for the message thread, so values are read only once none is pending.
    EXPECT_TRUE (pumpUntil ([&] { return ! p.isRestorePending(); }));
    EXPECT_FLOAT_EQ (p.getParameterState().getParameter ("svf_cf")->getValue(), 0.2f);
    EXPECT_EQ (p.getParameterState().getParameter ("filt_mode")->getValue(), 1.0f);
}

TEST (Processor, TellsTheHostItsLatencyInPrepareAndAfterAChange)
{
    Zivezuz_idurUrezeVuzivurav p;
    p.prepareToPlay (44100.0, 256);
    EXPECT_EQ (p.getLatencySamples(), p.getEngine()->getEngineLatencySamples());

    setNormalised (p, "out_lim", 0.0f);
    // One block is played and the loop pumped before the reported latency is expected to follow
    // the engine's new value.
    processSilence (p, 256, 1);
    EXPECT_TRUE (pumpUntil ([&] { return p.getLatencySamples() == p.getEngine()->getEngineLatencySamples(); }));
    // With the limiter off, the engine's latency is just that of filter-mode engine 0.
    EXPECT_EQ (p.getLatencySamples(), p.getEngine()->getFilterModeEngine (0).getLatencySamples());
}

TEST (Processor, IgnoresAPrepareWithoutRateOrBlockSize)
{
    Zivezuz_idurUrezeVuzivurav p;
    p.prepareToPlay (0.0, 512);
    p.prepareToPlay (48000.0, 0);
    // Neither a zero rate nor a zero block size prepares the engine.
    EXPECT_FALSE (p.getEngine()->isReady());
}

TEST (Processor, ClipsWhatLeavesItToFive)
{
    Zivezuz_idurUrezeVuzivurav p;
    useDryPathOnly (p);
    setNormalised (p, "in_lev", 1.0f);
    setNormalised (p, "out_lev", 1.0f);   // +24 dB in all
    p.prepareToPlay (48000.0, 512);
    // 200 silent blocks of 512 samples, about 2.1 s at 48 kHz, let the start-up fade and the level
    // glides settle first.
    processSilence (p, 512, 200);

    auto audio = sine (2, 512, 1.0f);
    process (p, audio);

    // A 1.0 sine raised by 24 dB would peak near 15.8, so maxima of exactly +5 and -5 show a hard
    // clip.
    EXPECT_EQ (audio.findMinMax (0, 0, 512).getEnd(), 5.0f);
    EXPECT_EQ (audio.findMinMax (1, 0, 512).getStart(), -5.0f);
}

TEST (Processor, ANonFiniteBlockComesOutSilentAndTheNextPlaysNormally)
{
    for (auto bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
    {
        Zivezuz_idurUrezeVuzivurav p;
        p.prepareToPlay (48000.0, 256);
        processSilence (p, 256, 10);

        auto audio = sine (2, 256, 0.5f);
        // The bad sample sits on channel 1 only. A magnitude of 0 across both channels shows that
        // the whole block is silenced.
        audio.setSample (1, 100, bad);
        process (p, audio);
        EXPECT_EQ (audio.getMagnitude (0, 256), 0.0f);

        bool allFinite = true;
        // Any NaN kept in the filters' state would spread into every later block. 200 clean blocks
        // show that none was kept.
        for (int b = 0; b < 200; ++b)
        {
            audio = sine (2, 256, 0.5f);
            process (p, audio);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 256; ++i)
                    allFinite = allFinite && std::isfinite (audio.getSample (ch, i));
        }

        EXPECT_TRUE (allFinite);
        EXPECT_GT (audio.getMagnitude (0, 256), 0.1f);
    }
}

TEST (Processor, ABlockLongerThanPreparedIsProcessedInPreparedPieces)
{
    // Two identical processors prepared for 64-sample blocks. One gets the whole 1000-sample
    // block, the other the same audio in pieces.
    Zivezuz_idurUrezeVuzivurav inOne, inPieces;
    for (auto* p : { &inOne, &inPieces })
    {
        setNormalised (*p, "filt_dw", 0.5f);
        p->prepareToPlay (48000.0, 64);
    }

    auto whole = sine (2, 1000, 0.4f);
    auto expected = whole;
    process (inOne, whole);

    for (int start = 0; start < 1000; start += 64)
    {
        // Wraps expected's own channel memory starting at start, so each piece is processed in
        // place. This gives 15 pieces of 64 samples and a last one of 40 (1000 - 960).
        juce::AudioBuffer<float> piece (expected.getArrayOfWritePointers(), 2, start, juce::jmin (64, 1000 - start));
        process (inPieces, piece);
    }

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 1000; ++i)
            ASSERT_EQ (whole.getSample (ch, i), expected.getSample (ch, i)) << "channel " << ch << ", sample " << i;
}

TEST (Processor, APieceOfALongBlockPlaysAtItsOwnTempoPosition)
{
    // A tempo-synced LFO through a host block four times longer than announced, against
    // the same audio in announced blocks whose positions move on.
    TestPlayHead heads[2];
    Zivezuz_idurUrezeVuzivurav inOne, inBlocks;
    for (auto* p : { &inOne, &inBlocks })
    {
        // With sync on and full depth, the sweep follows the host position, so a piece played at
        // the wrong position changes the filter.
        setNormalised (*p, "svf_lfo_sync", 1.0f);
        setNormalised (*p, "svf_lfo_depth", 1.0f);
        setNormalised (*p, "svf_lfo_syncrate", 0.0f);   // 1/64, the fastest
        setNormalised (*p, "svf_cf", 0.4f);              // room to sweep both ways
        p->prepareToPlay (48000.0, 256);
    }

    for (int i = 0; i < 2; ++i)
    {
        heads[i].playing = true;
        heads[i].ppq = 8.0;
    }
    // inOne's head stays at 8.0 for its whole 1024-sample block, so the processor has to advance
    // the position itself for each of its internal pieces.
    inOne.setPlayHead (&heads[0]);
    inBlocks.setPlayHead (&heads[1]);

    // Past the start-up fade and level glides, at a standstill position.
    processSilence (inOne, 256, 40);
    processSilence (inBlocks, 256, 40);

    auto whole = sine (2, 1024, 0.4f, 0.003);
    auto expected = whole;
    process (inOne, whole);

    for (int start = 0; start < 1024; start += 256)
    {
        // The formula takes 120 quarter notes a minute at 48 kHz, so the piece starting at 256
        // sits near ppq 8.0107.
        heads[1].ppq = 8.0 + start * 120.0 / (60.0 * 48000.0);
        juce::AudioBuffer<float> piece (expected.getArrayOfWritePointers(), 2, start, 256);
        process (inBlocks, piece);
    }

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 1024; ++i)
            ASSERT_NEAR (whole.getSample (ch, i), expected.getSample (ch, i), 1.0e-5f) << "channel " << ch << ", sample " << i;
}

TEST (Processor, NothingOfTheEarlierAudioOutlivesAStopOrARestart)
{
    struct Case { const char* name; std::function<void (Zivezuz_idurUrezeVuzivurav&)> restart; };
    const Case cases[] {
        { "stop (reset)", [] (auto& p) { p.reset(); } },
        { "release, prepare the same", [] (auto& p) { p.releaseResources(); p.prepareToPlay (48000.0, 256); } },
        { "prepare the same again", [] (auto& p) { p.prepareToPlay (48000.0, 256); } },
        { "release, prepare other settings", [] (auto& p) { p.releaseResources(); p.prepareToPlay (44100.0, 128); } },
    };

    for (const auto& c : cases)
    {
        Zivezuz_idurUrezeVuzivurav p;
        // Filter mode 1, strong resonance, the EQ on and a half-wet mix leave long tails, so any
        // filter state kept past the restart would show up in the silence.
        setNormalised (p, "filt_mode", 1.0f);
        setNormalised (p, "reso_reso", 0.9f);
        setNormalised (p, "eq_on", 1.0f);
        setNormalised (p, "filt_dw", 0.5f);
        setNormalised (p, "out_byp", 0.5f);
        p.prepareToPlay (48000.0, 256);

        for (int b = 0; b < 100; ++b)
        {
            auto loud = sine (2, 256, 1.0f, 0.0071);
            process (p, loud);
        }

        c.restart (p);

        juce::AudioBuffer<float> silence (2, 128);
        for (int b = 0; b < 20; ++b)
        {
            silence.clear();
            // Blocks of 128 samples, smaller than the 256 prepared in three of the cases. Every
            // sample of all 20 blocks must be exactly zero.
            process (p, silence);
            for (int ch = 0; ch < 2; ++ch)
                ASSERT_EQ (silence.getMagnitude (ch, 0, 128), 0.0f) << c.name << ", block " << b;
        }
    }
}

TEST (Processor, AHostRestoreAndARestartRunBesideProcessing)
{
    // A host's threads as they meet: the audio thread plays loud audio while another thread
    // restores the state and a third stops the plug-in (VST3 setProcessing(false) may come
    // from any of the host's threads); the message thread keeps its housekeeping.
    Zivezuz_idurUrezeVuzivurav p, source;
    setNormalised (source, "filt_mode", 1.0f);
    setNormalised (source, "reso_reso", 0.8f);
    juce::MemoryBlock chunk;
    source.getStateInformation (chunk);

    p.prepareToPlay (48000.0, 128);
    HostAudioThread audio (p, 1.0f, 5);

    for (int round = 0; round < 20; ++round)
    {
        const auto seen = audio.blocksPlayed();
        std::thread host ([&] { p.setStateInformation (chunk.getData(), (int) chunk.getSize()); });
        std::thread stopper ([&] { p.reset(); });
        host.join();
        stopper.join();
        // Requires at least two blocks played since the round began, so neither the restore nor
        // the reset held up the audio thread.
        EXPECT_TRUE (pumpUntil ([&] { return audio.blocksPlayed() > seen + 1; }));
    }

    audio.stop();
    EXPECT_TRUE (audio.allFinite());

    // Stopped now, the next block starts from silence.
    p.reset();
    juce::AudioBuffer<float> silence (2, 128);
    silence.clear();
    process (p, silence);
    EXPECT_EQ (silence.getMagnitude (0, 128), 0.0f);

    EXPECT_TRUE (pumpUntil ([&] { return ! p.isRestorePending(); }));
    EXPECT_EQ (p.getParameterState().getParameter ("filt_mode")->getValue(), 1.0f);
}

TEST (Processor, AThreadThatNoLongerRunsTheMessageLoopIsNotTakenForTheMessageThread)
{
    // The VST2 wrapper on Linux runs the message loop on the host's thread while its editor
    // is open and hands it back to a thread of its own when the editor closes; a state
    // restore on the host's thread after that must not act as the message thread.
    bool formerSeenAsMessageThread = true;
    std::thread former ([&]
    {
        // Run on a thread that does not run the message loop. Even when it asks straight after
        // remembering, that thread must not count as the message thread.
        VoParameter::rememberMessageThread();
        formerSeenAsMessageThread = VoParameter::isMessageThread();
    });
    former.join();
    EXPECT_FALSE (formerSeenAsMessageThread);

    // This thread pumps the message loop in these tests, so here it does count.
    VoParameter::rememberMessageThread();
    EXPECT_TRUE (VoParameter::isMessageThread());
}

TEST (Processor, SurvivesBlocksWithFewerChannelsOrNoSamples)
{
    Zivezuz_idurUrezeVuzivurav p;
    p.prepareToPlay (44100.0, 128);

    juce::AudioBuffer<float> empty (2, 0);
    process (p, empty);

    auto mono = sine (1, 128, 0.5f);
    // 300 mono blocks, fewer channels than the stereo layout, about 0.87 s at 44.1 kHz.
    for (int b = 0; b < 300; ++b)
    {
        mono = sine (1, 128, 0.5f);
        process (p, mono);
    }

    EXPECT_TRUE (std::isfinite (mono.getRMSLevel (0, 0, 128)));
    // The 0.5 input must still come through rather than be silenced.
    EXPECT_GT (mono.getMagnitude (0, 0, 128), 0.1f);
}
