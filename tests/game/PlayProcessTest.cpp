#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DataFixture.h"
#include "game/Copies.h"
#include "game/TutorialTolvos.h"
#include "game/frontend/LiquidComponent.h"
#include "game/frontend/MultiLanguageButton.h"
#include "game/frontend/SectionHost.h"
#include "game/sections/PlayProcess.h"
#include "game/sections/play/Confetti.h"
#include "game/sections/play/DrawTolvo.h"
#include "game/sections/play/LoadTolvo.h"
#include "game/sections/play/NoHintPoints.h"
#include "game/sections/play/NoTolvo.h"
#include "game/sections/play/SolveBox.h"
#include "game/sections/play/Solved.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"
#include "platform/system/NumberFormat.h"
#include "platform/text/TextField.h"
#include "platform/tween/Tweener.h"
#include "riddle/RemoteMethods.h"

namespace {

using game::PlayProcess;
using platform::Scheduler;

// The id is text here, yet the calls to the server must carry it as a number. The drawing makes a
// single piece, which keeps the replay short.
nlohmann::json riddleRecord(int id, const std::string& solution) {
    return {{"id", std::to_string(id)}, {"status", "accepted"}, {"subcategory", "10"},
            {"drawing", "0A1,1:2,2:3,3"}, {"solution", solution},     {"share", "ABC123"}};
}

class PlayProcessTest : public testing_support::DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        game::TutorialTolvoSet set;
        for (int i = 0; i < 40; ++i) set.category0.push_back(riddleRecord(10000 + i, "cat"));
        game::TutorialTolvos::replace("en", set);
        makeData();
        data->init(0);
        data->setFilterArray({true, false, false});
        root = std::make_shared<game::LiquidComponent>();
        host.stage().addChild(root);
        section = std::make_shared<PlayProcess>();
        section->setPosition(480, 300);
        section->addListener(PlayProcess::SHOW_FILTERS,
                             platform::Callback::keyed(owner.get(), &filterCalls, [this] { ++filterCalls; }));
    }
    void TearDown() override {
        section.reset();
        platform::Tweener::main().killAll();
        DataFixture::TearDown();
    }

    // The fixture holds its own pointer, so a section taken off the display stays alive, and
    // `leave` followed by `enter` brings back the same object with its state.
    void enter() { root->addChild(section); }
    void leave() { root->removeChild(section.get()); }

    // Runs until the answer panel has slid in.
    void untilPlaying(int limitMs = 5000) {
        // Visibility alone is not enough, because the panel is visible from the start of its
        // slide. If it already stands in place, this returns at once.
        for (int t = 0; t < limitMs; t += 10) {
            if (section->solveBox->visible() && !platform::Tweener::main().isTweening(section->solveBox.get())) return;
            host.advance(10);
        }
        FAIL() << "the answer panel never came";
    }
    // Answers `text` once the clock shows `ms` since the replay began.
    void answerAt(std::int64_t ms, const std::string& text) {
        // The time is counted from the section's own `initialTimer`. A moment that has already
        // passed is not waited for, so 0 stands for answering right now.
        const double due = section->initialTimer + static_cast<double>(ms);
        if (due > Scheduler::main().now()) host.advance(due - Scheduler::main().now());
        auto& box = *section->solveBox;
        ASSERT_TRUE(host.tap(*box.inputBox));
        box.inputBox->setText(text);
        ASSERT_TRUE(host.tap(*box.bOk));
    }
    std::string text(platform::TextField* t) const { return t ? t->text() : "<none>"; }
    std::string badge() const {
        return text(section->multiplier->child<platform::TextField>("multiplier"));
    }
    std::size_t reportsTo(const char* method) const { return conn->callsTo(method).size(); }
    int tracked(const std::string& name) const {
        int n = 0;
        // The comparison gives 0 or 1, so the sum is the number of events with that name.
        for (const auto& e : analytics->eventNames()) n += e == name;
        return n;
    }

    platform::HeadlessHost host{1280, 800, 160.0};
    std::shared_ptr<platform::Sprite> root;
    std::shared_ptr<PlayProcess> section;
    std::shared_ptr<platform::EventDispatcher> owner = std::make_shared<platform::EventDispatcher>();
    int filterCalls = 0;
};

