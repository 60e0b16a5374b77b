/*
 * Pairs shared pixel data with a smoothing choice, so several bitmaps can show the same pixels and
 * each scale them its own way; null data is allowed, giving empty bounds and drawing nothing.
 */
#pragma once

#include <memory>

#include "platform/display/BitmapData.h"
#include "platform/display/DisplayObject.h"

namespace platform {

// Shows a BitmapData at its pixel size in its own space.
class Bitmap : public DisplayObject {
public:
    explicit Bitmap(std::shared_ptr<BitmapData> data = nullptr, bool smoothing = true);

    const std::shared_ptr<BitmapData>& bitmapData() const { return data_; }
    void setBitmapData(std::shared_ptr<BitmapData> d);
    bool smoothing() const { return smoothing_; }
    void setSmoothing(bool on);

    Rect ownContentBounds() const override;
    void drawContent(cairo_t* cr) const override;

private:
    std::shared_ptr<BitmapData> data_;
    bool smoothing_;
};

}  // namespace platform
