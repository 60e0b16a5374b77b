#include "platform/render/Renderer.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/core/Object.h"
#include "platform/display/Container.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/render/RenderSupport.h"
#include "platform/storage/Storage.h"

namespace platform {

using render::ContextPtr;
using render::IntRect;
using render::pixelBounds;
using render::SurfacePtr;

namespace {

constexpr int kPad = 2;         // antialiasing around extents
constexpr int kMaxDepth = 256;  // a deeper tree is cut off, not a stack overflow
// Fewer commands draw straight: a rectangle or two replays as fast as a blit;
// a stroke of 8 points replays ~10x slower than its raster (bench/render.cpp).
constexpr std::size_t kDirectCommands = 8;
// Two or more settled children share one layer; a lone one keeps its own caches.
constexpr std::size_t kLayerChildren = 2;
// Graphics this long are costly to rasterise again: kept while inside a layer.
constexpr std::size_t kPinnedCommands = 256;
constexpr std::size_t kPinnedChildren = 16;
constexpr std::uint64_t kIdleFrames = 60;  // caches not drawn for this long are dropped
constexpr std::size_t kCacheBudget = 256u << 20;
constexpr int kMaxCacheSide = 8192;
constexpr int kViewMargin = 64;  // vector caches hold this much beyond the view
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

bool near(double u, double v) { return std::abs(u - v) <= 1e-9 * std::max({1.0, std::abs(u), std::abs(v)}); }

bool sameLinear(const Matrix& p, const Matrix& q) {
    return near(p.a, q.a) && near(p.b, q.b) && near(p.c, q.c) && near(p.d, q.d);
}

bool sameMatrix(const Matrix& p, const Matrix& q) { return sameLinear(p, q) && near(p.tx, q.tx) && near(p.ty, q.ty); }

// Whether `to` is `from` moved by whole pixels, and by how much.
bool wholePixelMove(const Matrix& from, const Matrix& to, int& dx, int& dy) {
    if (!sameLinear(from, to)) return false;
    double mx = to.tx - from.tx, my = to.ty - from.ty;
    double rx = std::round(mx), ry = std::round(my);
    if (!(std::abs(mx - rx) <= 1e-6 && std::abs(my - ry) <= 1e-6)) return false;
    if (std::abs(rx) > render::kCoordLimit || std::abs(ry) > render::kCoordLimit) return false;
    dx = static_cast<int>(rx);
    dy = static_cast<int>(ry);
    return true;
}

bool usable(const Matrix& m) {
    return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
           std::isfinite(m.tx) && std::isfinite(m.ty) && m.invertible();
}

void setMatrix(cairo_t* cr, const Matrix& m) {
    cairo_matrix_t cm;
    cairo_matrix_init(&cm, m.a, m.b, m.c, m.d, m.tx, m.ty);
    cairo_set_matrix(cr, &cm);
}

IntRect deviceClip(cairo_t* cr) {
    cairo_save(cr);
    cairo_identity_matrix(cr);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    cairo_restore(cr);
    return pixelBounds(Rect{x1, y1, x2 - x1, y2 - y1}, 0);
}

cairo_operator_t blendOperator(BlendMode m) {
    switch (m) {
        case BlendMode::Multiply:
            return CAIRO_OPERATOR_MULTIPLY;
        case BlendMode::Screen:
            return CAIRO_OPERATOR_SCREEN;
        case BlendMode::Add:
            return CAIRO_OPERATOR_ADD;
        default:
            return CAIRO_OPERATOR_OVER;
    }
}

// Puts `src` (moved by dx, dy) onto `cr` over `area` of device space.
void composite(cairo_t* cr, cairo_surface_t* src, int dx, int dy, const IntRect& area,
               cairo_operator_t op = CAIRO_OPERATOR_OVER, double alpha = 1) {
    if (area.empty()) return;
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_operator(cr, op);
    cairo_set_source_surface(cr, src, dx, dy);
    cairo_rectangle(cr, area.x, area.y, area.w, area.h);
    if (alpha >= 1) {
        cairo_fill(cr);
    } else {
        cairo_clip(cr);
        cairo_paint_with_alpha(cr, alpha);
    }
    cairo_restore(cr);
}

// The Graphics an object's own content is, when the renderer may draw it
// itself (rasterise, replay in parts). Exact classes only: a subclass may
// draw more in its own drawContent.
const Graphics* plainGraphics(const DisplayObject& o) {
    const std::type_info& t = typeid(o);
    if (t == typeid(Shape)) return &static_cast<const Shape&>(o).graphics();
    if (t == typeid(Sprite) || t == typeid(MovieClip)) return &static_cast<const Sprite&>(o).graphics();
    return nullptr;
}

// Any vector content, for masks (which need shapes, not colours).
const Graphics* anyGraphics(const DisplayObject& o) {
    if (auto* s = dynamic_cast<const Shape*>(&o)) return &s->graphics();
    if (auto* s = dynamic_cast<const Sprite*>(&o)) return &s->graphics();
    return nullptr;
}

// The same drawing with every colour fully opaque: a mask's shapes count
// whatever their opacity.
Graphics opaqueCopy(const Graphics& g) {
    Graphics out;
    auto opaque = [](std::vector<GradientStop> stops) {
        for (auto& s : stops) s.alpha = 1;
        return stops;
    };
    for (const auto& c : g.commands()) {
        if (auto* l = std::get_if<Graphics::LineStyle>(&c)) {
            out.lineStyle(l->thickness, l->color, 1, l->caps, l->joints);
        } else if (std::holds_alternative<Graphics::NoLine>(c)) {
            out.noLine();
        } else if (auto* f = std::get_if<Graphics::SolidFill>(&c)) {
            out.beginFill(f->color, 1);
        } else if (auto* lg = std::get_if<Graphics::LinearGradient>(&c)) {
            out.beginLinearGradient(lg->x0, lg->y0, lg->x1, lg->y1, opaque(lg->stops));
        } else if (auto* rg = std::get_if<Graphics::RadialGradient>(&c)) {
            out.beginRadialGradient(rg->cx, rg->cy, rg->radius, opaque(rg->stops));
        } else if (std::holds_alternative<Graphics::EndFill>(c)) {
            out.endFill();
        } else if (auto* m = std::get_if<Graphics::MoveTo>(&c)) {
            out.moveTo(m->x, m->y);
        } else if (auto* ln = std::get_if<Graphics::LineTo>(&c)) {
            out.lineTo(ln->x, ln->y);
        } else if (auto* q = std::get_if<Graphics::CurveTo>(&c)) {
            out.curveTo(q->cx, q->cy, q->x, q->y);
        } else if (auto* r = std::get_if<Graphics::RectCmd>(&c)) {
            out.drawRoundRect(r->x, r->y, r->w, r->h, 2 * r->rx, 2 * r->ry);
        } else if (auto* e = std::get_if<Graphics::EllipseCmd>(&c)) {
            out.drawEllipse(e->cx - e->rx, e->cy - e->ry, 2 * e->rx, 2 * e->ry);
        }
    }
    return out;
}

// New commands can be drawn over the old raster only when the result is the
// one a full replay gives: no fill left open, and a stroke that continues
// across the seam must look seamless (round caps and joints, opaque).
bool appendable(const Graphics& g, const Graphics::ReplayState& st) {
    if (st.openFill || st.next >= g.commands().size()) return false;
    const auto& next = g.commands()[st.next];
    bool continues = st.hasLine && (std::holds_alternative<Graphics::LineTo>(next) ||
                                    std::holds_alternative<Graphics::CurveTo>(next));
    if (!continues) return true;
    return st.line.caps == CapsStyle::Round && st.line.joints == JointStyle::Round && st.line.alpha >= 1;
}

// How far strokes reach beyond Graphics::bounds (which pads by half the
// width): miter spikes and the corners of square caps, in local units.
double strokeReach(const Graphics& g, std::size_t from, double reach) {
    const auto& cmds = g.commands();
    for (std::size_t i = from; i < cmds.size(); ++i)
        if (auto* l = std::get_if<Graphics::LineStyle>(&cmds[i])) {
            double w = l->thickness;
            if (l->joints == JointStyle::Miter) reach = std::max(reach, 5 * w);  // Cairo's miter limit is 10
            if (l->caps == CapsStyle::Square) reach = std::max(reach, 0.25 * w);
        }
    return reach;
}

Rect grownBy(const Rect& r, double d) {
    if (d <= 0) return r;
    return {r.x - d, r.y - d, r.width + 2 * d, r.height + 2 * d};
}

// A mask met while drawing, so a cached picture can tell when it moved.
struct MaskUse {
    WeakRef mask;
    WeakRef masked;
    std::uint64_t revision = 0;
};
using MaskLog = std::vector<MaskUse>;

// Where a mask lies in its masked object's space: in its own place in the
// tree, or, without a parent, in the masked object's space.
Matrix maskToMasked(const DisplayObject& mask, const DisplayObject& masked) {
    return mask.parent() ? mask.transformTo(&masked) : mask.localMatrix();
}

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
    std::vector<Pin>* pins = nullptr;  // where flattening notes the caches it met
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

struct ChildPose {
    const DisplayObject* object = nullptr;
    std::uint64_t revision = 0;
    Matrix matrix;
    double alpha = 1;
    bool visible = true;
    bool plain = true;  // composited plainly over what lies below (can be flattened)
    // The masks its last drawing applied: 0 none, i + 1 when all lie in
    // siblings up to index i, kNone when one lies outside the container.
    std::size_t maskReach = 0;

