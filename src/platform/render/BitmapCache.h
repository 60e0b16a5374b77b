#pragma once

#include "platform/render/CacheTable.h"
#include "platform/render/PictureCache.h"

namespace platform::render {

// cacheAsBitmap: an object's subtree kept as one picture while its content,
// its scale and rotation and the masks it went through stay the same; moves
// reuse it snapped to whole pixels.
class BitmapCache : PictureCache {
public:
    explicit BitmapCache(const CacheEnv& env) : PictureCache(env), table_(env.frame) {}

    // The cached picture of `o` and where it goes (moved by dx, dy), or null
    // when it is drawn afresh this time.
    cairo_surface_t* picture(const DisplayObject& o, const Ctx& ctx, const Matrix& m, const IntRect& extent,
                             const IntRect& need, int& dx, int& dy, IntRect& area);

    bool keep(const DisplayObject* key) { return table_.keep(key) != nullptr; }
    void sweep(std::uint64_t idleFrames) { table_.sweep(idleFrames); }
    std::size_t held() const { return table_.held(); }
    void clear() { table_.clear(); }

private:
    CacheTable<Entry> table_;
};

}  // namespace platform::render
