#pragma once

#include "platform/display/Container.h"
#include "platform/display/Graphics.h"

namespace platform {

// A container with vector content of its own, drawn below its children.
class Sprite : public Container {
public:
    Sprite() : graphics_(this) {}
    Graphics& graphics() { return graphics_; }
    const Graphics& graphics() const { return graphics_; }

    // A hand cursor over the sprite (and its children, for a button).
    bool buttonMode() const { return useHandCursor(); }
    void setButtonMode(bool on) { setUseHandCursor(on); }

    Rect ownContentBounds() const override { return graphics_.empty() ? Rect{} : graphics_.bounds(); }
    Rect inkBounds() const override { return graphics_.empty() ? Rect{} : graphics_.inkBounds(); }
    bool hitOwnContent(Point local) const override { return graphics_.hitTest(local); }
    void drawContent(cairo_t* cr) const override { graphics_.replay(cr); }

private:
    Graphics graphics_;
};

}  // namespace platform
