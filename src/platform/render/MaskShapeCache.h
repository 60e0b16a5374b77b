#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/display/Graphics.h"
#include "platform/render/CacheTable.h"
#include "platform/render/RenderSupport.h"

namespace platform::render {

// A mask counts by its shapes, whatever their opacity: the opaque copy of
// each mask's drawing, kept until the drawing changes.
class MaskShapeCache {
public:
    explicit MaskShapeCache(const std::uint64_t& frame) : table_(frame) {}

    // `g` (the content of `o`) with every colour fully opaque.
    const Graphics& opaque(const DisplayObject& o, const Graphics& g);

    void sweep(std::uint64_t idleFrames, std::uint64_t offStageFrames) { table_.sweep(idleFrames, offStageFrames); }
    void clear() { table_.clear(); }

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

// The coverage (A8) a mask gave the object it masks, kept while the mask's
// drawing, where it lies on the masked object and the area stay the same:
// a card whose drawing changes every frame keeps its rounded corners.
class MaskCoverCache {
public:
    explicit MaskCoverCache(const std::uint64_t& frame) : table_(frame) {}

    // The kept coverage of `mask` over `masked`, or null when it must be drawn anew.
    cairo_surface_t* find(const DisplayObject& masked, const DisplayObject& mask, const Matrix& m, const IntRect& area);
    // Keeps `cover`, drawn for these, in place of what `masked` held.
    cairo_surface_t* keep(const DisplayObject& masked, const DisplayObject& mask, const Matrix& m, const IntRect& area,
                          SurfacePtr cover);

    void sweep(std::uint64_t idleFrames, std::uint64_t offStageFrames) { table_.sweep(idleFrames, offStageFrames); }
    void clear() { table_.clear(); }

private:
    struct Entry {
        WeakRef ref;
        WeakRef mask;
        std::uint64_t revision = 0;
        Matrix matrix;
        IntRect area;
        SurfacePtr cover;
        std::uint64_t used = 0;
    };
    CacheTable<Entry> table_;
};

}  // namespace platform::render
