#pragma once

namespace platform {

class Stage;

// What both hosts do the same way.
namespace hostRuntime {

// Process-wide runtime state back to a fresh start: the clock and its
// schedule, screen metrics, capabilities, app lifecycle, sound (silent,
// volume 1) and the recorded clipboard, URL opener and alert.
void resetProcessState();

// Sends ACTIVATE / DEACTIVATE to the app and the stage once per change.
void setActive(Stage& stage, bool active);

// The platform's own answer to a back key nobody consumed: a shown soft
// keyboard closes; otherwise a device closes the app and a desktop does nothing.
void backKeyDefault(Stage& stage);

}  // namespace hostRuntime
}  // namespace platform