TEST_F(PlayProcessTest, SolvesAreScored) {
    struct Case {
        int chainBefore;
        double hintXPBefore;
        std::int64_t ms;
        int points;
        int multiplier;
        int bonus;
        std::string cScore;
        std::string cBonus;
        std::string cHints;
        double bar;
        int hintPointGain;
    };
    // A solve adds one to the chain, and the multiplier follows it up to 100: a chain of 149
    // becomes 150 and pays 50 x 100 = 5000. The bonus is 50 less the seconds, rounded, and not
    // below 0: 12.3 s leaves 37.7, so 38. Hint progress grows by the multiplier but by 3 at most,
    // and the bar shows 0.1 + 0.09 per step, so one step gives 0.19 and three give 0.37. Ten steps
    // fill the bar and earn a hint point.
    const std::vector<Case> cases = {
        {0, 0, 12300, 50, 1, 38, "+50 (x1)", "+38", "", 0.19, 0},
        {149, 0, 12300, 5000, 100, 38, "+5000 (x100)", "+38", "", 0.37, 0},
        {1, 0, 3000, 100, 2, 47, "+100 (x2)", "+47", "", 0.28, 0},
        {2, 9, 1000, 150, 3, 49, "+150 (x3)", "+49", "+1", 1, 1},   // 9 + 3: the 2 over 10 are lost
        {0, 9, 1000, 50, 1, 49, "+50 (x1)", "+49", "+1", 1, 1},
        {0, 0, 49500, 50, 1, 1, "+50 (x1)", "+1", "", 0.19, 0},
        {0, 0, 49600, 50, 1, 0, "+50 (x1)", "+0", "", 0.19, 0},
        {0, 0, 120000, 50, 1, 0, "+50 (x1)", "+0", "", 0.19, 0},
    };
    for (const auto& c : cases) {
        // Each case gets a new section, but the data carries over from case to case. That is why
        // score and hint points are compared as differences.
        section = std::make_shared<PlayProcess>();
        section->setPosition(480, 300);
        section->hintXP = c.hintXPBefore;
        data->setSequence(c.chainBefore);
        const int score = data->score(), hints = data->hintPoints();
        enter();
        untilPlaying();
        answerAt(c.ms, "cat");
        EXPECT_EQ(data->sequence(), c.chainBefore + 1) << c.cScore;
        EXPECT_EQ(data->multiplier(), c.multiplier);
        EXPECT_EQ(data->score() - score, c.points + c.bonus) << c.cScore << " " << c.ms;
        EXPECT_EQ(text(section->solved->cScore()), c.cScore);
        EXPECT_EQ(text(section->solved->cBonus()), c.cBonus);
        EXPECT_EQ(text(section->solved->cHints()), c.cHints);
        EXPECT_NEAR(section->solved->hintBar()->scaleX(), c.bar, 1e-9) << c.cScore;
        EXPECT_EQ(data->hintPoints() - hints, c.hintPointGain);
        if (c.hintPointGain) {
            // A full bar starts again from zero, and what went over ten is not carried on.
            EXPECT_EQ(section->hintXP, 0);
        }
        host.advance(300);
        // After a solve the badge shows the capped multiplier, so a chain of 150 reads "x100".
        EXPECT_EQ(badge(), "x" + std::to_string(c.multiplier));
        leave();
        section->solveBox->setVisible(false);
        section->solved->setVisible(false);
    }
}

// The application as far as the section sees it.
class FakeHost : public game::SectionHost {
public:
    explicit FakeHost(double w, double h) : w_(w), h_(h) {}
    void putSection(const std::string&, bool) override {}
    void backToLastSection() override {}
    void goToLanguageScreen() override {}
    void resetData() override {}
    void restartCreate() override {}
    std::shared_ptr<game::InteractiveTutorial> getTutorial(const game::LiquidComponent&) override { return nullptr; }
    void removeTutorial(const game::LiquidComponent&) override {}
    const platform::NumberFormat& numberFormat() const override { return format_; }
    double screenWidth() const override { return w_; }
    double screenHeight() const override { return h_; }
    void showStudioLogo(bool on) override { logo.push_back(on); }

