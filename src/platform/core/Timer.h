#pragma once

#include "platform/core/EventDispatcher.h"
#include "platform/core/Scheduler.h"

namespace platform {

// A one-shot or repeating timer on the scheduler's clock. Sends TIMER on
// every tick and TIMER_COMPLETE after the last of `repeatCount` ticks
// (0: repeats until stopped).
class Timer : public EventDispatcher {
public:
    static constexpr const char* TIMER = "timer";
    static constexpr const char* TIMER_COMPLETE = "timerComplete";

    explicit Timer(double delayMs, int repeatCount = 0);
    ~Timer() override;

    void start();
    void stop();
    // Stops and sets the tick count back to 0.
    void reset();

    bool running() const { return task_ != 0; }
    int currentCount() const { return count_; }
    int repeatCount() const { return repeat_; }
    double delay() const { return delay_; }

private:
    void fire();
    double delay_;
    int repeat_;
    int count_ = 0;
    Scheduler::TaskId task_ = 0;
};

}  // namespace platform