    // Revisions are unique, so a new object at an old address never matches.
    bool same(const ChildPose& o) const {
        return object == o.object && revision == o.revision && matrix == o.matrix && alpha == o.alpha &&
               visible == o.visible;
    }
};

}  // namespace

struct Renderer::Impl {
    // A cached surface whose bytes count against the budget.
    struct Cache {
        SurfacePtr surface;
        IntRect area;
        std::size_t bytes = 0;
        std::size_t* counter = nullptr;

        Cache() = default;
        Cache(const Cache&) = delete;
        Cache& operator=(const Cache&) = delete;
        Cache(Cache&& o) noexcept { *this = std::move(o); }
        Cache& operator=(Cache&& o) noexcept {
            if (this != &o) {
                reset();
                surface = std::move(o.surface);
                area = o.area;
                bytes = o.bytes;
                counter = o.counter;
                o.bytes = 0;
                o.area = {};
            }
            return *this;
        }
        ~Cache() { reset(); }
        void reset() {
            if (surface && counter) *counter -= bytes;
            surface.reset();
            bytes = 0;
            area = {};
        }
        cairo_surface_t* get() const { return surface.get(); }
        explicit operator bool() const { return surface != nullptr; }
    };

    struct Seen {
        std::uint64_t frame = 0;  // 0: never
        Matrix matrix;
        std::uint64_t version = 0;
    };