    // Keeps the requests in order, so a test can check both their values and how many there were.
    std::vector<bool> logo;

private:
    double w_, h_;
    platform::NumberFormat format_;
};

// What a subclass (the tutorial's) relies on: the section's handlers, delayed
// steps and calls to its own operations reach the overrides.
class CountingPlay : public game::PlayProcess {
public:
    int inits = 0, solveBoxes = 0, fails = 0, hints = 0, ready = 0, nexts = 0;
    void init() override {
        ++inits;
        PlayProcess::init();
    }
    void showSolveBox() override {
        ++solveBoxes;
        PlayProcess::showSolveBox();
    }
    void cardFailed() override {
        ++fails;
        PlayProcess::cardFailed();
    }
    // Counts without passing the call on, so with this class the no-points pop-up does not open
    // and cannot cover the answer panel. The other overrides count and then run the section's own
    // step.
    void showHintBox() override { ++hints; }
    void solvedReady() override {
        ++ready;
        PlayProcess::solvedReady();
    }
    void nextFromSolved() override {
        ++nexts;
        PlayProcess::nextFromSolved();
    }
};

TEST_F(PlayProcessTest, PanelsComeInFromBeyondTheScreenOfTheirHost) {
    // Without a host the section goes by its own layout size (960 x 600 here).
    FakeHost wide(2000, 600);
    // The first round has no host, so the panels measure by the layout width of 960; the second
    // takes the 2000 its host reports.
    for (FakeHost* h : {static_cast<FakeHost*>(nullptr), &wide}) {
        const double w = h ? 2000 : 960;
        section = std::make_shared<PlayProcess>();
        section->setPosition(480, 300);
        section->setHost(h);
        enter();
        // Stops at the first moment the panel is visible instead of using `untilPlaying`, because
        // the start of the slide is what gets measured.
        for (int t = 0; t < 5000 && !section->solveBox->visible(); t += 10) host.advance(10);
        ASSERT_TRUE(section->solveBox->visible());
        // The panel starts two screen widths to the right of its place: 1920 away without a host,
        // 4000 away with the wide one.
        EXPECT_DOUBLE_EQ(section->solveBox->x(), 2 * w + section->solveBoxPos.x);
        EXPECT_DOUBLE_EQ(section->loadingTolvo->x(), -w) << "the loading panel has gone out";
        leave();
    }
}

TEST_F(PlayProcessTest, TheStudioLogoHidesWhileThePanelsAreOverIt) {
    FakeHost app(960, 600);
    section->setHost(&app);
    enter();
    EXPECT_EQ(app.logo, std::vector<bool>{false});
    leave();
    // One request on entering and one on leaving; a repeated request would make the list longer
    // and fail.
    EXPECT_EQ(app.logo, (std::vector<bool>{false, true}));
}

TEST_F(PlayProcessTest, TheBonusAndTheBadgeComeFromWholeMilliseconds) {
    struct Case {
        std::int64_t ms;
        int bonus;
        const char* text;
    };
    // The bonus rounds halves up: 7.5 s leaves 42.5, so 43, and 49.499 s leaves 0.501, so 1. The
    // text has two decimals without trailing zeros: 12.345 becomes 12.35 and 7.000 becomes 7. From
    // 100 s on it shows whole seconds, and 99.996 already rounds up to 100. A negative time counts
    // as zero.
    for (auto c : std::vector<Case>{{7500, 43, "7.5s"},
                                    {12345, 38, "12.35s"},
                                    {12344, 38, "12.34s"},
                                    {99996, 0, "100s"},
                                    {99994, 0, "99.99s"},
                                    {123400, 0, "123s"},
                                    {7000, 43, "7s"},
                                    {5, 50, "0.01s"},
                                    {0, 50, "0s"},
                                    {50499, 0, "50.5s"},
                                    {49499, 1, "49.5s"},
                                    {-20, 50, "0s"}}) {
        EXPECT_EQ(PlayProcess::timeBonus(c.ms), c.bonus) << c.ms;
        EXPECT_EQ(PlayProcess::timeText(c.ms), c.text) << c.ms;
    }
}

