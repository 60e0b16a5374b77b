#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "platform/core/Callback.h"
#include "platform/core/Object.h"
#include "platform/core/Scheduler.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Geometry.h"
#include "platform/tween/Ease.h"

namespace platform {

// Tweenable properties. Scale sets scaleX and scaleY together; Tint is the
// amount (0..1) of TweenOptions::tintColor mixed into the colour transform.
enum class Prop { X, Y, ScaleX, ScaleY, Scale, Rotation, Alpha, Tint };

struct PropValue {
    Prop prop;
    double value;
};
using Props = std::vector<PropValue>;

struct TweenOptions {
    Ease ease = Ease::QuadOut;
    // Seconds, or frame ticks with useFrames (which also counts the duration in ticks).
    double delay = 0;
    bool useFrames = false;
    // Cancels every other running or waiting tween of the target, without completion.
    bool overwrite = false;
    unsigned tintColor = 0;
    // The x/y path is a quadratic curve that passes through this point half way.
    std::optional<Point> bezierThrough;
    // The x/y path is a quadratic curve with this control point (it bends
    // towards the point without reaching it; at the start or end it stays straight).
    std::optional<Point> bezier;
    Callback onUpdate;
    Callback onComplete;
    // The tween ends with these scopes: when they close it finishes at the next tick.
    WorkGuard guard;
};

// Property tweens and delayed calls on the frame clock, one per process.
//
// Rules: a tween or call added during a frame tick first runs on the next
// tick. A tween reads its start values when it starts (after its delay);
// `from` sets its start values at once. The last step sets the exact end
// values. A finished tween is removed before its onComplete runs, so the
// completion may start a new tween of the same object. Items falling due in
// one tick complete in due order, ties in the order they were made. A
// duration of 0 completes on the next tick, never inside the call that made
// it. A tween whose target is destroyed stops without completing. Callbacks
// never run after their owner is gone. Work whose scopes have closed
// (TweenOptions::guard, Callback::within) ends at the next tick: a delayed
// call is dropped, a tween finishes at once (end values, then its completion).
class Tweener : public Object {
public:
    using Id = std::uint64_t;  // 0: nothing was made

    static Tweener& main();

    explicit Tweener(Scheduler& scheduler);
    ~Tweener() override;

    Id to(DisplayObject* target, double duration, const Props& props, TweenOptions options = {});
    // Starts at `props` (set at once, even with a delay) and tweens back to the current values.
    Id from(DisplayObject* target, double duration, const Props& props, TweenOptions options = {});

    template <class T>
        requires std::is_base_of_v<DisplayObject, T>
    Id to(const std::shared_ptr<T>& target, double duration, const Props& props, TweenOptions options = {}) {
        return to(target.get(), duration, props, std::move(options));
    }
    template <class T>
        requires std::is_base_of_v<DisplayObject, T>
    Id from(const std::shared_ptr<T>& target, double duration, const Props& props, TweenOptions options = {}) {
        return from(target.get(), duration, props, std::move(options));
    }

    // Runs `cb` after `delay` seconds (or frame ticks).
    Id delayedCall(double delay, Callback cb, bool useFrames = false);
    template <class T, class Base>
        requires std::is_base_of_v<Base, T> && std::is_base_of_v<Object, T>
    Id delayedCall(double delay, T* owner, void (Base::*fn)(), bool useFrames = false) {
        return delayedCall(delay, Callback(owner, fn), useFrames);
    }

    // Cancels the target's tweens; with `complete` they jump to their end
    // values and complete (in the order they were made).
    void killTweensOf(const DisplayObject* target, bool complete = false);
    template <class T>
        requires std::is_base_of_v<DisplayObject, T>
    void killTweensOf(const std::shared_ptr<T>& target, bool complete = false) {
        killTweensOf(target.get(), complete);
    }
    // True while a tween of the target runs or waits for its delay.
    bool isTweening(const DisplayObject* target) const;
    template <class T>
        requires std::is_base_of_v<DisplayObject, T>
    bool isTweening(const std::shared_ptr<T>& target) const {
        return isTweening(target.get());
    }

    // Cancels pending delayed calls with this identity (owner + function or key);
    // by function, also its calls with bound arguments (Callback::bind).
    void killDelayedCallsTo(const CallbackKey& key);
    template <class T, class Base, class... Params>
        requires std::is_base_of_v<Base, T> && std::is_base_of_v<Object, T>
    void killDelayedCallsTo(T* owner, void (Base::*fn)(Params...)) {
        killDelayedCallsTo(Callback::keyOf(owner, fn));
    }
    // Cancels every pending delayed call of the owner.
    void killDelayedCallsTo(const Object* owner);

    // One tween or delayed call by id; `complete` finishes it now.
    void kill(Id id, bool complete = false);
    bool active(Id id) const;
    // Drops everything without completing (tests, shutdown).
    void killAll();
    // Running or waiting tweens and pending delayed calls.
    std::size_t size() const;

private:
    struct Item;
    Id add(std::shared_ptr<Item> item);
    void ensureTicking();
    bool clockLost() const;
    void tick();
    // When the next item has work: a delayed one at the end of its delay.
    double nextWork() const;
    void finish(Item& item);
    static bool ended(const Item& item);
    void cancelWhere(bool complete, const std::function<bool(const Item&)>& match);

    Scheduler& scheduler_;
    std::vector<std::shared_ptr<Item>> items_;
    Id nextId_ = 0;
    bool ticking_ = false;
    // Expires when the scheduler drops our frame handler (its reset), which
    // also wipes the clock our items were timed on.
    std::weak_ptr<int> handlerAlive_;
    bool handlerRegistered_ = false;
};

}  // namespace platform
