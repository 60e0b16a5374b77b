#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <typeindex>
#include <type_traits>

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/WorkScope.h"

namespace platform {

// Event is complete here: listeners downcast to the kind they take.

// Identity of a piece of deferred work: owner + member function, or owner +
// an explicit key. Two callbacks with equal identity are "the same listener".
struct CallbackKey {
    const void* owner = nullptr;
    std::type_index type = typeid(void);
    std::array<unsigned char, 16> bytes{};

    bool operator==(const CallbackKey& o) const {
        return owner == o.owner && type == o.type && bytes == o.bytes;
    }
    bool sameOwner(const void* o) const { return owner == o; }
};

// Work bound to an owner: never runs after the owner is destroyed.
class Callback {
public:
    Callback() = default;

    // Member function taking no argument.
    template <class T, class Base>
        requires std::is_base_of_v<Base, T> && std::is_base_of_v<Object, T>
    Callback(T* owner, void (Base::*fn)()) : key_(makeKey(owner, fn)), ref_(owner) {
        invoke_ = [owner, fn](Event*) { (owner->*fn)(); };
    }

    // Member function taking the event (listeners).
    template <class T, class Base, class E>
        requires std::is_base_of_v<Base, T> && std::is_base_of_v<Object, T> &&
                 std::is_base_of_v<Event, E>
    Callback(T* owner, void (Base::*fn)(E&)) : key_(makeKey(owner, fn)), ref_(owner) {
        invoke_ = [owner, fn](Event* e) {
            if (auto* typed = dynamic_cast<E*>(e)) (owner->*fn)(*typed);
        };
    }

    // Any function, identified by owner + an explicit key.
    static Callback keyed(const Object* owner, const void* key, std::function<void()> f) {
        Callback c = withKey(owner, key, typeid(Callback));
        c.invoke_ = [f = std::move(f)](Event*) { f(); };
        return c;
    }
    // A call of the owner's member function `fn` with `args` bound (copied now):
    // it has the identity of `fn`, so it can be found and cancelled as such, and
    // the member named is the one that runs.
    template <class T, class Base, class... Params, class... Args>
        requires std::is_base_of_v<Base, T> && std::is_base_of_v<Object, T> &&
                 std::is_invocable_v<void (Base::*)(Params...), T*, const std::decay_t<Args>&...>
    static Callback bind(T* owner, void (Base::*fn)(Params...), Args&&... args) {
        Callback c;
        c.key_ = makeKey(owner, fn);
        c.ref_ = WeakRef(owner);
        c.invoke_ = [owner, fn, ... bound = std::decay_t<Args>(std::forward<Args>(args))](Event*) {
            (owner->*fn)(bound...);
        };
        return c;
    }
    // The identity of calls of the owner's member function `fn`, whatever their bound arguments.
    template <class T, class Base, class... Params>
        requires std::is_base_of_v<Base, T> && std::is_base_of_v<Object, T>
    static CallbackKey keyOf(T* owner, void (Base::*fn)(Params...)) {
        return makeKey(owner, fn);
    }
    static Callback keyedEvent(const Object* owner, const void* key, std::function<void(Event&)> f) {
        Callback c = withKey(owner, key, typeid(Event));
        c.invoke_ = [f = std::move(f)](Event* e) {
            if (e) f(*e);
        };
        return c;
    }

    explicit operator bool() const { return static_cast<bool>(invoke_); }
    const CallbackKey& key() const { return key_; }
    bool alive() const { return invoke_ && (!hasOwner_ || !ref_.expired()) && guard_.alive(); }

    // The same work, ending also with the guard's scopes.
    Callback within(const WorkGuard& guard) const {
        Callback c = *this;
        c.guard_.within(guard);
        return c;
    }
    const WorkGuard& guard() const { return guard_; }

    // Runs the work if its owner still exists; the owner is kept alive meanwhile.
    void operator()(Event* e = nullptr) const {
        if (!invoke_ || !guard_.alive()) return;
        if (!hasOwner_) {
            invoke_(e);
            return;
        }
        auto pin = ref_.pin();
        if (!pin) return;
        auto keep = invoke_;  // the call may replace this callback
        keep(e);
    }

private:
    // `kind` keeps a plain keyed callback apart from an event one with the same key.
    static Callback withKey(const Object* owner, const void* key, std::type_index kind) {
        Callback c;
        c.key_.owner = owner;
        c.key_.type = kind;
        std::memcpy(c.key_.bytes.data(), &key, sizeof key);
        c.ref_ = WeakRef(owner);
        c.hasOwner_ = owner != nullptr;
        return c;
    }

    template <class T, class F>
    static CallbackKey makeKey(T* owner, F fn) {
        static_assert(sizeof(F) <= 16, "member function pointer too large");
        CallbackKey k;
        k.owner = static_cast<const Object*>(owner);
        k.type = typeid(F);
        std::memcpy(k.bytes.data(), &fn, sizeof fn);
        return k;
    }

    CallbackKey key_;
    WeakRef ref_;
    bool hasOwner_ = true;
    WorkGuard guard_;
    std::function<void(Event*)> invoke_;
};

}  // namespace platform