TEST_F(PlayProcessTest, TheTimeBadgeAndTheRecord) {
    enter();
    untilPlaying();
    answerAt(7500, "cat");
    // The record is kept in seconds, while the answer is timed in milliseconds.
    EXPECT_DOUBLE_EQ(data->fastestTolvo(), 7.5);
    host.advance(800);
    EXPECT_TRUE(section->timeStamp->visible());
    EXPECT_EQ(text(section->timeStamp->child<platform::TextField>("timeStamp")), "7.5s");
    const double x0 = section->timeStamp->x();
    host.runFrames(60);
    // The badge drifts one unit to the right per frame and has gone by the end of these 60 frames.
    EXPECT_NEAR(section->timeStamp->x(), x0 + 60, 1e-6);
    EXPECT_FALSE(section->timeStamp->visible());

    // As fast as the record: the record stays; 500 s or more: no record, no badge.
    for (std::int64_t ms : {7500, 500000, 600000}) {
        // A record of 900 would be beaten by both 500 s and 600 s, so if it stays, the limit of
        // 500 s is the reason. For 7.5 s the record is set equal, as a tie must not replace it.
        data->setFastestTolvo(ms == 7500 ? 7.5 : 900);
        section->nextFromSolved();
        untilPlaying();
        answerAt(ms, "cat");
        host.advance(800);
        EXPECT_EQ(section->timeStamp->visible(), ms < 500000) << ms;
        EXPECT_DOUBLE_EQ(data->fastestTolvo(), ms == 7500 ? 7.5 : 900) << ms;
    }
}

TEST_F(PlayProcessTest, AMissHalvesTheChainAndKeepsTheMultiplier) {
    struct Case {
        int before, after;
    };
    enter();
    untilPlaying();
    data->setMultiplier(7);
    // Halving rounds up, so 5 becomes 3 and a chain of 1 stays at 1; 0 stays at 0.
    for (auto c : std::vector<Case>{{0, 0}, {1, 1}, {2, 1}, {5, 3}, {150, 75}}) {
        data->setSequence(c.before);
        answerAt(0, "dog");
        EXPECT_EQ(data->sequence(), c.after) << c.before;
        // After a miss the badge shows the halved chain, while the stored multiplier keeps its 7
        // until the next solve sets it.
        EXPECT_EQ(badge(), "x" + std::to_string(c.after));
        EXPECT_EQ(section->multiplier->child<platform::MovieClip>("star")->currentFrame(), 2);
        EXPECT_EQ(data->multiplier(), 7);
    }
    // The same riddle stays open after a miss, so five wrong answers can follow one another
    // without a new replay.
    EXPECT_TRUE(section->solveBox->visible());
    EXPECT_EQ(tracked("play/TolvoFailed"), 5);
}

TEST_F(PlayProcessTest, APassResetsTheChainAndTellsTheServer) {
    enter();
    untilPlaying();
    data->setSequence(9);
    ASSERT_TRUE(host.tap(*section->solveBox->bPass));
    // A pass puts the chain at 1 and not at 0, so the next solve makes it 2 and already pays
    // double, as the end of this test shows.
    EXPECT_EQ(data->sequence(), 1);
    EXPECT_EQ(badge(), "x1");
    EXPECT_EQ(data->currTolvo, nullptr);
    EXPECT_EQ(reportsTo(riddle::RemoteMethods::PASSED_TOLVO), 1u);
    // The argument is the number 10000, though the record holds the id as text.
    EXPECT_EQ(conn->calls()[conn->callsTo(riddle::RemoteMethods::PASSED_TOLVO)[0]].args, nlohmann::json::array({10000}));
    untilPlaying();
    answerAt(1000, "cat");
    EXPECT_EQ(data->sequence(), 2);
    EXPECT_EQ(data->multiplier(), 2);
}