    // A finished picture of an object's subtree and the masks it went through.
    struct PictureEntry {
        WeakRef ref;
        Cache cache;
        Matrix matrix;
        std::uint64_t revision = 0;
        struct Dep {
            MaskUse use;
            Matrix placement;
        };
        std::vector<Dep> deps;
        Seen seen;
        std::uint64_t used = 0;
    };

    struct BitmapEntry : PictureEntry {};

    // A steady group (opacity, colour, mask) kept with its effects applied.
    struct GroupEntry : PictureEntry {
        ColorTransform color;
    };

    struct VectorEntry {
        WeakRef ref;
        Cache cache;
        Matrix matrix;
        std::uint64_t generation = 0;
        Graphics::ReplayState state;
        bool whole = false;     // the surface holds all the content, so it may grow
        bool churning = false;  // grew in a way appends cannot follow: wait until it rests
        std::size_t seenSize = 0;
        std::uint64_t reachGeneration = 0;
        std::size_t reachScanned = 0;
        double reach = 0;
        Seen seen;
        std::uint64_t used = 0;
    };

    struct LayerEntry {
        WeakRef ref;
        Cache cache;
        Matrix matrix;
        IntRect content;              // device extent of the flattened children, cache frame
        std::vector<ChildPose> flat;  // children in the surface, bottom up
        std::vector<ChildPose> seen;  // every child at the last sight
        std::vector<Pin> pins;        // costly caches inside, kept while the layer is
        std::uint64_t seenRevision = 0;
        Seen sight;
        std::uint64_t used = 0;

        void drop() {
            cache.reset();
            flat.clear();
            content = {};
            pins.clear();
        }
    };

    struct OpaqueEntry {
        WeakRef ref;
        std::uint64_t generation = 0;
        std::size_t size = kNone;
        Graphics copy = Graphics(nullptr);
        std::uint64_t used = 0;
    };

    std::uint64_t frame = 1;
    std::size_t bytes = 0;
    Stats stats;
    std::unordered_map<const DisplayObject*, BitmapEntry> bitmaps;
    std::unordered_map<const DisplayObject*, GroupEntry> groups;
    std::unordered_map<const DisplayObject*, VectorEntry> vectors;
    std::unordered_map<const DisplayObject*, LayerEntry> layers;
    std::unordered_map<const DisplayObject*, OpaqueEntry> opaques;

    template <class E>
    E& entryFor(std::unordered_map<const DisplayObject*, E>& map, const DisplayObject& o) {
        E& e = map[&o];
        if (!e.ref.refersTo(&o)) {
            e = E{};
            e.ref = WeakRef(&o);
        }
        e.used = frame;
        return e;
    }

    bool acquire(Cache& c, const IntRect& area) {
        c.reset();
        if (area.empty() || area.w > kMaxCacheSide || area.h > kMaxCacheSide) return false;
        std::size_t need = render::surfaceBytes(area);
        if (bytes + need > kCacheBudget) return false;
        c.surface = render::makeSurface(area);
        if (!c.surface) return false;
        c.area = area;
        c.bytes = need;
        c.counter = &bytes;
        bytes += need;
        return true;
    }

    // Makes `c` cover `area` too, keeping what it holds.
    bool grow(Cache& c, const IntRect& area) {
        if (c.area.contains(area)) return true;
        IntRect u = c.area.united(area);
        int margin = std::max(kViewMargin, std::max(u.w, u.h) / 4);
        IntRect want = u.expanded(margin);
        if (want.w > kMaxCacheSide || want.h > kMaxCacheSide) want = u;
        Cache bigger;
        if (!acquire(bigger, want)) return false;
        ContextPtr cr(cairo_create(bigger.get()));
        cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr.get(), c.get(), 0, 0);
        cairo_paint(cr.get());
        cr.reset();
        c = std::move(bigger);
        return true;
    }

    static bool steady(const Seen& s, std::uint64_t frame, const Matrix& m, std::uint64_t version) {
        int dx = 0, dy = 0;
        return s.frame != 0 && s.frame + 1 >= frame && s.version == version && wholePixelMove(s.matrix, m, dx, dy);
    }

    // --- the walk ---

    void drawChild(const DisplayObject& o, const Ctx& ctx, const Matrix& parent) {
        if (!o.visible() || o.isMask()) return;
        Effects fx{o.alpha(), o.colorTransform(), o.blendMode(), o.mask().get()};
        drawWith(o, ctx, o.localMatrix().then(parent), fx, o.cacheAsBitmap());
    }

