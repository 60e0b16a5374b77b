#pragma once

#include "platform/core/EventDispatcher.h"

namespace platform {

// The application as a whole: activation (Event::ACTIVATE / DEACTIVATE when
// the window gains or loses focus, is minimised, or the app goes to the
// background) and quitting. Hosts also send the two events to their stage.
class AppLifecycle : public EventDispatcher {
public:
    static AppLifecycle& main();

    bool active() const { return active_; }
    // Asks the host to end the application after the current step.
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Host side: sends ACTIVATE or DEACTIVATE once per change; true when it changed.
    bool setActive(bool on);
    // Active, no quit asked (a fresh host).
    void reset();

private:
    bool active_ = true;
    bool quitRequested_ = false;
};

}  // namespace platform
