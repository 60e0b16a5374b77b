/*
 * Drives a real SdlHost by pushing hand-made SDL events into SDL's queue and then stepping the
 * host, which drains the queue, dispatches to the stage and draws a frame. Listeners on stage
 * objects write what arrives into a Log, whose lines are compared with the expected sequence.
 * Nothing is delivered at the time of a push, so a step or run has to come between pushing and
 * checking. Other tests look at the services the host installs, such as sound, clipboard and
 * alerts, and at the pixels on the window's surface.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Scheduler.h"
#include "platform/display/Sprite.h"
#include "platform/host/SdlHost.h"
#include "platform/input/KeyEvent.h"
#include "platform/input/PointerEvent.h"
#include "platform/sound/SdlAudio.h"
#include "platform/sound/SoundMixer.h"
#include "platform/system/Alert.h"
#include "platform/system/AppLifecycle.h"
#include "platform/system/Capabilities.h"
#include "platform/system/Clipboard.h"
#include "platform/system/ScreenMetrics.h"
#include "platform/system/Url.h"
#include "platform/core/Trace.h"

using namespace platform;

// These run on SDL's dummy video and audio drivers (set for every test run).
namespace {

// Turns each event it hears into one line of text, so that order, count and details can be checked
// with a single comparison.
struct Log : EventDispatcher {
    std::vector<std::string> lines;
    // A line starts with the event type. Keys add "keyCode/charCode", text adds the text in
    // quotes, and pointer events add whole stage coordinates, as in "keyDown 65/97" or "mouseDown
    // 10,20".
    void watch(EventDispatcher& d, std::initializer_list<const char*> types) {
        for (auto* t : types)
            d.addListener(t, Callback::keyedEvent(this, this, [this](Event& e) {
                std::string line = e.type();
                if (auto* k = dynamic_cast<KeyEvent*>(&e))
                    line.append(" ").append(std::to_string(k->keyCode())).append("/").append(std::to_string(k->charCode()));
                if (auto* t = dynamic_cast<TextEvent*>(&e)) line += " '" + t->text() + "'";
                if (auto* p = dynamic_cast<PointerEvent*>(&e))
                    line.append(" ").append(std::to_string(int(p->stageX()))).append(",").append(std::to_string(int(p->stageY())));
                lines.push_back(line);
            }));
    }
};

// Only queues the event. SDL copies it, so the local variable may go out of scope before the host
// reads it.
void pushKey(Uint32 type, SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
}

// Coordinates are window pixels. The last argument names the mouse: SDL_TOUCH_MOUSEID marks a
// mouse event that SDL made out of a touch.
void pushButton(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

void pushFinger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
}

void pushWindow(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    SDL_PushEvent(&e);
}

class SdlHostTest : public ::testing::Test {
protected:
    // Held by pointer so that a test can destroy it and build another with different options.
    std::unique_ptr<SdlHost> host;
    std::shared_ptr<Log> log = std::make_shared<Log>();
    void SetUp() override {
        // Never a real window or sound card from a test run, unless asked for.
        ::setenv("SDL_VIDEODRIVER", "dummy", 0);
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        SdlHostOptions o;
        o.width = 320;
        o.height = 240;
        host = std::make_unique<SdlHost>(o);
        // Skipping in SetUp also keeps the test body from running, so the tests may use the host
        // without checking it again.
        if (!host->ok()) GTEST_SKIP() << "no SDL window: " << host->error();
    }
    // Handles the queued events and shows a frame without moving the clock forward.
    void step() { host->step(0); }
};

}  // namespace

TEST_F(SdlHostTest, OpensOnTheDummyDriverWithADefaultDensity) {
    EXPECT_TRUE(host->headlessDriver());
    EXPECT_EQ(host->stage().stageWidth(), 320);
    EXPECT_EQ(host->stage().stageHeight(), 240);
    EXPECT_EQ(ScreenMetrics::main().resolutionX(), 320);
    EXPECT_DOUBLE_EQ(ScreenMetrics::main().dpi(), ScreenMetrics::DEFAULT_DPI);
    EXPECT_FALSE(Capabilities::hasBackKey());
}

// The audio device opens after the first frame is shown, so the window
// shows sooner; sounds play through it from then on.
TEST_F(SdlHostTest, AudioOpensOnceTheFirstFrameIsShown) {
    EXPECT_EQ(dynamic_cast<SdlAudio*>(&SoundMixer::output()), nullptr) << "silent until the first frame";
    // The capture has to exist before the step, because a failure to open the device is only
    // reported as a trace during it.
    TraceCapture traces;
    step();
    if (traces.contains("no audio device")) GTEST_SKIP() << "no audio device on this machine";
    EXPECT_NE(dynamic_cast<SdlAudio*>(&SoundMixer::output()), nullptr);
    step();
    EXPECT_NE(dynamic_cast<SdlAudio*>(&SoundMixer::output()), nullptr) << "opened once";
}

TEST_F(SdlHostTest, MouseAndFingerAreOnePointer) {
    auto button = std::make_shared<Sprite>();
    button->graphics().beginFill(0x009900);
    button->graphics().drawRect(0, 0, 100, 100);
    button->graphics().endFill();
    host->stage().addChild(button);
    log->watch(*button, {PointerEvent::MOUSE_DOWN, PointerEvent::MOUSE_UP, PointerEvent::CLICK, PointerEvent::MOUSE_OUT});

    // The third push repeats the press as a touch-made mouse event. If it were not ignored, a
    // second mouseDown would follow the click.
    pushButton(SDL_MOUSEBUTTONDOWN, 10, 20);
    pushButton(SDL_MOUSEBUTTONUP, 10, 20);
    pushButton(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_TOUCH_MOUSEID);  // a finger seen as mouse: ignored
    step();
    EXPECT_EQ(log->lines, (std::vector<std::string>{"mouseDown 10,20", "mouseUp 10,20", "click 10,20"}));
    log->lines.clear();

    pushFinger(SDL_FINGERDOWN, 7, 0.25f, 0.25f);
    pushFinger(SDL_FINGERDOWN, 8, 0.9f, 0.9f);  // a second finger is not the pointer
    pushFinger(SDL_FINGERUP, 8, 0.9f, 0.9f);
    pushFinger(SDL_FINGERUP, 7, 0.25f, 0.25f);
    step();
    // The finger's events end with mouseOut, unlike the mouse's: a lifted finger is no longer over
    // anything, while a mouse stays where it was. Finger 8 would have been at 288,216, outside the
    // button, and leaves no trace in the log.
    EXPECT_EQ(log->lines,
              (std::vector<std::string>{"mouseDown 80,60", "mouseUp 80,60", "click 80,60", "mouseOut 80,60"}));
}

TEST_F(SdlHostTest, KeysAndTextReachTheStage) {
    log->watch(host->stage(), {KeyEvent::KEY_DOWN, KeyEvent::KEY_UP, TextEvent::TEXT_INPUT});
    // Escape and the Android back key both arrive as Keyboard::BACK. The key code of a letter
    // ignores Shift and the character code follows it: 65/65 with Shift, 65/97 without. Keys that
    // type nothing, such as Left, have character code 0.
    pushKey(SDL_KEYDOWN, SDLK_ESCAPE);
    pushKey(SDL_KEYUP, SDLK_ESCAPE);
    pushKey(SDL_KEYDOWN, SDLK_AC_BACK);
    pushKey(SDL_KEYDOWN, SDLK_RETURN);
    pushKey(SDL_KEYDOWN, SDLK_a, KMOD_LSHIFT);
    pushKey(SDL_KEYDOWN, SDLK_a);
    pushKey(SDL_KEYDOWN, SDLK_BACKSPACE);
    pushKey(SDL_KEYDOWN, SDLK_LEFT);
    pushKey(SDL_KEYDOWN, SDLK_CAPSLOCK);  // not a key the game knows
    // SDL reports typed text apart from key presses, as UTF-8 in a small fixed array inside the
    // event. The three bytes here fit with their terminator.
    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    std::strcpy(t.text.text, "h\xC3\xA9");
    SDL_PushEvent(&t);
    step();
    const std::string back = std::to_string(Keyboard::BACK);
    EXPECT_EQ(log->lines, (std::vector<std::string>{"keyDown " + back + "/0", "keyUp " + back + "/0",
                                                    "keyDown " + back + "/0", "keyDown 13/13", "keyDown 65/65",
                                                    "keyDown 65/97", "keyDown 8/8", "keyDown 37/0",
                                                    "textInput 'h\xC3\xA9'"}));
    EXPECT_FALSE(AppLifecycle::main().quitRequested());  // a desktop has no back key
}

TEST_F(SdlHostTest, ForcedBackKeyClosesTheAppWhenNobodyTakesIt) {
    SdlHostOptions o;
    o.width = 200;
    o.height = 200;
    o.backKey = true;
    // The old host has to be gone before the new one is built. Assigning the new one directly
    // would construct it while the first still existed, and both use shared services such as
    // Capabilities and AppLifecycle.
    host.reset();
    host = std::make_unique<SdlHost>(o);
    ASSERT_TRUE(host->ok());
    EXPECT_TRUE(Capabilities::hasBackKey());
    pushKey(SDL_KEYDOWN, SDLK_ESCAPE);
    step();
    EXPECT_TRUE(AppLifecycle::main().quitRequested());
    // Without a frame count, run goes on until a quit is requested, so it returns here only
    // because the back key has already asked for one.
    EXPECT_EQ(host->run(), 0);  // returns at once
}

TEST_F(SdlHostTest, WindowEventsBecomeStageNotices) {
    log->watch(host->stage(), {Event::ACTIVATE, Event::DEACTIVATE, Event::RESIZE});
    pushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    pushWindow(SDL_WINDOWEVENT_MINIMIZED);  // already inactive: no second notice
    pushWindow(SDL_WINDOWEVENT_RESTORED);
    // One step drains all three window events, which give just one deactivate and one activate.
    step();
    // The new size reaches the stage during the next step, with one resize notice.
    SDL_SetWindowSize(SDL_GetWindowFromID(host->windowId()), 400, 300);
    step();
    EXPECT_EQ(log->lines, (std::vector<std::string>{"deactivate", "activate", "resize"}));
    EXPECT_EQ(host->stage().stageWidth(), 400);
    EXPECT_EQ(host->stage().stageHeight(), 300);
}

TEST_F(SdlHostTest, LosingFocusMidPressReleasesThePointer) {
    host->stage().addChild(std::make_shared<Sprite>());
    pushButton(SDL_MOUSEBUTTONDOWN, 5, 5);
    step();
    EXPECT_TRUE(host->pointer().isDown());
    // The button is still held here and no release is ever pushed, so the host itself has to let
    // the pointer go.
    pushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    step();
    EXPECT_FALSE(host->pointer().isDown());
}

TEST_F(SdlHostTest, RunEndsOnQuitOrAfterItsFrames) {
    // The scheduler is shared, so frames are counted from its present value and not from zero.
    auto start = Scheduler::main().frameCount();
    EXPECT_EQ(host->run(3), 0);
    EXPECT_GE(Scheduler::main().frameCount() - start, 3u);
    SDL_Event q{};
    q.type = SDL_QUIT;
    // The quit is queued before run is called, since a run without a frame limit would otherwise
    // not return.
    SDL_PushEvent(&q);
    EXPECT_EQ(host->run(), 0);
}

TEST_F(SdlHostTest, AClockStepIsClamped) {
    // However long the gap, one step moves the clock by at most MAX_STEP_MS, and a negative step
    // moves it by nothing. The exact comparisons also need the clock to stand at 0 when the test
    // begins.
    host->step(10000);
    EXPECT_DOUBLE_EQ(Scheduler::main().now(), SdlHost::MAX_STEP_MS);
    host->step(-5);
    EXPECT_DOUBLE_EQ(Scheduler::main().now(), SdlHost::MAX_STEP_MS);
}

TEST_F(SdlHostTest, ServicesWithoutADisplay) {
    TraceCapture trace;
    Clipboard::current().setText("http://tolvo.example/share/XYZ");
    EXPECT_EQ(Clipboard::current().text(), "http://tolvo.example/share/XYZ");
    EXPECT_TRUE(openUrl("https://example.org/share?u=1"));
    // Never a system message box, which would stop the loop: the alert is drawn on the stage.
    EXPECT_NE(dynamic_cast<StageAlert*>(&Alert::current()), nullptr);
    // The message comes first and the title second, while the trace shows them as "title:
    // message".
    Alert::showAlert("Copied", "Tolvo!");
    EXPECT_TRUE(trace.contains("[url] https://example.org/share?u=1"));
    EXPECT_TRUE(trace.contains("[alert] Tolvo!: Copied"));

    // Ctrl+V types the clipboard into the focused object.
    auto field = std::make_shared<Sprite>();
    host->stage().addChild(field);
    // The field is put on the stage before it gets the focus, as key and text events go to the
    // stage when the focused object is not on it.
    host->stage().setFocus(field.get());
    log->watch(*field, {TextEvent::TEXT_INPUT});
    // Only the key press is pushed. The text event the field receives is made by the host from the
    // clipboard set above.
    pushKey(SDL_KEYDOWN, SDLK_v, KMOD_LCTRL);
    step();
    EXPECT_EQ(log->lines, (std::vector<std::string>{"textInput 'http://tolvo.example/share/XYZ'"}));
}

TEST_F(SdlHostTest, SnapshotOfTheWindowStage) {
    auto s = std::make_shared<Sprite>();
    s->graphics().beginFill(0xFF9900);
    s->graphics().drawCircle(50, 50, 30);
    s->graphics().endFill();
    host->stage().addChild(s);
    step();
    // The process id keeps test processes running at the same time from using the same file.
    auto file = std::filesystem::temp_directory_path() / ("tolvo_sdl_" + std::to_string(::getpid()) + ".png");
    EXPECT_TRUE(host->snapshot(file));
    EXPECT_GT(std::filesystem::file_size(file), 0u);
    std::filesystem::remove(file);
}

namespace {

// Returns the pixel as 0xRRGGBB. Without a surface, or past its right or lower edge, it returns
// 0xDEADBEEF, which no colour can equal because its top byte is not zero. x and y must not be
// negative.
std::uint32_t shownPixel(SDL_Window* window, int x, int y) {
    // Asked for on each call, because resizing the window makes an earlier surface invalid. The
    // surface belongs to the window and is not freed here.
    SDL_Surface* s = SDL_GetWindowSurface(window);
    if (!s || x >= s->w || y >= s->h) return 0xDEADBEEF;
    Uint8 r = 0, g = 0, b = 0;
    Uint32 px = 0;
    // Rows are pitch bytes apart, which can be more than width times pixel size. Only the bytes of
    // one pixel are copied, into a value already cleared to zero.
    std::memcpy(&px, static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel,
                s->format->BytesPerPixel);
    SDL_GetRGB(px, s->format, &r, &g, &b);
    return (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | b;
}

}  // namespace

// The frame goes straight onto the window's own surface, without a renderer
// (and its graphics context) beside it, and follows the window's size.
TEST_F(SdlHostTest, FramesAreShownOnTheWindowSurface) {
    SDL_Window* window = SDL_GetWindowFromID(host->windowId());
    auto box = std::make_shared<Sprite>();
    box->graphics().beginFill(0xCC0000);
    box->graphics().drawRect(0, 0, 100, 100);
    box->graphics().endFill();
    host->stage().addChild(box);
    step();
    EXPECT_EQ(SDL_GetRenderer(window), nullptr);
    EXPECT_EQ(shownPixel(window, 10, 10), 0xCC0000u);
    EXPECT_EQ(shownPixel(window, 200, 200), 0xFFFFFFu) << "the background";

    // The box now covers x from 150 to 249, so 10 must be background again and 160 must be red.
    box->setX(150);
    step();
    EXPECT_EQ(shownPixel(window, 10, 10), 0xFFFFFFu) << "a new frame over the last";
    EXPECT_EQ(shownPixel(window, 160, 10), 0xCC0000u);

    SDL_SetWindowSize(window, 400, 300);
    // At 300 the box reaches x 399. Both points checked below lie outside the old 320x240 area, so
    // they can only be right if the frame was drawn at the new size.
    box->setX(300);
    step();
    EXPECT_EQ(shownPixel(window, 350, 250), 0xFFFFFFu);
    EXPECT_EQ(shownPixel(window, 390, 10), 0xCC0000u) << "drawn at the new size";
}