    void drawWith(const DisplayObject& o, const Ctx& ctx, const Matrix& m, const Effects& fx, bool cached) {
        if (ctx.depth > kMaxDepth || !usable(m)) return;
        double alpha = std::min(fx.alpha, 1.0);
        if (!(alpha > 0)) return;
        bool group = alpha < 1 || !fx.color.isIdentity() || fx.blend != BlendMode::Normal || fx.mask;
        if (!group && !cached) {
            drawBody(o, ctx, m);
            return;
        }
        IntRect extent = pixelBounds(m.apply(o.contentExtent()), kPad);
        IntRect need = extent.intersected(ctx.clip);
        if (need.empty()) return;

        cairo_surface_t* src = nullptr;
        IntRect srcArea;
        int dx = 0, dy = 0;
        if (!cached) {
            src = cachedGroup(o, ctx, m, fx, extent, need, dx, dy, srcArea);
            if (src) {
                composite(ctx.cr, src, dx, dy, srcArea.translated(dx, dy).intersected(ctx.clip),
                          blendOperator(fx.blend), alpha);
                return;
            }
        }
        SurfacePtr own;
        if (cached) src = cachedBitmap(o, ctx, m, extent, need, dx, dy, srcArea);
        bool edits = !fx.color.isIdentity() || fx.mask;
        if (src && edits) {
            // The cache stays as drawn; edits go to a copy of the part in view.
            own = render::makeSurface(need);
            if (!own) return;
            ContextPtr cr(cairo_create(own.get()));
            cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
            cairo_set_source_surface(cr.get(), src, dx, dy);
            cairo_paint(cr.get());
            src = own.get();
            srcArea = need;
            dx = dy = 0;
        }
        if (!src) {
            own = render::makeSurface(need);
            if (!own) return;
            ContextPtr cr(cairo_create(own.get()));
            Ctx sub = ctx.child();
            sub.cr = cr.get();
            sub.clip = need;
            drawBody(o, sub, m);
            src = own.get();
            srcArea = need;
        }
        if (!fx.color.isIdentity()) render::applyColorTransform(src, fx.color);
        if (fx.mask) applyMask(src, srcArea, o, *fx.mask, m, ctx);
        composite(ctx.cr, src, dx, dy, srcArea.translated(dx, dy).intersected(ctx.clip), blendOperator(fx.blend),
                  alpha);
    }

    void drawBody(const DisplayObject& o, const Ctx& ctx, const Matrix& m) {
        drawOwn(o, ctx, m);
        if (auto* c = dynamic_cast<const Container*>(&o)) drawChildren(*c, ctx, m);
    }

    void drawOwn(const DisplayObject& o, const Ctx& ctx, const Matrix& m) {
        if (const Graphics* g = plainGraphics(o)) {
            drawGraphics(o, *g, ctx, m);
            return;
        }
        Rect own = o.ownContentBounds();
        if (!own.isEmptyExtent() && pixelBounds(m.apply(own), kPad).intersected(ctx.clip).empty()) return;
        cairo_save(ctx.cr);
        setMatrix(ctx.cr, m);
        o.drawContent(ctx.cr);
        cairo_restore(ctx.cr);
    }

    // --- vector content: rasterised once, new commands drawn on top ---

    void drawGraphics(const DisplayObject& o, const Graphics& g, const Ctx& ctx, const Matrix& m) {
        if (g.empty()) return;
        auto direct = [&] {
            cairo_save(ctx.cr);
            setMatrix(ctx.cr, m);
            g.replay(ctx.cr);
            cairo_restore(ctx.cr);
        };
        std::size_t size = g.commands().size();
        double scale = std::max(std::hypot(m.a, m.b), std::hypot(m.c, m.d));
        if (size < kDirectCommands) {
            Rect local = grownBy(g.bounds(), strokeReach(g, 0, 0));
            if (!pixelBounds(m.apply(local), kPad).intersected(ctx.clip).empty()) direct();
            return;
        }
        VectorEntry& e = entryFor(vectors, o);
        if (e.reachGeneration != g.generation() || e.reachScanned > size) {
            e.reachGeneration = g.generation();
            e.reachScanned = 0;
            e.reach = 0;
        }
        e.reach = strokeReach(g, e.reachScanned, e.reach);
        e.reachScanned = size;
        IntRect extent =
            pixelBounds(m.apply(g.bounds()), kPad + static_cast<int>(std::ceil(std::min(e.reach * scale, 1e6))));
        IntRect need = extent.intersected(ctx.clip);
        if (need.empty()) return;
        bool wasSteady = steady(e.seen, frame, m, g.generation());
        bool resting = e.seenSize == size;
        e.seen = {frame, m, g.generation()};
        e.seenSize = size;
        int dx = 0, dy = 0;
        IntRect view = ctx.clip.expanded(kViewMargin);
        if (e.cache && e.generation == g.generation() && e.state.next <= size && wholePixelMove(e.matrix, m, dx, dy)) {
            bool ok = true;
            if (e.state.next < size) {
                IntRect want = extent.intersected(view).translated(-dx, -dy);
                ok = e.whole && appendable(g, e.state);
                e.churning = !ok;
                ok = ok && grow(e.cache, want);
                if (ok) {
                    e.whole = e.cache.area.contains(extent.translated(-dx, -dy));
                    ContextPtr cr(cairo_create(e.cache.get()));
                    setMatrix(cr.get(), e.matrix);
                    g.replay(cr.get(), e.state, size);
                    ++stats.vectorAppends;
                }
            } else {
                ok = e.cache.area.contains(need.translated(-dx, -dy));
                if (ok) ++stats.vectorReuses;
            }
            if (ok) {
                if (size >= kPinnedCommands) ctx.pin(Pin::Vector, o);
                composite(ctx.cr, e.cache.get(), dx, dy, e.cache.area.translated(dx, dy).intersected(ctx.clip));
                return;
            }
        }
        e.cache.reset();
        bool worthIt = !ctx.flatten || size >= kPinnedCommands;
        if (!wasSteady || (e.churning && !resting) || !worthIt || !acquire(e.cache, extent.intersected(view))) {
            direct();
            return;
        }
        e.churning = false;
        ContextPtr cr(cairo_create(e.cache.get()));
        setMatrix(cr.get(), m);
        e.state = {};
        g.replay(cr.get(), e.state, size);
        cr.reset();
        e.matrix = m;
        e.generation = g.generation();
        e.whole = e.cache.area.contains(extent);
        ++stats.vectorBuilds;
        if (size >= kPinnedCommands) ctx.pin(Pin::Vector, o);
        composite(ctx.cr, e.cache.get(), 0, 0, e.cache.area.intersected(ctx.clip));
    }

