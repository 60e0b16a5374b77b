/*
 * Plays the first riddle through a headless host and checks which tutorial pages come, what they
 * point at and which buttons are on meanwhile. The stage, playStage(), goes from 0 to 1 with the
 * first solve, to 2 at the end of the awards tour and to 3 after the button tour; the flags
 * "someFailed" and "someHint" separately mark the pages for the first miss and the first hint as
 * seen. The helpers build on each other: play() comes first, then pastFirstPages(), then
 * pastFirstMissPages(), since Hint is off until a miss. Time passes only as the tests advance the
 * clock, so long waits for the drawing cost little.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShellFixture.h"
#include "TutorialPages.h"
#include "game/Copies.h"
#include "game/InteractiveTutorial.h"
#include "game/frontend/MultiLanguageButton.h"
#include "game/header/Header.h"
#include "game/sections/TutorializedPlayProcess.h"
#include "game/sections/play/DrawTolvo.h"
#include "game/sections/play/Filters.h"
#include "game/sections/play/SolveBox.h"
#include "game/sections/play/Solved.h"
#include "game/utils/FileObject.h"
#include "platform/text/TextField.h"
#include "platform/tween/Tweener.h"

using namespace testing_support;
using game::InteractiveTutorial;
using game::MultiLanguageButton;

namespace {

// A player past the welcome, in the play section for the first time; the
// riddles are the built-in ones, so no server is needed.
class PlayTutorialTest : public ShellFixture {
protected:
    // The status file is written here but the game is entered later, in play(), so a test can
    // still replace the file before that.
    void SetUp() override {
        tutorialDone = false;
        ShellFixture::SetUp();
        pages.host = host.get();
        writeFile(privateFile("tutorial.txt"), R"({"main":1})");
    }
    void play() {
        enterGame(0);
        go("playProcess");
    }
    game::TutorializedPlayProcess& section() { return *main->playProcess; }
    game::SolveBox& box() { return *section().solveBox; }
    InteractiveTutorial* bubble() { return section().tutorial.get(); }
    game::FileObject& progress() { return *game::Data::data->tutorialStatus; }
    int stage() { return game::TutorializedPlayProcess::playStage(); }
    TutorialPages pages{nullptr, [this] { return bubble(); }, [this](double ms) { advance(ms); }};
    std::string page() { return pages.page(); }
    // The limit is in milliseconds of the host's clock, looked at in steps of 100.
    bool untilPage(const char* key, int limitMs = 90000) { return pages.until(key, limitMs); }
    void tapBubble() { pages.tap(); }
    // Sends one answer the way a player does, except that the text is set directly instead of
    // typed. A failed ASSERT leaves only this helper; the calling test runs on with the failure
    // recorded.
    void answer(const std::string& text) {
        ASSERT_TRUE(host->tap(*box().inputBox));
        box().inputBox->setText(text);
        ASSERT_TRUE(host->tap(*box().bOk));
    }
    // Read from the current riddle, so the tests need not know which one comes up. Ask for it
    // before answering, while that riddle is still the current one.
    std::string solution() { return game::Data::data->currTolvoNode().child("solution").text().as_string(); }
    // Off means taking no input; the dimming is checked separately, through alpha.
    static bool off(const MultiLanguageButton* b) { return !b->mouseEnabled(); }
    // A first miss, then through its pages: Hint is on from here.
    void pastFirstMissPages() {
        answer("zzzzzzzz");
        ASSERT_TRUE(untilPage("tutorialFail_1", 2000));
        // One tap for each of the four pages, the fourth being "tutorialFail_4a"; the last tap
        // gives the bubble back.
        for (int i = 0; i < 4; ++i) tapBubble();
        ASSERT_EQ(bubble(), nullptr);
    }
    // Through the first riddle's pages.
    void pastFirstPages() {
        // The result can be dropped here, as a page that never comes records its own failure.
        untilPage("tutorialPlay1_1");
        tapBubble();
        tapBubble();
        advance(300);
    }
};

TEST_F(PlayTutorialTest, FirstRiddleKeepsTheOtherButtonsOffAndExplainsOnceDrawn) {
    play();
    advance(1500);
    ASSERT_TRUE(box().visible());
    EXPECT_LT(main->headerFilters->y(), 0) << "the filter bar stays out of view";
    EXPECT_TRUE(off(box().bOk));
    // OK takes no input yet but is not dimmed, unlike the three buttons below, which are both off
    // and faded to 0.3.
    EXPECT_EQ(box().bOk->alpha(), 1);
    for (auto* b : {box().bPass, box().bReport, box().bHint}) {
        EXPECT_TRUE(off(b));
        EXPECT_DOUBLE_EQ(b->alpha(), 0.3);
    }
    EXPECT_EQ(bubble(), nullptr);
    // The page waits for the drawing to end, hence the default limit of 90 seconds.
    ASSERT_TRUE(untilPage("tutorialPlay1_1"));
    EXPECT_FALSE(off(box().bOk));
    EXPECT_TRUE(bubble()->coverUp());
    tapBubble();
    EXPECT_TRUE(pages.showing("tutorialPlay1_2"));
    tapBubble();
    EXPECT_EQ(bubble(), nullptr);
    // Reading the pages does not move the stage; the solve does.
    EXPECT_EQ(stage(), 0);
}

TEST_F(PlayTutorialTest, FirstSolveAwardsTourThenButtonTour) {
    play();
    pastFirstPages();
    answer(solution());
    EXPECT_EQ(stage(), 1);
    EXPECT_EQ(eventCount("tutorial/First solved"), 1);
    for (auto* b : {box().bPass, box().bReport, box().bHint}) EXPECT_FALSE(off(b));

    auto& s = *section().solved;
    // One expected page: its copy key, what the bubble points at (null for nothing) and the
    // bubble's offset from it.
    struct Step {
        const char* key;
        platform::DisplayObject* target;
        int offx, offy;
    };
    // The keys go from 6 straight to 8. The list must name the pages in the order shown, without
    // gaps: the wait for a page does not tap, so an unlisted page in between would hold the loop
    // until the limit.
    const Step awards[] = {
        {"tutorialSolved_1", nullptr, 0, 0},           {"tutorialSolved_2", s.cScore(), 10, -70},
        {"tutorialSolved_3", s.cScore(), 10, -70},     {"tutorialSolved_4", s.cBonus(), 10, -70},
        {"tutorialSolved_5", s.hintBar(), 50, -50},    {"tutorialSolved_6", s.hintBar(), 50, -50},
        {"tutorialSolved_8", s.bReport, -50, -55},     {"tutorialSolved_9", s.bNext, -20, -75},
    };
    for (const auto& step : awards) {
        ASSERT_TRUE(untilPage(step.key, 3000));
        EXPECT_EQ(bubble()->target(), step.target) << step.key;
        EXPECT_EQ(bubble()->offx, step.offx) << step.key;
        EXPECT_EQ(bubble()->offy, step.offy) << step.key;
        // The last page is left standing, because it waits for the Next button and not for a tap
        // on the bubble.
        if (std::string(step.key) != "tutorialSolved_9") tapBubble();
    }
    // The stage has moved on while the last page still shows, before Next is pressed.
    EXPECT_EQ(stage(), 2);
    EXPECT_EQ(eventCount("tutorial/Awards screen"), 1);
    EXPECT_TRUE(bubble()->eventMode());
    tapBubble();
    EXPECT_TRUE(pages.showing("tutorialSolved_9")) << "the last page does not turn";

    // Keeps the bubble alive after the section has dropped it, to see that it also leaves the
    // display tree.
    auto held = section().tutorial;
    ASSERT_TRUE(host->tap(*s.bNext));
    EXPECT_EQ(bubble(), nullptr);
    advance(300);
    EXPECT_EQ(held->parent(), nullptr);

    // Checked before the table is built from the same lookups: a missing control would give a null
    // target, which would pass for a page that points at nothing.
    for (const char* name : {"f1", "fSafe", "headerDecoration", "cHintPoints"})
        ASSERT_NE(main->headerControl(name), nullptr) << name;
    const Step buttons[] = {
        {"tutorialPlay2_1", nullptr, 0, 0},
        {"tutorialPlay2_2", nullptr, 0, 0},
        {"tutorialPlay2_3", box().bPass, -20, -75},
        {"tutorialPlay2_4", box().bPass, -20, -75},
        {"tutorialPlay2_6", box().bReport, -50, -55},
        {"tutorialPlay2_7", main->headerControl("f1"), -50, 80},
        {"tutorialPlay2_8", main->headerControl("fSafe"), -60, 70},
        {"tutorialPlay2_9", main->headerControl("headerDecoration"), 140, 60},
        {"tutorialPlay2_10", nullptr, 0, 0},
    };
    for (const auto& step : buttons) {
        ASSERT_TRUE(untilPage(step.key, 8000));
        EXPECT_EQ(bubble()->target(), step.target) << step.key;
        EXPECT_EQ(bubble()->offx, step.offx) << step.key;
        EXPECT_EQ(bubble()->offy, step.offy) << step.key;
        // Here the last page turns on a tap as well, which ends the tour and sets stage 3.
        tapBubble();
    }
    EXPECT_EQ(bubble(), nullptr);
    EXPECT_EQ(stage(), 3);
    EXPECT_EQ(eventCount("tutorial/Complete"), 1);
    EXPECT_EQ(main->headerFilters->y(), 48) << "the filter bar came in for the tour";
}

// Follows the four pages of the first miss. Buttons come back in steps: Hint with the miss itself,
// Pass when the last page is tapped away, Report not before the solve.
TEST_F(PlayTutorialTest, FirstMissExplainsTheBadgeAndRecommendsHint) {
    play();
    pastFirstPages();
    answer("zzzzzzzz");
    // Hint is back at once, before any page.
    EXPECT_FALSE(off(box().bHint));
    ASSERT_TRUE(untilPage("tutorialFail_1", 2000));
    tapBubble();
    tapBubble();
    ASSERT_TRUE(untilPage("tutorialFail_3", 2000));
    EXPECT_EQ(bubble()->target(), box().matchBox.get());
    // Long enough for the badge to have gone by itself if the page did not hold it.
    advance(3500);
    EXPECT_NEAR(bubble()->arrow->rotation(), 45, 0.01);
    EXPECT_EQ(box().matchBox->alpha(), 1) << "the badge stays up while the pages speak of it";
    tapBubble();
    ASSERT_TRUE(untilPage("tutorialFail_4a", 2000));
    EXPECT_EQ(bubble()->target(), box().bHint);
    EXPECT_TRUE(progress().get("someFailed").get<bool>());
    EXPECT_EQ(eventCount("tutorial/First fail"), 1);
    // The fourth page points at Hint and no longer at the badge, so the badge may fade while that
    // page is still up.
    advance(600);
    EXPECT_EQ(box().matchBox->alpha(), 0);
    EXPECT_TRUE(off(box().bPass));
    tapBubble();
    EXPECT_FALSE(off(box().bPass));
    EXPECT_TRUE(off(box().bReport)) << "Report waits for the solve";
    EXPECT_EQ(bubble(), nullptr);
    // Seen once: the next miss shows nothing.
    answer("yyyyyyyy");
    advance(1500);
    EXPECT_EQ(bubble(), nullptr);
}

// The hint's pages need a miss first, since Hint is off until then. The third one points at the
// hint points in the header, and tapping it away closes the set with "someHint" true.
TEST_F(PlayTutorialTest, FirstHintExplainsHintPoints) {
    play();
    pastFirstPages();
    pastFirstMissPages();
    ASSERT_TRUE(host->tap(*box().bHint));
    ASSERT_TRUE(untilPage("tutorialHint_1", 2000));
    tapBubble();
    tapBubble();
    ASSERT_TRUE(untilPage("tutorialHint_3", 2000));
    EXPECT_EQ(bubble()->target(), main->headerControl("cHintPoints"));
    EXPECT_EQ(bubble()->offx, -10);
    EXPECT_EQ(bubble()->offy, 100);
    tapBubble();
    EXPECT_EQ(bubble(), nullptr);
    EXPECT_TRUE(progress().get("someHint").get<bool>());
    EXPECT_EQ(eventCount("tutorial/First hint"), 1);
}

TEST_F(PlayTutorialTest, LeavingBeforeTheFirstHintPagesPutsNoBubbleOverTheMenu) {
    play();
    pastFirstPages();
    // After the first miss Hint is on: the tap buys the first hint, whose pages come a moment later.
    pastFirstMissPages();
    ASSERT_FALSE(off(box().bHint));
    // Points and level are noted before the tap, to prove that a hint was really bought and that
    // its pages are therefore on their way.
    const int points = game::Data::data->hintPoints();
    const int level = box().hintLevel;
    ASSERT_TRUE(host->tap(*box().bHint));
    ASSERT_LT(game::Data::data->hintPoints(), points) << "a hint was bought";
    ASSERT_EQ(box().hintLevel, level + 1);
    // The section is left without advancing the clock after the tap, so the pages are still
    // pending at this moment.
    main->putSection("mainMenu");
    // The hint's pages were due 0.1 s after the tap: while the section slides out and the menu comes in,
    // no bubble, not even for a moment.
    for (int t = 0; t <= 2500; t += 50) {
        EXPECT_EQ(bubble(), nullptr) << t;
        // bubble() knows only the play section's own pointer. Going through the children of main
        // also finds a bubble that some other owner has put on the screen.
        for (int i = 0; i < main->numChildren(); ++i)
            EXPECT_EQ(dynamic_cast<InteractiveTutorial*>(main->getChildAt(i)), nullptr) << "a bubble at " << t;
        advance(50);
    }
    EXPECT_EQ(main->mainMenu->tutorial, nullptr);
    // The pages were not shown, so they must not count as seen.
    EXPECT_FALSE(progress().get("someHint").get<bool>());
    // Back in mid-riddle: the filter bar is sent away again and the riddle goes on.
    go("playProcess");
    EXPECT_LT(main->headerFilters->y(), 0);
    EXPECT_TRUE(box().visible());
}

TEST_F(PlayTutorialTest, ADoneTutorialLeavesThePlaySectionAlone) {
    // Replaces the file from SetUp before play() enters the game; every status in it stands at its
    // end value.
    writeFile(privateFile("tutorial.txt"),
              R"({"main":1,"playProcess":3,"someFailed":true,"someHint":true,"createProcess":3})");
    play();
    advance(1500);
    for (auto* b : {box().bOk, box().bPass, box().bReport, box().bHint}) EXPECT_FALSE(off(b));
    // A minute gives the drawing time to end, the moment at which the first pages would come.
    advance(60000);
    EXPECT_EQ(bubble(), nullptr);
    answer("zzzzzzzz");
    advance(1500);
    EXPECT_EQ(bubble(), nullptr);
    EXPECT_EQ(main->headerFilters->y(), 48);
    // Nor does a solve bring the awards tour back.
    answer(solution());
    // Looks every 100 ms, so that a bubble which came and went within the four seconds would be
    // noticed too.
    for (int t = 0; t < 4000; t += 100) {
        EXPECT_EQ(bubble(), nullptr) << t;
        advance(100);
    }
}

TEST_F(PlayTutorialTest, TheFirstRiddlesPagesBelongToTheFirstStageOnly) {
    play();
    advance(1500);
    ASSERT_TRUE(box().visible());
    // The stage moves on before the drawing ends (another riddle solved it): no pages for this one.
    progress().set("playProcess", 1);
    // Looks 240 times, every 250 ms for a minute, to cover the end of the drawing wherever it
    // falls. The ASSERT stops at the first bubble.
    for (int t = 0; t < 60000; t += 250) {
        ASSERT_EQ(bubble(), nullptr) << t;
        advance(250);
    }
    EXPECT_FALSE(off(box().bOk)) << "OK still comes on once drawn";
}

TEST_F(PlayTutorialTest, AHintBoughtJustBeforeASolveExplainsNothingOverTheResult) {
    play();
    pastFirstPages();
    pastFirstMissPages();
    ASSERT_TRUE(host->tap(*box().bHint));
    // Solved before the hint's pages were due.
    box().inputBox->setText(solution());
    // The clock is not advanced between buying the hint and solving, so the hint's pages are still
    // waiting when the result takes over.
    ASSERT_TRUE(host->tap(*box().bOk));
    for (int t = 0; t < 1000; t += 50) {
        // Looks for the hint's page and not for a null bubble, because the solve brings awards
        // pages of its own.
        EXPECT_FALSE(pages.showing("tutorialHint_1")) << t;
        advance(50);
    }
    // Still false, so the explanation is kept for a later hint.
    EXPECT_FALSE(progress().get("someHint").get<bool>());
}

}  // namespace
