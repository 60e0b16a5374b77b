#pragma once

namespace platform {

class Stage;

// What both hosts do the same way.
namespace hostRuntime {

// Process-wide runtime state back to a fresh start: the clock and its
// schedule, screen metrics, capabilities, app lifecycle, sound (silent,
// volume 1) and the recorded clipboard, URL opener and alert.
void resetProcessState();

// Large blocks (frame and cache surfaces) are handed back to the system when
// freed, at a fixed size: left to itself the allocator raises that size
// after the first frees and keeps surface memory the game no longer uses.
void keepLargeBlocksApart();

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