    // --- cacheAsBitmap ---

    bool depsHold(const std::vector<PictureEntry::Dep>& deps, const DisplayObject& owner) const {
        for (const auto& d : deps) {
            auto* mask = dynamic_cast<const DisplayObject*>(d.use.mask.get());
            auto* masked = dynamic_cast<const DisplayObject*>(d.use.masked.get());
            if (!mask || !masked || mask->revision() != d.use.revision) return false;
            if (!sameMatrix(placement(d.use, owner), d.placement)) return false;
        }
        return true;
    }

    // The mask of a use in the cache owner's space.
    static Matrix placement(const MaskUse& u, const DisplayObject& owner) {
        auto* mask = dynamic_cast<const DisplayObject*>(u.mask.get());
        auto* masked = dynamic_cast<const DisplayObject*>(u.masked.get());
        if (!mask || !masked) return {};
        Matrix p = mask->parent() ? mask->concatenatedMatrix() : mask->localMatrix().then(masked->concatenatedMatrix());
        return p.then(owner.concatenatedMatrix().inverted());
    }

    // The cached picture of `o` and where it goes (moved by dx, dy), or null
    // when it is drawn afresh this time.
    cairo_surface_t* cachedBitmap(const DisplayObject& o, const Ctx& ctx, const Matrix& m, const IntRect& extent,
                                  const IntRect& need, int& dx, int& dy, IntRect& area) {
        BitmapEntry& e = entryFor(bitmaps, o);
        bool wasSteady = e.seen.frame != 0 && e.seen.frame + 1 >= frame && e.seen.version == o.revision() &&
                         sameLinear(e.seen.matrix, m);
        e.seen = {frame, m, o.revision()};
        if (e.cache && e.revision == o.revision() && sameLinear(e.matrix, m) && depsHold(e.deps, o)) {
            // Translation only: the same pixels, snapped to whole pixels.
            dx = static_cast<int>(std::round(render::clampCoord(m.tx - e.matrix.tx)));
            dy = static_cast<int>(std::round(render::clampCoord(m.ty - e.matrix.ty)));
            if (e.cache.area.translated(dx, dy).contains(need)) {
                ++stats.bitmapReuses;
                return reusePicture(e, o, ctx, Pin::Bitmap, area);
            }
        }
        e.cache.reset();
        e.deps.clear();
        // Only what holds still is worth keeping; a first sight draws plainly.
        if (!wasSteady || ctx.flatten) return nullptr;
        int reach = std::max(ctx.clip.w, ctx.clip.h);
        if (!acquire(e.cache, extent.intersected(ctx.clip.expanded(reach)))) return nullptr;
        MaskLog log = drawPicture(e, o, ctx, m);
        e.matrix = m;
        ++stats.bitmapBuilds;
        dx = dy = 0;
        return keepPicture(e, log, o, ctx, Pin::Bitmap, area);
    }

    // Draws `o` into the freshly acquired cache of `e`; the masks it used.
    MaskLog drawPicture(PictureEntry& e, const DisplayObject& o, const Ctx& ctx, const Matrix& m) {
        MaskLog log;
        ContextPtr cr(cairo_create(e.cache.get()));
        Ctx sub = ctx.child();
        sub.cr = cr.get();
        sub.clip = e.cache.area;
        sub.masks = &log;
        drawBody(o, sub, m);
        return log;
    }

    // Records what a new picture was drawn with, then shows it as a kept one.
    static cairo_surface_t* keepPicture(PictureEntry& e, const MaskLog& log, const DisplayObject& o, const Ctx& ctx,
                                        Pin::Kind kind, IntRect& area) {
        e.revision = o.revision();
        for (const auto& u : log) e.deps.push_back({u, placement(u, o)});
        return reusePicture(e, o, ctx, kind, area);
    }

