// The open editor at rest: CPU time of the whole process (every thread) per second of
// wall time with the editor in a window, against the processor alone; and heap growth
// over ten open/close cycles. Needs an X display (run under Xvfb). Prints the figures
// and fails when the editor costs more than 2 % of one core or ten cycles grow the heap
// by more than 2 MiB.
#include <malloc.h>
#include <sys/resource.h>
#include <cstdio>
#include <cstdlib>

#include "gui/Zivezuz_idurUrezeVuzivuravEditor.h"

// Xlib's macros must come after the framework's headers.
#include "XDesktop.h"

namespace juce
{
    // The framework's own message-loop step: waits for the next event and dispatches it.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
    double cpuSeconds()
    {
        rusage usage {};
        getrusage (RUSAGE_SELF, &usage);
        const auto seconds = [] (const timeval& t) { return (double) t.tv_sec + (double) t.tv_usec * 1.0e-6; };
        return seconds (usage.ru_utime) + seconds (usage.ru_stime);
    }

    /** Runs the message loop as a host's would (sleeping until the next event, unlike
        runDispatchLoopUntil, which polls every millisecond) for `seconds`, and returns the
        process's CPU share of one core. */
    double cpuShareWhileIdle (double seconds)
    {
        const auto cpuStart = cpuSeconds();
        const auto wallStart = juce::Time::getMillisecondCounterHiRes();
        const auto end = wallStart + seconds * 1000.0;

        while (juce::Time::getMillisecondCounterHiRes() < end)
            juce::dispatchNextMessageOnSystemQueue (false);

        const auto wall = (juce::Time::getMillisecondCounterHiRes() - wallStart) * 0.001;
        return (cpuSeconds() - cpuStart) / wall;
    }

    void pump (int ms) { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); }

    std::unique_ptr<Zivezuz_idurUrezeVuzivuravEditor> openOnDesktop (Zivezuz_idurUrezeVuzivurav& processor)
    {
        std::unique_ptr<Zivezuz_idurUrezeVuzivuravEditor> editor (
            dynamic_cast<Zivezuz_idurUrezeVuzivuravEditor*> (processor.createEditor()));
        editor->setTopLeftPosition (20, 20);
        editor->addToDesktop (juce::ComponentPeer::windowIsTemporary);
        editor->setVisible (true);
        pump (200);
        return editor;
    }

    double idleEditorShare (Zivezuz_idurUrezeVuzivurav& processor, bool openGL, double seconds)
    {
        processor.openGLEnabled = openGL;
        auto editor = openOnDesktop (processor);
        pump (500);
        const auto share = cpuShareWhileIdle (seconds);
        editor.reset();
        pump (100);
        return share;
    }
}

int main()
{
    char homeTemplate[] = "/tmp/vo-bench-home-XXXXXX";
    if (const char* home = mkdtemp (homeTemplate))
        setenv ("HOME", home, 1);

    if (! VoXDesktop::atomsInterned)
    {
        std::printf ("no X display: run under Xvfb\n");
        return 2;
    }

    int failures = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        auto processor = std::make_unique<Zivezuz_idurUrezeVuzivurav>();
        pump (300);

        constexpr double seconds = 10.0;
        const auto baseline = cpuShareWhileIdle (seconds);
        const auto software = idleEditorShare (*processor, false, seconds);
        const auto openGL = idleEditorShare (*processor, true, seconds);

        std::printf ("idle CPU, share of one core over %.0f s: processor alone %.2f %%, "
                     "editor (software) %.2f %% (+%.2f), editor (OpenGL) %.2f %% (+%.2f)\n",
                     seconds, 100.0 * baseline, 100.0 * software, 100.0 * (software - baseline),
                     100.0 * openGL, 100.0 * (openGL - baseline));

        if (software - baseline > 0.02 || openGL - baseline > 0.02)
            ++failures;

        // One cycle first, so that caches filled on first use (typefaces, icon paths) count
        // as warm-up, not growth.
        processor->openGLEnabled = false;
        openOnDesktop (*processor).reset();
        pump (100);
        malloc_trim (0);
        const auto before = mallinfo2().uordblks;

        for (int i = 0; i < 10; ++i)
        {
            openOnDesktop (*processor).reset();
            pump (50);
        }

        malloc_trim (0);
        const auto after = mallinfo2().uordblks;
        const auto growth = (double) after - (double) before;
        std::printf ("heap growth over ten open/close cycles: %.0f bytes (%.3f MiB)\n", growth, growth / (1024.0 * 1024.0));

        if (growth > 2.0 * 1024.0 * 1024.0)
            ++failures;

        processor.reset();
    }

    juce::File (homeTemplate).deleteRecursively();
    std::printf ("%s\n", failures == 0 ? "within limits" : "OVER LIMIT");
    return failures == 0 ? 0 : 1;
}
