#pragma once

#include <atomic>
#include <memory>
#include <juce_events/juce_events.h>

/** The message loop for tests of timer-driven behaviour. Waiting for a condition rather
    than for a fixed time keeps a loaded machine from making a timer look late. */
namespace MessageLoop
{
    inline void pump (int milliseconds)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }

    /** Runs the loop (and `step` after each turn) until the condition holds, for at most
        five seconds; returns the condition. */
    template <typename Condition, typename Step>
    bool pumpUntil (Condition condition, Step step)
    {
        for (int waited = 0; waited < 5000 && ! condition(); waited += 10)
        {
            pump (10);
            step();
        }

        return condition();
    }

    template <typename Condition>
    bool pumpUntil (Condition condition)
    {
        return pumpUntil (condition, [] {});
    }

    /** Returns once the loop has delivered every message posted before the call (a
        marker posted last has arrived). */
    inline bool runPendingMessages()
    {
        auto delivered = std::make_shared<std::atomic<bool>> (false);
        juce::MessageManager::callAsync ([delivered] { *delivered = true; });
        return pumpUntil ([delivered] { return delivered->load(); });
    }
}
