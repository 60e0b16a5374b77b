#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ShellFixture.h"
#include "game/Copies.h"
#include "game/frontend/Background.h"
#include "game/sections/Info.h"
#include "game/sections/Stats.h"
#include "game/sections/Trophies.h"
#include "game/sections/UserOptions.h"
#include "game/utils/ShareLinks.h"
#include "platform/system/Url.h"
#include "platform/text/TextField.h"

using namespace testing_support;
using game::Data;

namespace {

class PlayerScreensTest : public ShellFixture {
protected:
    void SetUp() override {
        // The base fixture goes up first and comes down last. The log is shared with the opener,
        // so a test can read here whatever the game opened.
        ShellFixture::SetUp();
        urls = std::make_shared<platform::UrlLog>();
        platform::UrlOpener::install(urls);
    }
    void TearDown() override {
        // The opener is global state, so the log is taken out again and later tests do not write
        // into this one.
        platform::UrlOpener::install(nullptr);
        ShellFixture::TearDown();
    }

    static std::string textOf(const platform::Container& c, const std::string& name) {
        // A missing field gives a marker such as "<no val7>" instead of a null access, so the
        // failed comparison names the field.
        auto* f = c.child<platform::TextField>(name);
        return f ? f->text() : "<no " + name + ">";
    }
    void tapNamed(const platform::Container& c, const std::string& name) {
        auto* o = c.getChildByName(name);
        // A fatal assertion in a helper leaves the helper only. The calling test runs on, and its
        // next checks fail as well.
        ASSERT_NE(o, nullptr) << name;
        ASSERT_TRUE(host->tap(*o)) << name;
    }
    std::string thanksText() const {
        auto* block = main->info->child<platform::MovieClip>("gameInfoText");
        return block ? textOf(*block, "tThanks") : "";
    }

