#include "VoSafeTimer.h"

struct VoSafeTimer::Ticker : public juce::Timer
{
    explicit Ticker (std::function<void()> fn) : callback (std::move (fn)) {}
    ~Ticker() override { stopTimer(); }

    void timerCallback() override
    {
        const std::lock_guard<std::mutex> lock (callbackLock);

        if (callback != nullptr)
            callback();
    }

    std::mutex callbackLock;
    std::function<void()> callback;
};

VoSafeTimer::VoSafeTimer (std::function<void()> callback)
    : ticker (std::make_shared<Ticker> (std::move (callback)))
{
}

void VoSafeTimer::disconnect()
{
    // Waits for a running callback; later ones find nothing to call.
    const std::lock_guard<std::mutex> lock (ticker->callbackLock);
    ticker->callback = nullptr;
}

VoSafeTimer::~VoSafeTimer()
{
    disconnect();

    if (juce::MessageManager::existsAndIsCurrentThread())
        return;   // the last reference goes with this object, on the message thread

    // Elsewhere the timer is stopped and deleted by the message thread, which is the only
    // one that calls it; a message that is never delivered deletes it with the queue.
    auto keep = ticker;
    if (! juce::MessageManager::callAsync ([keep] { keep->stopTimer(); }))
        keep->stopTimer();
}

void VoSafeTimer::startTimer (int intervalMs)
{
    const std::lock_guard<std::mutex> lock (ticker->callbackLock);

    if (ticker->callback != nullptr)
        ticker->startTimer (intervalMs);
}

void VoSafeTimer::stopTimer()                  { ticker->stopTimer(); }
bool VoSafeTimer::isTimerRunning() const       { return ticker->isTimerRunning(); }
