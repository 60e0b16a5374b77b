#pragma once

#include <memory>

namespace platform {

// Base of everything that listens, schedules or is scheduled on.
// Deferred work (listeners, timers, tweens, network results) holds a weak
// reference to its owner's lifetime token, so it never runs once the owner is
// gone. The token exists from construction, so constructors may register work.
class Object : public std::enable_shared_from_this<Object> {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    struct Token {
        Object* object;
    };

    std::weak_ptr<Token> lifetime() const { return token_; }

private:
    std::shared_ptr<Token> token_;
};

// A reference that expires with its object and keeps it alive while locked
// (once the object is owned by a shared_ptr).
class WeakRef {
public:
    WeakRef() = default;
    explicit WeakRef(const Object* o);

    bool expired() const { return token_.expired(); }
    bool refersTo(const Object* o) const;
    Object* get() const;

    // Pins the object for the duration of a call; null when gone.
    struct Pin {
        std::shared_ptr<Object::Token> token;
        std::shared_ptr<Object> strong;
        Object* get() const { return token ? token->object : nullptr; }
        explicit operator bool() const { return get() != nullptr; }
    };
    Pin pin() const;

private:
    std::weak_ptr<Object::Token> token_;
    const Object* raw_ = nullptr;
};

}  // namespace platform
