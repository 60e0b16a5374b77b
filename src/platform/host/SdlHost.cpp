/*
 * Opens one SDL window, turns its events into pointer and key input on a Stage, and draws that
 * stage with Cairo. run() loops over Impl::step(), which drains events, advances the main
 * Scheduler, and calls present() when needFrame is set or the stage's revision differs from the
 * last one shown. present() takes one of two paths, settled once in open(): the window's own
 * surface, or a texture when an SDL renderer had to be made. The clipboard, URL opener, alerts,
 * mixer and scheduler are reached process-wide, and both constructor and destructor call
 * resetProcessState().
 */
#include "platform/host/SdlHost.h"

#include <SDL.h>
#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "platform/core/Scheduler.h"
#include "platform/core/Trace.h"
#include "platform/host/HostRuntime.h"
#include "platform/host/SdlServices.h"
#include "platform/input/KeyEvent.h"
#include "platform/render/Renderer.h"
#include "platform/sound/SdlAudio.h"
#include "platform/sound/SoundMixer.h"
#include "platform/system/Alert.h"
#include "platform/system/AppLifecycle.h"
#include "platform/system/Capabilities.h"
#include "platform/system/Clipboard.h"
#include "platform/system/ScreenMetrics.h"

namespace platform {

namespace {

// Letters, digits and F-keys are consecutive in SDL, so an offset is enough: SDLK_c gives 'A' + 2
// = 67 and SDLK_F5 gives 112 + 4 = 116. A result of 0 means the key has no code, and handleKey()
// then drops the event.
int keyCodeFor(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return 'A' + (k - SDLK_a);
    if (k >= SDLK_0 && k <= SDLK_9) return '0' + (k - SDLK_0);
    if (k >= SDLK_F1 && k <= SDLK_F12) return 112 + (k - SDLK_F1);
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return Keyboard::BACK;
        case SDLK_RETURN:
        case SDLK_RETURN2:
        case SDLK_KP_ENTER: return Keyboard::ENTER;
        case SDLK_BACKSPACE: return Keyboard::BACKSPACE;
        case SDLK_TAB: return Keyboard::TAB;
        case SDLK_SPACE: return Keyboard::SPACE;
        case SDLK_LEFT: return Keyboard::LEFT;
        case SDLK_UP: return Keyboard::UP;
        case SDLK_RIGHT: return Keyboard::RIGHT;
        case SDLK_DOWN: return Keyboard::DOWN;
        case SDLK_DELETE: return Keyboard::DELETE;
        case SDLK_MENU:
        case SDLK_APPLICATION: return Keyboard::MENU;
        case SDLK_PAGEUP: return 33;
        case SDLK_PAGEDOWN: return 34;
        case SDLK_END: return 35;
        case SDLK_HOME: return 36;
        case SDLK_INSERT: return 45;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT: return 16;
        case SDLK_LCTRL:
        case SDLK_RCTRL: return 17;
        case SDLK_LALT:
        case SDLK_RALT: return 18;
        case SDLK_SEMICOLON: return 186;
        case SDLK_EQUALS: return 187;
        case SDLK_COMMA: return 188;
        case SDLK_MINUS: return 189;
        case SDLK_PERIOD: return 190;
        case SDLK_SLASH: return 191;
        case SDLK_BACKQUOTE: return 192;
        case SDLK_LEFTBRACKET: return 219;
        case SDLK_BACKSLASH: return 220;
        case SDLK_RIGHTBRACKET: return 221;
        case SDLK_QUOTE: return 222;
        default: break;
    }
    // SDL orders the keypad digits 1 to 9 and then 0, so 0 needs its own line: keypad 7 gives 97 +
    // 6 = 103, keypad 0 gives 96.
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return 97 + (k - SDLK_KP_1);
    if (k == SDLK_KP_0) return 96;
    return 0;
}

std::uint32_t charCodeFor(SDL_Keycode k, Uint16 mod) {
    switch (k) {
        case SDLK_RETURN:
        case SDLK_RETURN2:
        case SDLK_KP_ENTER: return 13;
        case SDLK_BACKSPACE: return 8;
        case SDLK_TAB: return 9;
        case SDLK_DELETE: return 127;
        default: break;
    }
    if (k >= SDLK_a && k <= SDLK_z) {
        // Shift and Caps Lock cancel each other out: with one of them 'a' becomes 65, with both or
        // neither it stays 97.
        bool upper = ((mod & KMOD_SHIFT) != 0) != ((mod & KMOD_CAPS) != 0);
        return static_cast<std::uint32_t>(upper ? std::toupper(k) : k);
    }
    // SDL key codes of printable keys equal their ASCII values, so they pass through; keys such as
    // the arrows lie far above 127 and give 0.
    if (k >= 32 && k < 127) return static_cast<std::uint32_t>(k);
    return 0;
}

// A null driver name, which SDL returns when no video driver is up, counts as having no display.
bool displayless(const char* driver) {
    return !driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0;
}

}  // namespace

