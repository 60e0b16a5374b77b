#include "platform/render/RenderSupport.h"

#include <cstdint>

namespace platform::render {

SurfacePtr makeSurface(const IntRect& area, cairo_format_t format) {
    if (area.empty()) return nullptr;
    SurfacePtr s(cairo_image_surface_create(format, area.w, area.h));
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    cairo_surface_set_device_offset(s.get(), -area.x, -area.y);
    return s;
}

std::size_t surfaceBytes(const IntRect& area, cairo_format_t format) {
    if (area.empty()) return 0;
    return static_cast<std::size_t>(cairo_format_stride_for_width(format, area.w)) * static_cast<std::size_t>(area.h);
}

namespace {
inline double clamp255(double v) { return std::clamp(v, 0.0, 255.0); }
inline std::uint32_t channel(double v) { return static_cast<std::uint32_t>(clamp255(v) + 0.5); }
}  // namespace

void applyColorTransform(cairo_surface_t* surface, const ColorTransform& ct) {
    if (ct.isIdentity()) return;
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    if (!data) return;
    int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    // Transparent pixels stay transparent unless the alpha offset lifts them.
    bool liftsClear = ct.alphaOffset > 0;
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            std::uint32_t p = row[x];
            std::uint32_t a = p >> 24;
            if (a == 0 && !liftsClear) continue;
            double r = 0, g = 0, b = 0;
            if (a) {
                double un = 255.0 / a;
                r = ((p >> 16) & 0xFF) * un;
                g = ((p >> 8) & 0xFF) * un;
                b = (p & 0xFF) * un;
            }
            std::uint32_t na = channel(a * ct.alphaMultiplier + ct.alphaOffset);
            if (na == 0) {
                row[x] = 0;
                continue;
            }
            double pre = na / 255.0;
            std::uint32_t nr = channel(clamp255(r * ct.redMultiplier + ct.redOffset) * pre);
            std::uint32_t ng = channel(clamp255(g * ct.greenMultiplier + ct.greenOffset) * pre);
            std::uint32_t nb = channel(clamp255(b * ct.blueMultiplier + ct.blueOffset) * pre);
            // Premultiplied channels never exceed alpha.
            row[x] = (na << 24) | (std::min(nr, na) << 16) | (std::min(ng, na) << 8) | std::min(nb, na);
        }
    }
    cairo_surface_mark_dirty(surface);
}

}  // namespace platform::render
