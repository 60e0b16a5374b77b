/*
 * Draws a display tree onto a Cairo surface and keeps pictures of its parts from frame to frame.
 * render counts a frame, paints the background, draws the stage through renderObject and then
 * sweeps the caches. In the walk, drawWith handles one object: it either draws the body straight
 * onto the target, or gets a picture from a cache or a fresh drawing, edits a private copy where
 * needed and composites it. Caches built on env get the shared budget, the frame number and the
 * walk itself. Ages are counted in frames, so sweeping has to follow drawing.
 */
#include "platform/render/Renderer.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/display/Container.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/render/BandedReplay.h"
#include "platform/render/BitmapCache.h"
#include "platform/render/DrawContext.h"
#include "platform/render/GroupCache.h"
#include "platform/render/LayerCache.h"
#include "platform/render/MaskShapeCache.h"
#include "platform/render/MovingTextCache.h"
#include "platform/render/SurfaceBudget.h"
#include "platform/render/VectorCache.h"
#include "platform/storage/Storage.h"
#include "platform/text/TextField.h"

namespace platform {

using namespace render;

namespace {

constexpr std::uint64_t kIdleFrames = 60;     // caches not drawn for this long are dropped
constexpr std::uint64_t kOffStageFrames = 8;  // sooner when their object left the stage
// Cache surfaces never take more than the budget; beyond the lower mark the
// ones drawn longest ago go at the end of a frame (a 1280 x 800 surface is 4 MB).
constexpr std::size_t kCacheBudget = 48u << 20;
constexpr std::size_t kCacheKeep = 24u << 20;

IntRect deviceClip(cairo_t* cr) {
    // Cairo reports clip extents in user space, so the identity matrix makes them device pixels.
    // Fractions round outward: 10.2 to 20.5 becomes columns 10 to 21, the last excluded.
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

// The Graphics an object's own content is, when the renderer may draw it
// itself (rasterise, replay in parts). Exact classes only: a subclass may
// draw more in its own drawContent.
const Graphics* plainGraphics(const DisplayObject& o) {
    const std::type_info& t = typeid(o);
    if (t == typeid(Shape)) return &static_cast<const Shape&>(o).graphics();
    if (t == typeid(Sprite) || t == typeid(MovieClip)) return &static_cast<const Sprite&>(o).graphics();
    return nullptr;
}

// A shape drawn as it is, without a group or cache of its own.
bool plainShape(const DisplayObject& o) {
    // These tests mirror drawChild and drawWith, which drawChildren bypasses for such shapes. An
    // effect added there has to be tested here as well, or shapes would lose it.
    return typeid(o) == typeid(Shape) && o.visible() && !o.isMask() && o.alpha() >= 1 && o.colorTransform().isIdentity() &&
           o.blendMode() == BlendMode::Normal && !o.mask() && !o.cacheAsBitmap();
}

// Any vector content, for masks (which need shapes, not colours).
const Graphics* anyGraphics(const DisplayObject& o) {
    if (auto* s = dynamic_cast<const Shape*>(&o)) return &s->graphics();
    if (auto* s = dynamic_cast<const Sprite*>(&o)) return &s->graphics();
    return nullptr;
}

// Where a mask lies in its masked object's space: in its own place in the
// tree, or, without a parent, in the masked object's space.
Matrix maskToMasked(const DisplayObject& mask, const DisplayObject& masked) {
    return mask.parent() ? mask.transformTo(&masked) : mask.localMatrix();
}

}  // namespace

// The walk over the tree; each kind of cache keeps its own entries.
struct Renderer::Impl final : TreeWalk {
    std::uint64_t frame = 1;
    Stats stats;
    SurfaceBudget budget{kCacheBudget};
    // env is built from the members above it and the caches from env, so the order of declaration
    // matters. It also means the caches are destroyed before the budget.
    CacheEnv env{*this, budget, stats, frame};
    BitmapCache bitmaps{env};
    GroupCache groups{env};
    VectorCache vectors{env};
    LayerCache layers{env};
    MovingTextCache texts{env};
    MaskShapeCache maskShapes{frame};

