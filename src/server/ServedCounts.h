#pragma once

#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace server {

// How often each riddle was handed out since the counts were last stored:
// kept in memory so that a read never writes, stored in batches.
class ServedCounts {
public:
    void add(const std::vector<std::int64_t>& ids);
    // Not yet stored for `id`.
    std::int64_t pending(std::int64_t id) const;
    // Everything not yet stored, taken out; `putBack` returns it after a failed store.
    std::unordered_map<std::int64_t, std::int64_t> take();
    void putBack(const std::unordered_map<std::int64_t, std::int64_t>& counts);

private:
    mutable std::mutex mutex_;
    std::unordered_map<std::int64_t, std::int64_t> pending_;
};

}  // namespace server
