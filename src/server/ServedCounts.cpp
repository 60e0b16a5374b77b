/*
 * Counts riddles by id under one mutex; whoever stores them takes the whole map out and hands it
 * back if storing fails.
 */
#include "server/ServedCounts.h"

namespace server {

void ServedCounts::add(const std::vector<std::int64_t>& ids) {
    std::lock_guard lock(mutex_);
    for (auto id : ids) ++pending_[id];
}

std::int64_t ServedCounts::pending(std::int64_t id) const {
    std::lock_guard lock(mutex_);
    auto it = pending_.find(id);
    return it == pending_.end() ? 0 : it->second;
}

std::unordered_map<std::int64_t, std::int64_t> ServedCounts::take() {
    std::lock_guard lock(mutex_);
    std::unordered_map<std::int64_t, std::int64_t> out;
    out.swap(pending_);
    return out;
}

void ServedCounts::putBack(const std::unordered_map<std::int64_t, std::int64_t>& counts) {
    std::lock_guard lock(mutex_);
    // Added, not assigned, since riddles may be served between `take` and here: 3 put back onto 2
    // new makes 5.
    for (const auto& [id, n] : counts) pending_[id] += n;
}

}  // namespace server