    void drawChild(const DisplayObject& o, const Ctx& ctx, const Matrix& parent) override {
        if (!o.visible() || o.isMask()) return;
        Effects fx{o.alpha(), o.colorTransform(), o.blendMode(), o.mask().get()};
        drawWith(o, ctx, o.localMatrix().then(parent), fx, o.cacheAsBitmap());
    }

    void drawChildren(const Container& c, std::size_t from, std::size_t to, const Ctx& ctx,
                      const Matrix& parent) override {
        const auto& kids = c.children();
        ReplayRun run(ctx.cr);
        for (std::size_t i = from; i < to && i < kids.size(); ++i) {
            const DisplayObject& o = *kids[i];
            if (!plainShape(o)) {
                // Shapes still waiting in the run lie below this child and must reach the surface
                // before it is drawn.
                run.flush();
                drawChild(o, ctx, parent);
                continue;
            }
            Matrix m = o.localMatrix().then(parent);
            // Repeats the depth and matrix checks of drawWith, which this path skips.
            // plainGraphics cannot be null here, as plainShape admits only exact Shape objects.
            if (ctx.depth <= kMaxDepth && usable(m)) vectors.draw(o, *plainGraphics(o), ctx, m, &run);
        }
    }

    void drawWith(const DisplayObject& o, const Ctx& ctx, const Matrix& m, const Effects& fx, bool cached) {
        if (ctx.depth > kMaxDepth || !usable(m)) return;
        double alpha = std::min(fx.alpha, 1.0);
        if (!(alpha > 0)) return;
        // With any effect the object and its children become one picture first. Two overlapping
        // children at alpha 0.5 would otherwise show through each other.
        bool group = alpha < 1 || !fx.color.isIdentity() || fx.blend != BlendMode::Normal || fx.mask;
        if (!group && !cached) {
            drawBody(o, ctx, m);
            return;
        }
        IntRect extent = pixelBounds(m.apply(o.drawnExtent()), kPad);
        IntRect need = extent.intersected(ctx.clip);
        if (need.empty()) return;

        cairo_surface_t* src = nullptr;
        IntRect srcArea;
        int dx = 0, dy = 0;
        if (!cached) {
            // A picture from here is composited without a colour or mask step, so it must already
            // carry both; opacity and blending are still applied below.
            src = groups.picture(o, ctx, m, fx, extent, need, dx, dy, srcArea);
            if (src) {
                composite(ctx.cr, src, dx, dy, srcArea.translated(dx, dy).intersected(ctx.clip),
                          blendOperator(fx.blend), alpha);
                return;
            }
        }
        SurfacePtr own;
        bool edits = !fx.color.isIdentity() || fx.mask;
        if (cached) {
            BitmapCache::Shown shown = bitmaps.picture(o, ctx, m, extent, need);
            if (shown.transformed) {
                if (!edits) {
                    compositeTransformed(ctx.cr, shown.surface, shown.area, shown.place, ctx.clip,
                                         blendOperator(fx.blend), alpha, shown.filter);
                    return;
                }
                // Colour and mask edits work on device pixels, so the picture is first redrawn
                // through its matrix into a surface of its own. Without room for that the object
                // is left out.
                own = makeSurface(need);
                if (!own) return;
                ContextPtr cr(cairo_create(own.get()));
                compositeTransformed(cr.get(), shown.surface, shown.area, shown.place, need, CAIRO_OPERATOR_SOURCE, 1,
                                     shown.filter);
                src = own.get();
                srcArea = need;
            } else {
                src = shown.surface;
                srcArea = shown.area;
                dx = shown.dx;
                dy = shown.dy;
            }
        }
        if (src && edits && src != own.get()) {
            // The cache stays as drawn; edits go to a copy of the part in view.
            own = makeSurface(need);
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
            own = makeSurface(need);
            if (!own) return;
            ContextPtr cr(cairo_create(own.get()));
            Ctx sub = ctx.child();
            sub.cr = cr.get();
            sub.clip = need;
            drawBody(o, sub, m);
            src = own.get();
            srcArea = need;
        }
        // With edits src is own by now, so cached pictures stay unchanged. Colour goes before the
        // mask: a positive alpha offset lifts clear pixels, and in the other order it would bring
        // back what the mask removed.
        if (!fx.color.isIdentity()) applyColorTransform(src, fx.color);
        if (fx.mask) applyMask(src, srcArea, o, *fx.mask, m, ctx);
        composite(ctx.cr, src, dx, dy, srcArea.translated(dx, dy).intersected(ctx.clip), blendOperator(fx.blend),
                  alpha);
    }

