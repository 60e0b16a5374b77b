#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/core/Callback.h"

namespace platform {

// The one clock of the process: virtual milliseconds, advanced by the host
// (real elapsed time) or by tests (advance / runFrames). Delayed calls,
// timers and frame ticks run in time order; ties run in scheduling order.
class Scheduler {
public:
    using TaskId = std::uint64_t;

    // Frame phases, run in this order on every tick.
    enum class Phase { Input = 0, Network = 1, Tweens = 2, Timeline = 3, EnterFrame = 4, Late = 5 };

    static Scheduler& main();

    Scheduler();

    // Milliseconds since start, with fraction; getTimer() truncates.
    double now() const { return now_; }
    std::int64_t getTimer() const { return static_cast<std::int64_t>(now_); }

    void setFrameRate(double fps);
    double frameRate() const { return fps_; }
    double frameInterval() const { return 1000.0 / fps_; }
    std::uint64_t frameCount() const { return frames_; }

    // One call after `delayMs` (0: at the next advance step, after work already due).
    TaskId callLater(double delayMs, Callback cb);
    // Calls every `intervalMs` until cancelled.
    TaskId callEvery(double intervalMs, Callback cb);
    void cancel(TaskId id);
    void cancel(const CallbackKey& key);
    void cancelAll(const Object* owner);
    bool pending(TaskId id) const;

    // When a frame handler next has work to do: a clock time (now or
    // earlier: on every tick) or infinity while it waits for nothing.
    using WakeFn = std::function<double()>;

    // Work run on every frame tick in `phase`, in registration order.
    // Handlers added during a tick first run on the next tick. `wake` tells
    // the host when it may sleep; without it the handler wants every tick.
    TaskId addFrameHandler(Phase phase, Callback cb, WakeFn wake = {});
    void removeFrameHandler(TaskId id);

    // Moves the clock forward, running everything that falls due in order.
    void advance(double ms);
    // Advances to the next frame tick n times.
    void runFrames(int n);
    double nextFrameTime() const { return nextFrame_; }
    // When the next work falls due: the frame tick at which a frame handler
    // has work, or a delayed call or timer; infinity when nothing waits.
    double nextWorkTime() const;

    // Back to time 0 with nothing scheduled (tests, a fresh host).
    void reset();

private:
    struct Task {
        double due;
        std::uint64_t seq;  // order among tasks due at the same time
        TaskId id;
        double interval;  // 0: one-shot
        Callback cb;
        bool cancelled = false;
    };
    struct FrameHandler {
        TaskId id;
        Callback cb;
        WakeFn wake;
        bool removed = false;
    };
    TaskId schedule(double delay, double interval, Callback cb);
    void cancelWhere(const std::function<bool(const CallbackKey&)>& match);
    std::shared_ptr<Task> popDue(double until);
    void tick();

    double now_ = 0;
    double fps_ = 30;
    double nextFrame_ = 0;
    std::uint64_t frames_ = 0;
    std::uint64_t seq_ = 0;
    std::map<TaskId, std::shared_ptr<Task>> tasks_;
    std::map<int, std::vector<std::shared_ptr<FrameHandler>>> frameHandlers_;
};

}  // namespace platform
