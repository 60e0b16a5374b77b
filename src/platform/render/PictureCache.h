#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/CachedSurface.h"
#include "platform/render/DrawContext.h"

namespace platform::render {

// What the caches of finished pictures (cacheAsBitmap, steady groups) share:
// a picture of an object's subtree stays right while the masks it went
// through stay where they were.
class PictureCache {
protected:
    explicit PictureCache(const CacheEnv& env) : env_(env) {}

    struct Dep {
        MaskUse use;
        Matrix placement;
    };
    struct Entry {
        WeakRef ref;
        CachedSurface cache;
        Matrix matrix;
        std::uint64_t revision = 0;
        std::vector<Dep> deps;
        Seen seen;
        std::uint64_t used = 0;
    };

    static bool depsHold(const std::vector<Dep>& deps, const DisplayObject& owner);
    // Draws `o` into the freshly acquired cache of `e`; the masks it used.
    MaskLog drawPicture(Entry& e, const DisplayObject& o, const Ctx& ctx, const Matrix& m);
    // Records what a new picture was drawn with, then shows it as a kept one.
    static cairo_surface_t* keepPicture(Entry& e, const MaskLog& log, const DisplayObject& o, const Ctx& ctx,
                                        Pin::Kind kind, IntRect& area);
    // A kept picture is used: the masks it went through count as applied.
    static cairo_surface_t* reusePicture(const Entry& e, const DisplayObject& o, const Ctx& ctx, Pin::Kind kind,
                                         IntRect& area);

    // The mask of a use in the cache owner's space.
    static Matrix placement(const MaskUse& u, const DisplayObject& owner);

    CacheEnv env_;
};

}  // namespace platform::render
