#pragma once

#include "platform/render/CacheTable.h"
#include "platform/render/CachedSurface.h"
#include "platform/render/DrawContext.h"

namespace platform::render {

// Text whose scale or rotation changes from frame to frame (a caption that
// pops in, a score that swells) is drawn from a picture made at one of a few
// scales per octave, shown through its transform. Cairo keeps the glyphs of
// every scale text was ever drawn at; drawn directly at each step of a tween,
// a session would fill those caches with glyphs it never shows again. Text
// that holds its scale is drawn directly, as sharp as ever.
class MovingTextCache {
public:
    explicit MovingTextCache(const CacheEnv& env) : env_(env), table_(env.frame) {}

    // Draws the own content of `o` through `m` when it is moving; false when
    // it is to be drawn directly.
    bool draw(const DisplayObject& o, const Ctx& ctx, const Matrix& m);

    CacheEntries& entries() { return table_; }

private:
    struct Entry {
        WeakRef ref;
        CachedSurface cache;
        double level = 0;  // the scale the picture was made at
        std::uint64_t revision = 0;
        Seen seen;
        std::uint64_t used = 0;
    };

    CacheEnv env_;
    CacheTable<Entry> table_;
};

}  // namespace platform::render
