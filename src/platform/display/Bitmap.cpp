/*
 * Shows shared pixel data as a display object: the bitmap registers as a view of its data, so a
 * change to the pixels invalidates it, and drawing paints the surface at its pixel size.
 */
#include "platform/display/Bitmap.h"

#include <cairo.h>

namespace platform {

Bitmap::Bitmap(std::shared_ptr<BitmapData> data, bool smoothing) : data_(std::move(data)), smoothing_(smoothing) {
    if (data_) data_->addView(this);
}

void Bitmap::setBitmapData(std::shared_ptr<BitmapData> d) {
    data_ = std::move(d);
    if (data_) data_->addView(this);
    invalidate();
}

void Bitmap::setSmoothing(bool on) {
    smoothing_ = on;
    invalidate();
}

Rect Bitmap::ownContentBounds() const {
    if (!data_) return {};
    return {0, 0, double(data_->width()), double(data_->height())};
}

void Bitmap::drawContent(cairo_t* cr) const {
    if (!data_) return;
    // Cairo may hold cached copies of the surface, and this makes it read the pixels again.
    cairo_surface_mark_dirty(data_->surface());
    cairo_set_source_surface(cr, data_->surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), smoothing_ ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
    cairo_rectangle(cr, 0, 0, data_->width(), data_->height());
    cairo_fill(cr);
}

}  // namespace platform
