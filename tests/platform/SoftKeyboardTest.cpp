/*
 * Tests how the on-screen keyboard of a stage answers focus changes and host calls. A tap on an
 * input field or a change of focus makes the keyboard send a show or hide request. A host may
 * answer with show(area) or hide(), and these in turn send ACTIVATE or DEACTIVATE. A recorder
 * notes the order of events and the area seen at each one. The fixture resets the process-wide
 * scheduler before and after each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Scheduler.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/input/PointerEvent.h"
#include "platform/input/SoftKeyboard.h"
#include "platform/text/TextField.h"

using namespace platform;

namespace {

// Writes down the keyboard's events with the area seen at each.
struct Recorder : Object {
    SoftKeyboard* keyboard = nullptr;
    std::vector<std::string> events;
    std::vector<Rect> areas;
    void listen(SoftKeyboard& k) {
        keyboard = &k;
        for (auto type : {SoftKeyboard::ACTIVATE, SoftKeyboard::DEACTIVATE, SoftKeyboard::SHOW_REQUEST,
                          SoftKeyboard::HIDE_REQUEST})
            k.addEventListener(type, this, &Recorder::onEvent);
    }
    void onEvent(Event& e) {
        events.push_back(e.type());
        // Read inside the handler, so the entry holds what a listener would see during the event
        // and not the state after it.
        areas.push_back(keyboard->area());
    }
};

// A phone host: brings the keyboard up over the lower third when asked.
struct PhoneHost : Object {
    SoftKeyboard* keyboard = nullptr;
    // The area spans y 400 to 600, the bottom 200 of the fixture's 800 by 600 stage.
    Rect area{0, 400, 800, 200};
    void attach(SoftKeyboard& k) {
        keyboard = &k;
        k.addEventListener(SoftKeyboard::SHOW_REQUEST, this, &PhoneHost::onShow);
        k.addEventListener(SoftKeyboard::HIDE_REQUEST, this, &PhoneHost::onHide);
    }
    // Runs inside the dispatch of SHOW_REQUEST, so ACTIVATE goes out before the code that sent the
    // request gets control back.
    void onShow() { keyboard->show(area); }
    void onHide() { keyboard->hide(); }
};

class SoftKeyboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        Scheduler::main().reset();
        stage = std::make_shared<Stage>(800, 600);
        input = std::make_shared<TextField>();
        input->setType(TextFieldType::Input);
        input->setBoxSize(200, 30);
        stage->addChild(input);
    }
    void TearDown() override { Scheduler::main().reset(); }

    void tap(TextField& tf) {
        // The point (5, 5) lies inside the 200 by 30 box of the fixture's input. The event goes
        // straight to the given field, so its position on the stage doesn't decide who receives
        // it.
        PointerEvent e(PointerEvent::MOUSE_DOWN, tf.localToGlobal({5, 5}), true);
        tf.dispatchEvent(e);
    }
    SoftKeyboard& keyboard() { return SoftKeyboard::of(*stage); }

    std::shared_ptr<Stage> stage;
    std::shared_ptr<TextField> input;
};

}  // namespace

TEST_F(SoftKeyboardTest, DesktopKeepsAZeroArea) {
    Recorder rec;
    rec.listen(keyboard());
    tap(*input);
    EXPECT_TRUE(keyboard().requested());
    EXPECT_FALSE(keyboard().isVisible());
    EXPECT_EQ(keyboard().area(), Rect{});
    // The request goes out, but nobody brings a keyboard up.
    EXPECT_EQ(rec.events, (std::vector<std::string>{SoftKeyboard::SHOW_REQUEST}));
    stage->setFocus(nullptr);
    EXPECT_FALSE(keyboard().requested());
    EXPECT_EQ(rec.events.back(), SoftKeyboard::HIDE_REQUEST);
}

TEST_F(SoftKeyboardTest, PhoneKeyboardFollowsTheInputFocus) {
    Recorder rec;
    // The recorder registers before the host so that it sees a request before the host's answer to
    // it. Attached the other way round, the host's show() could deliver ACTIVATE first and upset
    // the expected order.
    rec.listen(keyboard());
    PhoneHost host;
    host.attach(keyboard());
    tap(*input);
    EXPECT_TRUE(keyboard().isVisible());
    EXPECT_EQ(keyboard().area(), host.area);
    ASSERT_EQ(rec.events.size(), 2u);
    EXPECT_EQ(rec.events[1], SoftKeyboard::ACTIVATE);
    EXPECT_EQ(rec.areas[1], host.area);  // the area is known when activation is sent

    // Focus moving to a second input keeps the keyboard up.
    auto second = std::make_shared<TextField>();
    second->setType(TextFieldType::Input);
    second->setY(100);
    stage->addChild(second);
    // Only the events are cleared. The areas keep growing, so the indices of the two lists no
    // longer match and later checks use areas.back().
    rec.events.clear();
    tap(*second);
    EXPECT_TRUE(rec.events.empty());
    EXPECT_TRUE(keyboard().isVisible());

    // Focus going to a button lets it go.
    auto button = std::make_shared<Sprite>();
    stage->addChild(button);
    stage->setFocus(button.get());
    EXPECT_FALSE(keyboard().isVisible());
    EXPECT_EQ(keyboard().area(), Rect{});
    EXPECT_EQ(rec.events, (std::vector<std::string>{SoftKeyboard::HIDE_REQUEST, SoftKeyboard::DEACTIVATE}));
    EXPECT_EQ(rec.areas.back(), Rect{});

    // A focused input leaving the stage lets it go too.
    tap(*input);
    EXPECT_TRUE(keyboard().isVisible());
    // The fixture still holds a reference to the input, so the field outlives its removal; leaving
    // the stage is what ends the focus.
    stage->removeChild(input.get());
    EXPECT_FALSE(keyboard().isVisible());
}

TEST_F(SoftKeyboardTest, HostShowAndHide) {
    Recorder rec;
    rec.listen(keyboard());
    const double nan = std::nan("");
    // The steps run in order on one keyboard, so each expectation depends on the state left by the
    // row before. The negative height sends nothing because the garbage area has already hidden
    // the keyboard; moving that row after a successful show would change its result.
    struct Step {
        const char* name;
        bool show;
        Rect area;
        const char* event;  // null: none
        bool visibleAfter;
    } steps[] = {
        {"hide while hidden", false, {}, nullptr, false},
        {"show", true, {0, 300, 800, 300}, SoftKeyboard::ACTIVATE, true},
        {"same area again", true, {0, 300, 800, 300}, nullptr, true},
        {"taller keyboard", true, {0, 250, 800, 350}, SoftKeyboard::ACTIVATE, true},
        {"no height counts as hidden", true, {0, 600, 800, 0}, SoftKeyboard::DEACTIVATE, false},
        {"show after", true, {0, 300, 800, 300}, SoftKeyboard::ACTIVATE, true},
        {"garbage area hides", true, {nan, 300, 800, nan}, SoftKeyboard::DEACTIVATE, false},
        {"negative height", true, {0, 300, 800, -20}, nullptr, false},
        {"show once more", true, {0, 300, 800, 300}, SoftKeyboard::ACTIVATE, true},
        {"hide", false, {}, SoftKeyboard::DEACTIVATE, false},
        {"hide again", false, {}, nullptr, false},
    };
    for (const auto& s : steps) {
        rec.events.clear();
        if (s.show)
            keyboard().show(s.area);
        else
            keyboard().hide();
        // The googletest macros guard against a dangling else, so these branches work without
        // braces.
        if (s.event)
            EXPECT_EQ(rec.events, (std::vector<std::string>{s.event})) << s.name;
        else
            EXPECT_TRUE(rec.events.empty()) << s.name;
        EXPECT_EQ(keyboard().isVisible(), s.visibleAfter) << s.name;
        // A hidden keyboard must report an empty area and not the one it was given. This also
        // keeps the NaN row comparable, since NaN never equals itself.
        if (s.visibleAfter)
            EXPECT_EQ(keyboard().area(), s.area) << s.name;
        else
            EXPECT_EQ(keyboard().area(), Rect{}) << s.name;
    }
}

TEST_F(SoftKeyboardTest, EachStageHasItsOwn) {
    auto other = std::make_shared<Stage>(320, 480);
    SoftKeyboard& mine = keyboard();
    EXPECT_EQ(&mine, &SoftKeyboard::of(*stage));
    EXPECT_NE(&mine, &SoftKeyboard::of(*other));
    mine.show({0, 300, 800, 300});
    EXPECT_FALSE(SoftKeyboard::of(*other).isVisible());

    // A new stage starts hidden, whatever an old one did.
    stage.reset();
    // Both fixture references are dropped before the new stage is made, so the old one can be
    // freed first and its address may be used again. The reference mine must not be used from here
    // on.
    input.reset();
    auto fresh = std::make_shared<Stage>(800, 600);
    EXPECT_FALSE(SoftKeyboard::of(*fresh).isVisible());
    EXPECT_FALSE(SoftKeyboard::of(*fresh).requested());
}