TEST_F(PlayProcessTest, TheResultPanelsReportReportsTheSolvedRiddleOnce) {
    enter();
    untilPlaying();
    answerAt(1000, "cat");
    host.advance(1000);
    const int chain = data->sequence();
    ASSERT_TRUE(host.tap(*section->solved->bReport));
    // The second tap must have no effect. Its own result is not checked; the single report and the
    // single event below show it.
    host.tap(*section->solved->bReport);
    EXPECT_EQ(data->bannedTolvo(), std::vector<int>{10000});
    ASSERT_EQ(reportsTo(riddle::RemoteMethods::REPORT_ABUSE), 1u);
    EXPECT_EQ(conn->calls()[conn->callsTo(riddle::RemoteMethods::REPORT_ABUSE)[0]].args, nlohmann::json::array({10000}));
    EXPECT_EQ(tracked("play/TolvoBanned"), 1);
    // The result stays as it was; Next goes on.
    EXPECT_EQ(data->sequence(), chain);
    EXPECT_TRUE(section->solved->visible());
    ASSERT_TRUE(host.tap(*section->solved->bNext));
    untilPlaying();
    answerAt(1000, "cat");
    host.advance(1000);
    // The button was used up by the riddle before, so it has to be enabled again when a new result
    // is shown.
    EXPECT_TRUE(section->solved->bReport->enabled());
    ASSERT_TRUE(host.tap(*section->solved->bReport));
    EXPECT_EQ(data->bannedTolvo(), (std::vector<int>{10000, 10001}));
}

TEST_F(PlayProcessTest, ComingBackDuringASlideLetsItEndInItsOwnTime) {
    auto counting = std::make_shared<CountingPlay>();
    section = counting;
    section->setPosition(480, 300);
    enter();
    untilPlaying();
    answerAt(1000, "cat");
    // The result panel is under way 0.25 s after the solve; away and back at once.
    host.advance(300);
    // Makes sure the slide really is under way; without that the rest of the test would prove
    // nothing.
    ASSERT_TRUE(platform::Tweener::main().isTweening(section->solved.get()));
    leave();
    enter();
    host.advance(150);  // the section's own layout has run
    // Coming back lays the section out again, which must neither finish the running slide early
    // nor place the panel.
    EXPECT_EQ(counting->ready, 0);
    EXPECT_TRUE(platform::Tweener::main().isTweening(section->solved.get()));
    host.advance(700);
    // Exactly one: the slide's end is neither lost by leaving nor reported a second time by coming
    // back.
    EXPECT_EQ(counting->ready, 1);
    EXPECT_DOUBLE_EQ(section->solved->x(), section->solvedPos.x);
    EXPECT_DOUBLE_EQ(section->solved->y(), section->solvedPos.y);

    // The answer panel leaving the same way still ends hidden, off the screen.
    ASSERT_TRUE(host.tap(*section->solved->bNext));
    untilPlaying();
    ASSERT_TRUE(host.tap(*section->solveBox->bPass));
    host.advance(200);
    leave();
    enter();
    host.advance(150);
    EXPECT_TRUE(section->solveBox->visible());
    host.advance(700);
    EXPECT_FALSE(section->solveBox->visible());
    // The panel goes out to the left by two layout widths, the mirror image of where it comes in.
    EXPECT_DOUBLE_EQ(section->solveBox->x(), -2 * 960 + section->solveBoxPos.x);
}

TEST_F(PlayProcessTest, AReportSkipsTheRiddleAndKeepsTheChain) {
    enter();
    untilPlaying();
    data->setSequence(4);
    ASSERT_TRUE(host.tap(*section->solveBox->bReport));
    // Unlike a pass, which would set the chain to 1, a report leaves it at 4.
    EXPECT_EQ(data->sequence(), 4);
    EXPECT_EQ(data->currTolvo, nullptr);
    EXPECT_EQ(reportsTo(riddle::RemoteMethods::REPORT_ABUSE), 1u);
    EXPECT_EQ(data->bannedTolvo(), std::vector<int>{10000});
    untilPlaying();
    // The next riddle starts with the prompt in the answer field.
    EXPECT_EQ(section->solveBox->inputBox->text(), game::Copies::getCopy("defaultInputSolve"));
}

