/*
 * Keeps a grid of pixels in a Cairo surface it owns, and fills and reads it with colours that are
 * not premultiplied. A fill ends by raising the version and invalidating the views still alive,
 * which is how a pixel change leads to a redraw.
 */
#include "platform/display/BitmapData.h"

#include <cairo.h>

#include <algorithm>

#include "platform/display/DisplayObject.h"

namespace platform {

namespace {
constexpr int kMaxSide = 8192;
}

BitmapData::BitmapData(int width, int height, bool transparent, std::uint32_t fill)
    : width_(std::clamp(width, 1, kMaxSide)),
      height_(std::clamp(height, 1, kMaxSide)),
      transparent_(transparent),
      surface_(cairo_image_surface_create(transparent ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, width_, height_)) {
    fillRect({0, 0, double(width_), double(height_)}, fill);
}

BitmapData::~BitmapData() { cairo_surface_destroy(surface_); }

void BitmapData::fillRect(const Rect& r, std::uint32_t argb) {
    cairo_t* cr = cairo_create(surface_);
    // SOURCE replaces the pixels, alpha included; the default operator would blend a
    // half-transparent fill with what is already there.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    double a = transparent_ ? ((argb >> 24) & 0xFF) / 255.0 : 1.0;
    cairo_set_source_rgba(cr, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0, (argb & 0xFF) / 255.0, a);
    cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    cairo_fill(cr);
    cairo_destroy(cr);
    touch();
}

void BitmapData::touch() {
    ++version_;
    std::erase_if(views_, [](const WeakRef& r) { return r.expired(); });
    for (auto& v : views_)
        if (auto* o = dynamic_cast<DisplayObject*>(v.get())) o->invalidate();
}

void BitmapData::addView(const DisplayObject* view) {
    for (auto& v : views_)
        if (v.refersTo(view)) return;
    views_.emplace_back(view);
}

std::uint32_t BitmapData::getPixel32(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    // Cairo may still hold drawing back, so it is finished before the memory is read directly.
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    int stride = cairo_image_surface_get_stride(surface_);
    std::uint32_t p = *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
    std::uint32_t a = transparent_ ? (p >> 24) & 0xFF : 0xFF;
    // The surface holds colours multiplied by alpha, so this divides it out again, rounding to
    // nearest: with a = 128 a stored 64 gives (64 * 255 + 64) / 128 = 128. Alpha 0 has no colour
    // to recover and must not reach the division.
    auto un = [a](std::uint32_t c) { return a == 0 ? 0u : std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
    return (a << 24) | (un((p >> 16) & 0xFF) << 16) | (un((p >> 8) & 0xFF) << 8) | un(p & 0xFF);
}

}  // namespace platform
