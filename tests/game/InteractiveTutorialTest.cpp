#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/InteractiveTutorial.h"
#include "game/frontend/LiquidComponent.h"
#include "platform/core/Object.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/host/HeadlessHost.h"
#include "platform/input/PointerEvent.h"
#include "platform/text/TextField.h"

using game::InteractiveTutorial;
using platform::HeadlessHost;

namespace {

// Counts the calls of a step's callback.
struct Calls : platform::Object {
    int n = 0;
    void hit() { ++n; }
    // Bound to this object, so two counters in one test can tell which step called back.
    platform::Callback cb() { return platform::Callback(this, &Calls::hit); }
};

// The rectangle is drawn at x, y inside a sprite that is itself never moved. Its place on the
// screen can therefore be found from its bounds but not from its position.
std::shared_ptr<platform::Sprite> square(double x, double y, double w, double h, const std::string& name) {
    auto s = std::make_shared<platform::Sprite>();
    s->setName(name);
    s->graphics().beginFill(0x336699);
    s->graphics().drawRect(x, y, w, h);
    s->graphics().endFill();
    return s;
}

// An 800 x 480 logical screen (density ratio 1) with a root of three layers
// and the bubble on top, as the main class lends it.
class Bubble : public ::testing::Test {
protected:
    void SetUp() override {
        host = std::make_unique<HeadlessHost>(800, 480, 120);
        root = std::make_shared<game::LiquidComponent>();
        host->stage().addChild(root);
        for (const char* n : {"a", "b", "c"}) root->addChild(square(0, 0, 10, 10, n));
        bubble = std::make_shared<InteractiveTutorial>();
        root->addChild(bubble);
    }
    void TearDown() override {
        host->stage().removeChildren();
        bubble.reset();
        host.reset();
    }
    void advance(double ms) { host->advance(ms); }
    void tapBubble() {
        platform::PointerEvent e(platform::PointerEvent::CLICK, {0, 0}, false);
        bubble->background->dispatchEvent(e);
    }
    // A finger on the bubble, once it has arrived.
    void fingerOnBubble() { host->tap(bubble->x(), bubble->y()); }
    std::string shown() const { return bubble->message->text(); }
    std::vector<std::string> layers() const {
        std::vector<std::string> out;
        for (auto& c : root->children()) out.push_back(c.get() == bubble.get() ? "bubble" : c->name());
        return out;
    }

