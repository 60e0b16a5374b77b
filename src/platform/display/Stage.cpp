/*
 * Keeps the stage at least one pixel wide and high, and answers as focus only an object that is on
 * this stage. Events go out only when the size or the focus really changes.
 */
#include "platform/display/Stage.h"

#include <algorithm>

#include "platform/core/Scheduler.h"

namespace platform {

Stage::Stage(int width, int height) : width_(std::max(1, width)), height_(std::max(1, height)) {}

void Stage::resize(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    invalidate();
    dispatchEvent(Event::RESIZE);
}

double Stage::frameRate() const { return Scheduler::main().frameRate(); }
void Stage::setFrameRate(double fps) { Scheduler::main().setFrameRate(fps); }

DisplayObject* Stage::focus() const {
    auto* o = static_cast<DisplayObject*>(focus_.get());
    // Checked on each read because the object may have left the stage since it got the focus.
    if (o && o->stage() != this) return nullptr;
    return o;
}

void Stage::setFocus(DisplayObject* o) {
    if (o && o->stage() != this) o = nullptr;
    if (o == focus()) return;
    focus_ = WeakRef(o);
    dispatchEvent(FOCUS_CHANGE);
}

}  // namespace platform
