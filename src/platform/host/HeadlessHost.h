#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/display/Stage.h"
#include "platform/input/KeyInput.h"
#include "platform/input/PointerInput.h"

typedef struct _cairo_surface cairo_surface_t;

namespace platform {

class AlertLog;
class MemoryClipboard;
class Renderer;
class SilentAudio;
class UrlLog;

// A host without a window, for tests and snapshot runs. Its constructor
// resets the process-wide runtime (clock, metrics, sound, services), so each
// test starts clean. Input is injected, the clock advanced by hand, and what
// would leave the program (sound, clipboard, URLs, alerts, quit) is recorded.
class HeadlessHost {
public:
    // A stage of width x height pixels on a screen of that size; `dpi` unset:
    // the density the host "cannot tell" (ScreenMetrics::DEFAULT_DPI).
    explicit HeadlessHost(int width = 800, int height = 600, std::optional<double> dpi = std::nullopt);
    ~HeadlessHost();
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    Stage& stage() { return *stage_; }
    const std::shared_ptr<Stage>& stagePtr() const { return stage_; }
    PointerInput& pointer() { return pointer_; }
    KeyInput& keys() { return keys_; }

    // --- pointer, in stage pixels ---
    void down(double x, double y) { pointer_.down(x, y); }
    void move(double x, double y) { pointer_.move(x, y); }
    void up(double x, double y) { pointer_.up(x, y); }
    // Press and release at one point, as a finger does (hover ends after it).
    void tap(double x, double y);
    // Taps the centre of the object's stage bounds; false when it shows nothing.
    bool tap(const DisplayObject& object);
    // Press, `steps` moves along the line, release.
    void drag(double x0, double y0, double x1, double y1, int steps = 8);

    // --- keys; each answers whether the platform's own action ran ---
    bool keyDown(int keyCode, std::uint32_t charCode = 0) { return keys_.keyDown(keyCode, charCode); }
    bool keyUp(int keyCode, std::uint32_t charCode = 0) { return keys_.keyUp(keyCode, charCode); }
    // Down and up; the down's answer.
    bool key(int keyCode, std::uint32_t charCode = 0);
    bool type(std::string_view utf8) { return keys_.text(utf8); }
    // The back key, down and up. Unconsumed on a device it closes the app.
    bool back();

    // --- clock ---
    void advance(double ms);
    void runFrames(int n);
    // Runs the clock for `ms` as the window's loop does: waking only when
    // work falls due (see hostRuntime::nextWake) and presenting a frame only
    // when the stage changed. Nothing is drawn; the counts below tell.
    void runLoop(double ms);
    std::uint64_t wakes() const { return wakes_; }
    std::uint64_t presentedFrames() const { return presented_; }

    // --- the window's life ---
    void resize(int width, int height) { stage_->resize(width, height); }
    void activate();
    void deactivate();

    // Acts as a phone's on-screen keyboard of `height` pixels along the
    // bottom: shown when an input asks for it, hidden when it lets go (and
    // by an unconsumed back key). 0 (the default): a desktop, none.
    void emulateSoftKeyboard(double height);

    // Renders the stage and writes it as PNG.
    bool snapshot(const std::filesystem::path& file, std::uint32_t background = 0xFFFFFF);
    // Draws the stage into a frame of the stage's size, as the window does
    // each frame (long runs that measure what drawing holds).
    void present(std::uint32_t background = 0xFFFFFF);
    const Renderer& renderer() const { return *renderer_; }

    // --- what was recorded ---
    SilentAudio& sound() { return *audio_; }
    MemoryClipboard& clipboard() { return *clipboard_; }
    UrlLog& urls() { return *urls_; }
    AlertLog& alerts() { return *alerts_; }
    bool quitRequested() const;

private:
    std::shared_ptr<Stage> stage_;
    PointerInput pointer_;
    KeyInput keys_;
    std::shared_ptr<SilentAudio> audio_;
    std::shared_ptr<MemoryClipboard> clipboard_;
    std::shared_ptr<UrlLog> urls_;
    std::shared_ptr<AlertLog> alerts_;
    std::unique_ptr<Renderer> renderer_;
    std::shared_ptr<cairo_surface_t> frame_;
    double keyboardHeight_ = 0;
    std::uint64_t wakes_ = 0;
    std::uint64_t presented_ = 0;
    std::uint64_t shownRevision_ = 0;
    void showKeyboard();
};

}  // namespace platform
