/*
 * Puts recording or stage-backed services behind the global fronts for URLs, clipboard and alerts,
 * drives them through those static fronts, then reads back what the recorder, the trace or the
 * stage holds. The fronts, the alert look, the capabilities and the app lifecycle are shared by
 * the whole process, so a test installs its own object before the first call and hands the slot
 * back with a null install or a reset at the end. The stage alert tests run on a headless host,
 * whose taps, back key, resizes and clock stand in for a real window.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/Scheduler.h"
#include "platform/core/Trace.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"
#include "platform/input/KeyEvent.h"
#include "platform/system/Capabilities.h"
#include "platform/text/TextField.h"
#include "platform/system/Alert.h"
#include "platform/system/AppLifecycle.h"
#include "platform/system/Clipboard.h"
#include "platform/system/Url.h"

using namespace platform;

TEST(UrlTest, OnlyWebAndMailAddressesLeaveTheGame) {
    struct Case {
        std::string url;
        bool ok;
    } cases[] = {
        {"http://tolvo.example/share/AB12CD", true},
        {"https://example.org/share?u=http%3A%2F%2Fx", true},
        {"HTTPS://EXAMPLE.ORG", true},
        {"mailto:", true},
        {"mailto:?subject=Tolvo", true},
        {"http://", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"ftp://example.org", false},
        {"example.org", false},
        {"", false},
        {"http://a b", false},
        {"http://a\nb", false},
        {std::string("http://a\0b", 10), false},
        {"http://x/" + std::string(9000, 'a'), false},
    };
    for (auto& c : cases) EXPECT_EQ(isOpenableUrl(c.url), c.ok) << c.url;
}

TEST(UrlTest, OpenUrlGoesToTheInstalledOpenerAndRefusalsAreTraced) {
    auto log = std::make_shared<UrlLog>();
    UrlOpener::install(log);
    // The capture has to exist before the calls below, since it is asked about the refusal they
    // trace.
    TraceCapture trace;
    EXPECT_TRUE(openUrl("mailto:"));
    EXPECT_FALSE(openUrl("javascript:void(0)"));
    // The refused address never reaches the opener: the log holds just the accepted one.
    EXPECT_EQ(log->opened(), std::vector<std::string>{"mailto:"});
    EXPECT_TRUE(trace.contains("refused"));
    UrlOpener::install(nullptr);
    // The log is still owned here, so its address cannot have been reused for the opener that took
    // its place.
    EXPECT_NE(&UrlOpener::current(), log.get());
}

TEST(ClipboardTest, MemoryClipboardKeepsCleanTextAndItsHistory) {
    auto clip = std::make_shared<MemoryClipboard>();
    Clipboard::install(clip);
    Clipboard::current().clear();
    // The literal is split after \xFF because a hex escape takes in as many hex digits as follow,
    // and A, B and C are hex digits. The stray byte is not valid UTF-8 and is dropped from the
    // stored text.
    Clipboard::current().setText("http://tolvo.example/share/\xFF" "ABC");
    EXPECT_EQ(Clipboard::current().text(), "http://tolvo.example/share/ABC");
    // Clearing has its own count and does not show up among the writes, so one clear and one
    // setText give 1 and 1.
    EXPECT_EQ(clip->clears(), 1);
    EXPECT_EQ(clip->writes().size(), 1u);
    Clipboard::install(nullptr);
    // Text does not carry over from the clipboard that was taken out.
    EXPECT_EQ(Clipboard::current().text(), "");
}

TEST(AlertTest, ShownOnlyWhereThePlatformHasAlerts) {
    auto alerts = std::make_shared<AlertLog>();
    Alert::install(alerts);
    EXPECT_TRUE(Alert::isSupported());
    EXPECT_TRUE(Alert::showAlert("Copied.", "Tolvo!"));
    EXPECT_TRUE(Alert::showAlert("No buttons given", "Tolvo!", {}));
    ASSERT_EQ(alerts->shown().size(), 2u);
    EXPECT_EQ(alerts->shown()[0].buttons, std::vector<std::string>{"OK"});
    EXPECT_EQ(alerts->shown()[1].buttons, std::vector<std::string>{"OK"});  // never a dialog nobody can close
    // Without support the call returns false and records nothing, so the count stays at 2.
    alerts->setSupported(false);
    EXPECT_FALSE(Alert::showAlert("silent", "Tolvo!"));
    EXPECT_EQ(alerts->shown().size(), 2u);
    Alert::install(nullptr);
}

namespace {
// A plain look: a veil the size of the stage, the message, a square per button.
std::shared_ptr<Container> plainLook(const StageAlert::Notice& n, double w, double h) {
    // The stage alert calls this for a new notice and again after a resize. The veil covers w by h
    // and so gives the layer its height, which the resize test measures.
    auto layer = std::make_shared<Sprite>();
    layer->graphics().beginFill(0x000000, 0.3);
    layer->graphics().drawRect(0, 0, w, h);
    layer->graphics().endFill();
    auto text = std::make_shared<TextField>();
    // shownText looks for this name directly under the layer, so the field must not be nested
    // deeper.
    text->setName("message");
    text->setText(n.title + ": " + n.message);
    layer->addChild(text);
    for (std::size_t i = 0; i < n.buttons.size(); ++i) {
        auto holder = std::make_shared<Sprite>();  // buttons may lie deeper in the look
        auto b = std::make_shared<Sprite>();
        // No handler is attached here. The name, prefix plus index, is what marks the sprite as
        // the button with that number.
        b->setName(StageAlert::BUTTON_PREFIX + std::to_string(i));
        b->graphics().beginFill(0x3366CC);
        // Buttons are 50 wide and 60 apart: button 0 covers x 10 to 60, button 1 covers 70 to 120.
        // On a stage 300 high they cover y 250 to 290.
        b->graphics().drawRect(10 + 60 * double(i), h - 50, 50, 40);
        b->graphics().endFill();
        holder->addChild(b);
        layer->addChild(holder);
    }
    return layer;
}

// Gives "" both when no alert shows and when the look has no such text field.
std::string shownText(const StageAlert& a) {
    auto* f = a.showing() ? a.showing()->child<TextField>("message") : nullptr;
    return f ? f->text() : "";
}
}  // namespace

TEST(StageAlertTest, OnTheStageOneAtATimeWhileTheLoopGoesOn) {
    HeadlessHost host(400, 300);
    auto game = std::make_shared<Sprite>();
    host.stage().addChild(game);
    StageAlert::setLook(plainLook);
    auto alert = std::make_shared<StageAlert>(host.stagePtr());
    Alert::install(alert);
    TraceCapture trace;
    EXPECT_TRUE(Alert::showAlert("Copied.", "Tolvo!"));
    EXPECT_TRUE(Alert::showAlert("Second", "Tolvo!", {"Yes", "No"}));
    ASSERT_NE(alert->showing(), nullptr);
    EXPECT_EQ(alert->showing()->name(), StageAlert::LAYER_NAME);
    EXPECT_EQ(host.stage().getChildAt(host.stage().numChildren() - 1), alert->showing()) << "above the game";
    EXPECT_EQ(shownText(*alert), "Tolvo!: Copied.");
    // The alert on screen counts as waiting too: two were asked for and none is closed yet.
    EXPECT_EQ(alert->waiting(), 2u);
    EXPECT_TRUE(trace.contains("[alert] Tolvo!: Copied."));

    // The clock runs on behind it.
    const double before = Scheduler::main().now();
    host.advance(500);
    EXPECT_DOUBLE_EQ(Scheduler::main().now(), before + 500);

    // A resize builds it again for the new size.
    host.resize(300, 500);
    // The height can only become 500 if the look was run again with the new stage size.
    EXPECT_DOUBLE_EQ(alert->showing()->height(), 500);
    ASSERT_EQ(host.stage().getChildByName(StageAlert::LAYER_NAME), alert->showing()) << "one layer, not two";

    // Its button closes it; the next one shows, and its second button closes it too.
    auto button = [&](int i) {
        std::function<DisplayObject*(Container&)> find = [&](Container& c) -> DisplayObject* {
            for (auto& ch : c.children()) {
                if (ch->name() == StageAlert::BUTTON_PREFIX + std::to_string(i)) return ch.get();
                if (auto* cc = dynamic_cast<Container*>(ch.get()))
                    if (auto* r = find(*cc)) return r;
            }
            return nullptr;
        };
        return find(*alert->showing());
    };
    ASSERT_TRUE(host.tap(*button(0)));
    EXPECT_EQ(shownText(*alert), "Tolvo!: Second");
    EXPECT_EQ(alert->waiting(), 1u);
    ASSERT_TRUE(host.tap(*button(1)));
    EXPECT_EQ(alert->showing(), nullptr);
    EXPECT_EQ(host.stage().getChildByName(StageAlert::LAYER_NAME), nullptr);
    // Just the game is left on the stage.
    EXPECT_EQ(host.stage().numChildren(), 1);

    // Without a look, the trace is all.
    StageAlert::setLook(nullptr);
    trace.clear();
    // The call still succeeds although nothing is put on the stage.
    EXPECT_TRUE(Alert::showAlert("Unseen", "Tolvo!"));
    EXPECT_EQ(alert->showing(), nullptr);
    EXPECT_TRUE(trace.contains("[alert] Tolvo!: Unseen"));
    Alert::install(nullptr);
}

// The back key belongs to the alert while it shows: it closes it as its button
// does, and neither the screen under it nor the platform sees the key. The keys
// go back where they were when the last alert closes.
TEST(StageAlertTest, TheBackKeyClosesItAndGoesNoFurther) {
    HeadlessHost host(400, 300);
    Capabilities::setHasBackKey(true);
    AppLifecycle::main().reset();
    auto game = std::make_shared<Sprite>();
    host.stage().addChild(game);
    auto field = std::make_shared<TextField>();
    field->setType(TextFieldType::Input);
    game->addChild(field);
    // Focus starts on an input field so that the end of the test can tell whether the alerts gave
    // it back.
    host.stage().setFocus(field.get());
    int seen = 0;
    // Counts the key presses that get through to the stage; it must stay 0 while an alert takes
    // them.
    host.stage().addListener(KeyEvent::KEY_DOWN, Callback::keyed(game.get(), game.get(), [&] { ++seen; }));
    StageAlert::setLook(plainLook);
    auto alert = std::make_shared<StageAlert>(host.stagePtr());
    Alert::install(alert);
    Alert::showAlert("First", "Tolvo!");
    Alert::showAlert("Second", "Tolvo!");

    // A false result means the key was used up. The first press closes "First" and brings up
    // "Second", just as its button would.
    EXPECT_FALSE(host.back()) << "taken: the platform's own action does not run";
    EXPECT_EQ(seen, 0);
    EXPECT_EQ(shownText(*alert), "Tolvo!: Second");
    host.resize(300, 500);  // built again: the new layer has the keys
    EXPECT_FALSE(host.back());
    EXPECT_EQ(alert->showing(), nullptr);
    EXPECT_EQ(seen, 0);
    EXPECT_FALSE(AppLifecycle::main().quitRequested());
    EXPECT_EQ(host.stage().focus(), field.get());

    // With no alert the key goes on as before.
    EXPECT_TRUE(host.back());
    EXPECT_EQ(seen, 1);
    // Unclaimed, the same key reaches the stage listener and then asks the app to quit.
    EXPECT_TRUE(AppLifecycle::main().quitRequested());
    AppLifecycle::main().reset();
    Capabilities::reset();
    StageAlert::setLook(nullptr);
    Alert::install(nullptr);
}

TEST(AppLifecycleTest, ActivationIsSentOncePerChangeAndQuitIsRemembered) {
    auto& app = AppLifecycle::main();
    app.reset();
    struct Listener : EventDispatcher {
        std::vector<std::string> log;
        void on(Event& e) { log.push_back(e.type()); }
    };
    auto l = std::make_shared<Listener>();
    app.addEventListener(Event::ACTIVATE, l.get(), &Listener::on);
    app.addEventListener(Event::DEACTIVATE, l.get(), &Listener::on);
    // setActive tells whether the state changed. Of the four calls here two change it, so two
    // events are logged, and the log starts with "deactivate".
    EXPECT_FALSE(app.setActive(true));  // already active
    EXPECT_TRUE(app.setActive(false));
    EXPECT_FALSE(app.setActive(false));
    EXPECT_TRUE(app.setActive(true));
    EXPECT_EQ(l->log, (std::vector<std::string>{"deactivate", "activate"}));
    EXPECT_FALSE(app.quitRequested());
    // Quitting only sets a flag that stays until reset, which is why the test can go on after it.
    app.quit();
    EXPECT_TRUE(app.quitRequested());
    app.reset();
    EXPECT_FALSE(app.quitRequested());
}
