#pragma once

#include <cstddef>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/net/amf/AmfError.h"
#include "platform/net/amf/AmfLimits.h"

namespace platform::amf {

// Rough bytes of one decoded value (JSON node plus its slot in a container).
inline constexpr std::size_t kValueCost = 32;

// The complex values a reader has met, for references back to them. A
// reference is charged the full cost of what it stands for, and one to a
// value still being decoded is refused.
class ObjectTable {
public:
    explicit ObjectTable(DecodeBudget& budget) : budget_(budget) {}

    // A slot for a value about to be decoded.
    std::size_t open() {
        budget_.charge(kValueCost);
        entries_.emplace_back();
        return entries_.size() - 1;
    }
    void close(std::size_t slot, const nlohmann::json& v, std::size_t cost) {
        // The table keeps its own copy; count it.
        budget_.charge(cost);
        entries_[slot] = Entry{v, cost, true};
    }
    // The value at `i`, adding its cost to `cost`.
    const nlohmann::json& refer(std::size_t i, std::size_t& cost) {
        if (i >= entries_.size()) throw AmfError("bad object reference");
        const auto& e = entries_[i];
        if (!e.done) throw AmfError("reference to an object still being decoded");
        budget_.charge(e.cost);
        cost += e.cost;
        return e.value;
    }

private:
    struct Entry {
        nlohmann::json value;
        std::size_t cost = 0;
        bool done = false;
    };
    DecodeBudget& budget_;
    std::vector<Entry> entries_;
};

}  // namespace platform::amf