struct SdlHost::Impl {
    SdlHostOptions options;
    std::string error;
    bool sdlUp = false;
    bool headless = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* sdlRenderer = nullptr;
    SDL_Texture* texture = nullptr;
    int textureW = 0, textureH = 0;
    cairo_surface_t* frame = nullptr;
    SDL_Cursor* arrow = nullptr;
    SDL_Cursor* hand = nullptr;
    bool handShown = false;

    std::shared_ptr<Stage> stage;
    std::unique_ptr<PointerInput> pointer;
    std::unique_ptr<KeyInput> keys;
    Renderer renderer;
    // The stage revision at the last successful present; step() compares against it to skip frames
    // in which nothing changed.
    std::uint64_t shownRevision = 0;
    // Forces a frame even if the revision is unchanged, as after a resize, an expose or a lost
    // texture. Starts true so the first step draws.
    bool needFrame = true;
    bool quitting = false;
    bool audioPending = false;
    // Meaningful only while fingerDown is true.
    SDL_FingerID finger = 0;
    bool fingerDown = false;
    // True while the latest pointer input came from a finger. step() and updateCursor() then leave
    // hover and cursor alone until the mouse is used again.
    bool touchLast = false;

    // Both inputs are built on *stage, so the three are made together and must be replaced
    // together. It runs once per host: open() can fail only before its own call, and the
    // constructor makes the call in that case.
    void makeStage(int w, int h) {
        stage = std::make_shared<Stage>(w, h);
        pointer = std::make_unique<PointerInput>(*stage);
        keys = std::make_unique<KeyInput>(*stage);
    }

    // The texture belongs to the renderer and the renderer to the window, so they go in that
    // order, and SDL_Quit comes last. sdlUp keeps it from running when SDL_Init failed.
    ~Impl() {
        if (frame) cairo_surface_destroy(frame);
        if (texture) SDL_DestroyTexture(texture);
        if (sdlRenderer) SDL_DestroyRenderer(sdlRenderer);
        if (window) SDL_DestroyWindow(window);
        if (arrow) SDL_FreeCursor(arrow);
        if (hand) SDL_FreeCursor(hand);
        if (sdlUp) SDL_Quit();
    }

    // Asks the renderer first and the window if that gives nothing usable. The result is at least
    // 1 by 1, so a window reporting size 0 still gives a valid stage size.
    void pixelSize(int& w, int& h) const {
        w = h = 0;
        if (sdlRenderer) SDL_GetRendererOutputSize(sdlRenderer, &w, &h);
        if (w <= 0 || h <= 0) SDL_GetWindowSizeInPixels(window, &w, &h);
        w = std::max(1, w);
        h = std::max(1, h);
    }

    // Window points to stage pixels (they differ on high-density displays).
    Point toStage(double x, double y) const {
        // With a window 800 points wide and a stage of 1600 pixels, x = 100 becomes 100 * 1600 /
        // 800 = 200. The divisor is kept at 1 or more in case the window reports no width or
        // height.
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        return {x * stage->stageWidth() / std::max(1, ww), y * stage->stageHeight() / std::max(1, wh)};
    }

