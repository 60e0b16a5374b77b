#pragma once

#include "platform/display/Graphics.h"
#include "platform/render/CacheTable.h"
#include "platform/render/CachedSurface.h"
#include "platform/render/DrawContext.h"

namespace platform::render {

class ReplayRun;

// Vector content rasterised once it holds still; commands added later are
// drawn onto the raster, so the cost of a frame does not grow with the
// strokes already drawn. Small content is drawn directly. Content that keeps
// moving is shown from its raster, transformed, and drawn afresh at rest.
class VectorCache {
public:
    explicit VectorCache(const CacheEnv& env) : env_(env), table_(env.frame) {}

    // Draws `g`, the own content of `o`, through `m`. With a `run` (on
    // ctx.cr), what is drawn straight is added to it instead.
    void draw(const DisplayObject& o, const Graphics& g, const Ctx& ctx, const Matrix& m, ReplayRun* run = nullptr);

    bool keep(const DisplayObject* key) { return table_.keep(key) != nullptr; }
    CacheEntries& entries() { return table_; }

private:
    struct Entry {
        WeakRef ref;
        CachedSurface cache;
        Matrix matrix;
        std::uint64_t generation = 0;
        Graphics::ReplayState state;
        bool whole = false;     // the surface holds all the content, so it may grow
        bool churning = false;  // grew in a way appends cannot follow: wait until it rests
        int moving = 0;         // frames in a row it moved (or changed) since the one before
        std::size_t seenSize = 0;
        Seen seen;
        std::uint64_t used = 0;
    };

    CacheEnv env_;
    CacheTable<Entry> table_;
};

}  // namespace platform::render
