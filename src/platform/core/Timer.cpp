/*
 * Counts scheduler callbacks and turns them into events, stopping itself at the repeat limit.
 */
#include "platform/core/Timer.h"

namespace platform {

Timer::Timer(double delayMs, int repeatCount) : delay_(delayMs), repeat_(repeatCount < 0 ? 0 : repeatCount) {}

Timer::~Timer() { stop(); }

void Timer::start() {
    if (running()) return;
    // A finished timer needs reset() before it can start again.
    if (repeat_ > 0 && count_ >= repeat_) return;
    task_ = Scheduler::main().callEvery(delay_, Callback(this, &Timer::fire));
}

void Timer::stop() {
    if (task_) Scheduler::main().cancel(task_);
    task_ = 0;
}

void Timer::reset() {
    stop();
    count_ = 0;
}

void Timer::fire() {
    ++count_;
    const bool last = repeat_ > 0 && count_ >= repeat_;
    // Stopping before the dispatch means listeners of the last tick see running() as false.
    if (last) stop();
    dispatchEvent(TIMER);
    if (last) dispatchEvent(TIMER_COMPLETE);
}

}  // namespace platform