    bool open() {
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // fingers are handled as fingers
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        // Android's back button then arrives as a key event (SDLK_AC_BACK), which keyCodeFor()
        // maps to BACK.
        SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            error = std::string("SDL: ") + SDL_GetError();
            return false;
        }
        sdlUp = true;
        headless = displayless(SDL_GetCurrentVideoDriver());
        Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | (options.resizable ? SDL_WINDOW_RESIZABLE : 0);
        int w = std::clamp(options.width, 1, ScreenMetrics::MAX_PIXELS);
        int h = std::clamp(options.height, 1, ScreenMetrics::MAX_PIXELS);
        window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
        if (!window) {
            error = std::string("window: ") + SDL_GetError();
            return false;
        }
        // Frames are drawn on the processor, so the window's own surface shows
        // them best: no graphics context, whose driver alone holds tens of MB.
        // A renderer's texture only where the video driver has no such surface.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (!SDL_GetWindowSurface(window)) {
            // A non-null sdlRenderer is what later sends present() down the texture path. If both
            // attempts fail, open() still succeeds, and each present() tries the window surface
            // again.
            sdlRenderer = SDL_CreateRenderer(window, -1, 0);
            if (!sdlRenderer) sdlRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
            if (!sdlRenderer) trace(std::string("no window surface nor SDL renderer: ") + SDL_GetError());
        }
        arrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
        hand = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);

        int pw, ph;
        // Must follow the renderer choice, since pixelSize() asks the renderer first.
        pixelSize(pw, ph);
        makeStage(pw, ph);

        float ddpi = 0;
        std::optional<double> dpi;
        int display = SDL_GetWindowDisplayIndex(window);
        // The dpi stays empty unless the display reports a positive value, so setHostScreen() can
        // tell "unknown" from a real density.
        if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) dpi = ddpi;
        auto& metrics = ScreenMetrics::main();
        metrics.setHostScreen(pw, ph, dpi);
        if (options.dpi) metrics.force({std::nullopt, std::nullopt, options.dpi});

        std::string platformName = SDL_GetPlatform();
        Capabilities::setHasBackKey(options.backKey.value_or(platformName == "Android" || platformName == "iOS"));

        // The audio device opens once the first frame is shown (see step):
        // opening it takes longer than drawing that frame, and nothing sounds before a tap.
        SoundMixer::install(nullptr);
        audioPending = true;
        Clipboard::install(std::make_shared<SdlClipboard>());
        UrlOpener::install(std::make_shared<SdlUrlOpener>(headless));
        // Never a system message box: it would stop the loop, and with it the clipboard.
        Alert::install(std::make_shared<StageAlert>(stage));
        // Turns on SDL_TEXTINPUT events, which feed keys->text(); key events carry only key codes.
        SDL_StartTextInput();
        return true;
    }

    // One resize by the user can bring both SIZE_CHANGED and RESIZED, so this may run twice in a
    // row with the same size.
    void resizeToWindow() {
        int pw, ph;
        pixelSize(pw, ph);
        stage->resize(pw, ph);
        needFrame = true;
    }

    void handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING: quitting = true; break;
            case SDL_APP_WILLENTERBACKGROUND: hostRuntime::setActive(*stage, false); break;
            case SDL_APP_DIDENTERFOREGROUND: hostRuntime::setActive(*stage, true); break;
            case SDL_WINDOWEVENT: handleWindow(e.window); break;
            case SDL_MOUSEMOTION: {
                // Mouse events that SDL makes up from touches are skipped, because handleFinger()
                // already handles the same touch.
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                touchLast = false;
                Point p = toStage(e.motion.x, e.motion.y);
                pointer->move(p.x, p.y);
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                touchLast = false;
                Point p = toStage(e.button.x, e.button.y);
                // Held while pressed, so a release outside the window still comes here.
                SDL_CaptureMouse(e.type == SDL_MOUSEBUTTONDOWN ? SDL_TRUE : SDL_FALSE);
                if (e.type == SDL_MOUSEBUTTONDOWN)
                    pointer->down(p.x, p.y);
                else
                    pointer->up(p.x, p.y);
                break;
            }
            case SDL_MOUSEWHEEL: {
                if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
                // A flipped wheel reports reversed values, so the sign is turned back: y = -2 when
                // flipped gives dy = 2, and the pointer gets 2 * 3 = 6.
                int dy = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
                // The wheel acts where the pointer was last seen rather than at a position taken
                // from the event.
                Point p = pointer->position();
                pointer->wheel(p.x, p.y, dy * 3);
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: handleFinger(e.tfinger, e.type); break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: handleKey(e.key); break;
            case SDL_TEXTINPUT: keys->text(e.text.text); break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                // What the texture held may be gone after a reset. With the pointer null,
                // presentThroughTexture() creates a new one for the frame requested here.
                if (texture) SDL_DestroyTexture(texture);
                texture = nullptr;
                needFrame = true;
                break;
            default: break;
        }
    }

    void handleWindow(const SDL_WindowEvent& w) {
        switch (w.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED: resizeToWindow(); break;
            case SDL_WINDOWEVENT_EXPOSED: needFrame = true; break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
            case SDL_WINDOWEVENT_RESTORED: hostRuntime::setActive(*stage, true); break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
            case SDL_WINDOWEVENT_MINIMIZED:
                // Once focus is gone the release may never arrive, so a press under way is
                // cancelled before the stage goes inactive.
                pointer->cancel();
                hostRuntime::setActive(*stage, false);
                break;
            case SDL_WINDOWEVENT_LEAVE:
                // During a press the mouse is captured and its release still comes here, so the
                // pointer is not taken off the stage yet.
                if (!pointer->isDown()) pointer->leave();
                break;
            case SDL_WINDOWEVENT_CLOSE: quitting = true; break;
            default: break;
        }
    }

    void handleFinger(const SDL_TouchFingerEvent& f, Uint32 type) {
        // The first finger down is the pointer until it lifts; others are ignored.
        if (type == SDL_FINGERDOWN && fingerDown) return;
        // Drops motion and lifts of the other fingers, and also those that come when no finger is
        // being followed.
        if (type != SDL_FINGERDOWN && (!fingerDown || f.fingerId != finger)) return;
        touchLast = true;
        // SDL gives finger positions as fractions of the window: x = 0.25 on a stage 1280 wide is
        // 320. The clamp keeps a touch reported slightly outside at the edge.
        double x = std::clamp(double(f.x), 0.0, 1.0) * stage->stageWidth();
        double y = std::clamp(double(f.y), 0.0, 1.0) * stage->stageHeight();
        if (type == SDL_FINGERDOWN) {
            finger = f.fingerId;
            fingerDown = true;
            pointer->down(x, y);
        } else if (type == SDL_FINGERMOTION) {
            pointer->move(x, y);
        } else {
            fingerDown = false;
            pointer->up(x, y);
            pointer->leave();  // a lifted finger hovers over nothing
        }
    }

    void handleKey(const SDL_KeyboardEvent& k) {
        int code = keyCodeFor(k.keysym.sym);
        if (!code) return;
        auto ch = code == Keyboard::BACK ? 0u : charCodeFor(k.keysym.sym, k.keysym.mod);
        if (k.type == SDL_KEYUP) {
            keys->keyUp(code, ch);
            return;
        }
        // False from keyDown() skips both default actions below, the back key's and pasting.
        bool ran = keys->keyDown(code, ch);
        if (!ran) return;
        // Repeats are left out, so holding the key down triggers the default action once, not over
        // and over.
        if (code == Keyboard::BACK && !k.repeat) hostRuntime::backKeyDefault(*stage);
        // Pasting goes in as typed text, as on a phone.
        if (code == 'V' && (k.keysym.mod & (KMOD_CTRL | KMOD_GUI)) && stage->focus())
            keys->text(Clipboard::current().text());
    }

    void updateCursor() {
        // Both cursors are needed to switch between them; if either could not be made, the cursor
        // is never changed.
        if (touchLast || !arrow || !hand) return;
        bool want = pointer->handCursor();
        // handShown remembers the last choice, so SDL is called only when the shape changes, not
        // on every step.
        if (want == handShown) return;
        handShown = want;
        SDL_SetCursor(want ? hand : arrow);
    }

    void present() {
        // On failure needFrame and shownRevision stay as they are, so the next step tries again.
        if (!(sdlRenderer ? presentThroughTexture() : presentOnWindowSurface())) return;
        // Read after drawing, so a revision change made while rendering does not by itself call
        // for another frame.
        shownRevision = stage->revision();
        needFrame = false;
        // The callback is moved out and the member cleared before the call, so it runs once even
        // if it leads back into present(). The explicit nullptr is needed because a moved-from
        // std::function may still hold something.
        if (auto first = std::move(options.onFirstPresent)) {
            options.onFirstPresent = nullptr;
            first();
        }
    }

    // The frame of the stage's size, drawn; null when it cannot be made.
    cairo_surface_t* drawnFrame() {
        int w = stage->stageWidth(), h = stage->stageHeight();
        // The frame is reused until the stage size changes. A failed surface reports size 0, so it
        // does not match either and is created anew on the next call.
        if (!frame || cairo_image_surface_get_width(frame) != w || cairo_image_surface_get_height(frame) != h) {
            dropFrame();
            frame = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        }
        // Cairo never returns null here; a failed creation shows only in the surface's status.
        if (cairo_surface_status(frame) != CAIRO_STATUS_SUCCESS) return nullptr;
        renderer.render(*stage, frame, options.background);
        return frame;
    }

    void dropFrame() {
        if (frame) cairo_surface_destroy(frame);
        frame = nullptr;
    }

    bool presentThroughTexture() {
        cairo_surface_t* drawn = drawnFrame();
        if (!drawn) return false;
        int w = cairo_image_surface_get_width(drawn), h = cairo_image_surface_get_height(drawn);
        if (!texture || textureW != w || textureH != h) {
            if (texture) SDL_DestroyTexture(texture);
            // ARGB8888 has the same layout as Cairo's ARGB32, so rows are uploaded without
            // conversion, using Cairo's stride.
            texture = SDL_CreateTexture(sdlRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
            textureW = w;
            textureH = h;
        }
        // A failed texture stays null, and the !texture test above makes the next frame try again.
        if (!texture) return false;
        SDL_UpdateTexture(texture, nullptr, cairo_image_surface_get_data(drawn), cairo_image_surface_get_stride(drawn));
        SDL_RenderClear(sdlRenderer);
        SDL_RenderCopy(sdlRenderer, texture, nullptr, nullptr);
        SDL_RenderPresent(sdlRenderer);
        return true;
    }

    // Pixels laid out as Cairo's are drawn into straight, with no frame of
    // our own beside them; others get the frame copied in.
    bool presentOnWindowSurface() {
        // Fetched for every frame, because a resize makes SDL's earlier window surface invalid.
        SDL_Surface* target = SDL_GetWindowSurface(window);
        if (!target) return false;
        const Uint32 format = target->format->format;
        // Both formats are 32 bits a pixel in Cairo's channel order. RGB888 has no alpha, its top
        // byte being unused, so it pairs with RGB24.
        if (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888) {
            dropFrame();
            if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return false;
            // This surface only borrows the window's pixels, so it must be destroyed before they
            // are unlocked.
            cairo_surface_t* pixels = cairo_image_surface_create_for_data(
                static_cast<unsigned char*>(target->pixels),
                format == SDL_PIXELFORMAT_RGB888 ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, target->w, target->h,
                target->pitch);
            const bool drawn = cairo_surface_status(pixels) == CAIRO_STATUS_SUCCESS;
            if (drawn) renderer.render(*stage, pixels, options.background);
            cairo_surface_destroy(pixels);
            // Unlocks before the failure return below, so a failed drawing does not leave the
            // surface locked.
            if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
            if (!drawn) return false;
        } else {
            cairo_surface_t* drawn = drawnFrame();
            if (!drawn) return false;
            // src points at the frame's own pixels without copying them; freeing it below leaves
            // the frame intact for reuse.
            SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(
                cairo_image_surface_get_data(drawn), cairo_image_surface_get_width(drawn),
                cairo_image_surface_get_height(drawn), 32, cairo_image_surface_get_stride(drawn),
                SDL_PIXELFORMAT_ARGB8888);
            if (!src) return false;
            // A surface with alpha blends by default; this makes the blit overwrite the target
            // instead of mixing with the previous frame.
            SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
            SDL_BlitSurface(src, nullptr, target, nullptr);
            SDL_FreeSurface(src);
        }
        return SDL_UpdateWindowSurface(window) == 0;
    }

    // Order matters: input is handled before the clock moves, and drawing comes after both, so a
    // frame shows the effect of events from the same step.
    void step(double ms) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) handle(e);
        SoundMixer::poll();
        // A gap of 2000 ms advances the clock by 250, and a negative value by 0.
        Scheduler::main().advance(std::clamp(ms, 0.0, MAX_STEP_MS));
        // The stage may have moved under a mouse that stood still, so the pointer is refreshed
        // after the clock and before the cursor is chosen.
        if (!touchLast) pointer->refresh();
        updateCursor();
        if (needFrame || stage->revision() != shownRevision) present();
        if (audioPending) openAudio();
    }

    void openAudio() {
        // Cleared before the attempt, so a machine without an audio device is asked once, not on
        // every step.
        audioPending = false;
        std::string audioError;
        if (auto audio = SdlAudio::open(&audioError)) {
            SoundMixer::install(audio);
        } else {
            trace("no audio device, sounds are silent (" + audioError + ")");
        }
    }

    bool done() const { return quitting || AppLifecycle::main().quitRequested(); }
};

