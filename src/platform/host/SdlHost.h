#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/display/Stage.h"
#include "platform/input/KeyInput.h"
#include "platform/input/PointerInput.h"

namespace platform {

struct SdlHostOptions {
    std::string title = "Tolvo";
    int width = 1280;   // window size in pixels
    int height = 800;
    std::optional<double> dpi;     // forced density (else the display's, else the default)
    std::optional<bool> backKey;   // forced "device has a back key" (else: phones only)
    bool resizable = true;
    std::uint32_t background = 0xFFFFFF;
    // Called once, as soon as the first frame is on screen (start-up measures).
    std::function<void()> onFirstPresent;
};

// The program's window: SDL2 events in, Cairo frames out, SDL2_mixer sound
// and the system services. Mouse and first finger are one pointer; Escape
// and a device's back key both arrive as Keyboard::BACK. Runs under SDL's
// dummy drivers too (no display, no audio device).
class SdlHost {
public:
    explicit SdlHost(const SdlHostOptions& options = {});
    ~SdlHost();
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;

    // False when no window could be made (see error()).
    bool ok() const;
    const std::string& error() const;
    // Running on a driver without a real display.
    bool headlessDriver() const;
    // SDL's id of the window (0 without one).
    std::uint32_t windowId() const;

    Stage& stage();
    const std::shared_ptr<Stage>& stagePtr() const;
    PointerInput& pointer();
    KeyInput& keys();

    // The main loop: until the application quits, or for `frames` frame
    // ticks when > 0. The clock follows real time, at most 250 ms a step.
    int run(int frames = 0);
    // One loop step without waiting: pending events, `ms` more of the clock,
    // a frame shown when something changed.
    void step(double ms);
    bool snapshot(const std::filesystem::path& file);
    // Longest clock step; a stalled machine slows the game instead of skipping it.
    static constexpr double MAX_STEP_MS = 250;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
