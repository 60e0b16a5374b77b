#pragma once

#include "platform/render/CacheTable.h"
#include "platform/render/PictureCache.h"

namespace platform::render {

// A group (opacity, colour, mask, blend) that stood still since the last
// frame is kept with its effects applied, while its content, mask and colour
// stay the same and it moves by whole pixels only.
class GroupCache : PictureCache {
public:
    explicit GroupCache(const CacheEnv& env) : PictureCache(env), table_(env.frame) {}

    // The finished pixels of the group and where they go (moved by dx, dy),
    // or null when it is drawn afresh.
    cairo_surface_t* picture(const DisplayObject& o, const Ctx& ctx, const Matrix& m, const Effects& fx,
                             const IntRect& extent, const IntRect& need, int& dx, int& dy, IntRect& area);

    bool keep(const DisplayObject* key) { return table_.keep(key) != nullptr; }
    CacheEntries& entries() { return table_; }

private:
    struct GroupEntry : Entry {
        ColorTransform color;
    };
    CacheTable<GroupEntry> table_;
};

}  // namespace platform::render