SdlHost::SdlHost(const SdlHostOptions& options) : impl_(std::make_unique<Impl>()) {
    hostRuntime::keepSurfaceMemory();
    // Must come before open(), which installs this host's services and screen metrics.
    hostRuntime::resetProcessState();
    impl_->options = options;
    if (!impl_->open()) {
        trace(impl_->error);
        // Still give callers a stage to hold.
        impl_->makeStage(std::max(1, options.width), std::max(1, options.height));
    }
}

SdlHost::~SdlHost() {
    // The stage exists even if open() failed, thanks to the constructor's makeStage(). Its
    // children go while the services and SDL are still up.
    impl_->stage->removeChildren();
    // The audio device closes before SDL does.
    hostRuntime::resetProcessState();
    impl_.reset();
}

// Depends on the window alone: a window with neither surface nor renderer still counts as ok, and
// error() is then empty.
bool SdlHost::ok() const { return impl_->window != nullptr; }
const std::string& SdlHost::error() const { return impl_->error; }
bool SdlHost::headlessDriver() const { return impl_->headless; }
std::uint32_t SdlHost::windowId() const { return impl_->window ? SDL_GetWindowID(impl_->window) : 0; }
Stage& SdlHost::stage() { return *impl_->stage; }
const std::shared_ptr<Stage>& SdlHost::stagePtr() const { return impl_->stage; }
PointerInput& SdlHost::pointer() { return *impl_->pointer; }
KeyInput& SdlHost::keys() { return *impl_->keys; }