TEST_F(PlayProcessTest, NextClearsTheCardsAndPlaysTheNextRiddle) {
    enter();
    // Entering asks for the filters once, which the listener registered in `SetUp` counts.
    EXPECT_EQ(filterCalls, 1);
    untilPlaying();
    answerAt(2000, "cat");
    EXPECT_EQ(reportsTo(riddle::RemoteMethods::SOLVED_TOLVO), 1u);
    host.advance(1000);
    ASSERT_TRUE(section->solved->visible());
    EXPECT_FALSE(section->solveBox->visible());
    ASSERT_TRUE(host.tap(*section->solved->bNext));
    EXPECT_EQ(data->currTolvo, nullptr);
    untilPlaying();
    // One piece means the solved riddle's card has gone; had it stayed, there would be two.
    EXPECT_EQ(section->drawTolvo->pieceCount(), 1u);
    EXPECT_EQ(std::string(data->currTolvoNode().attribute("id").as_string()), "10001");
    EXPECT_FALSE(section->solved->visible());
}

TEST_F(PlayProcessTest, LeavingDuringTheResultKeepsIt) {
    enter();
    untilPlaying();
    answerAt(2000, "cat");
    host.advance(1000);
    leave();
    // A long wait off the display, so a step still pending from the result would have had time to
    // run.
    host.advance(5000);
    enter();
    host.advance(1000);
    EXPECT_TRUE(section->solved->visible());
    EXPECT_EQ(std::string(data->currTolvoNode().attribute("id").as_string()), "10000");
    ASSERT_TRUE(host.tap(*section->solved->bNext));
    untilPlaying();
    // Riddle 10001 follows directly, so coming back during the result did not use up a riddle.
    EXPECT_EQ(std::string(data->currTolvoNode().attribute("id").as_string()), "10001");
}

TEST_F(PlayProcessTest, WithNoCategoryTheNoRiddlePanelShowsUntilOneIsTicked) {
    data->setFilterArray({false, false, false});
    enter();
    host.advance(800);
    ASSERT_TRUE(section->noTolvo->visible());
    EXPECT_FALSE(section->loadingTolvo->visible());
    EXPECT_EQ(text(section->noTolvo->child<platform::TextField>("box")), game::Copies::getCopy("errorMessages", 1));
    auto* retry = section->noTolvo->getChildByName("bRetry");
    ASSERT_TRUE(host.tap(*retry));
    // Nothing has changed in the filter, so the retry fails again and the panel is still there.
    // This is the second of the two errors counted below.
    EXPECT_TRUE(section->noTolvo->visible());
    EXPECT_EQ(tracked("play/TolvoError"), 2);
    data->setFilterArray({true, false, false});
    ASSERT_TRUE(host.tap(*retry));
    EXPECT_FALSE(section->noTolvo->visible());
    untilPlaying();
    // Both retries are counted, the one that failed and the one that worked.
    EXPECT_EQ(tracked("play/TolvoRetryLoad"), 2);
}

TEST_F(PlayProcessTest, ARiddleOfAnotherLanguageIsNotReplayed) {
    auto doc = std::make_shared<pugi::xml_document>();
    auto t = doc->append_child("tolvo");
    t.append_attribute("id") = "5";
    // The riddles in use are English, so this Spanish one, set as the current riddle before
    // entering, has to be dropped in favour of the first of the set.
    t.append_attribute("lan") = "es";
    t.append_child("solution").text() = "gato";
    t.append_child("drawing").text() = "0A1,1:2,2";
    data->currTolvo = doc;
    enter();
    untilPlaying();
    EXPECT_EQ(std::string(data->currTolvoNode().attribute("id").as_string()), "10000");
}