    void drawBody(const DisplayObject& o, const Ctx& ctx, const Matrix& m) override {
        drawOwn(o, ctx, m);
        if (auto* c = dynamic_cast<const Container*>(&o)) layers.drawChildren(*c, ctx, m);
    }

    void drawOwn(const DisplayObject& o, const Ctx& ctx, const Matrix& m) {
        if (const Graphics* g = plainGraphics(o)) {
            vectors.draw(o, *g, ctx, m);
            return;
        }
        Rect own = o.inkBounds();
        // Content outside the clip is skipped, but an object that reports no extent is drawn
        // anyway.
        if (!own.isEmptyExtent() && pixelBounds(m.apply(own), kPad).intersected(ctx.clip).empty()) return;
        if (dynamic_cast<const TextField*>(&o) && texts.draw(o, ctx, m)) return;
        cairo_save(ctx.cr);
        setMatrix(ctx.cr, m);
        o.drawContent(ctx.cr);
        cairo_restore(ctx.cr);
    }

    // --- masks ---

    void applyMask(cairo_surface_t* target, const IntRect& area, const DisplayObject& masked, const DisplayObject& mask,
                   const Matrix& m, const Ctx& ctx) override {
        // renderObject supplies the log behind ctx.masks, which must be set. The entry is written
        // before the cover surface can fail, with the revision the mask has at this use.
        ctx.masks->push_back({WeakRef(&mask), WeakRef(&masked), mask.revision()});
        ContextPtr tc(cairo_create(target));
        cairo_set_operator(tc.get(), CAIRO_OPERATOR_DEST_IN);
        SurfacePtr cover = makeSurface(area, CAIRO_FORMAT_A8);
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
            // Takes the mask from its own space through the masked object's space to the device.
            // As the root it counts even when it is not visible.
            drawMaskTree(mask, mc, maskToMasked(mask, masked).then(m), true);
        }
        // target has to be a surface made for area; both then carry the same device offset and
        // line up at (0, 0).
        cairo_set_source_surface(tc.get(), cover.get(), 0, 0);
        cairo_paint(tc.get());
    }

    // Shapes only: opacity, colour, blending and caching of a mask do not count.
    void drawMaskTree(const DisplayObject& o, const Ctx& ctx, const Matrix& m, bool isRoot) {
        if (ctx.depth > kMaxDepth || (!isRoot && !o.visible()) || !usable(m)) return;
        cairo_save(ctx.cr);
        setMatrix(ctx.cr, m);
        if (const Graphics* g = anyGraphics(o)) {
            if (!g->empty()) maskShapes.opaque(o, *g).replay(ctx.cr);
        } else {
            o.drawContent(ctx.cr);
        }
        cairo_restore(ctx.cr);
        if (auto* c = dynamic_cast<const Container*>(&o)) {
            // Children are drawn after the restore, since each sets its full matrix. Masks inside
            // the tree are passed over, and a mask set on a child has no effect here.
            Ctx kc = ctx.child();
            for (const auto& k : c->children())
                if (!k->isMask()) drawMaskTree(*k, kc, k->localMatrix().then(m), false);
        }
    }

    // --- housekeeping ---

    void keepPinned(const std::vector<Pin>& pins, int depth) override {
        if (depth > kMaxDepth) return;
        for (const auto& p : pins) {
            switch (p.kind) {
                case Pin::Bitmap:
                    bitmaps.keep(p.key);
                    break;
                case Pin::Group:
                    groups.keep(p.key);
                    break;
                case Pin::Vector:
                    vectors.keep(p.key);
                    break;
                case Pin::Layer:
                    // A layer may hand back pins of its own, so the call goes down through nested
                    // layers until there are none or depth passes kMaxDepth.
                    if (auto* inner = layers.keep(p.key)) keepPinned(*inner, depth + 1);
                    break;
            }
        }
    }

