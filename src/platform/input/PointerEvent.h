#pragma once

#include "platform/core/Event.h"
#include "platform/display/Geometry.h"

namespace platform {

// Mouse and touch as one pointer. Bubbles from the target up to the stage.
class PointerEvent : public Event {
public:
    static constexpr const char* MOUSE_DOWN = "mouseDown";
    static constexpr const char* MOUSE_UP = "mouseUp";
    static constexpr const char* MOUSE_MOVE = "mouseMove";
    static constexpr const char* CLICK = "click";
    static constexpr const char* MOUSE_OVER = "mouseOver";
    static constexpr const char* MOUSE_OUT = "mouseOut";
    static constexpr const char* MOUSE_WHEEL = "mouseWheel";
    // Released outside the object that took the press: sent to that object,
    // bubbling, so stage listeners hear every one.
    static constexpr const char* RELEASE_OUTSIDE = "releaseOutside";
    // The pointer entered or left this object or one of its descendants;
    // sent to each object entered or left, without bubbling.
    static constexpr const char* ROLL_OVER = "rollOver";
    static constexpr const char* ROLL_OUT = "rollOut";

    PointerEvent(const std::string& type, Point stagePoint, bool down, int wheelDelta = 0, bool bubbles = true)
        : Event(type, bubbles), stage_(stagePoint), down_(down), delta_(wheelDelta) {}

    double stageX() const { return stage_.x; }
    double stageY() const { return stage_.y; }
    Point stagePoint() const { return stage_; }
    bool buttonDown() const { return down_; }
    int delta() const { return delta_; }

private:
    Point stage_;
    bool down_;
    int delta_;
};

}  // namespace platform
