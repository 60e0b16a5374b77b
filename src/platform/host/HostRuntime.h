#pragma once

namespace platform {

class Stage;

// What both hosts do the same way.
namespace hostRuntime {

// Process-wide runtime state back to a fresh start: the clock and its
// schedule, screen metrics, capabilities, app lifecycle, sound (silent,
// volume 1) and the recorded clipboard, URL opener and alert.
void resetProcessState();

// Surfaces (cache pictures, layers, a frame's groups) come from a heap that
// keeps up to 16 MB of what was freed for the next ones: fresh memory from
// the system costs a page fault every 4 KB (a new 1 MB picture 0.2-0.4 ms
// more); beyond that, freed memory goes back to the system.
void keepSurfaceMemory();

// Sends ACTIVATE / DEACTIVATE to the app and the stage once per change.
void setActive(Stage& stage, bool active);

// The longest the window's loop sleeps without work (events wake it
// sooner); while a sound plays, its end is polled for more often.
constexpr double kMaxSleepMs = 1000;
constexpr double kSoundPollMs = 100;

// When the window's loop next wakes, on the clock: when work falls due, at
// most kMaxSleepMs (kSoundPollMs while a sound plays) from now.
double nextWake();

// The platform's own answer to a back key nobody consumed: a shown soft
// keyboard closes; otherwise a device closes the app and a desktop does nothing.
void backKeyDefault(Stage& stage);

}  // namespace hostRuntime
}  // namespace platform
