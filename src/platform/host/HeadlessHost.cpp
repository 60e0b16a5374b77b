/*
 * Runs a stage without a window: injected input goes through the pointer and key objects, time
 * moves when the caller advances the shared scheduler, and drawing goes to memory or a PNG.
 * Construction resets the process-wide state, builds the stage and then installs recording
 * services; destruction detaches the keyboard emulation, empties the stage and resets again.
 * Because clock and services are shared by the process, two hosts alive at once would disturb each
 * other.
 */
#include "platform/host/HeadlessHost.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Scheduler.h"
#include "platform/host/HostRuntime.h"
#include "platform/input/KeyEvent.h"
#include "platform/input/SoftKeyboard.h"
#include "platform/render/Renderer.h"
#include "platform/sound/SilentAudio.h"
#include "platform/sound/SoundMixer.h"
#include "platform/system/Alert.h"
#include "platform/system/AppLifecycle.h"
#include "platform/system/Clipboard.h"
#include "platform/system/ScreenMetrics.h"
#include "platform/system/Url.h"

namespace platform {

namespace {
// Runs before the members are built, so the stage starts on a fresh clock.
std::shared_ptr<Stage> freshStage(int width, int height, std::optional<double> dpi) {
    hostRuntime::resetProcessState();
    auto stage = std::make_shared<Stage>(width, height);
    // Follows the reset, which clears the screen metrics.
    ScreenMetrics::main().setHostScreen(stage->stageWidth(), stage->stageHeight(), dpi);
    return stage;
}
}  // namespace

// stage_ is declared first, so freshStage() has run before the pointer and key inputs are given
// the stage.
HeadlessHost::HeadlessHost(int width, int height, std::optional<double> dpi)
    : stage_(freshStage(width, height, dpi)),
      pointer_(*stage_),
      keys_(*stage_),
      audio_(std::make_shared<SilentAudio>()),
      clipboard_(std::make_shared<MemoryClipboard>()),
      urls_(std::make_shared<UrlLog>()),
      alerts_(std::make_shared<AlertLog>()),
      renderer_(std::make_unique<Renderer>()) {
    hostRuntime::keepSurfaceMemory();
    // The services go in after the reset made by freshStage(), since that installs null in place
    // of the clipboard, URL opener and alert.
    SoundMixer::install(audio_);
    Clipboard::install(clipboard_);
    UrlOpener::install(urls_);
    Alert::install(alerts_);
}

HeadlessHost::~HeadlessHost() {
    // The stage can outlive the host through stagePtr(), and the keyboard listeners capture this
    // host, so they are removed first.
    emulateSoftKeyboard(0);
    // Leave nothing of this run scheduled or installed for the next one.
    stage_->removeChildren();
    hostRuntime::resetProcessState();
}

void HeadlessHost::tap(double x, double y) {
    pointer_.down(x, y);
    pointer_.up(x, y);
    pointer_.leave();
}

// Answers false without any input when the object is on another stage or has empty bounds;
// otherwise the pointer input tells whether the tap counted as a click on it.
bool HeadlessHost::tap(const DisplayObject& object) {
    if (object.stage() != stage_.get()) return false;
    Rect b = object.getBounds(nullptr);
    if (b.isEmpty()) return false;
    auto keep = object.weak_from_this().lock();  // so no other object can take its address meanwhile
    tap(b.x + b.width / 2, b.y + b.height / 2);
    return pointer_.clicked(object);
}

// The moves are evenly spaced and the last one lands on the end point: from 0 to 100 in 4 steps
// they are at 25, 50, 75 and 100. A count below 1 becomes 1.
void HeadlessHost::drag(double x0, double y0, double x1, double y1, int steps) {
    steps = std::max(1, steps);
    pointer_.down(x0, y0);
    for (int i = 1; i <= steps; ++i) {
        double t = double(i) / steps;
        pointer_.move(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t);
    }
    pointer_.up(x1, y1);
    pointer_.leave();
}

bool HeadlessHost::key(int keyCode, std::uint32_t charCode) {
    bool ran = keys_.keyDown(keyCode, charCode);
    keys_.keyUp(keyCode, charCode);
    return ran;
}

// A true answer from the key press means nobody consumed it. The default action then follows the
// release, so listeners see both key events before a keyboard closes or the app quits.
bool HeadlessHost::back() {
    bool ran = keys_.keyDown(Keyboard::BACK);
    keys_.keyUp(Keyboard::BACK);
    if (ran) hostRuntime::backKeyDefault(*stage_);
    return ran;
}

void HeadlessHost::advance(double ms) { Scheduler::main().advance(ms); }
void HeadlessHost::runFrames(int n) { Scheduler::main().runFrames(n); }

// Steps from wake to wake up to the end time; a negative `ms` counts as 0. With no work due and no
// sound playing, 2500 ms takes three wakes, at 1000, 2000 and 2500.
void HeadlessHost::runLoop(double ms) {
    auto& clock = Scheduler::main();
    const double end = clock.now() + std::max(0.0, ms);
    while (clock.now() < end) {
        // The next wake is asked for anew on each pass, because work done in the last step may
        // have scheduled more.
        clock.advance(std::min(end, hostRuntime::nextWake()) - clock.now());
        ++wakes_;
        // However many changes one wake brings, they count as a single frame.
        if (stage_->revision() != shownRevision_) {
            shownRevision_ = stage_->revision();
            ++presented_;
        }
    }
}

void HeadlessHost::activate() { hostRuntime::setActive(*stage_, true); }
void HeadlessHost::deactivate() { hostRuntime::setActive(*stage_, false); }

void HeadlessHost::present(std::uint32_t background) {
    const int w = stage_->stageWidth(), h = stage_->stageHeight();
    // The frame is kept between calls and replaced only when the stage's size differs; the shared
    // pointer frees it with Cairo's own function.
    if (!frame_ || cairo_image_surface_get_width(frame_.get()) != w || cairo_image_surface_get_height(frame_.get()) != h)
        frame_.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h), cairo_surface_destroy);
    renderer_->render(*stage_, frame_.get(), background);
}

