/*
 * Holds the application's active and quit flags and sends an event when activity changes.
 */
#include "platform/system/AppLifecycle.h"

namespace platform {

AppLifecycle& AppLifecycle::main() {
    static AppLifecycle a;
    return a;
}

bool AppLifecycle::setActive(bool on) {
    if (on == active_) return false;
    // Set before dispatching, so listeners asking active() see the new state.
    active_ = on;
    dispatchEvent(on ? Event::ACTIVATE : Event::DEACTIVATE);
    return true;
}

void AppLifecycle::reset() {
    active_ = true;
    quitRequested_ = false;
}

}  // namespace platform