TEST_F(PlayProcessTest, StaleStepsDoNothing) {
    // Leaving and coming back within the half second asks for one riddle, not two.
    enter();
    // Leaves before the half second is over, while the request for a riddle is still pending.
    host.advance(200);
    leave();
    enter();
    untilPlaying();
    host.advance(3000);
    // One riddle taken from the first category. A leftover step from the first entry would have
    // made it two.
    EXPECT_EQ(data->tutorialTolvos()[0], 1);

    // The way to the language screen: the reset cancels what is pending.
    section->solveBox->setVisible(false);
    leave();
    enter();
    host.advance(500);  // the next riddle is on its way, its panel due 1 s later
    section->solveBox->setVisible(false);
    section->solved->setVisible(false);
    section->reset();
    data->clear();
    // The value is read after the reset. If a pending step still showed the panel, the timer would
    // start anew and differ at the end.
    const auto initialTimer = section->initialTimer;
    host.advance(3000);
    EXPECT_FALSE(section->solveBox->visible());
    EXPECT_EQ(section->initialTimer, initialTimer);

    // A panel step left over from a riddle that has gone does nothing.
    data->init(0);
    data->setFilterArray({true, false, false});
    leave();
    enter();
    host.advance(600);
    // The riddle is taken away between the start of its replay and the step that shows the panel,
    // so that step runs with no current riddle.
    data->currTolvo.reset();
    host.advance(2000);
    EXPECT_FALSE(section->solveBox->visible());
}

TEST_F(PlayProcessTest, ChecksRestartOnlyForADifferentRiddle) {
    enter();
    untilPlaying();
    answerAt(0, "dog");
    answerAt(0, "cow");
    // Two different wrong answers to one riddle make two attempts.
    EXPECT_EQ(data->currTolvoAttempts(), 2);
    // The same riddle shown again (the section came back before its panel showed) keeps its count.
    leave();
    section->solveBox->setVisible(false);
    enter();
    untilPlaying();
    EXPECT_EQ(std::string(data->currTolvoNode().attribute("id").as_string()), "10000");
    EXPECT_EQ(data->currTolvoAttempts(), 2);
    ASSERT_TRUE(host.tap(*section->solveBox->bPass));
    untilPlaying();
    answerAt(0, "dog");
    // A count of 1 and not 3: the riddle after the pass starts its own count.
    EXPECT_EQ(data->currTolvoAttempts(), 1);
}

TEST_F(PlayProcessTest, PanelsDockAtTheBottomAndTheDrawingFillsTheRest) {
    enter();
    host.advance(200);
    // At 960 x 600 the wide answer panel, 776 x 184.5 with its shadow from (-394, -50),
    // is centred and stands 20 above the bottom edge.
    EXPECT_NEAR(section->solveBoxPos.x, 6, 1e-6);
    // The layout runs from -300 to 300, so the panel's bottom edge is at 280 and its top edge at
    // 280 - 184.5 = 95.5. The content begins 50 above the panel's origin, which puts the origin at
    // 145.5. Across, the left edge is at -388 and the content begins at -394, which gives 6.
    EXPECT_NEAR(section->solveBoxPos.y, 145.5, 1e-6);
    // The drawing gets the whole room from 140 below the top to the panel's top edge at 95.5.
    EXPECT_NEAR(section->drawTolvo->y(), -32.25, 1e-6);
    // The room runs from -300 + 140 = -160 down to 95.5, which is 255.5 high, and its middle is at
    // -32.25.
    EXPECT_NEAR(section->drawTolvo->verticalSpace(), 255.5, 1e-6);
    EXPECT_NEAR(section->solvedPos.x, 0, 1e-6);
    EXPECT_NEAR(section->solvedPos.y, 31.5, 1e-6);
    EXPECT_FALSE(section->solved->compact);
    EXPECT_NEAR(section->timeStampPos.x, 135, 1e-9);
    EXPECT_NEAR(section->timeStampPos.y, -41.5, 1e-9);
    // The two panels sit at child positions 2 and 5.
    EXPECT_EQ(section->getChildIndex(section->solveBox.get()), PlayProcess::SOLVE_BOX_INDEX);
    // The indices are checked because a changed order of children would alter which panel covers
    // which.
    EXPECT_EQ(section->getChildIndex(section->solved.get()), PlayProcess::SOLVED_INDEX);
}

