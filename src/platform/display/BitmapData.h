#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Object.h"

#include "platform/display/Geometry.h"

typedef struct _cairo_surface cairo_surface_t;

namespace platform {

class DisplayObject;

// Pixels: w x h, transparent or opaque, kept as a Cairo image surface.
// Colours here are 0xAARRGGBB, not premultiplied.
class BitmapData {
public:
    BitmapData(int width, int height, bool transparent = true, std::uint32_t fill = 0xFFFFFFFF);
    ~BitmapData();
    BitmapData(const BitmapData&) = delete;
    BitmapData& operator=(const BitmapData&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    bool transparent() const { return transparent_; }

    void fillRect(const Rect& r, std::uint32_t argb);
    std::uint32_t getPixel32(int x, int y) const;
    // Draws a display object and its children through `m` (from the object's
    // space to the bitmap's pixels), ignoring the object's own transform.
    void draw(const DisplayObject& source, const Matrix& m = {});

    cairo_surface_t* surface() const { return surface_; }
    // Bumped by every change, so views of the bitmap know to redraw.
    std::uint64_t version() const { return version_; }
    // Marks the pixels changed; every Bitmap showing them redraws.
    void touch();
    void addView(const DisplayObject* view);

private:
    int width_;
    int height_;
    bool transparent_;
    cairo_surface_t* surface_;
    std::uint64_t version_ = 0;
    std::vector<WeakRef> views_;
};

}  // namespace platform