    bool picturesResting(const DisplayObject& o) const override { return bitmaps.resting(o); }

    // Sweeping, eviction, clearing and the object count all go through this list; a cache missing
    // from it would be left out of all four.
    std::array<CacheEntries*, 6> allEntries() {
        return {&bitmaps.entries(), &groups.entries(), &vectors.entries(),
                &layers.entries(),  &texts.entries(),  &maskShapes.entries()};
    }

    void sweepAll() {
        // Idle entries go first, then the oldest until the total is at or below kCacheKeep. From
        // 30 MB with pictures of 4 MB, two evictions lead through 26 to 22. The loop also ends
        // when evictOldest finds nothing.
        for (auto* c : allEntries()) c->sweep(kIdleFrames, kOffStageFrames);
        while (budget.bytes() > kCacheKeep && evictOldest()) {
        }
    }

    // Drops the cache drawn longest ago (not in this frame); false when none is left.
    bool evictOldest() {
        // best begins at the current frame and moves back with each older find, so the caches
        // compete for one oldest entry across all of them.
        std::uint64_t best = frame, used = 0;
        const DisplayObject* key = nullptr;
        CacheEntries* from = nullptr;
        for (auto* c : allEntries()) {
            const DisplayObject* k = nullptr;
            if (c->oldest(best, used, k)) {
                best = used;
                key = k;
                from = c;
            }
        }
        if (!from) return false;
        from->erase(key);
        return true;
    }

    void clearAll() {
        for (auto* c : allEntries()) c->clear();
    }
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;

void Renderer::render(const Stage& stage, cairo_surface_t* target, std::uint32_t background) {
    if (!target || cairo_surface_status(target) != CAIRO_STATUS_SUCCESS) return;
    ++impl_->frame;
    ++impl_->stats.frames;
    ContextPtr cr(cairo_create(target));
    // SOURCE overwrites whatever the target held. background is read as 0xRRGGBB, its top byte
    // ignored: 0xFF8000 gives 1, 128 / 255 and 0.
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
    // Only the mask and the caching flag are taken from the object: its opacity, colour, blending,
    // visibility and local matrix are not read here, and toTarget stands for the whole matrix.
    // Called directly, this neither raises the frame number nor sweeps.
    fx.mask = object.mask().get();
    if (!ctx.clip.empty()) impl_->drawWith(object, ctx, toTarget, fx, object.cacheAsBitmap());
    cairo_restore(cr);
}

bool Renderer::writePng(const Stage& stage, const std::filesystem::path& file, std::uint32_t background) {
    // Sides below 1 are raised to 1 and large ones cut to kMaxCacheSide, so a bigger stage is
    // written only in part, not scaled down.
    int w = std::clamp(stage.stageWidth(), 1, kMaxCacheSide), h = std::clamp(stage.stageHeight(), 1, kMaxCacheSide);
    SurfacePtr image(cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h));
    if (cairo_surface_status(image.get()) != CAIRO_STATUS_SUCCESS) return false;
    render(stage, image.get(), background);
    // The PNG is built in memory, so a failed encoding never touches the file. The sink has no
    // captures, which lets it pass as a C callback, and it reaches bytes through closure.
    std::string bytes;
    auto sink = [](void* closure, const unsigned char* data, unsigned int length) {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
    };
    if (cairo_surface_write_to_png_stream(image.get(), sink, &bytes) != CAIRO_STATUS_SUCCESS) return false;
    return Storage::writeAtomic(file, bytes);
}

const Renderer::Stats& Renderer::stats() const {
    // Totals are worked out on each call. The reference is to live data, so later rendering
    // changes what it shows.
    Stats& s = impl_->stats;
    s.cacheBytes = impl_->budget.bytes();
    s.cachedObjects = 0;
    for (auto* c : impl_->allEntries()) s.cachedObjects += c->held();
    return s;
}

void Renderer::clearCaches() { impl_->clearAll(); }

}  // namespace platform
