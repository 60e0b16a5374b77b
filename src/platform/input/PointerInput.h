#pragma once

#include <vector>

#include "platform/core/Object.h"
#include "platform/display/Geometry.h"
#include "platform/input/PointerEvent.h"

namespace platform {

class DisplayObject;
class Stage;

// Turns one pointer (mouse or first finger) at stage pixel positions into
// pointer events on the display tree.
//
// Target: the topmost visible object under the point whose own input is on
// and whose ancestors all let their children take input. Masks are never
// hit, and a masked object only where its mask is. A plain shape or bitmap
// gives its hit to its parent; an object with input off lets the point
// through to what lies below it. The stage is the target when nothing else is.
//
// Press, move and release go to the target and bubble. A release sends CLICK
// to the nearest object holding both the pressed and the released target
// (so a press and release on parts of one button click the button), and
// RELEASE_OUTSIDE to the pressed object when the release is not on it or its
// children. MOUSE_OUT / MOUSE_OVER (bubbling) and ROLL_OUT / ROLL_OVER (each
// object left or entered) follow target changes.
class PointerInput {
public:
    explicit PointerInput(Stage& stage);

    // The object that would take a pointer event at a stage point.
    static DisplayObject* hitTarget(Stage& stage, Point stagePoint);

    void down(double x, double y);
    void move(double x, double y);
    void up(double x, double y);
    void wheel(double x, double y, int delta);
    // The pointer left the screen (window left, a finger lifted): hover ends.
    void leave();
    // The press is lost (the window lost focus mid-press): MOUSE_UP where the
    // pointer was, without CLICK or RELEASE_OUTSIDE.
    void cancel();
    // Hit-tests again at the last position, for a tree that moved under a
    // still pointer (hosts call it once per frame).
    void refresh();

    bool isDown() const { return down_; }
    Point position() const { return pos_; }
    // The object the pointer is over now (null after leave()).
    DisplayObject* overTarget() const;
    // Whether the pointer is over an object that wants a hand cursor.
    bool handCursor() const;
    // Whether the CLICK of the last press and release went to `o` or one of
    // its children at the time (false until a release clicks after a press).
    bool clicked(const DisplayObject& o) const;

private:
    // The pointer is on the screen, at the point when it is a finite one.
    void setPosition(double x, double y);
    DisplayObject* updateOver();
    void send(DisplayObject* target, const char* type, int delta = 0, bool bubbles = true);

    Stage& stage_;
    Point pos_;
    bool down_ = false;
    bool inside_ = false;
    WeakRef pressed_;
    WeakRef over_;
    std::vector<WeakRef> rolled_;  // the over target and its ancestors, target first
    std::vector<WeakRef> clicked_;  // the last click's target and its ancestors then
};

}  // namespace platform
