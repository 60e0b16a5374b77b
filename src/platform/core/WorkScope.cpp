/*
 * Ties deferred work to a scope through a shared token: the scope alone owns it and guards hold
 * weak references, so releasing it ends every guard made under it.
 */
#include "platform/core/WorkScope.h"

#include <algorithm>

namespace platform {

WorkScope::WorkScope() : span_(std::make_shared<int>(0)) {}

void WorkScope::open() {
    // An open scope keeps its token, so guards already made stay alive.
    if (!span_) span_ = std::make_shared<int>(0);
}

void WorkScope::close() { span_.reset(); }

void WorkScope::renew() { span_ = std::make_shared<int>(0); }

WorkGuard& WorkGuard::within(const WorkScope& scope) {
    if (scope.span_)
        spans_.push_back(scope.span_);
    else
        dead_ = true;
    return *this;
}

WorkGuard& WorkGuard::within(const WorkGuard& other) {
    dead_ = dead_ || other.dead_;
    spans_.insert(spans_.end(), other.spans_.begin(), other.spans_.end());
    return *this;
}

bool WorkGuard::alive() const {
    return !dead_ && std::none_of(spans_.begin(), spans_.end(), [](const auto& s) { return s.expired(); });
}

}  // namespace platform
