/*
 * Moves a virtual clock forward and runs delayed calls, repeating timers and frame handlers in
 * order of due time. advance() repeatedly picks the earlier of the next frame tick and the
 * earliest due task, sets the clock to that moment and runs it, until nothing is left before the
 * end of the span. Work that a callback schedules within the span therefore runs in the same call.
 * Tasks and frame handlers draw their ids from one counter, which also settles ties between tasks.
 */
#include "platform/core/Scheduler.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

Scheduler& Scheduler::main() {
    static Scheduler s;
    return s;
}

Scheduler::Scheduler() { nextFrame_ = frameInterval(); }

void Scheduler::setFrameRate(double fps) {
    // Written as a negation so that NaN is rejected along with zero and negative rates.
    if (!(fps > 0) || fps > 1000) return;
    fps_ = fps;
    // The running frame interval starts over from the current time.
    nextFrame_ = now_ + frameInterval();
}

Scheduler::TaskId Scheduler::schedule(double delay, double interval, Callback cb) {
    if (!(delay >= 0)) delay = 0;
    auto id = ++seq_;
    tasks_[id] = std::make_shared<Task>(Task{now_ + delay, id, id, interval, std::move(cb)});
    return id;
}

Scheduler::TaskId Scheduler::callLater(double delayMs, Callback cb) { return schedule(delayMs, 0, std::move(cb)); }

Scheduler::TaskId Scheduler::callEvery(double intervalMs, Callback cb) {
    // An interval of 0 would mark the task as one-shot, so small, negative and NaN values become
    // 1.
    if (!(intervalMs >= 1)) intervalMs = 1;
    return schedule(intervalMs, intervalMs, std::move(cb));
}

void Scheduler::cancel(TaskId id) {
    auto it = tasks_.find(id);
    if (it == tasks_.end()) return;
    it->second->cancelled = true;
    tasks_.erase(it);
}

void Scheduler::cancelWhere(const std::function<bool(const CallbackKey&)>& match) {
    std::erase_if(tasks_, [&](const auto& entry) {
        if (!match(entry.second->cb.key())) return false;
        entry.second->cancelled = true;
        return true;
    });
}

void Scheduler::cancel(const CallbackKey& key) {
    cancelWhere([&](const CallbackKey& k) { return k == key; });
}

void Scheduler::cancelAll(const Object* owner) {
    cancelWhere([owner](const CallbackKey& k) { return k.sameOwner(owner); });
}

bool Scheduler::pending(TaskId id) const { return tasks_.count(id) > 0; }

Scheduler::TaskId Scheduler::addFrameHandler(Phase phase, Callback cb, WakeFn wake) {
    auto id = ++seq_;
    frameHandlers_[static_cast<int>(phase)].push_back(
        std::make_shared<FrameHandler>(FrameHandler{id, std::move(cb), std::move(wake)}));
    return id;
}

double Scheduler::nextWorkTime() const {
    double next = std::numeric_limits<double>::infinity();
    for (const auto& [id, t] : tasks_)
        if (!t->cancelled && t->cb.alive()) next = std::min(next, t->due);
    for (const auto& [phase, list] : frameHandlers_)
        for (const auto& h : list) {
            if (h->removed || !h->cb.alive()) continue;
            // Without a wake function the handler counts as due at once, which yields the next
            // tick.
            double w = h->wake ? h->wake() : -std::numeric_limits<double>::infinity();
            if (!(w < next)) continue;
            // Handlers run on ticks: the first tick at or after `w`.
            double tick = nextFrame_;
            // Rounds up to a whole number of frames: with 20 ms frames, a next tick at 100 and `w`
            // at 130, ceil(30 / 20) = 2 frames are added, giving 140.
            if (w > tick) tick += std::ceil((w - tick) / frameInterval()) * frameInterval();
            next = std::min(next, tick);
        }
    return next;
}

void Scheduler::removeFrameHandler(TaskId id) {
    for (auto& [phase, list] : frameHandlers_)
        for (auto& h : list)
            if (h->id == id) h->removed = true;
}

// Finds the earliest task due by `until` but leaves it in the map; advance() erases or reschedules
// it.
std::shared_ptr<Scheduler::Task> Scheduler::popDue(double until) {
    std::shared_ptr<Task> best;
    for (auto& [id, t] : tasks_) {
        if (t->due > until) continue;
        if (!best || t->due < best->due || (t->due == best->due && t->seq < best->seq)) best = t;
    }
    return best;
}

void Scheduler::tick() {
    ++frames_;
    for (auto& [phase, list] : frameHandlers_) {
        std::erase_if(list, [](const auto& h) { return h->removed || !h->cb.alive(); });
        // Handlers may add to this phase's list while it runs, which would invalidate iteration
        // over the list itself.
        auto snapshot = list;
        for (auto& h : snapshot) {
            if (h->removed) continue;
            h->cb();
        }
    }
}

void Scheduler::advance(double ms) {
    if (!(ms >= 0)) return;
    const double end = now_ + ms;
    for (;;) {
        auto task = popDue(end);
        const double taskDue = task ? task->due : std::numeric_limits<double>::infinity();
        // A frame tick that falls at or before the next task runs first.
        if (nextFrame_ <= end && nextFrame_ <= taskDue) {
            now_ = std::max(now_, nextFrame_);
            nextFrame_ += frameInterval();
            tick();
            continue;
        }
        if (!task) break;
        now_ = std::max(now_, task->due);
        if (task->interval > 0) {
            // Counted from the due time, not from the end of the span, so the timer does not
            // drift: a 25 ms timer under advance(60) fires at 25 and 50 and is next due at 75.
            // Rescheduling before the call also lets the callback cancel its own task.
            task->due += task->interval;
            // A fresh number puts the repeat behind tasks already waiting for the same time.
            task->seq = ++seq_;
        } else {
            // Erased before the call, so pending() is already false inside a one-shot callback.
            tasks_.erase(task->id);
        }
        if (!task->cb.alive()) {
            tasks_.erase(task->id);
            continue;
        }
        task->cb();
    }
    now_ = end;
}

void Scheduler::runFrames(int n) {
    for (int i = 0; i < n; ++i) advance(std::max(0.0, nextFrame_ - now_));
}

void Scheduler::reset() {
    for (auto& [id, t] : tasks_) t->cancelled = true;
    // seq_ is not restarted, so an id from before the reset cannot match a later task.
    tasks_.clear();
    frameHandlers_.clear();
    now_ = 0;
    fps_ = 30;
    frames_ = 0;
    nextFrame_ = frameInterval();
}

}  // namespace platform
