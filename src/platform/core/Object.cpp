/*
 * Lets weak references find out whether an object still exists, through a shared token that the
 * object's destructor clears.
 */
#include "platform/core/Object.h"

namespace platform {

Object::Object() : token_(std::make_shared<Token>(Token{this})) {}

Object::~Object() { token_->object = nullptr; }

WeakRef::WeakRef(const Object* o) : raw_(o) {
    if (o) token_ = o->lifetime();
}

bool WeakRef::refersTo(const Object* o) const { return o == raw_ && !expired(); }

Object* WeakRef::get() const {
    auto t = token_.lock();
    return t ? t->object : nullptr;
}

WeakRef::Pin WeakRef::pin() const {
    Pin p;
    p.token = token_.lock();
    if (!p.token || !p.token->object) {
        p.token.reset();
        return p;
    }
    // Stays empty when no shared_ptr owns the object; the pin then does not extend its life.
    p.strong = p.token->object->weak_from_this().lock();
    return p;
}

}  // namespace platform