    // A kept picture is used: the masks it went through count as applied.
    static cairo_surface_t* reusePicture(const PictureEntry& e, const DisplayObject& o, const Ctx& ctx, Pin::Kind kind,
                                         IntRect& area) {
        ctx.pin(kind, o);
        for (const auto& d : e.deps) ctx.masks->push_back(d.use);
        area = e.cache.area;
        return e.cache.get();
    }

    // The finished pixels of a group that stood still (same content, mask
    // and colour, moved by whole pixels), or null when drawn afresh.
    cairo_surface_t* cachedGroup(const DisplayObject& o, const Ctx& ctx, const Matrix& m, const Effects& fx,
                                 const IntRect& extent, const IntRect& need, int& dx, int& dy, IntRect& area) {
        GroupEntry& e = entryFor(groups, o);
        bool wasSteady = steady(e.seen, frame, m, o.revision());
        e.seen = {frame, m, o.revision()};
        if (e.cache && e.revision == o.revision() && e.color == fx.color && wholePixelMove(e.matrix, m, dx, dy) &&
            e.cache.area.translated(dx, dy).contains(need) && depsHold(e.deps, o)) {
            ++stats.groupReuses;
            return reusePicture(e, o, ctx, Pin::Group, area);
        }
        e.cache.reset();
        e.deps.clear();
        if (!wasSteady || ctx.flatten || !acquire(e.cache, extent.intersected(ctx.clip.expanded(kViewMargin))))
            return nullptr;
        MaskLog log = drawPicture(e, o, ctx, m);
        if (!fx.color.isIdentity()) render::applyColorTransform(e.cache.get(), fx.color);
        if (fx.mask) {
            Ctx sub = ctx;
            sub.masks = &log;
            applyMask(e.cache.get(), e.cache.area, o, *fx.mask, m, sub);
        }
        e.matrix = m;
        e.color = fx.color;
        ++stats.groupBuilds;
        dx = dy = 0;
        return keepPicture(e, log, o, ctx, Pin::Group, area);
    }

    // --- masks ---

    void applyMask(cairo_surface_t* target, const IntRect& area, const DisplayObject& masked, const DisplayObject& mask,
                   const Matrix& m, const Ctx& ctx) {
        ctx.masks->push_back({WeakRef(&mask), WeakRef(&masked), mask.revision()});
        ContextPtr tc(cairo_create(target));
        cairo_set_operator(tc.get(), CAIRO_OPERATOR_DEST_IN);
        SurfacePtr cover = render::makeSurface(area, CAIRO_FORMAT_A8);
        if (!cover) {
            // No room for the mask: show nothing rather than everything.
            cairo_set_operator(tc.get(), CAIRO_OPERATOR_CLEAR);
            cairo_paint(tc.get());
            return;
        }
        {
            ContextPtr cr(cairo_create(cover.get()));
            Ctx mc = ctx.child();
            mc.cr = cr.get();
            mc.clip = area;
            drawMaskTree(mask, mc, maskToMasked(mask, masked).then(m), true);
        }
        cairo_set_source_surface(tc.get(), cover.get(), 0, 0);
        cairo_paint(tc.get());
    }

    const Graphics& opaque(const DisplayObject& o, const Graphics& g) {
        OpaqueEntry& e = entryFor(opaques, o);
        if (e.generation != g.generation() || e.size != g.commands().size()) {
            e.copy = opaqueCopy(g);
            e.generation = g.generation();
            e.size = g.commands().size();
        }
        return e.copy;
    }

    // Shapes only: opacity, colour, blending and caching of a mask do not count.
    void drawMaskTree(const DisplayObject& o, const Ctx& ctx, const Matrix& m, bool isRoot) {
        if (ctx.depth > kMaxDepth || (!isRoot && !o.visible()) || !usable(m)) return;
        cairo_save(ctx.cr);
        setMatrix(ctx.cr, m);
        if (const Graphics* g = anyGraphics(o)) {
            if (!g->empty()) opaque(o, *g).replay(ctx.cr);
        } else {
            o.drawContent(ctx.cr);
        }
        cairo_restore(ctx.cr);
        if (auto* c = dynamic_cast<const Container*>(&o)) {
            Ctx kc = ctx.child();
            for (const auto& k : c->children())
                if (!k->isMask()) drawMaskTree(*k, kc, k->localMatrix().then(m), false);
        }
    }

    // --- children: settled ones flattened into one layer ---

    static std::vector<ChildPose> posesOf(const Container& c) {
        std::vector<ChildPose> poses;
        poses.reserve(c.children().size());
        for (const auto& k : c.children()) {
            BlendMode b = k->blendMode();
            poses.push_back({k.get(), k->revision(), k->localMatrix(), k->alpha(), k->visible(),
                             b == BlendMode::Normal || b == BlendMode::Layer});
        }
        return poses;
    }

    void drawLive(const Container& c, std::size_t from, const Ctx& ctx, const Matrix& m,
                  std::vector<ChildPose>* poses) {
        Ctx kc = ctx.child();
        const auto& kids = c.children();
        for (std::size_t i = from; i < kids.size(); ++i) {
            std::size_t before = ctx.masks->size();
            drawChild(*kids[i], kc, m);
            if (!poses || i >= poses->size()) continue;
            std::size_t reach = 0;
            for (std::size_t u = before; u < ctx.masks->size() && reach != kNone; ++u)
                reach = std::max(reach, maskReach(c, (*ctx.masks)[u]));
            (*poses)[i].maskReach = reach;
        }
    }

