#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/display/Graphics.h"
#include "platform/render/CacheTable.h"

namespace platform::render {

// A mask counts by its shapes, whatever their opacity: the opaque copy of
// each mask's drawing, kept until the drawing changes.
class MaskShapeCache {
public:
    explicit MaskShapeCache(const std::uint64_t& frame) : table_(frame) {}

    // `g` (the content of `o`) with every colour fully opaque.
    const Graphics& opaque(const DisplayObject& o, const Graphics& g);

    CacheEntries& entries() { return table_; }

private:
    struct Entry {
        WeakRef ref;
        std::uint64_t generation = 0;
        std::size_t size = static_cast<std::size_t>(-1);
        Graphics copy = Graphics(nullptr);
        std::uint64_t used = 0;
    };
    CacheTable<Entry> table_;
};

}  // namespace platform::render