    std::shared_ptr<platform::UrlLog> urls;
};

TEST(StatsFormat, FastestTime) {
    struct Case {
        double seconds;
        const char* text;
    };
    // At most two decimals, with trailing zeros dropped: 7.5 stays "7.5" and 12.999 becomes "13".
    // Exactly 500 is the value of a player without a time and gives "N/A", while 499.999 is a real
    // time that merely rounds to "500".
    for (Case c : {Case{500, "N/A"}, Case{7.256, "7.26"}, Case{7.5, "7.5"}, Case{42, "42"}, Case{3.14159, "3.14"},
                   Case{7.255, "7.26"}, Case{0.004, "0"}, Case{12.999, "13"}, Case{499.999, "500"}})
        EXPECT_EQ(game::Stats::fastestText(c.seconds), c.text) << c.seconds;
}

TEST_F(PlayerScreensTest, StatisticsOfANewPlayerAndOfABusyOne) {
    enterGame();
    go("stats");
    auto& stats = *main->stats;
    for (int i = 0; i < 7; ++i) EXPECT_EQ(textOf(stats, "val" + std::to_string(i)), "0") << i;
    EXPECT_EQ(textOf(stats, "val7"), "N/A");
    EXPECT_EQ(textOf(stats, "stat3"), "MAX TOLVO AT FIRST TRY IN A ROW");

    auto& d = *Data::data;
    d.setSolved(12345);
    d.setAttempts(1234567);
    // The screen shows one less than the stored sequence: 43 here is expected as 42 in val3, both
    // as text and as number.
    d.setMaxSequence(43);
    d.setFastestTolvo(7.256);
    for (int id : {11, 12, 13}) d.addCreatedTolvo(id);
    EXPECT_EQ(textOf(stats, "val1"), "0") << "an open screen keeps the values it was set up with";
    // Leaving and returning sets the screen up again, which is what brings the new values in.
    main->backToLastSection();
    advance(1700);
    go("stats");
    EXPECT_EQ(textOf(stats, "val0"), "3");
    EXPECT_EQ(textOf(stats, "val1"), "12.345");
    EXPECT_EQ(textOf(stats, "val3"), "42");
    EXPECT_EQ(textOf(stats, "val4"), "1.234.567");
    EXPECT_EQ(textOf(stats, "val7"), "7.26");
    EXPECT_EQ(stats.statsValues.size(), 8u);
    EXPECT_DOUBLE_EQ(stats.statsValues[3], 42);
}

TEST_F(PlayerScreensTest, TrophyTicksFollowTheModelAtSetUp) {
    enterGame();
    Data::data->awardTropyLocally(3);
    Data::data->awardTropyLocally(8);
    go("trophies");
    auto& t = *main->trophies;
    for (int i = 0; i < 9; ++i) {
        auto* tick = t.child<platform::MovieClip>("check" + std::to_string(i));
        ASSERT_NE(tick, nullptr);
        // Frame 2 is the ticked state and frame 1 the empty one. Checking all nine clips also
        // proves that the two awards tick nothing else.
        EXPECT_EQ(tick->currentFrame(), i == 3 || i == 8 ? 2 : 1) << i;
    }
    EXPECT_EQ(textOf(t, "trophy8"), "SOLVE 1.000 TOLVO");
}

TEST_F(PlayerScreensTest, BackgroundArrowsWrapBothWays) {
    enterGame();
    ASSERT_TRUE(Data::data->totalBg.has_value());
    const int total = *Data::data->totalBg;
    // With a single background the wrap would land where it began and prove nothing, and the last
    // step needs a number 2.
    ASSERT_GT(total, 1);
    go("userOptions");
    auto& o = *main->userOptions;
    EXPECT_EQ(textOf(o, "bgNumber"), "1");
    // Left from 1 wraps to the last number; right from there wraps to 1, and right once more gives
    // 2.
    tapNamed(o, "bLeft");
    EXPECT_EQ(Data::data->currBg(), total);
    EXPECT_EQ(textOf(o, "bgNumber"), std::to_string(total));
    EXPECT_EQ(main->backgroundClip->child<platform::MovieClip>("bg")->currentFrame(), total) << "the background follows at once";
    tapNamed(o, "bRight");
    EXPECT_EQ(Data::data->currBg(), 1);
    tapNamed(o, "bRight");
    EXPECT_EQ(textOf(o, "bgNumber"), "2");
}

// Each settings label reads level with its control (they once sat some 15 px above).
TEST_F(PlayerScreensTest, SettingsLabelsStandLevelWithTheirControls) {
    for (int lan : {0, 4}) {
        SCOPED_TRACE(lan);
        startHost(1280, 800, 160);
        enterGame(lan);
        go("userOptions");
        auto& o = *main->userOptions;
        const char* controls[] = {"btnAudio", "bReset", "bRight"};
        for (int i = 0; i < 3; ++i) {
            auto* label = o.child<platform::TextField>("userOptions" + std::to_string(i));
            ASSERT_NE(label, nullptr);
            const auto c = o.getChildByName(controls[i])->getBounds(&host->stage());
            const double textMiddle = label->localToGlobal({0, platform::TextField::GUTTER + label->textHeight() / 2}).y;
            EXPECT_NEAR(textMiddle, c.y + c.height / 2, 3) << controls[i];
        }
        host->stage().removeChildren();
        main.reset();
        game::Data::data.reset();
        game::Data::connectionFactory = savedFactory;
    }
}

TEST_F(PlayerScreensTest, SoundSwitchAndACloseButtonOfItsOwnSize) {
    enterGame();
    go("userOptions");
    auto& o = *main->userOptions;
    ASSERT_TRUE(Data::data->sound());
    tapNamed(o, "btnAudio");
    EXPECT_FALSE(Data::data->sound());
    EXPECT_EQ(o.child<platform::MovieClip>("btnAudio")->currentFrame(), 2);
    tapNamed(o, "btnAudio");
    EXPECT_TRUE(Data::data->sound());

    host->resize(480, 800);  // a phone held upright: the screen shrinks, its close button does not
    advance(100);
    ASSERT_LT(o.scaleX(), 1);
    // The two scales multiply to 1: with the section at 0.5 the button has to stand at 2.
    EXPECT_DOUBLE_EQ(o.getChildByName("bClose")->scaleX() * o.scaleX(), 1);
}

TEST_F(PlayerScreensTest, ResetMakesANewPlayerAtOnce) {
    enterGame();
    auto& d = *Data::data;
    // Each value differs from that of a new player, so the checks after the tap can tell a reset
    // from a value that was never touched.
    d.setSolved(7);
    d.setPassed(2);
    d.setFastestTolvo(3.5);
    d.setSharedTolvo(1);
    d.addCreatedTolvo(99);
    d.setFilterArray({false, true, false});
    d.setCurrBg(2);
    const int hints = d.hintPoints();
    go("userOptions");
    tapNamed(*main->userOptions, "bReset");
    EXPECT_EQ(d.solved(), 0);
    EXPECT_EQ(d.passed(), 0);
    EXPECT_EQ(d.fastestTolvo(), 500);
    EXPECT_TRUE(d.createdTolvo().empty());
    EXPECT_EQ(d.filterArray(), (std::vector<bool>{true, true, true}));
    for (bool t : d.trophyList()) EXPECT_FALSE(t);
    EXPECT_EQ(d.hintPoints(), hints) << "hint points stay";
    EXPECT_EQ(textOf(*main->userOptions, "bgNumber"), "1");
    EXPECT_EQ(main->currSection, "userOptions") << "no confirmation, no navigation";

    main->backToLastSection();
    advance(1700);
    go("stats");
    EXPECT_EQ(textOf(*main->stats, "val0"), "0");
    EXPECT_EQ(textOf(*main->stats, "val7"), "N/A");
}

TEST_F(PlayerScreensTest, ThanksLineIsComposedOnce) {
    enterGame();
    go("info");
    const std::string line = thanksText();
    const std::string lead = game::Copies::getCopy("thanks") + "  ";
    // Searching backwards from position 0 can match only at the start, so this is a starts-with
    // test.
    ASSERT_EQ(line.rfind(lead, 0), 0u) << line;
    const std::string art = line.substr(lead.size());
    EXPECT_FALSE(art.empty());
    // A lead put in front twice would show up here, in the rest of the line.
    EXPECT_EQ(art.find("Thanks to"), std::string::npos);
    // Neither repeated visits nor a resize to portrait and back may add to the line or change it.
    for (int visit = 0; visit < 3; ++visit) {
        go("stats");
        go("info");
    }
    host->resize(800, 1280);
    advance(100);
    host->resize(1280, 800);
    advance(100);
    EXPECT_EQ(thanksText(), line);

    main->goToLanguageScreen();
    advance(2100);
    chooseLanguage(1);
    go("info");
    // The lead follows the language, while the part after it has to be the very text seen in
    // English. The next check makes sure the two languages differ, or this one would prove little.
    EXPECT_EQ(thanksText(), game::Copies::getCopy("thanks") + "  " + art);
    EXPECT_NE(game::Copies::getCopy("thanks"), "Thanks to");
    auto* block = main->info->child<platform::MovieClip>("gameInfoText");
    EXPECT_EQ(textOf(*block, "tAbout"), "TOLVO!");
    EXPECT_EQ(textOf(*block, "tDeveloped"), game::Copies::getCopy("developedBy"));
}

TEST_F(PlayerScreensTest, AboutLinksOpenTheTwoSites) {
    enterGame();
    go("info");
    tapNamed(*main->info, "link1");
    tapNamed(*main->info, "link2");
    ASSERT_EQ(urls->opened().size(), 2u);
    EXPECT_EQ(urls->opened()[0], game::Info::studioUrl);
    EXPECT_EQ(urls->opened()[1], "http://" + game::ShareLinks::gameWebHost() + "/");
    // The last event is still the entry into the section, so the two taps added none after it.
    EXPECT_EQ(analytics->eventNames().back(), "section/info") << "nothing is reported";
}

TEST_F(PlayerScreensTest, EachCloseButtonGoesBackOnce) {
    enterGame();
    for (const char* name : {"stats", "trophies", "userOptions", "info"}) {
        // Gives every section the same predecessor, so one step back has a known target.
        go("playProcess");
        go(name);
        auto section = main->sectionNamed(name);
        auto* close = section->getChildByName("bClose");
        ASSERT_NE(close, nullptr) << name;
        ASSERT_TRUE(host->tap(*close)) << name;
        // The second tap comes before any time passes. It must not count as another step back, or
        // the game would end up beyond playProcess.
        host->tap(*close);
        advance(1700);
        EXPECT_EQ(main->currSection, "playProcess") << name;
        // The next visit listens again.
        go(name);
        // The button found on the first visit is tapped again, so the section must keep the same
        // object between visits.
        ASSERT_TRUE(host->tap(*close)) << name;
        advance(1700);
        EXPECT_EQ(main->currSection, "playProcess") << name;
    }
}

}  // namespace