    // Which child of `c` holds a mask (its index + 1), or kNone outside `c`:
    // only a mask among the flattened children shows its changes in their poses.
    static std::size_t maskReach(const Container& c, const MaskUse& u) {
        const DisplayObject* o = dynamic_cast<const DisplayObject*>(u.mask.get());
        while (o && o->parent() != &c) o = o->parent();
        if (!o) return kNone;
        int i = c.getChildIndex(o);
        return i < 0 ? kNone : static_cast<std::size_t>(i) + 1;
    }

    void drawChildren(const Container& c, const Ctx& ctx, const Matrix& m) {
        const auto& kids = c.children();
        std::size_t n = kids.size();
        if (n < kLayerChildren) {
            drawLive(c, 0, ctx, m, nullptr);
            return;
        }
        LayerEntry& e = entryFor(layers, c);
        // Nothing below changed since the last sight: the poses are the same.
        bool unchanged = e.sight.frame != 0 && e.seenRevision == c.revision() && e.seen.size() == n;
        std::vector<ChildPose> fresh;
        if (!unchanged) {
            fresh = posesOf(c);
            // What the last drawing of an unchanged child used still holds (checked again when flattened).
            for (std::size_t i = 0; i < std::min(n, e.seen.size()); ++i)
                if (fresh[i].same(e.seen[i])) fresh[i].maskReach = e.seen[i].maskReach;
        }
        std::vector<ChildPose>& poses = unchanged ? e.seen : fresh;
        bool wasSteady = steady(e.sight, frame, m, 0);

        // What is flat already and still right.
        std::size_t k = 0;
        int dx = 0, dy = 0;
        if (e.cache) {
            k = kNone;
            if (wholePixelMove(e.matrix, m, dx, dy) && e.flat.size() <= n) {
                k = e.flat.size();
                if (!unchanged)
                    for (std::size_t i = 0; i < k; ++i)
                        if (!poses[i].same(e.flat[i])) {
                            k = kNone;
                            break;
                        }
                IntRect inView = e.content.translated(dx, dy).intersected(ctx.clip);
                if (k != kNone && !e.cache.area.translated(dx, dy).contains(inView)) k = kNone;
            }
            if (k == kNone) {
                e.drop();
                k = 0;
                dx = dy = 0;
            }
        }
        // Children that stood still since the last frame join the layer, as
        // long as every mask they use lies among the flattened children.
        std::size_t q = k;
        if (wasSteady) {
            std::size_t end = k, reach = 0;
            while (end < n && end < e.seen.size() && poses[end].plain && poses[end].same(e.seen[end])) {
                reach = std::max(reach, e.seen[end].maskReach);
                ++end;
                if (reach <= end) q = end;
                if (reach == kNone) break;
            }
        }

        bool layered = q >= kLayerChildren;
        if (layered && q > k)
            layered = flatten(c, e, poses, k, q, ctx, m, dx, dy);
        else if (layered)
            ++stats.layerReuses;
        if (layered) {
            keepPinned(e.pins, 0);
            // A layer of many children is costly to make again; a small one
            // is not, but what it holds may be.
            if (e.flat.size() >= kPinnedChildren)
                ctx.pin(Pin::Layer, c);
            else if (ctx.pins)
                ctx.pins->insert(ctx.pins->end(), e.pins.begin(), e.pins.end());
        }

        if (layered) {
            composite(ctx.cr, e.cache.get(), dx, dy, e.cache.area.translated(dx, dy).intersected(ctx.clip));
            drawLive(c, q, ctx, m, &poses);
        } else {
            e.drop();
            drawLive(c, 0, ctx, m, &poses);
        }
        if (!unchanged) e.seen = std::move(fresh);
        e.seenRevision = c.revision();
        e.sight = {frame, m, 0};
    }

    // Draws children [k, q) into the layer (made when missing).
    bool flatten(const Container& c, LayerEntry& e, const std::vector<ChildPose>& poses, std::size_t k, std::size_t q,
                 const Ctx& ctx, const Matrix& m, int& dx, int& dy) {
        const auto& kids = c.children();
        if (e.cache && !e.cache.area.contains(e.content)) {
            // Part of the layer was left out of view: growing it would show a hole.
            e.drop();
            k = 0;
            dx = dy = 0;
        }
        if (!e.cache) e.pins.clear();
        Matrix frameM = e.cache ? e.matrix : m;
        IntRect added;
        for (std::size_t i = k; i < q; ++i) {
            const auto& kid = *kids[i];
            if (!kid.visible() || kid.isMask()) continue;
            added = added.united(pixelBounds(kid.localMatrix().then(frameM).apply(kid.contentExtent()), kPad));
        }
        IntRect view = ctx.clip.expanded(kViewMargin).translated(-dx, -dy);
        if (!e.cache) {
            if (!acquire(e.cache, added.intersected(view))) return false;
            e.matrix = m;
            e.content = added;
            ++stats.layerBuilds;
        } else {
            if (!grow(e.cache, added.intersected(view))) return false;
            e.content = e.content.united(added);
            ++stats.layerExtends;
        }
        ContextPtr cr(cairo_create(e.cache.get()));
        Ctx fc = ctx.child();
        fc.cr = cr.get();
        fc.clip = e.cache.area;
        fc.flatten = true;
        fc.pins = &e.pins;
        std::size_t before = ctx.masks->size();
        for (std::size_t i = k; i < q; ++i) drawChild(*kids[i], fc, e.matrix);
        cr.reset();
        // A mask outside the flattened children could move unseen: no layer then.
        for (std::size_t u = before; u < ctx.masks->size(); ++u)
            if (maskReach(c, (*ctx.masks)[u]) > q) {
                e.drop();
                return false;
            }
        e.flat.assign(poses.begin(), poses.begin() + static_cast<std::ptrdiff_t>(q));
        return true;
    }