bool HeadlessHost::snapshot(const std::filesystem::path& file, std::uint32_t background) {
    return renderer_->writePng(*stage_, file, background);
}

void HeadlessHost::emulateSoftKeyboard(double height) {
    auto& keyboard = SoftKeyboard::of(*stage_);
    // Known by this host: one listener of each request.
    auto onShow = Callback::keyed(stage_.get(), this, [this] { showKeyboard(); });
    // Keyed by stage and host, so callbacks built in a later call carry the same keys and can
    // remove the listeners added earlier.
    auto onHide = Callback::keyed(stage_.get(), this, [this] { SoftKeyboard::of(*stage_).hide(); });
    // NaN, infinite and negative heights all become 0, which switches the emulation off.
    keyboardHeight_ = std::isfinite(height) ? std::max(0.0, height) : 0;
    if (keyboardHeight_ > 0) {
        keyboard.addListener(SoftKeyboard::SHOW_REQUEST, onShow);
        keyboard.addListener(SoftKeyboard::HIDE_REQUEST, onHide);
        // An input may have asked for the keyboard before the emulation began, and that request is
        // not sent again here.
        if (keyboard.requested()) showKeyboard();
    } else {
        keyboard.removeListener(SoftKeyboard::SHOW_REQUEST, onShow.key());
        keyboard.removeListener(SoftKeyboard::HIDE_REQUEST, onHide.key());
        keyboard.hide();
    }
}

// Places the keyboard along the bottom and never taller than the stage: on 480x800 a height of 300
// gives a rectangle from y = 500, and 1000 covers the whole stage.
void HeadlessHost::showKeyboard() {
    double h = std::min(keyboardHeight_, double(stage_->stageHeight()));
    SoftKeyboard::of(*stage_).show({0, stage_->stageHeight() - h, double(stage_->stageWidth()), h});
}

bool HeadlessHost::quitRequested() const { return AppLifecycle::main().quitRequested(); }

}  // namespace platform
