#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <juce_events/juce_events.h>

/** A message-thread timer that its owner may destroy on any thread.

    A juce::Timer deleted off the message thread can be called while it goes: the
    framework's timer thread runs a callback after letting go of its own lock. Here the
    callback runs under a mutex that the destructor takes to disconnect it, so once the
    destructor returns no callback is running or will run; the timer object itself is
    deleted on the message thread. */
class VoSafeTimer
{
public:
    explicit VoSafeTimer (std::function<void()> callback);
    ~VoSafeTimer();

    /** Once this returns, no callback is running and none will run; the timer cannot be
        started again. The destructor calls it; an owner calls it first thing in its own
        destructor when its members go later than the callback may touch them. */
    void disconnect();

    void startTimer (int intervalMs);
    void stopTimer();
    bool isTimerRunning() const;

private:
    struct Ticker;
    std::shared_ptr<Ticker> ticker;

    JUCE_DECLARE_NON_COPYABLE (VoSafeTimer)
};
