#pragma once

#include <string>

#include "platform/core/Object.h"
#include "platform/display/Container.h"

namespace platform {

// The top of the display tree: its pixel size, resize notices, the frame
// rate and keyboard focus. Its first child is the display root; objects put
// on the stage after it lie above the root, unscaled by it.
class Stage : public Container {
public:
    Stage(int width = 800, int height = 600);

    int stageWidth() const { return width_; }
    int stageHeight() const { return height_; }
    // Sets the pixel size and sends RESIZE when it changed.
    void resize(int width, int height);

    // Proxies the scheduler's frame rate.
    double frameRate() const;
    void setFrameRate(double fps);

    // Keyboard focus: an object on this stage, or null.
    DisplayObject* focus() const;
    void setFocus(DisplayObject* o);

    // Last pointer position in stage pixels (kept by the input dispatcher).
    Point mousePosition() const { return mouse_; }
    void setMousePosition(Point p) { mouse_ = p; }

    // Rendering quality hint ("low", "medium", "high", "best").
    const std::string& quality() const { return quality_; }
    void setQuality(std::string q) { quality_ = std::move(q); }

    // The stage has no transform of its own.
    Rect ownContentBounds() const override { return {0, 0, double(width_), double(height_)}; }
    bool hitOwnContent(Point) const override { return false; }

    static constexpr const char* FOCUS_CHANGE = "focusChange";

private:
    int width_;
    int height_;
    WeakRef focus_;
    Point mouse_;
    std::string quality_ = "high";
};

}  // namespace platform
