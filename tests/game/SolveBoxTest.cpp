/*
 * Drives the answer panel of the play section through real taps, typed text and key presses on a
 * headless host, and checks what it sends out, what it shows and which player counters it changes.
 * A test puts a riddle into the shared player data, shows a big or small panel in a common holder,
 * and then reads the outcomes its listeners collected in order. The panel takes up a riddle when
 * it joins the display or when its init runs, so a riddle swapped under a shown panel needs an
 * init. Once an outcome such as solved, passed or banned is sent, the panel ignores input until
 * that init. Its hint bubble and match badge are siblings in the holder, which is why positions
 * are compared through the panel's scale.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "RecordingHost.h"
#include "StageFixture.h"
#include "game/Copies.h"
#include "game/frontend/MultiLanguageButton.h"
#include "game/sections/play/SolveBoxBig.h"
#include "game/sections/play/SolveBoxSmall.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"
#include "platform/input/KeyEvent.h"
#include "platform/input/SoftKeyboard.h"
#include "platform/text/TextField.h"
#include "platform/tween/Tweener.h"

namespace {

using game::SolveBox;
using platform::Event;

class SolveBoxTest : public testing_support::StageFixture {
protected:
    // The base set-up has to run first, since the holder hangs on the root it provides.
    void SetUp() override {
        StageFixture::SetUp();
        holder = std::make_shared<platform::Sprite>();
        root->addChild(holder);
    }

    // Builds the smallest riddle the panel can work with and makes it the current one. It replaces
    // the document as a whole and does not tell a panel already on show, so such tests call init()
    // afterwards.
    void give(const std::string& solution, const std::string& subcategory = "10") {
        auto doc = std::make_shared<pugi::xml_document>();
        auto t = doc->append_child("tolvo");
        t.append_attribute("id") = "77";
        // The language is read at this moment, so a test that changes data->lan does so before
        // calling give().
        t.append_attribute("lan") = game::Constants::lanArray[static_cast<std::size_t>(data->lan)].c_str();
        t.append_child("subcategory").text() = subcategory.c_str();
        t.append_child("solution").text() = solution.c_str();
        t.append_child("drawing").text() = "0A1,1:2,2";
        data->currTolvo = doc;
    }

    // Puts a fresh panel of either size on the display and records the events it sends. The riddle
    // should be given first, because joining the display prepares the panel from the current one.
    template <class Box>
    std::shared_ptr<Box> show() {
        auto box = std::make_shared<Box>();
        // The listeners are in place before the panel joins the holder, so nothing sent while it
        // is being added would be missed. Each type is captured by value, as the loop variable is
        // gone when the event arrives.
        for (const char* type : {SolveBox::CARD_SOLVED, SolveBox::CARD_FAILED, SolveBox::CARD_PASSED,
                                 SolveBox::CARD_BANNED, SolveBox::SHOW_HINT, SolveBox::NO_HINT_POINTS})
            box->addListener(type, platform::Callback::keyed(owner.get(), type, [this, type] { events.push_back(type); }));
        holder->addChild(box);
        // The screen is 960 x 600 units; the panel sits at its centre.
        holder->setPosition(480, 400);
        // The holder keeps the panel too, so it stays on show until a test removes it, even after
        // the returned pointer goes out of scope.
        return box;
    }

    // The tap comes before the text because focusing the field clears its default text. A failed
    // assertion leaves only this helper, and the calling test goes on.
    void answer(SolveBox& box, const std::string& text) {
        ASSERT_TRUE(host.tap(*box.inputBox));
        box.inputBox->setText(text);
        ASSERT_TRUE(host.tap(*box.bOk));
    }

    std::string percent(SolveBox& box) {
        return box.matchBox->template child<platform::TextField>("percentBox")->text();
    }

    // Parent of the panel and also of the bubble and the badge that the panel places beside
    // itself.
    std::shared_ptr<platform::Sprite> holder;
    // Serves only as the key the recording callbacks are registered under.
    std::shared_ptr<platform::EventDispatcher> owner = std::make_shared<platform::EventDispatcher>();
    // Outcomes and hint events in the order sent. Panels shown one after another in a test share
    // it, so loops clear it before what they measure.
    std::vector<std::string> events;
};

// Runs the whole path from typed text to event for each row. The percentage is rounded before it
// is compared with 90, which the rows on both sides of that limit pin down.
TEST_F(SolveBoxTest, AnswersMatchThroughTheFieldAndOk) {
    struct Case {
        int lan;
        std::string solution;
        std::string answer;
        bool solved;
        std::string shown;  // the badge after a miss
    };
    // The score is the share of the longer text left after the edits. "abcdefghijklmnopqXY" needs
    // two changes and one added letter to reach 20, so 17 of 20 gives 85%. "pato" and "gato" share
    // only 75% and pass by the one-edit rule. " the cat" keeps its article but is measured as 7
    // characters, 3 of them right: 42.86, shown as 43%.
    const std::vector<Case> cases = {
        {1, "El Quijote", "quijote", true, ""},
        {0, "pato", "gato", true, ""},                                       // one edit always matches
        {0, "abcdefghijklmnopqrst", "abcdefghijklmnopqXY", false, "85%"},
        {0, "abcdefghijklmnopqrst", "abcdefghijklmnopqrXY", true, ""},       // two changes in 20: 90%
        {0, "abcdefghijklmnopqrs", "abcdefghijklmnopqXY", false, "89%"},     // two changes in 19: 89.47%
        {0, std::string(200, 'a'), std::string(179, 'a') + std::string(21, 'b'), true, ""},  // 89.5 rounds to 90
        {0, "cat", " the cat", false, "43%"},                                 // a leading space keeps the article
        {0, "cat", "tiger", false, "0%"},
    };
    for (const auto& c : cases) {
        // Set before give(), which writes this language into the riddle.
        data->lan = c.lan;
        give(c.solution);
        events.clear();
        auto box = show<game::SolveBoxBig>();
        answer(*box, c.answer);
        ASSERT_EQ(events.size(), 1u) << c.answer;
        EXPECT_EQ(events[0], c.solved ? SolveBox::CARD_SOLVED : SolveBox::CARD_FAILED) << c.answer;
        if (!c.solved) {
            EXPECT_EQ(percent(*box), c.shown) << c.answer;
            // On a miss the badge hangs beside the panel, and the answer's frame turns to its
            // second picture; init() puts it back to the first.
            EXPECT_EQ(box->matchBox->parent(), holder.get());
            EXPECT_EQ(box->space()->currentFrame(), 2);
        } else {
            // The answer is kept as typed, with no article removed or case changed.
            EXPECT_EQ(data->userAnswer, c.answer);
        }
        // Takes the bubble and badge out of the holder as well, so the next row starts with it
        // empty.
        holder->removeChild(box.get());
    }
}

// OK is tapped without touching the field first, since a tap there would empty it. The untouched
// prompt then counts as a wrong answer and costs an attempt.
TEST_F(SolveBoxTest, TheDefaultTextIsCheckedLikeAnyAnswer) {
    give("cat");
    auto box = show<game::SolveBoxBig>();
    EXPECT_EQ(box->inputBox->text(), game::Copies::getCopy("defaultInputSolve"));
    ASSERT_TRUE(host.tap(*box->bOk));
    EXPECT_EQ(events, std::vector<std::string>{SolveBox::CARD_FAILED});
    EXPECT_EQ(data->attempts(), 1);
    EXPECT_EQ(data->currTolvoAttempts(), 1);
}

// The badge comes to rest 40 units above OK and later sinks by 20 while fading out. It lives in
// the holder, so offsets taken from the panel's own layout are multiplied by the panel's scale
// before its position is added.
TEST_F(SolveBoxTest, TheBadgeRisesThenSinksAfterThreeSeconds) {
    give("cat");
    auto box = show<game::SolveBoxBig>();
    answer(*box, "dog");
    const double okY = box->bOk->y();
    host.advance(600);
    EXPECT_NEAR(box->matchBox->y(), box->y() + (okY - 40) * box->scaleY(), 1e-6);
    EXPECT_NEAR(box->matchBox->alpha(), 1, 1e-9);
    EXPECT_NEAR(box->matchBox->x(), box->x() + (box->bOk->x() + 41) * box->scaleX(), 1e-6);
    // 3600 ms after the miss: the rise, the wait of three seconds and the sinking are all over by
    // now.
    host.advance(3000);
    EXPECT_NEAR(box->matchBox->alpha(), 0, 1e-9);
    EXPECT_NEAR(box->matchBox->y(), box->y() + (okY - 20) * box->scaleY(), 1e-6);
}

// Starting from 20 points, the three hints leave 18, 13 and 3. The first gives only the shape of
// the answer, the second adds its first and last letters, the third some from inside.
TEST_F(SolveBoxTest, HintsCostTwoFiveAndTenAndRevealMore) {
    give("Ice Cream");
    data->setHintPoints(20);
    auto box = show<game::SolveBoxBig>();
    const std::vector<std::pair<int, std::string>> steps = {{18, "___ _____"}, {13, "I__ ____M"}, {3, "I_E __EAM"}};
    for (const auto& [points, text] : steps) {
        ASSERT_TRUE(host.tap(*box->bHint));
        EXPECT_EQ(data->hintPoints(), points);
        EXPECT_EQ(box->hintText(), text);
        EXPECT_TRUE(box->hintBox->visible());
    }
    // Levels start at 1 and go up by one with each hint bought, so 4 means that all three are
    // spent.
    EXPECT_EQ(box->hintLevel, 4);
    EXPECT_EQ(box->bHint->child<platform::TextField>("box")->text(), " ");
    EXPECT_NEAR(box->bHint->alpha(), 0.5, 1e-9);
    EXPECT_FALSE(box->bHint->mouseEnabled());
    events.clear();
    // The button has its mouse input off, so the tap does not even land. A hint refused for lack
    // of points is different: there the tap lands and an event answers it.
    EXPECT_FALSE(host.tap(*box->bHint)) << "a spent Hint takes no tap";
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(data->hintPoints(), 3);
    // The bubble's backing follows its text.
    auto* bg = box->hintBox->getChildByName("bg");
    auto* text = box->hintBox->child<platform::TextField>("box");
    // The backing is 18 units wider than the text on each side, taken together 36, and never
    // narrower than 100, so a short answer still gets a full bubble.
    EXPECT_NEAR(bg->width(), std::max(text->textWidth() + 36, 100.0), 0.5);
}

// 7 - 2 - 5 leaves 0, and the third hint costs 10. The refusal is reported by an event and leaves
// the level, the points and the text already revealed as they were.
TEST_F(SolveBoxTest, WithSevenPointsTheThirdHintIsRefused) {
    give("cat");
    data->setHintPoints(7);
    auto box = show<game::SolveBoxBig>();
    EXPECT_TRUE(host.tap(*box->bHint));
    EXPECT_EQ(data->hintPoints(), 5);
    EXPECT_TRUE(host.tap(*box->bHint));
    EXPECT_EQ(data->hintPoints(), 0);
    events.clear();
    EXPECT_TRUE(host.tap(*box->bHint));
    EXPECT_EQ(events, std::vector<std::string>{SolveBox::NO_HINT_POINTS});
    EXPECT_EQ(box->hintLevel, 3);
    EXPECT_EQ(data->hintPoints(), 0);
    EXPECT_EQ(box->hintText(), "C_T");
}

// Letters become underscores, one for each letter even where an accented one takes two bytes in
// UTF-8. Spaces, digits and punctuation stay readable from the first hint on.
TEST_F(SolveBoxTest, HintCharactersShowAsTheyAre) {
    give("Él, 2 Óscar's!");
    data->setHintPoints(100);
    auto box = show<game::SolveBoxBig>();
    EXPECT_TRUE(host.tap(*box->bHint));
    EXPECT_EQ(box->hintText(), "__, 2 _____'_!");
    EXPECT_TRUE(host.tap(*box->bHint));
    EXPECT_TRUE(host.tap(*box->bHint));
    // Accents go; the last character is "!", so only the first letter is shown as an edge.
    EXPECT_EQ(box->hintText(), "E_, 2 O__A_'_!");
}

// Two misses and a pass, then a first-try answer. The pass clears the count of the current riddle,
// so "bird" counts as solved at the first try, while the overall count goes on to 3. The two
// misses on the passed riddle do not enter the maximum, which stays at 1.
TEST_F(SolveBoxTest, AttemptsCountPerRiddle) {
    give("cat");
    auto box = show<game::SolveBoxBig>();
    answer(*box, "dog");
    answer(*box, "cow");
    ASSERT_TRUE(host.tap(*box->bPass));
    EXPECT_EQ(data->currTolvoAttempts(), 0);
    give("bird");
    // The pass was an outcome; without this init() the next answer would be ignored.
    box->init();
    answer(*box, "bird");
    EXPECT_EQ(data->attempts(), 3);
    EXPECT_EQ(data->atFirstTry(), 1);
    EXPECT_EQ(data->maxAttempts(), 1);
    EXPECT_EQ(data->currTolvoAttempts(), 0);
}

// Enter takes the same path as OK and also drops the focus, which otherwise stays on the field
// while typing.
TEST_F(SolveBoxTest, EnterInTheFocusedFieldWorksLikeOk) {
    give("cat");
    auto box = show<game::SolveBoxBig>();
    ASSERT_TRUE(host.tap(*box->inputBox));
    EXPECT_EQ(box->inputBox->text(), "");
    host.type("cat");
    EXPECT_EQ(host.stage().focus(), box->inputBox);
    host.key(platform::Keyboard::ENTER, 13);
    EXPECT_EQ(events, std::vector<std::string>{SolveBox::CARD_SOLVED});
    EXPECT_EQ(host.stage().focus(), nullptr);
}

TEST_F(SolveBoxTest, EnterIsIgnoredOutsideTheFieldAndAfterAnOutcome) {
    give("cat");
    auto box = show<game::SolveBoxBig>();
    host.key(platform::Keyboard::ENTER, 13);  // nothing focused
    EXPECT_TRUE(events.empty());
    answer(*box, "dog");
    // With the focus gone after a miss, the field has to be tapped again before Enter means
    // anything.
    EXPECT_EQ(host.stage().focus(), nullptr);  // cleared after OK too
    ASSERT_TRUE(host.tap(*box->inputBox));
    box->inputBox->setText("cat");
    host.key(platform::Keyboard::ENTER, 13);
    EXPECT_EQ(events.back(), SolveBox::CARD_SOLVED);
    // Solved: nothing answers any more until the next init.
    const auto before = events.size();
    // The field can still be focused and the buttons still take their taps after a solved riddle.
    // What stops them is the panel's own state, so neither an event nor an attempt may come of it.
    const int attempts = data->attempts();
    ASSERT_TRUE(host.tap(*box->inputBox));
    host.key(platform::Keyboard::ENTER, 13);
    for (auto* b : {box->bOk, box->bPass, box->bReport, box->bHint}) EXPECT_TRUE(host.tap(*b));
    EXPECT_EQ(events.size(), before);
    EXPECT_EQ(data->attempts(), attempts);
    box->init();
    EXPECT_TRUE(host.tap(*box->bPass));
    EXPECT_EQ(events.back(), SolveBox::CARD_PASSED);
}

// The riddle is removed after the panel is on show, so each handler has to cope with its absence
// at the moment of the tap.
TEST_F(SolveBoxTest, WithoutARiddleNoButtonActs) {
    auto box = show<game::SolveBoxBig>();
    data->currTolvo.reset();
    const int points = data->hintPoints();
    for (auto* b : {box->bOk, box->bPass, box->bReport, box->bHint}) EXPECT_TRUE(host.tap(*b));
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(data->attempts(), 0);
    EXPECT_EQ(data->hintPoints(), points);
}

// A miss is no final outcome, so leaving and returning starts the panel over: hint level 1, price
// 2, default text, first frame and an invisible badge.
TEST_F(SolveBoxTest, ComingBackPreparesThePanelAfresh) {
    give("cat");
    auto box = show<game::SolveBoxBig>();
    EXPECT_TRUE(host.tap(*box->bHint));
    answer(*box, "dog");
    holder->removeChild(box.get());
    // Both siblings have to leave with the panel; otherwise they would stay behind in the holder
    // without it.
    EXPECT_EQ(box->hintBox->parent(), nullptr);
    EXPECT_EQ(box->matchBox->parent(), nullptr);
    holder->addChild(box);
    EXPECT_EQ(box->hintLevel, 1);
    EXPECT_EQ(box->bHint->child<platform::TextField>("box")->text(), "2");
    EXPECT_FALSE(box->hintBox->visible());
    EXPECT_EQ(box->hintBox->parent(), holder.get());
    EXPECT_EQ(box->inputBox->text(), game::Copies::getCopy("defaultInputSolve"));
    EXPECT_EQ(box->space()->currentFrame(), 1);
    EXPECT_NEAR(box->matchBox->alpha(), 0, 1e-9);
}

// The counterpart of the test above: after a final outcome, rejoining the display must not reset
// the panel, or the same riddle could be answered or charged twice. Only init() opens it again.
TEST_F(SolveBoxTest, APanelThatHasSentItsOutcomeIsNotReArmedByComingBack) {
    data->setHintPoints(20);
    for (const char* outcome : {SolveBox::CARD_SOLVED, SolveBox::CARD_PASSED, SolveBox::CARD_BANNED}) {
        give("cat");
        auto box = show<game::SolveBoxBig>();
        EXPECT_TRUE(host.tap(*box->bHint));
        events.clear();
        // These compare pointers, not text, which works because outcome was copied from the same
        // constants.
        if (outcome == SolveBox::CARD_SOLVED) answer(*box, "cat");
        if (outcome == SolveBox::CARD_PASSED) {
            EXPECT_TRUE(host.tap(*box->bPass));
        }
        if (outcome == SolveBox::CARD_BANNED) {
            EXPECT_TRUE(host.tap(*box->bReport));
        }
        ASSERT_EQ(events, std::vector<std::string>{outcome});
        // Away and back while it slides out.
        holder->removeChild(box.get());
        holder->addChild(box);
        EXPECT_TRUE(box->resolved()) << outcome;
        // One hint was bought, so the level is 2; a reset on the way back would show 1.
        EXPECT_EQ(box->hintLevel, 2) << outcome;
        const int attempts = data->attempts(), points = data->hintPoints();
        events.clear();
        answer(*box, "cat");
        // The points left here are 18, 16 and 14 in the three rounds, enough for the second hint
        // at 5. That nothing happens is therefore due to the panel being resolved, not to a lack
        // of points.
        EXPECT_TRUE(host.tap(*box->bHint));
        EXPECT_TRUE(events.empty()) << outcome;
        EXPECT_EQ(data->attempts(), attempts) << outcome;
        EXPECT_EQ(data->hintPoints(), points) << outcome;
        // The section prepares it for the next riddle.
        box->init();
        EXPECT_FALSE(box->resolved());
        EXPECT_EQ(box->hintLevel, 1);
        holder->removeChild(box.get());
    }
}

// Forces each level by hand, including 5, which buying never reaches. Levels 1 to 3 get the button
// back at full opacity; from 4 on it stays off at half. The 100 points cover the 17 spent, so no
// tap is refused for its price.
TEST_F(SolveBoxTest, HintComesBackOnlyWhileAHintIsLeftToBuy) {
    give("cat");
    data->setHintPoints(100);
    auto box = show<game::SolveBoxBig>();
    for (int level = 1; level <= 5; ++level) {
        box->init();
        box->hintLevel = level;
        // Switched off first, so that hintBack() has something to undo.
        box->bHint->disable();
        box->hintBack();
        const bool back = level < SolveBox::MAX_HINT_LEVEL;
        EXPECT_EQ(box->bHint->mouseEnabled(), back) << level;
        EXPECT_NEAR(box->bHint->alpha(), back ? 1 : 0.5, 1e-9) << level;
        // At level 4 or more a tap buys nothing, even on a button switched on by hand.
        box->bHint->setMouseEnabled(true);
        events.clear();
        EXPECT_TRUE(host.tap(*box->bHint));
        EXPECT_EQ(events.empty(), !back) << level;
        EXPECT_EQ(box->hintLevel, back ? level + 1 : level) << level;
    }
}

// In both layouts of both panels the hint bubble, even for a long answer,
// leaves the subcategory line readable.
TEST_F(SolveBoxTest, TheHintBubbleLeavesTheSubcategoryLineClear) {
    struct Case {
        bool big;
        int w, h;
    };
    data->setHintPoints(100);
    for (auto c : std::vector<Case>{{true, 960, 600}, {true, 800, 700}, {false, 800, 480}, {false, 480, 800}}) {
        SCOPED_TRACE(std::string(c.big ? "big " : "small ") + std::to_string(c.w) + "x" + std::to_string(c.h));
        give("the lord of the rings");
        std::shared_ptr<SolveBox> box;
        if (c.big)
            box = show<game::SolveBoxBig>();
        else
            box = show<game::SolveBoxSmall>();
        box->categoryBox->setText("a movie with a long name");
        // The layout is set before the hint is bought, so the bubble is placed for the size under
        // test.
        box->setScreenSize(c.w, c.h);
        ASSERT_TRUE(host.tap(*box->bHint));
        ASSERT_TRUE(box->hintBox->visible());
        const auto bubble = box->hintBox->getChildByName("bg")->getBounds(&host.stage());
        auto* line = box->categoryBox;
        // Uses the width of the text itself, since the field's box can be wider than what is drawn
        // in it.
        const auto text = platform::Rect{line->x(), line->y(), line->textWidth(), line->boxHeight()};
        // The line's corners are in the panel's scaled coordinates and the bubble's bounds in the
        // stage's. Both corners are mapped to the stage so that the two rectangles can be
        // compared.
        const auto a = box->localToGlobal({text.left(), text.top()});
        const auto z = box->localToGlobal({text.right(), text.bottom()});
        const platform::Rect onStage{a.x, a.y, z.x - a.x, z.y - a.y};
        EXPECT_TRUE(bubble.intersected(onStage).isEmpty())
            << "bubble " << bubble.x << "," << bubble.y << " " << bubble.width << "x" << bubble.height << " line " << onStage.x
            << "," << onStage.y << " " << onStage.width << "x" << onStage.height;
        holder->removeChild(box.get());
    }
}

// An unknown subcategory, or no riddle at all, leaves the line as it was instead of emptying it.
TEST_F(SolveBoxTest, TheSubcategoryShowsInLowerCaseOrKeepsItsText) {
    give("cat", "10");
    auto box = show<game::SolveBoxBig>();
    const std::string name = box->categoryBox->text();
    EXPECT_EQ(name, "a movie");
    give("cat", "9999");
    box->init();
    EXPECT_EQ(box->categoryBox->text(), name);
    data->currTolvo.reset();
    box->init();
    EXPECT_EQ(box->categoryBox->text(), name);
}

// The panel only asks its host for a lift, and the recording host notes the heights without moving
// anything. So the list of lifts shows what was asked, and the positions at the end show that the
// panel moved nothing by itself.
TEST_F(SolveBoxTest, TheKeyboardLiftsTheScreenByItsHeightThroughTheHost) {
    give("cat");
    host.emulateSoftKeyboard(300);
    // The host is the play section's; the panel finds it from inside.
    testing_support::RecordingHost app;
    auto section = std::make_shared<game::LiquidComponent>();
    section->setHost(&app);
    root->addChild(section);
    // The holder goes under the section before the panel is shown, so that the panel has a host
    // above it when the keyboard comes up.
    section->addChild(holder);
    auto box = show<game::SolveBoxBig>();
    ASSERT_TRUE(host.tap(*box->inputBox));
    EXPECT_EQ(app.lifts, std::vector<double>{300});
    answer(*box, "dog");
    EXPECT_EQ(app.lifts.back(), 0) << "an answer puts it back";
    // A keyboard that covers nothing moves nothing.
    auto& keyboard = platform::SoftKeyboard::of(host.stage());
    keyboard.hide();
    // The keyboard is already hidden, so its area has no height and this activation asks for a
    // lift of 0.
    keyboard.dispatchEvent(platform::SoftKeyboard::ACTIVATE);
    EXPECT_EQ(app.lifts.back(), 0);
    // Leaving puts the display back down.
    ASSERT_TRUE(host.tap(*box->inputBox));
    keyboard.dispatchEvent(platform::SoftKeyboard::DEACTIVATE);
    keyboard.dispatchEvent(platform::SoftKeyboard::ACTIVATE);
    app.lifts.clear();
    // An ancestor is removed here, not the panel itself; the display still has to come down, and
    // exactly once.
    section->removeChild(holder.get());
    EXPECT_EQ(app.lifts, std::vector<double>{0});
    // The panel itself never moves the display root.
    EXPECT_EQ(root->y(), 0);
    EXPECT_EQ(section->y(), 0);
}

// With no host above the panel, focusing and answering still work, and the lift is simply left
// out.
TEST_F(SolveBoxTest, WithoutAHostTheKeyboardMovesNothing) {
    give("cat");
    host.emulateSoftKeyboard(300);
    auto box = show<game::SolveBoxBig>();
    ASSERT_TRUE(host.tap(*box->inputBox));
    EXPECT_EQ(root->y(), 0);
    answer(*box, "dog");
    EXPECT_EQ(root->y(), 0);
}

// Compact needs both a width below 900 and a height above 600: 899 x 601 is compact, while 900 x
// 601 and 899 x 600 are wide.
TEST_F(SolveBoxTest, BigLayoutThresholds) {
    struct Case {
        int w, h;
        bool compact;
    };
    // The named positions of the two layouts.
    struct Place {
        int frame;
        double hintX, hintY, okX, passX, reportX, reportY, categoryX, inputX, backgroundX, pointingX;
    };
    // From wide to compact, OK, pass, the subcategory, the field, the background and the pointing
    // hand all shift right by 30, as from 113 to 143 for OK. Hint and report move to places of
    // their own.
    const Place wide{1, -473, 17, 113, 219, 336, 69, -262, -367, -375, -385};
    const Place compact{2, -330, -85, 143, 249, -341, 127, -232, -337, -345, -355};
    auto box = show<game::SolveBoxBig>();
    for (auto c : std::vector<Case>{{800, 700, true}, {899, 601, true}, {900, 601, false}, {899, 600, false}, {960, 600, false}}) {
        box->setScreenSize(c.w, c.h);
        const Place& l = c.compact ? compact : wide;
        EXPECT_EQ(box->compact, c.compact) << c.w << "x" << c.h;
        EXPECT_EQ(box->background->currentFrame(), l.frame);
        EXPECT_EQ(box->bHint->x(), l.hintX);
        EXPECT_EQ(box->bHint->y(), l.hintY);
        EXPECT_EQ(box->bReport->x(), l.reportX);
        EXPECT_EQ(box->bReport->y(), l.reportY);
        EXPECT_EQ(box->bOk->x(), l.okX);
        EXPECT_EQ(box->bPass->x(), l.passX);
        EXPECT_EQ(box->categoryBox->x(), l.categoryX);
        EXPECT_EQ(box->inputBox->x(), l.inputX);
        EXPECT_EQ(box->background->x(), l.backgroundX);
        EXPECT_EQ(box->pointingHand->x(), l.pointingX);
        // The answer's frame starts before the field, so the text sits inside it.
        const auto frame = box->space()->getBounds(box.get());
        EXPECT_LT(frame.left(), box->inputBox->x());
        EXPECT_GT(frame.right(), box->inputBox->x() + box->inputBox->boxWidth());
        EXPECT_EQ(box->hand->x(), l.hintX + 43);
        EXPECT_LE(box->scaleX(), 1);
        // In compact the report button is scaled against its panel: at a panel scale of 0.8 it
        // gets 1.25, so it is drawn at full size.
        EXPECT_NEAR(box->bReport->scaleX(), c.compact ? 1 / box->scaleX() : 1, 1e-9);
        // Docking reads the background's frame only.
        auto b = box->getBounds(nullptr);
        auto bg = box->background->getBounds(box.get());
        EXPECT_EQ(b, bg);
    }
}

// At a height of 600 the layout changes somewhere between 510 and 520 units of width.
TEST_F(SolveBoxTest, SmallLayoutThresholds) {
    struct Case {
        int w, h;
        bool compact;
    };
    auto box = show<game::SolveBoxSmall>();
    for (auto c : std::vector<Case>{{520, 600, false}, {510, 600, true}, {500, 600, true}, {800, 480, false}}) {
        box->setScreenSize(c.w, c.h);
        // Wide: hint (267, -34), pass (374, -34), report (592, -34), frame 2; compact: (-251, 74), (-144, 74), (149, 74), frame 1.
        EXPECT_EQ(box->compact, c.compact) << c.w << "x" << c.h;
        EXPECT_EQ(box->background->currentFrame(), c.compact ? 1 : 2);
        EXPECT_EQ(box->bHint->x(), c.compact ? -251 : 267);
        EXPECT_EQ(box->bHint->y(), c.compact ? 74 : -34);
        EXPECT_EQ(box->bPass->x(), c.compact ? -144 : 374);
        EXPECT_EQ(box->bPass->y(), c.compact ? 74 : -34);
        EXPECT_EQ(box->bReport->x(), c.compact ? 149 : 592);
        EXPECT_EQ(box->bReport->y(), c.compact ? 74 : -34);
        // Scaled to fit the width less 10: it may grow.
        auto drawn = box->contentExtent();
        EXPECT_LE(drawn.width * box->scaleX(), c.w - 10 + 1e-6);
    }
    box->setScreenSize(500, 600);
    box->placeHint();
    // The hint button is at -251 in compact, so the bubble starts 46 units to its right, scaled
    // with the panel because it lies in the holder.
    EXPECT_NEAR(box->hintBox->x(), box->x() - 205 * box->scaleX(), 1e-9);
}

TEST_F(SolveBoxTest, ShareIsHiddenAndTheBubbleLivesBesideThePanel) {
    give("cat");
    auto box = show<game::SolveBoxBig>();
    EXPECT_FALSE(box->bShare->visible());
    EXPECT_EQ(box->hintBox->parent(), holder.get());
    // A higher index is drawn later, so the bubble lies over the panel.
    EXPECT_GT(holder->getChildIndex(box->hintBox.get()), holder->getChildIndex(box.get()));
    EXPECT_TRUE(box->bOk->silent());
}

// Reactions are the frames 7 to 11 of the hand, and the hand hides when the chosen one has played
// through.
TEST_F(SolveBoxTest, AMissShowsAReactionThatEndsOnItsComplete) {
    give("cat");
    auto box = show<game::SolveBoxBig>();
    answer(*box, "dog");
    ASSERT_TRUE(box->hand->visible());
    const int first = box->hand->currentFrame();
    EXPECT_GE(first, 7);
    EXPECT_LE(first, 11);
    host.runFrames(60);
    EXPECT_FALSE(box->hand->visible());
    // The next reaction is never the same one.
    for (int i = 0; i < 12; ++i) {
        // The hidden hand keeps its last frame, which is what the next choice has to avoid. An
        // even draw from five frames without that rule would slip through twelve rounds only about
        // 7 times in 100.
        const int before = box->hand->currentFrame();
        box->animHand();
        EXPECT_NE(box->hand->currentFrame(), before);
        EXPECT_GE(box->hand->currentFrame(), 7);
        EXPECT_LE(box->hand->currentFrame(), 11);
    }
}

// With the hint bubble up, the reaction hand peeks over the bubble as far as it
// peeks over the hint button without it, in both layouts.
// The hand pointing at the field hides as a whole while it waits and shows
// only while it plays, once per finished drawing.
TEST_F(SolveBoxTest, ThePointingHandShowsOnlyWhileItPoints) {
    auto box = show<game::SolveBoxBig>();
    ASSERT_NE(box->pointingHand, nullptr);
    EXPECT_FALSE(box->pointingHand->visible());
    box->showSolveHand();
    host.runFrames(2);
    EXPECT_TRUE(box->pointingHand->visible());
    host.runFrames(60);
    EXPECT_FALSE(box->pointingHand->visible()) << "back on its first frame";
    box->showSolveHand();
    host.runFrames(2);
    EXPECT_TRUE(box->pointingHand->visible()) << "again for the next drawing";
}

TEST_F(SolveBoxTest, TheReactionHandPeeksOverTheHintBubble) {
    struct Case {
        int w, h;
    };
    for (auto c : std::vector<Case>{{960, 600}, {800, 700}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        data->setHintPoints(100);
        give("cat");
        auto box = show<game::SolveBoxBig>();
        box->setScreenSize(c.w, c.h);
        answer(*box, "dog");
        ASSERT_TRUE(box->hand->visible());
        // Y grows downwards, so the top of the button less the top of the hand is how far the hand
        // sticks out. This first miss, without a bubble, gives the measure for the second.
        const double peek = box->bHint->getBounds(box.get()).y - box->hand->getBounds(box.get()).y;
        EXPECT_GT(peek, 0);
        ASSERT_TRUE(host.tap(*box->bHint));
        ASSERT_TRUE(box->hintBox->visible());
        answer(*box, "cow");
        ASSERT_TRUE(box->hand->visible());
        // The bubble belongs to the holder, so its bounds are asked for in the panel's
        // coordinates, like the hand's.
        const double over = box->hintBox->getBounds(box.get()).y - box->hand->getBounds(box.get()).y;
        EXPECT_GE(over, peek - 1e-6);
        holder->removeChild(box.get());
    }
}

}  // namespace

// Edited stats at the top of the range: the counters of an answer stay there.
TEST_F(SolveBoxTest, AnAnswerWithFullCountersKeepsThemAtTheTop) {
    // The right answer at the first try would raise both counters, and one more than INT_MAX
    // overflows a signed int. They have to stop at the top while the riddle still counts as
    // solved.
    data->setAttempts(INT_MAX);
    data->setAtFirstTry(INT_MAX);
    give("cat");
    auto box = show<game::SolveBoxBig>();
    answer(*box, "cat");
    EXPECT_EQ(events, std::vector<std::string>{SolveBox::CARD_SOLVED});
    EXPECT_EQ(data->attempts(), INT_MAX);
    EXPECT_EQ(data->atFirstTry(), INT_MAX);
}
