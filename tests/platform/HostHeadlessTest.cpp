/*
 * Checks the headless host that the other tests stand on: it gives the platform a stage, a
 * hand-driven clock and a pointer, and records sounds, clipboard texts, opened addresses and
 * alerts instead of passing them on. Code under test goes on calling the usual global entry
 * points, such as Clipboard::current() or Scheduler::main(), and the host shows what arrived.
 * Because those are global, a new host must begin with default values, and a closing one must take
 * its tree off the stage. The tap tests fix what a true result means, on which tests of the game
 * rely.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Scheduler.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"
#include "platform/host/HeadlessHost.h"
#include "platform/input/PointerEvent.h"
#include "platform/sound/SilentAudio.h"
#include "platform/sound/Sound.h"
#include "platform/sound/SoundMixer.h"
#include "platform/system/Alert.h"
#include "platform/system/AppLifecycle.h"
#include "platform/system/Capabilities.h"
#include "platform/system/Clipboard.h"
#include "platform/system/ScreenMetrics.h"
#include "platform/system/Url.h"

using namespace platform;

namespace {

// Logs the types of the notices it gets, in order of arrival. Its own two are listened for from
// the start, those of the stage only after watchStage().
struct Notices : Sprite {
    std::vector<std::string> log;
    Notices() {
        for (auto* t : {Event::ADDED_TO_STAGE, Event::REMOVED_FROM_STAGE})
            addListener(t, Callback::keyedEvent(this, this, [this](Event& e) { log.push_back(e.type()); }));
    }
    // Call it only while on a stage; before that stage() is null.
    void watchStage() {
        for (auto* t : {Event::RESIZE, Event::ACTIVATE, Event::DEACTIVATE})
            stage()->addListener(t, Callback::keyedEvent(this, this, [this](Event& e) { log.push_back(e.type()); }));
    }
};

// The process id in the name keeps test runs going on at the same time from sharing a file.
std::filesystem::path tempFile(const std::string& name) {
    return std::filesystem::temp_directory_path() / ("tolvo_host_" + std::to_string(::getpid()) + "_" + name);
}

}  // namespace

TEST(HeadlessHostTest, RecordsWhatWouldLeaveTheProgram) {
    HeadlessHost host(320, 240);
    // These calls do not mention the host; being alive is enough for it to catch them.
    Sound("sounds/tick.wav").play();
    Clipboard::current().clear();
    Clipboard::current().setText("http://tolvo.example/share/ABC123");
    openUrl("mailto:");
    openUrl("file:///etc/passwd");
    Alert::showAlert("The link has been copied.", "Tolvo!", {"OK"});
    AppLifecycle::main().quit();

    EXPECT_EQ(host.sound().playCount("sounds/tick.wav"), 1);
    EXPECT_EQ(host.clipboard().text(), "http://tolvo.example/share/ABC123");
    EXPECT_EQ(host.clipboard().clears(), 1);
    // The mail address scheme got through and the file one did not, so the list holds a single
    // entry.
    EXPECT_EQ(host.urls().opened(), std::vector<std::string>{"mailto:"});
    // An ASSERT, because the next check reads the first element.
    ASSERT_EQ(host.alerts().shown().size(), 1u);
    EXPECT_EQ(host.alerts().shown()[0].title, "Tolvo!");
    EXPECT_TRUE(host.quitRequested());
}

TEST(HeadlessHostTest, EachHostStartsFromAFreshRuntime) {
    {
        // Changes every setting checked below, then closes with the block, before the second host
        // is made.
        HeadlessHost first(100, 100, 320);
        Scheduler::main().setFrameRate(60);
        first.advance(1234);
        SoundMixer::setVolume(0);
        Capabilities::setHasBackKey(true);
        AppLifecycle::main().quit();
        first.deactivate();
        Clipboard::current().setText("left over");
        EXPECT_DOUBLE_EQ(ScreenMetrics::main().dpi(), 320);
    }
    HeadlessHost host(480, 800);
    EXPECT_DOUBLE_EQ(Scheduler::main().now(), 0);
    EXPECT_DOUBLE_EQ(Scheduler::main().frameRate(), 30);
    EXPECT_DOUBLE_EQ(SoundMixer::volume(), 1);
    EXPECT_FALSE(Capabilities::hasBackKey());
    EXPECT_FALSE(host.quitRequested());
    EXPECT_TRUE(AppLifecycle::main().active());
    EXPECT_EQ(Clipboard::current().text(), "");
    EXPECT_EQ(ScreenMetrics::main().resolutionX(), 480);
    EXPECT_EQ(ScreenMetrics::main().resolutionY(), 800);
    // Without a density given, the default is reported and marked as not known.
    EXPECT_DOUBLE_EQ(ScreenMetrics::main().dpi(), ScreenMetrics::DEFAULT_DPI);
    EXPECT_FALSE(ScreenMetrics::main().dpiKnown());
}

TEST(HeadlessHostTest, StageNotices) {
    HeadlessHost host(320, 240);
    auto n = std::make_shared<Notices>();
    host.stage().addChild(n);
    // Has to follow addChild, since it reaches the stage through the object itself.
    n->watchStage();
    host.resize(320, 240);  // same size: no notice
    host.resize(640, 480);
    host.deactivate();
    host.deactivate();
    host.activate();
    host.stage().removeChild(n.get());
    // One "deactivate" for two calls: a notice is sent for a change of state, not for each call.
    EXPECT_EQ(n->log, (std::vector<std::string>{"addedToStage", "resize", "deactivate", "activate",
                                                "removedFromStage"}));
    EXPECT_EQ(host.stage().stageWidth(), 640);
}

TEST(HeadlessHostTest, ClosingTheHostTakesTheTreeOffTheStage) {
    auto n = std::make_shared<Notices>();
    {
        HeadlessHost host(100, 100);
        host.stage().addChild(n);
    }
    // The object outlives the host, which must therefore send the leaving notice itself and clear
    // the parent.
    EXPECT_EQ(n->log, (std::vector<std::string>{"addedToStage", "removedFromStage"}));
    EXPECT_EQ(n->parent(), nullptr);
}

TEST(HeadlessHostTest, ClockDrivesFramesAndTimelines) {
    HeadlessHost host(100, 100);
    auto clip = std::make_shared<MovieClip>(10);
    host.stage().addChild(clip);
    clip->play();
    host.runFrames(3);
    EXPECT_EQ(clip->currentFrame(), 4);
    // Thirty ticks of 33.3 ms take 1000 ms; the 10 ms on top keep the last one clear of rounding.
    host.advance(1010);  // 30 more ticks at 30 frames a second
    // Frames count from 1, hence the - 1 and + 1: 33 % 10 + 1 is 4, the same frame again after
    // three full rounds.
    EXPECT_EQ(clip->currentFrame(), (4 + 30 - 1) % 10 + 1);
    EXPECT_EQ(Scheduler::main().frameCount(), 33u);
}

TEST(HeadlessHostTest, TapOnAnObjectHitsItsMiddle) {
    HeadlessHost host(200, 200);
    auto button = std::make_shared<Sprite>();
    button->graphics().beginFill(0xFF0000);
    button->graphics().drawRect(0, 0, 40, 20);
    button->graphics().endFill();
    button->setPosition(100, 150);
    int clicks = 0;
    button->addListener(PointerEvent::CLICK, Callback::keyed(button.get(), &clicks, [&] { ++clicks; }));
    // The false tap must not reach the listener either, which the count of 1 below confirms.
    EXPECT_FALSE(host.tap(*button));  // not on the stage yet
    host.stage().addChild(button);
    EXPECT_TRUE(host.tap(*button));
    EXPECT_EQ(clicks, 1);
    // The middle of a 40 by 20 button at 100, 150 is 120, 160.
    EXPECT_DOUBLE_EQ(host.stage().mousePosition().x, 120);
    EXPECT_DOUBLE_EQ(host.stage().mousePosition().y, 160);
    // Both ends lie within the button, which spans 100 to 140 and 150 to 170, so the small move
    // still counts as a click.
    host.drag(105, 155, 110, 158, 3);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(host.pointer().overTarget(), nullptr);  // a finger lifted hovers over nothing
}

TEST(HeadlessHostTest, TapSaysWhetherTheObjectOrAChildGotTheClick) {
    HeadlessHost host(200, 200);
    auto box = [](const std::string& name, double x, double y, double w, double h) {
        auto s = std::make_shared<Sprite>();
        s->setName(name);
        s->graphics().beginFill(0x3366CC);
        s->graphics().drawRect(x, y, w, h);
        s->graphics().endFill();
        return s;
    };
    auto panel = box("panel", 0, 0, 200, 100);
    auto button = box("button", 20, 20, 60, 40);
    panel->addChild(button);
    host.stage().addChild(panel);
    EXPECT_TRUE(host.tap(*button));
    EXPECT_TRUE(host.tap(*panel)) << "a child's click is its parent's too";

    // Covered: the one on top takes it, though it does nothing with it.
    auto veil = box("veil", 0, 0, 70, 100);
    // The veil spans 0 to 70 across and so covers the button's middle at 50, 40.
    host.stage().addChild(veil);
    EXPECT_FALSE(host.tap(*button));
    EXPECT_TRUE(host.tap(*veil));
    // With its input off the veil lets the tap through.
    veil->setMouseEnabled(false);
    EXPECT_TRUE(host.tap(*button));
    // A button that takes no input gives the click to its parent, not to itself.
    button->setMouseEnabled(false);
    // The panel behind gets this click, and a parent's click does not count for the child.
    EXPECT_FALSE(host.tap(*button));
    // Switched on again, as the next check needs the button to take a click itself.
    button->setMouseEnabled(true);

    // A click handler that takes the button away still counts it as clicked.
    button->addListener(PointerEvent::CLICK, Callback::keyed(button.get(), "away", [&] { panel->removeChild(button.get()); }));
    // The answer must come from what was clicked, not from the tree after the handlers have run,
    // where the button is already gone.
    EXPECT_TRUE(host.tap(*button));
    EXPECT_EQ(button->parent(), nullptr);
    // A press whose release lands elsewhere clicks neither.
    auto other = box("other", 120, 120, 40, 40);
    host.stage().addChild(other);
    // The press falls on the new box; the release at 10, 10 falls on the panel, because the veil
    // above it still takes no input.
    host.down(130, 130);
    host.up(10, 10);
    EXPECT_FALSE(host.pointer().clicked(*other));
    EXPECT_FALSE(host.pointer().clicked(*panel));
}

TEST(HeadlessHostTest, SnapshotWritesAPng) {
    HeadlessHost host(64, 48);
    auto s = std::make_shared<Sprite>();
    s->graphics().beginFill(0x1651D8);
    s->graphics().drawRoundRect(8, 8, 48, 32, 12);
    s->graphics().endFill();
    host.stage().addChild(s);
    auto file = tempFile("snap.png");
    ASSERT_TRUE(host.snapshot(file));
    std::ifstream in(file, std::ios::binary);
    std::string head(8, '\0');
    in.read(head.data(), 8);
    // The eight bytes that open every PNG file. The length is given so that the comparison covers
    // exactly these eight.
    EXPECT_EQ(head, std::string("\x89PNG\r\n\x1a\n", 8));
    // A folder that cannot be made (its parent is a file): a failure, not a crash.
    EXPECT_FALSE(host.snapshot(file / "under-a-file.png"));
    // Removed last, since the check before it needs the file in place to stand in the way of the
    // folder.
    std::filesystem::remove(file);
}
