/*
 * Answers a display object's questions about bounds, hits and drawing from one Graphics it owns,
 * so what is drawn, measured and hit comes from the same command list.
 */
#pragma once

#include "platform/display/DisplayObject.h"
#include "platform/display/Graphics.h"

namespace platform {

// Vector content without children; not a pointer target of its own.
class Shape : public DisplayObject {
public:
    // Graphics keeps this pointer as its owner; both live equally long.
    Shape() : graphics_(this) {}
    Graphics& graphics() { return graphics_; }
    const Graphics& graphics() const { return graphics_; }

    Rect ownContentBounds() const override { return graphics_.empty() ? Rect{} : graphics_.bounds(); }
    Rect inkBounds() const override { return graphics_.empty() ? Rect{} : graphics_.inkBounds(); }
    bool hitOwnContent(Point local) const override { return graphics_.hitTest(local); }
    void drawContent(cairo_t* cr) const override { graphics_.replay(cr); }

private:
    Graphics graphics_;
};

}  // namespace platform
