// BitmapData::draw lives with the renderer: it is a render into the bitmap.

#include <cairo.h>

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Container.h"
#include "platform/render/RenderSupport.h"
#include "platform/render/Renderer.h"

namespace platform {

namespace {

// Whether drawing `o` would read the very pixels being written.
bool shows(const DisplayObject& o, const BitmapData* data, int depth = 0) {
    if (depth > 256) return false;
    if (auto* b = dynamic_cast<const Bitmap*>(&o); b && b->bitmapData().get() == data) return true;
    if (o.mask() && shows(*o.mask(), data, depth + 1)) return true;
    if (auto* c = dynamic_cast<const Container*>(&o))
        for (const auto& k : c->children())
            if (shows(*k, data, depth + 1)) return true;
    return false;
}

}  // namespace

void BitmapData::draw(const DisplayObject& source, const Matrix& m) {
    cairo_surface_flush(surface_);
    // A fresh renderer: a one-off picture keeps no caches.
    Renderer renderer;
    if (shows(source, this)) {
        // Draw from a copy, so the source is read as it was before the draw.
        render::SurfacePtr copy(cairo_surface_create_similar_image(
            surface_, transparent_ ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, width_, height_));
        render::ContextPtr cc(cairo_create(copy.get()));
        cairo_set_operator(cc.get(), CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cc.get(), surface_, 0, 0);
        cairo_paint(cc.get());
        cc.reset();
        cairo_surface_t* original = surface_;
        surface_ = copy.release();
        render::ContextPtr cr(cairo_create(original));
        renderer.renderObject(source, cr.get(), m);
        cr.reset();
        cairo_surface_destroy(surface_);
        surface_ = original;
    } else {
        render::ContextPtr cr(cairo_create(surface_));
        renderer.renderObject(source, cr.get(), m);
    }
    cairo_surface_flush(surface_);
    touch();
}

}  // namespace platform