TEST_F(PlayProcessTest, TheNoHintPointsPopUpLiesOverEverything) {
    data->setHintPoints(1);
    enter();
    untilPlaying();
    ASSERT_TRUE(host.tap(*section->solveBox->bHint));
    auto* popup = section->noHintPoints.get();
    ASSERT_EQ(popup->parent(), root.get());
    EXPECT_EQ(root->getChildIndex(popup), root->numChildren() - 1);
    EXPECT_EQ(text(popup->child<platform::TextField>("box1")), game::Copies::getCopy("noHintPoints1"));
    ASSERT_TRUE(host.tap(*popup->getChildByName("bClose")));
    EXPECT_EQ(popup->parent(), nullptr);
    section->closeNoHintBox();  // closing when shut is harmless
    host.tap(*section->solveBox->bHint);
    ASSERT_NE(popup->parent(), nullptr);
    answerAt(0, "dog");  // any outcome closes it
    EXPECT_EQ(popup->parent(), nullptr);

    // Open when the section leaves: it does not stay over the next screen.
    section->closeNoHintBox();
    section->showNoHintBox();
    ASSERT_NE(popup->parent(), nullptr);
    leave();
    EXPECT_EQ(popup->parent(), nullptr);
}

TEST_F(PlayProcessTest, LeavingCancelsTheMultiplierBadge) {
    enter();
    untilPlaying();
    answerAt(1000, "cat");
    leave();
    // The badge would have appeared within 300 ms of the solve, so 500 ms is enough to show that
    // leaving cancelled it.
    host.advance(500);
    EXPECT_FALSE(section->multiplier->visible());
}

TEST_F(PlayProcessTest, ACelebrationIsABurstThatTakesNoTouches) {
    enter();
    section->generateCelebration();
    ASSERT_EQ(section->confettiHolder->numChildren(), 1);
    // The lookup goes by name, so the name is taken from the holder's first child; a child of
    // another type would give null.
    auto* burst = section->confettiHolder->child<game::Confetti>(section->confettiHolder->getChildAt(0)->name());
    ASSERT_NE(burst, nullptr);
    // Both switches are needed: one covers the burst itself, the other the pieces inside it.
    // Either left on could catch taps meant for the panels.
    EXPECT_FALSE(burst->mouseEnabled());
    EXPECT_FALSE(burst->mouseChildren());
    EXPECT_EQ(burst->pieces(), 75);
}

}  // namespace

namespace {

// Tracks one round of play through `CountingPlay`, whose overrides are reached by taps, timers and
// the section's calls to itself.
TEST_F(PlayProcessTest, OverridesReceiveTheSectionsEventsAndSteps) {
    auto counting = std::make_shared<CountingPlay>();
    section = counting;
    section->setPosition(480, 300);
    enter();
    EXPECT_EQ(counting->inits, 1);
    untilPlaying();
    EXPECT_EQ(counting->solveBoxes, 1);
    answerAt(0, "dog");
    EXPECT_EQ(counting->fails, 1);
    ASSERT_TRUE(host.tap(*section->solveBox->bHint));
    // The tap arrives at the override, which does not open the pop-up, so the answer panel stays
    // free for the next answer.
    EXPECT_EQ(counting->hints, 1);
    answerAt(1000, "cat");
    host.advance(1000);
    EXPECT_EQ(counting->ready, 1);
    ASSERT_TRUE(host.tap(*section->solved->bNext));
    EXPECT_EQ(counting->nexts, 1);
    untilPlaying();
    // Two showings for two riddles: the wrong answer in between did not bring the panel in again.
    EXPECT_EQ(counting->solveBoxes, 2);
}

}  // namespace
