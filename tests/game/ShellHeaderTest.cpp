/*
 * Drives the game's header: its texts, its folding menu, the buffering light and the rolling
 * score. The plain TEST cases put a single header part on a headless host of a chosen size and
 * density, to check geometry and number formats without the game. The ShellHeaderTest cases start
 * the whole game through the shared fixture, tap header buttons by name and look at the section,
 * history and events that follow. Model events and setters are called by hand where the reaction
 * of the display is the subject.
 */
#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "game/art/HeaderArt.h"
#include "game/art/Shapes.h"
#include "game/header/BotonesHeader.h"
#include "game/header/Header.h"
#include "game/header/InfoHeader.h"
#include "game/sections/CreateProcess.h"
#include "game/sections/create/HeaderCreate.h"
#include "game/sections/play/Filters.h"
#include "game/header/Score.h"
#include "platform/display/Stage.h"
#include "platform/text/TextField.h"

using namespace testing_support;
using game::BotonesHeader;
using game::Data;
using game::Header;

namespace {

// The accessors go through the running game and dereference what they find without a check, so a
// test calls enterGame() before using them.
class ShellHeaderTest : public ShellFixture {
protected:
    Header& header() { return *main->header; }
    BotonesHeader& menu() { return *header().child<BotonesHeader>("botones"); }
    platform::DisplayObject& button(const char* name) { return *menu().getChildByName(name); }
    std::string info(const char* field) {
        return header().child<game::InfoHeader>("info")->child<platform::TextField>(field)->text();
    }
    int light() { return header().child<platform::MovieClip>("bufferStatus")->currentFrame(); }
    // Counts within allButtons, which doesn't hold the opener btMas: with the menu folded the
    // result is 0.
    int shownMenuButtons() {
        int n = 0;
        for (auto* b : menu().allButtons) n += b->visible();
        return n;
    }
};

TEST(ShellHeaderTexts, ScoreAndHintPoints) {
    platform::HeadlessHost host(800, 600, 160);
    Header h;
    struct Case {
        int value;
        const char* score;
        const char* hints;
    };
    // Dots group the thousands in both texts. Hint points are also padded with zeros to four
    // digits, which matters below 1000 only: 5 gives "0005", while 1000 already reads "1.000".
    for (Case c : {Case{0, "0", "0000"}, Case{5, "5", "0005"}, Case{950, "950", "0950"}, Case{999, "999", "0999"},
                   Case{1000, "1.000", "1.000"}, Case{10000, "10.000", "10.000"},
                   Case{1000000, "1.000.000", "1.000.000"}, Case{1234567, "1.234.567", "1.234.567"}}) {
        EXPECT_EQ(h.scoreText(c.value), c.score);
        EXPECT_EQ(h.hintPointsText(c.value), c.hints);
    }
}

// 600 units wide lays the menu out as a column, 601 as a row.
TEST(ShellHeaderMenu, RowOrColumn) {
    for (int width : {600, 601}) {
        SCOPED_TRACE(width);
        // 120 dpi on a big screen: one unit per pixel.
        platform::HeadlessHost host(width, 900, 120);
        auto menu = std::make_shared<BotonesHeader>();
        host.stage().addChild(menu);
        for (int i = 0; i < BotonesHeader::BUTTON_COUNT; ++i) {
            auto* b = menu->allButtons[static_cast<std::size_t>(i)];
            if (width > 600) {
                // Buttons stand 70 units apart from a margin of 8, so the third one (i = 2) is at
                // x = 148.
                EXPECT_EQ(b->x(), 8 + 70 * i);
                EXPECT_EQ(b->y(), 8);
            } else {
                EXPECT_EQ(b->x(), 8);
                // The first on the band, the rest under the extra bars.
                EXPECT_EQ(b->y(), i == 0 ? 8 : game::art::header::MENU_COLUMN_TOP + 70 * (i - 1));
            }
        }
        // The cover spans the whole stage even while the menu is folded, ready to catch a tap
        // anywhere once it unfolds.
        EXPECT_NEAR(menu->tapa->width(), width, 1e-6);
        EXPECT_NEAR(menu->tapa->height(), 900, 1e-6);
        EXPECT_FALSE(menu->unfolded());
    }
}

// The white bar reaches the right edge at every preset, in both orientations.
TEST(ShellHeaderBar, ReachesTheRightEdge) {
    struct Case {
        int w, h;
        double dpi;
    };
    for (Case c : {Case{480, 800, 240}, Case{800, 480, 240}, Case{720, 1280, 320}, Case{1280, 720, 320},
                   Case{1280, 800, 160}, Case{800, 1280, 160}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        platform::HeadlessHost host(c.w, c.h, c.dpi);
        auto header = std::make_shared<Header>();
        host.stage().addChild(header);
        auto* bg = header->child<game::art::Resizable>("background");
        ASSERT_NE(bg, nullptr);
        // The box width is in the bar's own units. Converting its right end to stage pixels takes
        // in the scaling for density, so it can be compared with the host's width.
        EXPECT_NEAR(bg->localToGlobal({bg->boxWidth(), 0}).x, c.w, 1e-6);
        EXPECT_NEAR(bg->localToGlobal({0, 0}).x, 0, 1e-6);
    }
}

// The open menu row lies over neither the score box nor the light, at every
// preset in both orientations; folding puts both back in their places.
TEST(ShellHeaderMenu, OpenRowClearsTheBar) {
    struct Case {
        int w, h;
        double dpi;
        // False for 610 units, just wide enough for the row layout but leaving no space beside it;
        // the box is then hidden while the menu is open.
        bool boxStays;  // room for the score box past the row
    };
    for (Case c : {Case{480, 800, 240, true}, Case{800, 480, 240, true}, Case{720, 1280, 320, true},
                   Case{1280, 720, 320, true}, Case{1280, 800, 160, true}, Case{800, 1280, 160, true},
                   Case{610, 900, 120, false}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        platform::HeadlessHost host(c.w, c.h, c.dpi);
        auto header = std::make_shared<Header>();
        host.stage().addChild(header);
        auto* menu = header->child<BotonesHeader>("botones");
        auto* box = header->child<game::InfoHeader>("info");
        auto* light = header->getChildByName("bufferStatus");
        ASSERT_TRUE(menu && box && light);
        // Taken before unfolding, because the open menu may move the box and folding has to bring
        // it back to this very place.
        const double foldedX = box->x();
        // Both rectangles are measured in stage coordinates, as the two objects have different
        // parents. The comparisons are strict, so shapes that just touch don't overlap: one ending
        // at x = 70 clears one starting at 70.
        auto overlaps = [&](const platform::DisplayObject& a, const platform::DisplayObject& b) {
            auto r = a.getBounds(&host.stage()), s = b.getBounds(&host.stage());
            return r.x < s.x + s.width && s.x < r.x + r.width && r.y < s.y + s.height && s.y < r.y + r.height;
        };
        menu->despliega();
        EXPECT_EQ(box->visible(), c.boxStays);
        for (auto* b : menu->allButtons) {
            // A hidden button, such as the leaderboards one without a game service, may lie
            // anywhere.
            if (!b->visible()) continue;
            SCOPED_TRACE(b->name());
            if (box->visible()) {
                EXPECT_FALSE(overlaps(*b, *box));
            }
            if (light->visible()) {
                EXPECT_FALSE(overlaps(*b, *light));
            }
        }
        const auto shown = box->getBounds(&host.stage());
        // Moving the box aside to clear the row must not push it over the right edge of the stage.
        EXPECT_LE(shown.x + shown.width, c.w);
        menu->pliega();
        EXPECT_TRUE(box->visible());
        EXPECT_TRUE(light->visible());
        EXPECT_EQ(box->x(), foldedX);
    }
}

TEST_F(ShellHeaderTest, ShowsTheModelsValues) {
    enterGame();
    EXPECT_EQ(info("cScore"), "0");
    EXPECT_EQ(info("cHintPoints"), "0100");
    Data::data->setScore(1234567);
    Data::data->setHintPoints(7);
    // No time is advanced after the setters: the texts follow the model's change at once.
    EXPECT_EQ(info("cScore"), "1.234.567");
    EXPECT_EQ(info("cHintPoints"), "0007");
}

TEST_F(ShellHeaderTest, BufferingLight) {
    enterGame();
    auto& d = *Data::data;
    EXPECT_EQ(light(), game::art::header::LIGHT_LOADING) << "the buffers of the new language are loading";
    // From here the events are sent by hand through the model, so the light is tested apart from
    // real loading.
    d.dispatchEvent(Data::BUFFER_STOP);
    EXPECT_EQ(light(), game::art::header::LIGHT_IDLE);
    d.dispatchEvent(Data::BUFFER_START);
    EXPECT_EQ(light(), game::art::header::LIGHT_LOADING);
    d.dispatchEvent(Data::BUFFER_ERROR);
    EXPECT_EQ(light(), game::art::header::LIGHT_ERROR);
    d.dispatchEvent(Data::BUFFER_START);  // the retry: the error stays in view
    EXPECT_EQ(light(), game::art::header::LIGHT_ERROR);
    // Only the stop event takes the error away here; the start before it left the light as it was.
    d.dispatchEvent(Data::BUFFER_STOP);
    EXPECT_EQ(light(), game::art::header::LIGHT_IDLE);
}

TEST_F(ShellHeaderTest, MenuUnfoldsSixButtonsWithoutAGameService) {
    enterGame();
    ASSERT_TRUE(host->tap(button("btMas")));
    EXPECT_TRUE(menu().unfolded());
    EXPECT_FALSE(button("btMas").visible());
    EXPECT_EQ(shownMenuButtons(), 6);
    EXPECT_FALSE(button("btLeaderboards").visible());
    // Position in the child list decides what lies in front. At index 1 the cover has one child
    // behind it and the other buttons before it, where they can still be tapped.
    EXPECT_EQ(menu().getChildIndex(menu().tapa.get()), 1);

    // The cover folds the menu and does nothing else.
    host->tap(5, 700);
    EXPECT_FALSE(menu().unfolded());
    EXPECT_EQ(shownMenuButtons(), 0);
    // Long enough for a section change to show itself, had the tap on the cover also reached
    // something below it.
    advance(2000);
    EXPECT_EQ(main->currSection, "mainMenu");
}

TEST_F(ShellHeaderTest, ButtonsFoldThenLead) {
    enterGame();
    struct Case {
        const char* button;
        const char* section;
    };
    for (Case c : {Case{"btStats", "stats"}, Case{"btTrophies", "trophies"}, Case{"btUserOptions", "userOptions"},
                   Case{"btInfo", "info"}, Case{"btMainMenu", "mainMenu"}}) {
        SCOPED_TRACE(c.button);
        host->tap(button("btMas"));
        ASSERT_TRUE(host->tap(button(c.button)));
        EXPECT_FALSE(menu().unfolded());
        // The section name changes with the tap itself, before the slide. The wait that follows
        // lets the slides end so that the next round finds the header at rest.
        EXPECT_EQ(main->currSection, c.section);
        advance(1700);
    }
}

TEST_F(ShellHeaderTest, LanguageButtonClicksOnceAndLeaves) {
    enterGame();
    // Choosing the language in enterGame() has already beeped; without clearing, the count below
    // would include that sound.
    host->sound().clearRecords();
    host->tap(button("btMas"));
    ASSERT_TRUE(host->tap(button("btLanguage")));
    EXPECT_FALSE(menu().unfolded());
    EXPECT_EQ(host->sound().playCount(game::MultiLanguageButton::BEEP_ASSET), 1);
    EXPECT_EQ(main->currSection, "");
    // The language screen has to arrive before chooseLanguage() can tap one of its buttons.
    advance(2100);
    chooseLanguage(2);
    auto* lang = dynamic_cast<platform::Container*>(&button("btLanguage"));
    auto* flag = lang ? lang->child<platform::MovieClip>("flag") : nullptr;
    ASSERT_NE(flag, nullptr);
    // Languages count from 0 and frames from 1, so language 2 shows frame 3.
    EXPECT_EQ(flag->currentFrame(), 3);
}

TEST_F(ShellHeaderTest, DeafWhileLeavingForTheLanguageScreen) {
    platform::Capabilities::setHasBackKey(true);
    enterGame();
    go("playProcess");
    host->tap(button("btMas"));
    ASSERT_TRUE(host->tap(button("btLanguage")));
    ASSERT_EQ(main->currSection, "");
    // Quick taps on the menu while the header slides away, and a back key.
    for (int i = 0; i < 4; ++i) {
        // Four rounds cover the first 600 ms of the departure. The taps' results are left
        // unchecked; what counts is that the menu stays folded and no section is entered.
        advance(150);
        host->tap(button("btMas"));
        host->tap(button("btStats"));
        host->tap(button("btMainMenu"));
        EXPECT_FALSE(menu().unfolded());
    }
    host->back();
    main->putSection("mainMenu");
    EXPECT_EQ(main->currSection, "") << "nothing comes in while the language screen is on its way";
    EXPECT_EQ(eventCount("section/stats"), 0);
    EXPECT_EQ(eventCount("section/mainMenu"), 1) << "only the first entry";
    advance(3000);
    EXPECT_TRUE(main->contentsHolder->children().empty());
    EXPECT_EQ(main->selectLanguage->parent(), main.get());
    // The refused sections must leave no trace here either, or the back key would later lead to
    // screens the player never saw.
    EXPECT_EQ(main->history, (std::vector<std::string>{"mainMenu", "playProcess"}));

    // The next language choice brings the game in as before, the header hears again.
    chooseLanguage(1);
    EXPECT_EQ(main->currSection, "mainMenu");
    ASSERT_TRUE(host->tap(button("btMas")));
    ASSERT_TRUE(host->tap(button("btStats")));
    EXPECT_EQ(main->currSection, "stats");
    // The capability is a global setting, so it is switched off again for the tests that follow.
    platform::Capabilities::setHasBackKey(false);
}

TEST(ShellScore, RollsTowardsItsTarget) {
    platform::HeadlessHost host(800, 600, 160);
    auto score = std::make_shared<game::Score>();
    host.stage().addChild(score);
    // Reads the digits from left to right. Frame 1 shows "0", hence the minus one: frame 5 reads
    // as "4".
    auto shown = [&] {
        std::string s;
        for (int i = 1; i <= game::Score::NUM_DIGITS; ++i)
            s += char('0' + score->child<platform::MovieClip>("digit" + std::to_string(i))->currentFrame() - 1);
        return s;
    };
    EXPECT_EQ(shown(), "0000000");
    score->setInitScore(40);
    EXPECT_EQ(shown(), "0000040");
    score->setScore(45);
    host.runFrames(1);
    // The display climbs over several frames: from 40 to 42 after one, and at 45 by the third.
    EXPECT_EQ(score->displayScore(), 42);
    host.runFrames(2);
    EXPECT_EQ(score->displayScore(), 45) << "never past the target";
    EXPECT_FALSE(score->counting());
    score->add(-20);
    host.runFrames(1);
    EXPECT_EQ(score->displayScore(), 25) << "a lower target in one jump";
    EXPECT_EQ(shown(), "0000025");
    score->setInitScore(123456789);
    // Seven places show the leading digits of a longer number, not its last ones; a negative score
    // shows as zeros.
    EXPECT_EQ(shown(), "1234567");
    score->setInitScore(-5);
    EXPECT_EQ(shown(), "0000000");
}

}  // namespace

namespace {

// On a phone the open menu is a column; its buttons below the first keep clear
// of the extra bar hanging under the header (they once covered "KATEGORIEN:").
TEST_F(ShellHeaderTest, PhoneMenuColumnKeepsClearOfTheExtraBars) {
    // Replaces the tablet host made by SetUp(). It has to come before enterGame(), which builds
    // the game on the stage of the current host.
    startHost(480, 800, 240);
    enterGame(4);
    go("playProcess");
    advance(2000);
    go("createProcess");
    main->createProcess->dispatchEvent(game::CreateProcess::SHOW_CREATE);
    advance(1500);
    // Both bars at their shown places, as each is while its section is current.
    main->headerFilters->setY(48);
    for (auto* bar : {static_cast<platform::DisplayObject*>(main->headerFilters.get()),
                      static_cast<platform::DisplayObject*>(main->headerCreate.get())}) {
        SCOPED_TRACE(bar->name());
        // The menu opened for the first bar is still open for the second, when btMas is hidden and
        // can't be tapped.
        if (!menu().unfolded()) {
            ASSERT_TRUE(host->tap(button("btMas")));
        }
        ASSERT_TRUE(menu().unfolded());
        ASSERT_FALSE(BotonesHeader::rowLayout(main->currentWidth));
        const auto b = bar->getBounds(&host->stage());
        // Starts at 1 because the first button sits on the header band itself, above the bars.
        for (std::size_t i = 1; i < menu().allButtons.size(); ++i) {
            auto* m = menu().allButtons[i];
            if (!m->visible()) continue;
            // One pixel of slack absorbs rounding in the scaled bounds.
            EXPECT_GE(m->getBounds(&host->stage()).top(), b.bottom() - 1) << m->name();
        }
    }
}

}  // namespace
