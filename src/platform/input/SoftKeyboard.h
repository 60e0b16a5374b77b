#pragma once

#include "platform/core/EventDispatcher.h"
#include "platform/display/Geometry.h"

namespace platform {

class Stage;

// The on-screen keyboard of a stage. Inputs ask for it; a host that has one
// shows it and reports the part of the stage it covers. A desktop host never
// shows one, so its area stays zero and no activation is sent.
class SoftKeyboard : public EventDispatcher {
public:
    // Sent when the keyboard comes up (or, while up, covers another area) and when it goes.
    static constexpr const char* ACTIVATE = "softKeyboardActivate";
    static constexpr const char* DEACTIVATE = "softKeyboardDeactivate";
    // Sent to the host when an input wants the keyboard or no longer does.
    static constexpr const char* SHOW_REQUEST = "softKeyboardShowRequest";
    static constexpr const char* HIDE_REQUEST = "softKeyboardHideRequest";

    // The keyboard of `stage`, made on first use; it lives as long as the stage.
    static SoftKeyboard& of(const Stage& stage);

    // The covered part of the stage, in stage pixels; zero while hidden.
    Rect area() const { return area_; }
    bool isVisible() const { return visible_; }

    // Inputs: ask for the keyboard (an input field gaining focus) or let it go.
    void requestShow();
    void requestHide();
    bool requested() const { return requested_; }

    // Host side: the keyboard now covers `area` (an area without height
    // counts as hidden); hide() when it has gone, also by the user's doing.
    void show(const Rect& area);
    void hide();

private:
    Rect area_;
    bool visible_ = false;
    bool requested_ = false;
};

}  // namespace platform
