/*
 * Runs the main menu inside the whole game, with a fake connection that lets each test decide how
 * the server's "Main/init" call ends. Every entry to the menu sends that call, and its outcome
 * fills one of two footer lines, the riddle count or an error. Other tests tap the three buttons
 * and follow the section they lead to, or step time frame by frame to catch the hand's timer. The
 * layout test builds its menu and option blocks directly, without the shell.
 */
#include <gtest/gtest.h>

#include <functional>

#include "riddle/RemoteMethods.h"
#include "ShellFixture.h"
#include "game/sections/CreateProcess.h"
#include "game/Copies.h"
#include "game/Hand.h"
#include "game/art/Palette.h"
#include "game/sections/MainMenu.h"
#include "game/sections/main/OptionsInMain.h"
#include "platform/display/Sprite.h"
#include "platform/input/PointerEvent.h"
#include "platform/text/TextField.h"

using namespace testing_support;
using game::Data;
using game::MainMenu;
using nlohmann::json;

namespace {

class ShellMainMenuTest : public ShellFixture {
protected:
    MainMenu& menu() { return *main->mainMenu; }
    platform::Sprite* line(const char* name) { return menu().footer->child<platform::Sprite>(name); }
    std::string text(const char* lineName, const char* field) {
        return line(lineName)->child<platform::TextField>(field)->text();
    }
    // The pending "Main/init" calls.
    std::vector<std::size_t> initCalls() { return conn->callsTo(riddle::RemoteMethods::INIT, true); }
};

// One way for the init call to end. The two connection-wide cases, status error and io error,
// ignore the call index, so their call stays pending afterwards.
struct Outcome {
    const char* name;
    std::function<void(FakeConnection&, std::size_t call)> happen;
    // Decides both footer lines at once: the count is visible when true, the error when false, and
    // never both.
    bool countShown;
    std::string errorText;  // empty: the catalogue's first error message
};

// All cases share one running game, so each pass must leave no pending call and no listener behind
// for the next.
TEST_F(ShellMainMenuTest, FooterShowsTheCountOrTheError) {
    // The count is accepted as a number or as digits in text, and zero is a valid count. Negative,
    // fractional, oversized, missing or non-numeric values give the error line, and so does an
    // error code, even with a usable count of 5 beside it.
    const std::vector<Outcome> outcomes = {
        {"answer", [](FakeConnection& c, std::size_t i) { c.respond(i, FakeConnection::ok({{"en", 12345}, {"es", 7}})); },
         true, ""},
        {"count as text", [](FakeConnection& c, std::size_t i) { c.respond(i, FakeConnection::ok({{"en", "12345"}})); },
         true, ""},
        {"error code", [](FakeConnection& c, std::size_t i) { c.respond(i, {{"errorcode", 3}, {"data", {{"en", 5}}}}); },
         false, ""},
        {"fault", [](FakeConnection& c, std::size_t i) { c.fail(i, {{"faultString", "nope"}}); }, false, ""},
        {"status error", [](FakeConnection& c, std::size_t) { c.sendStatus("error"); }, false, ""},
        {"io error", [](FakeConnection& c, std::size_t) { c.sendError(platform::NetErrorEvent::IO_ERROR, "cable cut"); },
         false, "cable cut"},
        {"no count for the language",
         [](FakeConnection& c, std::size_t i) { c.respond(i, FakeConnection::ok({{"es", 7}})); }, false, ""},
        {"count not a number",
         [](FakeConnection& c, std::size_t i) { c.respond(i, FakeConnection::ok({{"en", {{"n", 1}}}})); }, false, ""},
        {"no data", [](FakeConnection& c, std::size_t i) { c.respond(i, {{"errorcode", 0}}); }, false, ""},
        {"zero", [](FakeConnection& c, std::size_t i) { c.respond(i, FakeConnection::ok({{"en", 0}})); }, true, ""},
        {"negative", [](FakeConnection& c, std::size_t i) { c.respond(i, FakeConnection::ok({{"en", -4}})); }, false,
         ""},
        {"fraction", [](FakeConnection& c, std::size_t i) { c.respond(i, FakeConnection::ok({{"en", 12.5}})); }, false,
         ""},
        {"huge", [](FakeConnection& c, std::size_t i) { c.respond(i, FakeConnection::ok({{"en", 1e300}})); }, false, ""},
        {"huge as text",
         [](FakeConnection& c, std::size_t i) { c.respond(i, FakeConnection::ok({{"en", "999999999999999999"}})); },
         false, ""},
        {"negative as text", [](FakeConnection& c, std::size_t i) { c.respond(i, FakeConnection::ok({{"en", "-4"}})); },
         false, ""},
    };
    enterGame();
    // Clears the call made on the first entry, so that the pending calls counted in the loop
    // belong to that pass alone.
    for (auto i : initCalls()) conn->fail(i, {});
    for (const auto& o : outcomes) {
        SCOPED_TRACE(o.name);
        // The menu has to be left first, because putting the section that is already current does
        // nothing and would send no request.
        go("stats");
        go("mainMenu");
        // A fresh request on every entry, and a blank footer until its outcome.
        auto calls = initCalls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_FALSE(line("tolvoInfo")->visible());
        EXPECT_FALSE(line("serverError")->visible());
        o.happen(*conn, calls[0]);
        // Gives the chosen line time to fade in, since full alpha is expected below.
        advance(600);
        EXPECT_EQ(line("tolvoInfo")->visible(), o.countShown);
        EXPECT_EQ(line("serverError")->visible(), !o.countShown);
        if (o.countShown) {
            // Thousands are grouped with a dot: 12345 and "12345" both read 12.345, while 0 stays
            // 0.
            EXPECT_EQ(text("tolvoInfo", "totalBox"), o.name == std::string("zero") ? "0" : "12.345");
            EXPECT_DOUBLE_EQ(line("tolvoInfo")->alpha(), 1);
            EXPECT_EQ(text("tolvoInfo", "mainAvailable"), game::Copies::getCopy("mainAvailable"));
        } else {
            std::string expected = o.errorText.empty() ? game::Copies::getCopy("errorMessages", 0) : o.errorText;
            EXPECT_EQ(text("serverError", "label"), expected);
            EXPECT_DOUBLE_EQ(line("serverError")->alpha(), 1);
        }
        // The first outcome ends the listening: later connection news change nothing.
        conn->sendError(platform::NetErrorEvent::IO_ERROR, "late");
        EXPECT_NE(text("serverError", "label"), "late");
        // After a connection-wide error the init call is still open. Left so, the next pass would
        // find two pending calls where it asserts one.
        for (auto i : initCalls()) conn->fail(i, {});
    }
}

// Language 4 reads the "de" entry, so 1250000 is shown as 1.250.000 and the "en" value of 1 is
// ignored.
TEST_F(ShellMainMenuTest, CountOfTheCurrentLanguage) {
    enterGame(4);
    conn->respond(initCalls()[0], FakeConnection::ok({{"en", 1}, {"de", 1250000}}));
    EXPECT_EQ(text("tolvoInfo", "totalBox"), "1.250.000");
    // Asserted, not just expected, because the next line dereferences it.
    ASSERT_TRUE(menu().onlineTolvo);
    // The whole answer is stored, including the languages not on screen.
    EXPECT_EQ((*menu().onlineTolvo)["en"], 1);

    // A successful answer is kept even when its count cannot be shown.
    go("stats");
    go("mainMenu");
    // The "de" count of -1 brings the error line, yet "en" goes from 1 to 3, so the stored answer
    // is replaced before the count is judged.
    conn->respond(initCalls()[0], FakeConnection::ok({{"en", 3}, {"de", -1}}));
    EXPECT_TRUE(line("serverError")->visible());
    EXPECT_EQ((*menu().onlineTolvo)["en"], 3);
}

// Create is tapped first and its step event is counted up to the end, which shows that the later
// visits to other sections do not set off step 1 again.
TEST_F(ShellMainMenuTest, ButtonsLeadToTheirSections) {
    enterGame();
    auto* block = menu().options.get();
    ASSERT_TRUE(host->tap(*block->getChildByName("bCreate")));
    EXPECT_EQ(main->createProcess->currentStep(), game::CreateProcess::Step::None) << "create starts over before it shows";
    EXPECT_EQ(eventCount("Create/Step1"), 0) << "a section not shown yet makes no step";
    EXPECT_EQ(main->currSection, "createProcess");
    advance(1700);
    go("mainMenu");
    ASSERT_TRUE(host->tap(*block->getChildByName("bPlay")));
    EXPECT_EQ(main->currSection, "playProcess");
    advance(1700);
    go("mainMenu");
    ASSERT_TRUE(host->tap(*block->getChildByName("bMyTolvos")));
    EXPECT_EQ(main->currSection, "myTolvo");
    advance(1000);
    EXPECT_EQ(eventCount("Create/Step1"), 1) << "step 1 came once after Create, and only then";

    // Off the display the menu hears none of its three buttons.
    advance(1700);
    ASSERT_EQ(menu().parent(), nullptr);
    for (const char* name : {"bPlay", "bCreate", "bMyTolvos"}) {
        SCOPED_TRACE(name);
        platform::PointerEvent click(platform::PointerEvent::CLICK, {0, 0}, false);
        // Sent straight to the button, since a tap through the host needs it on the display. This
        // proves the menu's own listeners are gone.
        block->getChildByName(name)->dispatchEvent(click);
        EXPECT_EQ(main->currSection, "myTolvo");
    }
    // Leaves time for a delayed step to show up before the count is checked again.
    advance(1000);
    EXPECT_EQ(eventCount("Create/Step1"), 1);
}

TEST_F(ShellMainMenuTest, HandIdlesEverySixSecondsOnceIn) {
    startToLanguageScreen();
    ASSERT_TRUE(host->tap(*languageButton(0)));
    // The language fade, the wait before the menu is put, and 100 ms more, which lands inside the
    // slide-in.
    advance(400 + 900 + 100);
    auto* hand = menu().options.get()->child<game::Hand>("hand");
    ASSERT_TRUE(menu().tim);
    EXPECT_FALSE(menu().tim->running()) << "not while sliding";
    // One frame at a time, so the timer's start is known to within a frame. The limit of 100 keeps
    // a timer that never starts from hanging the test.
    for (int i = 0; i < 100 && !menu().tim->running(); ++i) host->runFrames(1);
    ASSERT_TRUE(menu().tim->running());
    // With the next 100 ms this brackets the six seconds: at 5.95 s the hand still rests on frame
    // 1, at 6.05 s it has begun to move.
    advance(5950);
    EXPECT_EQ(hand->currentFrame(), 1);
    advance(100);
    EXPECT_GE(hand->currentFrame(), 3);
    EXPECT_LE(hand->currentFrame(), 6);
    main->putSection("stats");
    EXPECT_FALSE(menu().tim->running());
    advance(1700);
    EXPECT_EQ(hand->currentFrame(), 1) << "back to rest when it leaves";
}

// The timer starts when the slide-in ends, so a resize that cuts the slide short must still run
// that end.
TEST_F(ShellMainMenuTest, ResizeDuringSlideInStartsTheHandTimer) {
    startToLanguageScreen();
    ASSERT_TRUE(host->tap(*languageButton(0)));
    advance(400 + 900 + 800);
    host->resize(800, 1280);
    advance(40);  // the end of the cut-short slide follows the layout
    EXPECT_TRUE(menu().tim->running());
}

TEST(ShellMainMenuLayout, FooterAndArrangement) {
    // Declared before the menu, so it is destroyed after it.
    platform::HeadlessHost host(800, 600, 120);
    MainMenu m;
    m.setScreenSize(256, 400);
    EXPECT_DOUBLE_EQ(m.footer->scaleX(), 0.5);
    // Follows the scale, not the screen width: 256 times 0.5 is 128 here, and 256 times 1 is 256
    // on the wider screen below.
    EXPECT_DOUBLE_EQ(m.footer->x(), 128);
    EXPECT_DOUBLE_EQ(m.footer->y(), 200);
    m.setScreenSize(1000, 601);
    EXPECT_DOUBLE_EQ(m.footer->scaleX(), 1);
    EXPECT_DOUBLE_EQ(m.footer->x(), 256);
    // Half of 601 is 300.5, which is rounded up to 301.
    EXPECT_DOUBLE_EQ(m.footer->y(), 301) << "halves go up";

    struct Case {
        int w, h, frame;
    };
    // Portrait sizes take frame 2 and landscape ones frame 1. The square 1000x1000 settles the tie
    // in favour of frame 1.
    for (Case c : {Case{1000, 1000, 1}, Case{800, 1000, 2}, Case{960, 600, 1}, Case{480, 800, 2}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        game::OptionsInMain block;
        block.setScreenSize(c.w, c.h);
        EXPECT_EQ(block.currentFrame(), c.frame);
        EXPECT_LE(block.scaleX(), 1);
        // The reference rectangle's centre lies on the section's origin.
        platform::Rect ref = block.getChildByName("ref")->getBounds(&block);
        // The bounds are in the block's own coordinates, so they are scaled and shifted by its
        // position to reach its parent's.
        double cx = block.x() + (ref.x + ref.width / 2) * block.scaleX();
        double cy = block.y() + (ref.y + ref.height / 2) * block.scaleY();
        EXPECT_NEAR(cx, 0, 1e-9);
        EXPECT_NEAR(cy, 0, 1e-9);
    }
}

// The colours run on from letter to letter across all three titles, without starting over at each
// button.
TEST_F(ShellMainMenuTest, TitlesTakeOneRunOfTheNineColours) {
    enterGame();
    auto* block = menu().options.get();
    std::vector<std::uint32_t> run;
    std::string all;
    for (const char* b : {"bPlay", "bCreate", "bMyTolvos"}) {
        auto* title = dynamic_cast<platform::Container*>(block->getChildByName(b))->child<platform::TextField>("title");
        all += title->text();
        for (int i = 0; i < title->length(); ++i) run.push_back(*title->getTextFormat(i, i + 1).color);
    }
    EXPECT_EQ(all, game::Copies::getCopy("mainPlay") + game::Copies::getCopy("mainCreate") +
                       game::Copies::getCopy("myTolvoTitle"));
    const auto& colors = game::art::palette::titleColors;
    // The run may start at any colour, so the first letter's place is looked up. A start of 7
    // would be followed by 8, 0, 1 and so on.
    auto start = std::find(colors.begin(), colors.end(), run[0]) - colors.begin();
    // A colour missing from the palette would give the end position, which this stops before it is
    // used as a start.
    ASSERT_LT(start, 9);
    for (std::size_t k = 0; k < run.size(); ++k) EXPECT_EQ(run[k], colors[(start + k) % 9]) << k;
}

}  // namespace
