#pragma once

#include <memory>
#include <vector>

namespace platform {

// A span of life for deferred work. Delayed calls, timers and tweens made in a
// scope end, without running, when it closes or renews; while it is closed,
// work made in it never runs at all. A screen opens its scope when it comes
// in and closes it when it starts to leave.
class WorkScope {
public:
    WorkScope();
    WorkScope(const WorkScope&) = delete;
    WorkScope& operator=(const WorkScope&) = delete;

    void open();
    void close();
    // Ends what was made so far and stays open: a newer step overtakes older ones.
    void renew();

private:
    friend class WorkGuard;
    std::shared_ptr<int> span_;
};

// What a piece of deferred work checks before it runs: the spans of the scopes
// it was made in, as they were then. Empty: it belongs to no scope.
class WorkGuard {
public:
    WorkGuard() = default;
    // Adds a scope as it is now (a closed one makes the guard dead).
    WorkGuard& within(const WorkScope& scope);
    // Both guards' scopes.
    WorkGuard& within(const WorkGuard& other);

    bool alive() const;

private:
    std::vector<std::weak_ptr<int>> spans_;
    bool dead_ = false;
};

}  // namespace platform
