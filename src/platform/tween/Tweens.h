#pragma once

#include <type_traits>

#include "platform/core/WorkScope.h"
#include "platform/tween/Tweener.h"

namespace platform {

// The tweener as one part of the screen sees it: every tween and delayed call
// made through it belongs to the guard's scopes and ends with them (a call is
// dropped, a tween finishes at once).
class Tweens {
public:
    using Id = Tweener::Id;

    Tweens(Tweener& tweener, WorkGuard guard) : tweener_(tweener), guard_(std::move(guard)) {}

    Id to(DisplayObject* target, double duration, const Props& props, TweenOptions options = {}) {
        return tweener_.to(target, duration, props, scoped(std::move(options)));
    }
    Id from(DisplayObject* target, double duration, const Props& props, TweenOptions options = {}) {
        return tweener_.from(target, duration, props, scoped(std::move(options)));
    }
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

    Id delayedCall(double delay, const Callback& cb, bool useFrames = false) {
        return tweener_.delayedCall(delay, cb.within(guard_), useFrames);
    }
    template <class T, class Base>
        requires std::is_base_of_v<Base, T> && std::is_base_of_v<Object, T>
    Id delayedCall(double delay, T* owner, void (Base::*fn)(), bool useFrames = false) {
        return delayedCall(delay, Callback(owner, fn), useFrames);
    }

    // Finding and cancelling reach all of the tweener's work, whatever scope it was made in.
    void killTweensOf(const DisplayObject* target, bool complete = false) { tweener_.killTweensOf(target, complete); }
    template <class T>
        requires std::is_base_of_v<DisplayObject, T>
    void killTweensOf(const std::shared_ptr<T>& target, bool complete = false) {
        tweener_.killTweensOf(target.get(), complete);
    }
    bool isTweening(const DisplayObject* target) const { return tweener_.isTweening(target); }
    template <class T>
        requires std::is_base_of_v<DisplayObject, T>
    bool isTweening(const std::shared_ptr<T>& target) const {
        return tweener_.isTweening(target.get());
    }
    void killDelayedCallsTo(const CallbackKey& key) { tweener_.killDelayedCallsTo(key); }
    template <class T, class Base, class... Params>
        requires std::is_base_of_v<Base, T> && std::is_base_of_v<Object, T>
    void killDelayedCallsTo(T* owner, void (Base::*fn)(Params...)) {
        tweener_.killDelayedCallsTo(owner, fn);
    }
    void killDelayedCallsTo(const Object* owner) { tweener_.killDelayedCallsTo(owner); }
    void kill(Id id, bool complete = false) { tweener_.kill(id, complete); }
    bool active(Id id) const { return tweener_.active(id); }


private:
    TweenOptions scoped(TweenOptions o) const {
        // The completion still runs when the scope closes: it settles what the tween was doing.
        o.guard.within(guard_);
        return o;
    }

    Tweener& tweener_;
    WorkGuard guard_;
};

}  // namespace platform
