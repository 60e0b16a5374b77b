#pragma once

// What the renderer's walk and its caches share while drawing one frame.

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Object.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Geometry.h"
#include "platform/render/RenderSupport.h"
#include "platform/render/Renderer.h"

namespace platform {
class Container;
}

namespace platform::render {

constexpr int kPad = 2;         // antialiasing around extents
constexpr int kMaxDepth = 256;  // a deeper tree is cut off, not a stack overflow
constexpr int kMaxCacheSide = 8192;
constexpr int kViewMargin = 64;  // vector caches hold this much beyond the view
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// A mask met while drawing, so a cached picture can tell when it moved.
struct MaskUse {
    WeakRef mask;
    WeakRef masked;
    std::uint64_t revision = 0;
};
using MaskLog = std::vector<MaskUse>;

struct Effects {
    double alpha = 1;
    ColorTransform color;
    BlendMode blend = BlendMode::Normal;
    const DisplayObject* mask = nullptr;
};

// A costly cache met while flattening into a layer. The layer keeps it in
// use, so when its subtree changes again it is there and no frame stalls.
struct Pin {
    enum Kind { Bitmap, Group, Vector, Layer } kind;
    const DisplayObject* key;
};

struct Ctx {
    cairo_t* cr = nullptr;
    IntRect clip;                      // device pixels the target can show
    MaskLog* masks = nullptr;          // masks applied below this point
    bool flatten = false;              // drawn once into a layer: build only costly caches
    bool kept = false;                 // drawn into a picture kept past this frame (a layer or cache)
    std::vector<Pin>* pins = nullptr;  // where flattening notes the caches it met
    // Set when a picture shown only for now (transformed) is drawn into a
    // layer: the layer is made again once the picture rests.
    bool* provisional = nullptr;
    int depth = 0;

    void pin(Pin::Kind kind, const DisplayObject& o) const {
        if (pins) pins->push_back({kind, &o});
    }

    Ctx child() const {
        Ctx c = *this;
        ++c.depth;
        return c;
    }
};

// When and how an object was last drawn: content that held still since the
// frame before is worth caching.
struct Seen {
    std::uint64_t frame = 0;  // 0: never
    Matrix matrix;
    std::uint64_t version = 0;
};

inline bool steady(const Seen& s, std::uint64_t frame, const Matrix& m, std::uint64_t version) {
    int dx = 0, dy = 0;
    return s.frame != 0 && s.frame + 1 >= frame && s.version == version && wholePixelMove(s.matrix, m, dx, dy);
}

// The walk over the tree, as the caches call back into it.
class TreeWalk {
public:
    // An object's own content and its children, through `m`.
    virtual void drawBody(const DisplayObject& o, const Ctx& ctx, const Matrix& m) = 0;
    // A child with its own transform and effects, under its parent's `m`.
    virtual void drawChild(const DisplayObject& o, const Ctx& ctx, const Matrix& parent) = 0;
    // Children [from, to) of `c` in order, as drawChild would, onto ctx.cr
    // (no clip set on it): plain shapes in a row are drawn in one go.
    virtual void drawChildren(const Container& c, std::size_t from, std::size_t to, const Ctx& ctx,
                              const Matrix& parent) = 0;
    // Keeps only what lies under `mask` on `target` (covering `area`).
    virtual void applyMask(cairo_surface_t* target, const IntRect& area, const DisplayObject& masked,
                           const DisplayObject& mask, const Matrix& m, const Ctx& ctx) = 0;
    // Marks the caches a reused layer holds as drawn this frame.
    virtual void keepPinned(const std::vector<Pin>& pins, int depth) = 0;
    // Whether no picture of `o` or under it was shown transformed in the last
    // frame drawn (such a picture is made again where it comes to rest).
    virtual bool picturesResting(const DisplayObject& o) const = 0;

protected:
    ~TreeWalk() = default;
};

class SurfaceBudget;

// What every cache works with: the walk, the shared budget, the figures
// and the number of the frame being drawn.
struct CacheEnv {
    TreeWalk& walk;
    SurfaceBudget& budget;
    Renderer::Stats& stats;
    const std::uint64_t& frame;
};

}  // namespace platform::render