    // --- housekeeping ---

    template <class E>
    bool keep(std::unordered_map<const DisplayObject*, E>& map, const DisplayObject* key) {
        auto it = map.find(key);
        if (it == map.end() || !it->second.ref.refersTo(key)) return false;
        it->second.used = frame;
        return true;
    }

    // Marks what a reused layer holds as drawn, so the sweep keeps it.
    void keepPinned(const std::vector<Pin>& pins, int depth) {
        if (depth > kMaxDepth) return;
        for (const auto& p : pins) {
            switch (p.kind) {
                case Pin::Bitmap:
                    keep(bitmaps, p.key);
                    break;
                case Pin::Group:
                    keep(groups, p.key);
                    break;
                case Pin::Vector:
                    keep(vectors, p.key);
                    break;
                case Pin::Layer:
                    if (keep(layers, p.key)) keepPinned(layers.find(p.key)->second.pins, depth + 1);
                    break;
            }
        }
    }

    template <class E>
    void sweep(std::unordered_map<const DisplayObject*, E>& map) {
        for (auto it = map.begin(); it != map.end();) {
            if (it->second.ref.expired() || it->second.used + kIdleFrames < frame)
                it = map.erase(it);
            else
                ++it;
        }
    }

    void sweepAll() {
        sweep(bitmaps);
        sweep(groups);
        sweep(vectors);
        sweep(layers);
        sweep(opaques);
    }
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;

void Renderer::render(const Stage& stage, cairo_surface_t* target, std::uint32_t background) {
    if (!target || cairo_surface_status(target) != CAIRO_STATUS_SUCCESS) return;
    ++impl_->frame;
    ++impl_->stats.frames;
    ContextPtr cr(cairo_create(target));
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgb(cr.get(), ((background >> 16) & 0xFF) / 255.0, ((background >> 8) & 0xFF) / 255.0,
                         (background & 0xFF) / 255.0);
    cairo_paint(cr.get());
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_OVER);
    renderObject(stage, cr.get(), Matrix{});
    cr.reset();
    cairo_surface_flush(target);
    impl_->sweepAll();
}

void Renderer::renderObject(const DisplayObject& object, cairo_t* cr, const Matrix& toTarget) {
    if (!cr || cairo_status(cr) != CAIRO_STATUS_SUCCESS) return;
    cairo_save(cr);
    MaskLog log;
    Ctx ctx;
    ctx.cr = cr;
    ctx.clip = deviceClip(cr);
    ctx.masks = &log;
    Effects fx;
    fx.mask = object.mask().get();
    if (!ctx.clip.empty()) impl_->drawWith(object, ctx, toTarget, fx, object.cacheAsBitmap());
    cairo_restore(cr);
}

bool Renderer::writePng(const Stage& stage, const std::filesystem::path& file, std::uint32_t background) {
    int w = std::clamp(stage.stageWidth(), 1, kMaxCacheSide), h = std::clamp(stage.stageHeight(), 1, kMaxCacheSide);
    SurfacePtr image(cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h));
    if (cairo_surface_status(image.get()) != CAIRO_STATUS_SUCCESS) return false;
    render(stage, image.get(), background);
    std::string bytes;
    auto sink = [](void* closure, const unsigned char* data, unsigned int length) {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
    };
    if (cairo_surface_write_to_png_stream(image.get(), sink, &bytes) != CAIRO_STATUS_SUCCESS) return false;
    return Storage::writeAtomic(file, bytes);
}

const Renderer::Stats& Renderer::stats() const {
    Stats& s = impl_->stats;
    s.cacheBytes = impl_->bytes;
    s.cachedObjects = 0;
    for (auto& [k, e] : impl_->bitmaps) s.cachedObjects += e.cache ? 1 : 0;
    for (auto& [k, e] : impl_->groups) s.cachedObjects += e.cache ? 1 : 0;
    for (auto& [k, e] : impl_->vectors) s.cachedObjects += e.cache ? 1 : 0;
    for (auto& [k, e] : impl_->layers) s.cachedObjects += e.cache ? 1 : 0;
    return s;
}

void Renderer::clearCaches() {
    impl_->bitmaps.clear();
    impl_->groups.clear();
    impl_->vectors.clear();
    impl_->layers.clear();
    impl_->opaques.clear();
}

}  // namespace platform