    std::unique_ptr<HeadlessHost> host;
    std::shared_ptr<platform::Sprite> root;
    std::shared_ptr<InteractiveTutorial> bubble;
    Calls calls;
};

// Builds one word for each length, with a new letter for each word and single blanks between: {3,
// 2} gives "aaa bb". The letters show which word a break landed before.
std::string words(std::initializer_list<int> lengths) {
    std::string out;
    char c = 'a';
    for (int n : lengths) {
        if (!out.empty()) out += ' ';
        out += std::string(static_cast<std::size_t>(n), c++);
    }
    return out;
}

TEST(BubbleWrap, BreaksBeforeTheWordThatPassesTheWidth) {
    struct Case {
        std::string page, shown;
    };
    // Only the letters of the words are counted, not the blanks between them: 11 and 11 make 22
    // and fit, although the line is 23 characters long. After a break the count starts again with
    // the word that was moved down.
    const Case cases[] = {
        // The worked example: counts 3, 6, 11, 15, 19, 22, then 27.
        {words({3, 3, 5, 4, 4, 3, 5, 5}), "aaa bbb ccccc dddd eeee fff<br>ggggg hhhhh"},
        // Exactly 22 takes no break, 23 does.
        {words({11, 11}), words({11, 11})},
        {words({11, 12}), "aaaaaaaaaaa<br>bbbbbbbbbbbb"},
        // A word longer than a line stands alone, with no break before the first word.
        {words({25, 2}), "aaaaaaaaaaaaaaaaaaaaaaaaa<br>bb"},
        {words({2, 25, 2}), "aa<br>bbbbbbbbbbbbbbbbbbbbbbbbb<br>cc"},
        // Our tags count nothing and stay; two blanks give an empty word.
        {"<b>aaaaaaaaaaa</b> bbbbbbbbbbb", "<b>aaaaaaaaaaa</b> bbbbbbbbbbb"},
        {"a  b", "a  b"},
        // Anything else that looks like a tag is text, counted as it shows.
        {"<tutorialX/> not found in XML", "<tutorialX/> not found in<br>XML"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(InteractiveTutorial::wrap(c.page), c.shown) << c.page;
    // Letters are counted, not bytes: in UTF-8 the first letter takes two bytes, so the byte
    // length would be 5.
    EXPECT_EQ(InteractiveTutorial::visibleLength("über"), 4);
}

TEST_F(Bubble, PageShowsItsMarkupAndCentresTheText) {
    bubble->explain({"Hi<br>there <b>you</b> & <i>"}, calls.cb());
    advance(150);
    EXPECT_EQ(shown(), "Hi\nthere you & <i>");
    // In the shown text "you" takes positions 9 to 11, with the line break counted as one
    // character at position 2. The tags leave no characters behind, only the format.
    EXPECT_EQ(bubble->message->getTextFormat(9, 12).bold, true);
    EXPECT_EQ(bubble->message->getTextFormat(0, 2).bold, false);
    // The block is moved up by half its height, rounded to a whole number with halves going up: a
    // height of 41 gives 20.5, then 21, so y is -21.
    EXPECT_EQ(bubble->holder->y(), -std::floor(bubble->message->textHeight() / 2 + 0.5));
}

TEST_F(Bubble, TapsBeforeTheFirstPageTurnNothing) {
    bubble->explain({"one", "two"}, calls.cb());
    for (int i = 0; i < 3; ++i) tapBubble();
    advance(150);
    EXPECT_EQ(shown(), "one");
    EXPECT_EQ(calls.n, 0);
    tapBubble();
    EXPECT_EQ(shown(), "two");
    // The section it was lent to has gone: a late tap runs nothing of the step.
    bubble->endLoan();
    tapBubble();
    EXPECT_EQ(calls.n, 0);
}

TEST_F(Bubble, CardGrowsAroundLongPagesAndStaysRoundForShortOnes) {
    auto cardHeight = [&](const std::string& page) {
        bubble->explain({page}, calls.cb());
        advance(150);
        // The text block lies inside the card, clear of its edges.
        const auto card = bubble->background->getBounds(bubble.get());
        const double top = bubble->holder->y(), bottom = top + bubble->message->textHeight();
        EXPECT_LT(card.top(), top - 10) << page;
        EXPECT_GT(card.bottom(), bottom + 10) << page;
        return card.height;
    };
    const double one = cardHeight("Hi");
    const double two = cardHeight("Hi there");
    const double five = cardHeight("one two three four five six seven eight nine ten eleven twelve thirteen "
                                   "fourteen fifteen sixteen seventeen eighteen nineteen twenty");
    EXPECT_EQ(one, two);  // short pages share the smallest card
    EXPECT_GT(five, one + 40);
}

struct PlaceCase {
    const char* name;
    double tx, ty;  // target's centre, or NaN for none
    int offx, offy;
    double angle;
    double x, y, rotation;
    // Where the bubble goes instead when that place would cut it at an edge.
    double keptX = std::nan(""), keptY = std::nan("");
};

TEST_F(Bubble, PlacementWorkedExamples) {
    const double nan = std::nan("");
    const PlaceCase cases[] = {
        {"no target", nan, nan, 0, 0, nan, 400, 240, nan},
        {"no target, offsets", nan, nan, 125, -30, nan, 525, 210, nan},
        {"computed angle", 600, 400, 0, 0, nan, 436, 268, 38.66},
        // (111, 46) would cut the card at the top left corner.
        {"fixed angle", 300, 300, -40, -105, M_PI / 4, 111, 46, 45, 169, 78},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<platform::Sprite> t;
        if (!std::isnan(c.tx)) {
            t = square(c.tx - 20, c.ty - 10, 40, 20, "target");
            root->addChildAt(t, 0);
        }
        bubble->explain({"page"}, calls.cb(), t.get(), "", c.offx, c.offy, c.angle);
        advance(1700);
        EXPECT_NEAR(bubble->x(), std::isnan(c.keptX) ? c.x : c.keptX, 1e-9);
        EXPECT_NEAR(bubble->y(), std::isnan(c.keptY) ? c.y : c.keptY, 1e-9);
        EXPECT_EQ(bubble->arrow->visible(), t != nullptr);
        if (t) {
            EXPECT_NEAR(bubble->arrow->rotation(), c.rotation, 0.01);
            // The arrow's hand is where the unshifted bubble would point from.
            EXPECT_EQ(bubble->x() + bubble->arrow->x(), c.x - c.offx);
            EXPECT_EQ(bubble->y() + bubble->arrow->y(), c.y - c.offy);
            root->removeChild(t.get());
        }
    }
}

// A bubble that would run past an edge (a target near it, a long page) is
// kept whole on the screen; its arrow still turns about the same point, so the
// hand reaches the target.
TEST_F(Bubble, StaysWholeOnTheScreenWithItsHandOnTheTarget) {
    struct Case {
        const char* name;
        double tx, ty, angle;
    };
    const Case cases[] = {
        {"past the right edge", 760, 240, M_PI},
        {"past the left edge", 40, 240, 0},
        {"past the top", 400, 30, M_PI / 2},
        {"past the bottom", 400, 450, -M_PI / 2},
    };
    const std::string page = words({9, 7, 5, 8, 6, 9, 7, 5, 8, 6, 9, 7, 5, 8, 6, 9, 7, 5});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = square(c.tx - 20, c.ty - 10, 40, 20, "target");
        root->addChildAt(t, 0);
        bubble->explain({page}, calls.cb(), t.get(), "", 0, 0, c.angle);
        advance(1700);
        const auto b = bubble->background->getBounds(&host->stage());
        EXPECT_GE(b.left(), 0);
        EXPECT_LE(b.right(), 800);
        EXPECT_GE(b.top(), 0);
        EXPECT_LE(b.bottom(), 480);
        const auto pivot = bubble->arrow->localToGlobal({0, 0});
        EXPECT_NEAR(pivot.x, std::trunc(c.tx - InteractiveTutorial::DISTANCE * std::cos(c.angle)), 1);
        EXPECT_NEAR(pivot.y, std::trunc(c.ty - InteractiveTutorial::DISTANCE * std::sin(c.angle)), 1);
        root->removeChild(t.get());
    }
}

// A longer page on a later turn grows the card; the bubble moves to stay whole.
TEST_F(Bubble, ALongerPageKeepsTheBubbleWhole) {
    const std::string longPage = words({9, 7, 5, 8, 6, 9, 7, 5, 8, 6, 9, 7, 5, 8, 6, 9, 7, 5, 8, 6, 9, 7, 5, 8});
    bubble->explain({"short", longPage}, calls.cb(), nullptr, "", 0, 190);
    advance(1700);
    ASSERT_EQ(shown(), "short");
    tapBubble();
    advance(100);
    ASSERT_NE(shown(), "short");
    const auto b = bubble->background->getBounds(&host->stage());
    EXPECT_GE(b.top(), 0);
    EXPECT_LE(b.bottom(), 480);
}

// The fingertip touches the target's edge instead of its middle, so the hand
// leaves a button's caption to be read (it covered the N of NEXT); a button's
// edge seen from these angles lies within the hand's reach out of the card.
TEST_F(Bubble, TheFingertipTouchesTheTargetsEdge) {
    for (double deg : {30.0, 90.0, 135.0, -60.0}) {
        SCOPED_TRACE(deg);
        auto t = square(320, 215, 160, 50, "target");
        root->addChildAt(t, 0);
        bubble->explain({"page"}, calls.cb(), t.get(), "", 0, 0, deg * M_PI / 180);
        advance(1700);
        const auto tip = bubble->arrow->getChildByName("hand")->localToGlobal({0, 0});
        const auto b = t->getBounds(&host->stage());
        EXPECT_GE(tip.x, b.left() - 1e-6);
        EXPECT_LE(tip.x, b.right() + 1e-6);
        EXPECT_GE(tip.y, b.top() - 1e-6);
        EXPECT_LE(tip.y, b.bottom() + 1e-6);
        const double depth = std::min({tip.x - b.left(), b.right() - tip.x, tip.y - b.top(), b.bottom() - tip.y});
        EXPECT_LE(depth, InteractiveTutorial::EDGE_TOUCH + 1) << "no deeper into the target than a touch";
        root->removeChild(t.get());
    }
}

TEST_F(Bubble, OddWidthTruncatesTheMiddle) {
    host->resize(801, 480);
    bubble->explain({"page"});
    advance(1700);
    // Half of 801 is 400.5.
    EXPECT_EQ(bubble->x(), 400);
}

TEST_F(Bubble, HandIsMirroredOnlyPastAQuarterTurn) {
    auto* hand = bubble->arrow->getChildByName("hand");
    auto t = square(0, 0, 2, 2, "target");
    root->addChildAt(t, 0);
    // Exactly 90 and -90 must stay unmirrored, while 90.5 already flips. The angles are converted
    // to radians because explain takes those.
    for (double deg : {0.0, 45.0, 90.0, -90.0, 90.5, 180.0, -135.0}) {
        bubble->explain({"page"}, {}, t.get(), "", 0, 0, deg * M_PI / 180);
        advance(700);
        const bool mirrored = deg > 90 || deg < -90;
        EXPECT_EQ(hand->scaleY(), mirrored ? -1 : 1) << deg;
    }
}

TEST_F(Bubble, BlockingCoverGoesUnderTheLayerBelowTheBubbleThenDirectlyUnderIt) {
    bubble->explain({"one"}, calls.cb());
    EXPECT_TRUE(bubble->coverUp());
    // Both orders fit an insertion one index below the bubble's. At first the bubble is at 3, so
    // the cover goes in at 2, under c. By the second step the cover has pushed the bubble to 4,
    // and taking it out and putting it back at 3 lands it directly under the bubble.
    EXPECT_EQ(layers(), (std::vector<std::string>{"a", "b", "cover", "c", "bubble"}));
    bubble->explain({"two"}, calls.cb());
    EXPECT_EQ(layers(), (std::vector<std::string>{"a", "b", "c", "cover", "bubble"}));
    EXPECT_EQ(bubble->cover->width(), 800);
    EXPECT_EQ(bubble->cover->height(), 480);
}

TEST_F(Bubble, BlockingTapsTurnPagesAndTheCallbackRunsOnce) {
    bubble->explain({"one", "two"}, calls.cb());
    tapBubble();  // before the first page: ignored
    // The bubble must have arrived here, because the next tap is a real one at its position.
    advance(1200);
    EXPECT_EQ(shown(), "one");
    fingerOnBubble();
    EXPECT_EQ(shown(), "two");
    // On the last page a tap ends the step and runs the callback. The tap after it must change
    // nothing.
    tapBubble();
    EXPECT_EQ(calls.n, 1);
    tapBubble();
    EXPECT_EQ(calls.n, 1);
}

TEST_F(Bubble, EventModeTurnsOnTheTargetsEventOnly) {
    auto t = square(500, 300, 60, 40, "target");
    root->addChildAt(t, 0);
    bubble->explain({"one", "two"}, calls.cb(), t.get(), "press", 10, 20);
    EXPECT_FALSE(bubble->coverUp());
    advance(1200);
    // With an event name given, the bubble ignores fingers and the page stays.
    fingerOnBubble();
    EXPECT_EQ(shown(), "one");
    t->dispatchEvent("press");
    EXPECT_EQ(shown(), "two");
    // The listener must outlast the first page turn and go only when the last page is done, or the
    // second press would not end the step.
    EXPECT_TRUE(t->hasEventListener("press"));
    t->dispatchEvent("press");
    EXPECT_EQ(calls.n, 1);
    EXPECT_FALSE(t->hasEventListener("press"));
    // A target but no event: blocking, with the arrow.
    bubble->explain({"three"}, calls.cb(), t.get());
    EXPECT_TRUE(bubble->coverUp());
    EXPECT_TRUE(bubble->background->mouseEnabled());
}

TEST_F(Bubble, ANewStepDropsTheOldListenerAndCounter) {
    auto t = square(500, 300, 60, 40, "target");
    root->addChildAt(t, 0);
    Calls other;
    bubble->explain({"one", "two"}, calls.cb(), t.get(), "press");
    advance(150);
    t->dispatchEvent("press");
    // The counter is the index of the page on show: 0 for the first, 1 for the second and -1 while
    // none has been shown yet.
    EXPECT_EQ(bubble->cnt, 1);
    bubble->explain({"x", "y"}, other.cb());
    EXPECT_EQ(bubble->cnt, -1);
    EXPECT_FALSE(t->hasEventListener("press"));
    tapBubble();
    // Two taps would be enough to pass both pages and call back if taps counted before the first
    // page.
    tapBubble();
    t->dispatchEvent("press");
    EXPECT_EQ(other.n + calls.n, 0);
    advance(150);
    EXPECT_EQ(shown(), "x");
}

TEST_F(Bubble, EmptyPagesCallBackRightAfterThePlacement) {
    bubble->explain({"shown"}, {});
    advance(150);
    bubble->explain({}, calls.cb());
    advance(50);
    // Without pages the callback still waits for the step's delay: not yet after 50 ms, but done
    // by 150 ms. The old text stays because no page replaces it.
    EXPECT_EQ(calls.n, 0);
    advance(100);
    EXPECT_EQ(calls.n, 1);
    EXPECT_EQ(shown(), "shown");
}

TEST_F(Bubble, DisappearShrinksAwayAndTakesTheCoverWithIt) {
    bubble->explain({"one"}, calls.cb());
    advance(150);
    bubble->disappear();
    // The cover goes at once, not at the end of the shrink, so the screen underneath is usable
    // meanwhile.
    EXPECT_FALSE(bubble->coverUp());
    advance(1000);
    EXPECT_EQ(bubble->parent(), nullptr);
    // The scale is restored after the shrink. Otherwise the same bubble would come back at the
    // size it vanished with.
    EXPECT_EQ(bubble->scaleX(), 1);
    // Arriving again starts from beyond the top left corner.
    root->addChild(bubble);
    EXPECT_EQ(bubble->x(), -200);
    EXPECT_EQ(bubble->y(), -200);
}

TEST_F(Bubble, TakenAgainDuringTheShrinkItStays) {
    bubble->explain({"one"}, calls.cb());
    advance(150);
    bubble->disappear();
    advance(50);
    // Called in the middle of the shrink, this must stop the pending removal. Parent and scale are
    // checked after more time has passed, when a shrink still running would show in them.
    bubble->stay();
    bubble->explain({"two"}, calls.cb());
    advance(300);
    EXPECT_EQ(bubble->parent(), root.get());
    EXPECT_EQ(bubble->scaleX(), 1);
    EXPECT_EQ(shown(), "two");
    // explain alone cancels it too.
    bubble->disappear();
    bubble->explain({"three"}, calls.cb());
    advance(300);
    EXPECT_EQ(bubble->parent(), root.get());
}

TEST_F(Bubble, GivenBackBeforeItsFirstPageItShowsNothing) {
    bubble->explain({"never"}, calls.cb());
    // The step is dropped before its first page is due, so neither the page nor the callback may
    // turn up later.
    bubble->disappear();
    advance(300);
    EXPECT_EQ(shown(), "");
    EXPECT_EQ(calls.n, 0);
}

TEST_F(Bubble, ADetachLeavesNoCoverBehind) {
    bubble->explain({"one"}, calls.cb());
    ASSERT_TRUE(bubble->coverUp());
    // Here the bubble is removed from outside, without disappear. The cover is a child of root and
    // not of the bubble, so it does not leave with it by itself.
    root->removeChild(bubble.get());
    EXPECT_FALSE(bubble->coverUp());
    EXPECT_EQ(root->getChildByName("cover"), nullptr);
}

}  // namespace