int SdlHost::run(int frames) {
    if (!ok()) return 1;
    auto& clock = Scheduler::main();
    // Ticks are counted from here, so a second run() gets its full number of frames.
    const auto startFrame = clock.frameCount();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    while (!impl_->done()) {
        Uint64 now = SDL_GetPerformanceCounter();
        // Counter ticks to milliseconds: at a frequency of 10,000,000, a difference of 160,000 is
        // 16 ms.
        impl_->step(static_cast<double>(now - last) * 1000.0 / freq);
        last = now;
        // Counts clock ticks, not frames shown; >= also ends the run if one step moves the count
        // past the limit.
        if (frames > 0 && clock.frameCount() - startFrame >= static_cast<std::uint64_t>(frames)) break;
        // Sleep until the next frame tick, waking early for input.
        double wait = hostRuntime::nextWake() - clock.now();
        // The null event pointer leaves the waking event in the queue for step() to poll. The wait
        // is cut to whole milliseconds, 16.7 becoming 16, and under 1 ms the loop goes on without
        // sleeping.
        if (wait >= 1) SDL_WaitEventTimeout(nullptr, static_cast<int>(wait));
    }
    return 0;
}

void SdlHost::step(double ms) {
    if (ok()) impl_->step(ms);
}

// Renders from the stage rather than reading the window back, so it does not check ok().
bool SdlHost::snapshot(const std::filesystem::path& file) {
    return impl_->renderer.writePng(*impl_->stage, file, impl_->options.background);
}

}  // namespace platform
