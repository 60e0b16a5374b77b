/*
 * Replays drawings in a headless host, one frame at a time, and checks pace, layout, sound, taps
 * and clean-up. A drawing is a text: "X" parts its cards, "B" the strokes of a card, "A" ends a
 * stroke's colour, and ":" parts its points. After init() a card flies in, is drawn stroke by
 * stroke and moves to its place in the row; then the next one follows, and COMPLETE comes after
 * the last. The fixture's helpers step the host through these stages, and many tests interrupt
 * them with a tap, a removal, a new init(), removeCards() or dispose(). The last tests look at the
 * flying card and the card's artwork by themselves.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/NewCardAnim.h"
#include "game/art/CardArt.h"
#include "game/frontend/LiquidComponent.h"
#include "game/sections/play/DrawTolvo.h"
#include "platform/core/Random.h"
#include "platform/core/Scheduler.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"
#include "platform/render/Renderer.h"
#include "platform/sound/SilentAudio.h"
#include "platform/tween/Tweener.h"

namespace {

using game::DrawTolvo;
using platform::Event;
using platform::Graphics;
using platform::MovieClip;
using platform::Shape;
using platform::Sprite;

// Builds one black stroke along a level line, so strokeOf(3) gives "0A-100,0:-99,0:-98,0". After
// 200 points x starts again at x0, which keeps long strokes on the card. With 0 points just "0A"
// is left.
std::string strokeOf(int points, int x0 = -100, int y = 0) {
    std::string s = "0A";
    for (int i = 0; i < points; ++i) s.append(i ? ":" : "").append(std::to_string(x0 + i % 200)).append(",").append(std::to_string(y));
    return s;
}

// Counts the line segments. A stroke of n readable points has n - 1 of them, since the first point
// is a move.
int linesIn(const Graphics& g) {
    int n = 0;
    for (const auto& c : g.commands()) n += std::holds_alternative<Graphics::LineTo>(c);
    return n;
}

// Puts a player on the stage under a parent and records how often COMPLETE came and when. The
// host, the scheduler and the tweener advance together, so the tests measure in frames or in
// milliseconds of the scheduler's clock.
class DrawTolvoTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Cards get a random tilt; a fixed seed gives each run the same ones.
        platform::Random::main().seed(11);
        root = std::make_shared<game::LiquidComponent>();
        host.stage().addChild(root);
        player = std::make_shared<DrawTolvo>();
        root->addChild(player);
        player->setVerticalSpace(400);
        player->addListener(Event::COMPLETE, platform::Callback::keyed(owner.get(), &completes, [this] {
                                ++completes;
                                completeAt = platform::Scheduler::main().now();
                            }));
    }
    // The tweener is shared by the whole process, so tweens still running here would carry on into
    // the next test.
    void TearDown() override { platform::Tweener::main().killAll(); }

    // Frames until the card being entered starts drawing.
    int untilDrawing(int limit = 200) {
        // The state is checked before a frame is run, so a card that is already being drawn gives
        // 0 and no frame is lost from its count.
        for (int f = 0; f < limit; ++f) {
            if (player->drawingCard()) return f;
            host.runFrames(1);
        }
        ADD_FAILURE() << "no card started";
        return -1;
    }
    // Frames a card takes, counting the one in which it started (its first steps run in it).
    int framesToFinishCard(int limit = 2000) {
        // The count starts at 2 because the frame in which the card started was already run by
        // untilDrawing(). A card that ends in the very next frame took two.
        for (int f = 2; f <= limit; ++f) {
            host.runFrames(1);
            if (!player->drawingCard()) return f;
        }
        ADD_FAILURE() << "card never ended";
        return -1;
    }
    bool runUntilComplete(int limit = 3000) {
        // A COMPLETE from an earlier replay would end this loop at once, so tests that replay
        // again set completes to 0 first.
        for (int f = 0; f < limit && completes == 0; ++f) host.runFrames(1);
        return completes > 0;
    }
    // Gives null both for an index without a card and for a card without a drawing, so strokesOf()
    // returns an empty list in either case.
    Sprite* drawingOf(int cardIndex) const {
        auto* c = player->card(cardIndex);
        return c ? c->child<Sprite>("drawing") : nullptr;
    }
    // Takes the direct children that are shapes, in child order, which is the order in which the
    // strokes were drawn.
    std::vector<Shape*> strokesOf(int cardIndex) const {
        std::vector<Shape*> out;
        if (auto* d = drawingOf(cardIndex))
            for (auto& c : d->children())
                if (auto* s = dynamic_cast<Shape*>(c.get())) out.push_back(s);
        return out;
    }

    platform::HeadlessHost host{800, 600, 120.0};
    std::shared_ptr<Sprite> root;
    std::shared_ptr<DrawTolvo> player;
    std::shared_ptr<platform::EventDispatcher> owner = std::make_shared<platform::EventDispatcher>();
    int completes = 0;
    double completeAt = -1;
};

TEST_F(DrawTolvoTest, PaceFollowsThePointsOfTheCard) {
    struct Case {
        std::string card;
        int speed;
        int frames;
    };
    // The frames are the points divided by the speed, rounded up: 300 / 10 is 30. In the last case
    // 300 / 7 gives 43; the two points of the stroke without "A" are not drawn, or 302 / 7 would
    // need 44.
    const std::vector<Case> cases = {
        {strokeOf(209), 7, 30},                // 209 / 7 rounded up
        {strokeOf(240), 8, 30},
        {strokeOf(300), 10, 30},
        {strokeOf(70), 7, 10},
        {strokeOf(300) + "B9,9:1,1", 7, 43},   // a stroke without "A" slows the card to 7
    };
    for (const auto& c : cases) {
        player->init(c.card);
        untilDrawing();
        EXPECT_EQ(player->speed(), c.speed) << c.card.size();
        EXPECT_EQ(framesToFinishCard(), c.frames) << c.card.size();
    }
}

TEST(DrawTolvoPaceTest, PaceFollowsThePointCountOfTheCardAsRead) {
    struct Case {
        std::string card;
        int speed;
    };
    // The speed is one point per frame for each 30 points, rounded down, and at least 7: 239 / 30
    // gives 7, 240 / 30 gives 8. Points are added up over the strokes, so 150 and 150 count as
    // 300.
    const std::vector<Case> cases = {
        {strokeOf(209), 7},
        {strokeOf(239), 7},
        {strokeOf(240), 8},
        {strokeOf(300), 10},
        {strokeOf(150) + "B" + strokeOf(150), 10},
        {strokeOf(300) + "B", 7},            // an empty stroke
        {strokeOf(300) + "B9,9:8,8", 7},     // a stroke without "A"
        {"0A", 7},
    };
    for (const auto& c : cases) EXPECT_EQ(DrawTolvo::speedOf(riddle::DrawingString::readCard(c.card)), c.speed) << c.card.size();
    EXPECT_EQ(DrawTolvo::speedFor(0), 7);
    // There is no upper bound at this size: 3000 / 30 is 100, so long drawings still take about 30
    // frames.
    EXPECT_EQ(DrawTolvo::speedFor(3000), 100);
}

TEST_F(DrawTolvoTest, CardsStandCentredInAFannedRow) {
    // Card i of n stands at (i - (n - 1) / 2) * 196. For four cards the first is at -1.5 * 196 =
    // -294, and the row stays centred on 0.
    const std::vector<std::vector<double>> expected = {{0}, {-98, 98}, {-196, 0, 196}, {-294, -98, 98, 294}};
    for (std::size_t n = 1; n <= 4; ++n) {
        std::string drawing;
        for (std::size_t i = 0; i < n; ++i) drawing.append(i ? "X" : "").append(strokeOf(20));
        completes = 0;
        player->init(drawing);
        ASSERT_TRUE(runUntilComplete()) << n;
        // COMPLETE comes while the last card is still on its way to the row, so its position is
        // final some frames later.
        host.runFrames(20);  // the last card's move
        for (std::size_t i = 0; i < n; ++i) {
            auto* c = player->card(static_cast<int>(i));
            ASSERT_NE(c, nullptr);
            EXPECT_NEAR(c->x(), expected[n - 1][i], 1e-9) << n << " cards, card " << i;
            EXPECT_NEAR(c->y(), -8, 1e-9);
            EXPECT_NEAR(c->scaleX(), 0.75, 1e-9);
            // The tilt is random within -7 up to but not including 7, so the test checks the range
            // and not a value.
            EXPECT_GE(c->rotation(), -7);
            EXPECT_LT(c->rotation(), 7);
            EXPECT_TRUE(c->cacheAsBitmap());
        }
    }
}

TEST_F(DrawTolvoTest, CompleteComesATenthOfASecondAfterTheLastCard) {
    player->init(strokeOf(30) + "X" + strokeOf(30));
    untilDrawing();
    framesToFinishCard();
    EXPECT_EQ(completes, 0);  // the second card follows
    untilDrawing();
    framesToFinishCard();
    const double endedAt = platform::Scheduler::main().now();
    // The wait is 100 ms by the clock: two frames are too few and four are enough. The listener
    // notes the time itself, so the exact delay can be checked below.
    host.runFrames(2);
    EXPECT_EQ(completes, 0);
    host.runFrames(2);
    EXPECT_EQ(completes, 1);
    EXPECT_NEAR(completeAt - endedAt, 100, 0.5);
    // Every card now opens the enlarged view.
    EXPECT_TRUE(player->card(0)->useHandCursor());
    EXPECT_TRUE(player->card(1)->useHandCursor());
}

TEST_F(DrawTolvoTest, MalformedDrawingsReplayWhatTheyCanAndComplete) {
    struct Case {
        const char* drawing;
        std::size_t cards;
        std::vector<std::size_t> strokes;  // shapes per card
        std::vector<int> lines;            // lines per card
    };
    // An empty text still makes one empty card, and "X" makes two, one on each side of it. The
    // field is a const char*, so the last case ends at its zero byte and the letters after it are
    // not read.
    const std::vector<Case> cases = {
        {"", 1, {0}, {0}},
        {"X", 2, {0, 0}, {0, 0}},
        {"0A5,5:6,5", 1, {1}, {1}},                 // a tap: a short mark
        {"0A5,5", 1, {1}, {0}},                     // one point: no mark
        {"0A", 1, {0}, {0}},
        {"0ABB0A1,1:2,2:3,3", 1, {1}, {2}},         // empty strokes are passed over
        {"5,5:6,6B0A1,1:2,2", 1, {1}, {1}},         // so is a stroke without "A"
        {"0A1,1:x,y:3,3", 1, {1}, {1}},             // an unreadable point draws nothing
        {"0A1:1,1:2,2", 1, {0}, {0}},               // a short first point: nothing of the stroke
        {"junkA1,1:2,2", 1, {1}, {1}},              // an unreadable colour is black
        {"0A99999999999,1:-99999999999,2", 1, {1}, {1}},
        {"XXXX0A1,1:2,2", 4, {0, 0, 0, 0}, {0, 0, 0, 0}},  // only four cards
        {"\xff\xfe\x00zz", 1, {0}, {0}},
    };
    for (const auto& c : cases) {
        completes = 0;
        player->init(c.drawing);
        // Even a drawing with nothing to show must send COMPLETE, as whoever waits for the end of
        // the replay would otherwise stay stuck.
        ASSERT_TRUE(runUntilComplete()) << c.drawing;
        ASSERT_EQ(player->currCard(), static_cast<int>(c.cards)) << c.drawing;
        for (std::size_t i = 0; i < c.cards; ++i) {
            auto shapes = strokesOf(static_cast<int>(i));
            EXPECT_EQ(shapes.size(), c.strokes[i]) << c.drawing << " card " << i;
            int lines = 0;
            // Segments are summed over the card's shapes, so a point that is dropped shows as one
            // line less even where the number of shapes is right.
            for (auto* s : shapes) lines += linesIn(s->graphics());
            EXPECT_EQ(lines, c.lines[i]) << c.drawing << " card " << i;
        }
    }
}

TEST_F(DrawTolvoTest, StrokesKeepTheirColourWidthAndClampedPoints) {
    // Colours keep their low 24 bits: 16777216 is 0x1000000 and becomes 0, and -1 becomes
    // 0xFFFFFF.
    player->init("16777216A1,1:2,2B-1A0,0:99999999,-5");
    ASSERT_TRUE(runUntilComplete());
    auto shapes = strokesOf(0);
    ASSERT_EQ(shapes.size(), 2u);
    // std::get throws if the first command is of another kind, so this also checks that the line
    // style is set before any line is drawn.
    auto style = [](const Shape* s) { return std::get<Graphics::LineStyle>(s->graphics().commands().front()); };
    EXPECT_EQ(style(shapes[0]).color, 0u);
    EXPECT_EQ(style(shapes[1]).color, 0xFFFFFFu);
    EXPECT_EQ(style(shapes[0]).thickness, 6);
    EXPECT_EQ(style(shapes[0]).caps, platform::CapsStyle::Round);
    auto last = std::get<Graphics::LineTo>(shapes[1]->graphics().commands().back());
    // 99999999 is cut to the limit, while -5 lies within it and stays as it is.
    EXPECT_EQ(last.x, riddle::DrawingString::COORD_LIMIT);
    EXPECT_EQ(last.y, -5);
}

TEST_F(DrawTolvoTest, FiveCardsReplayFourLaidOutForFour) {
    std::string drawing;
    for (int i = 0; i < 5; ++i) drawing.append(i ? "X" : "").append(strokeOf(10));
    player->init(drawing);
    // A row of four tilted cards, 897.54 units, fits the width less 60 (740): the width decides.
    EXPECT_NEAR(player->scaleX(), 0.824479, 1e-6);
    ASSERT_TRUE(runUntilComplete());
    EXPECT_EQ(player->currCard(), 4);
    // The fifth piece is still counted after reading; it is just not replayed, so pieceCount() and
    // currCard() may differ at the end.
    EXPECT_EQ(player->pieceCount(), 5u);
    EXPECT_EQ(player->card(3)->name(), "card3");
}

TEST(DrawTolvoRowTest, TheRowMeasuresItsTiltedCardsAndTheCardBeingDrawn) {
    // A finished card is 273 x 316.5 at scale 0.75, 309.54 x 347.41 tilted by 7 degrees;
    // its neighbours stand 196 apart. The card being drawn is 309.4 x 358.7 at scale 0.85.
    const double widths[] = {309.5367, 505.5367, 701.5367, 897.5367};
    for (int n = 1; n <= 4; ++n) EXPECT_NEAR(DrawTolvo::rowWidth(n), widths[n - 1], 1e-4) << n;
    EXPECT_NEAR(DrawTolvo::rowWidth(9), widths[3], 1e-4);
    // 347.41 and 8 above and below the row's middle.
    EXPECT_NEAR(DrawTolvo::rowHeight(), 363.4112, 1e-4);
}

// Sizes of zero or less can reach the layout before the real ones are known. The scale must stay
// finite and above 0, because a scale of 0 cannot be inverted to map a tap back to the card.
TEST_F(DrawTolvoTest, LayoutNeverDividesByZero) {
    player->setScreenSize(0, 0);
    player->setVerticalSpace(0);
    EXPECT_TRUE(std::isfinite(player->scaleX()));
    EXPECT_GT(player->scaleX(), 0);
    player->setVerticalSpace(-50);
    EXPECT_GT(player->scaleX(), 0);
    player->dispose();
    player->setScreenSize(20, 20);
    // This height is above zero, so a plain test for 0 would not catch it, yet it is small enough
    // to press the scale to almost nothing.
    player->setVerticalSpace(1e-300);
    EXPECT_GT(player->scaleX(), 0);
    EXPECT_TRUE(std::isfinite(player->cardHolder()->scaleX()));
}

TEST_F(DrawTolvoTest, TapOnTheCardBeingDrawnFinishesItAtOnce) {
    // 600 points run at 20 per frame and need 30 frames, so after two frames most of the card is
    // still to be drawn.
    player->init(strokeOf(600) + "X" + strokeOf(10));
    untilDrawing();
    host.runFrames(2);
    ASSERT_TRUE(player->drawingCard());
    ASSERT_TRUE(host.tap(*player->card(0)));
    EXPECT_FALSE(player->drawingCard());
    EXPECT_EQ(player->currCard(), 1);
    // All 599 segments of the 600 points are there: the tap draws the rest of the card and does
    // not cut it short.
    EXPECT_EQ(linesIn(strokesOf(0).front()->graphics()), 599);
    ASSERT_NE(player->newCard(), nullptr);  // the next card's entry follows at once
    // An entry starts at frame 2, so the clip has just been started and no frame has passed since
    // the tap.
    EXPECT_EQ(player->newCard()->currentFrame(), 2);
    EXPECT_EQ(player->paintingHand()->parent(), nullptr);
}

// Every card flies in on the same flying card (its sides' pictures are kept
// between flights), started afresh each time, even after it flew away faded
// and small with the cards.
TEST_F(DrawTolvoTest, EveryCardFliesInOnOneFlyingCard) {
    player->init(strokeOf(30) + "X" + strokeOf(30) + "X" + strokeOf(30));
    auto* first = player->newCard();
    ASSERT_NE(first, nullptr);
    untilDrawing();
    EXPECT_EQ(player->newCard(), nullptr);
    EXPECT_EQ(first->parent(), nullptr) << "landed and gone";
    while (player->drawingCard()) host.runFrames(1);
    ASSERT_EQ(player->newCard(), first) << "the next card's entry, on the same flying card";
    EXPECT_EQ(first->parent(), player.get());
    EXPECT_EQ(first->currentFrame(), 2);
    EXPECT_DOUBLE_EQ(first->scaleX(), DrawTolvo::CARD_SCALE_DRAWING);
    EXPECT_DOUBLE_EQ(first->alpha(), 1);

    player->removeCards();
    // Four frames into the fly-away the flying card is already partly faded, which is the state
    // the next init() has to undo.
    host.runFrames(4);
    ASSERT_LT(first->alpha(), 1);
    player->init(strokeOf(30));
    ASSERT_EQ(player->newCard(), first);
    // Resetting the card once is not enough: a fade left running would lower alpha again in these
    // frames, so the old tween must be gone too.
    host.runFrames(4);
    EXPECT_DOUBLE_EQ(first->alpha(), 1);
    EXPECT_DOUBLE_EQ(first->scaleX(), DrawTolvo::CARD_SCALE_DRAWING);
    EXPECT_DOUBLE_EQ(first->y(), 0);
}

TEST_F(DrawTolvoTest, LeavingTheScreenPausesReplayAndSound) {
    player->init(strokeOf(300));
    untilDrawing();
    host.runFrames(5);
    // The place in the stroke is kept, because the replay must go on from this point and not from
    // the start of the card.
    const int at = player->counter();
    EXPECT_EQ(host.sound().playCount(DrawTolvo::DRAW_AUDIO_ASSET), 1);
    root->removeChild(player.get());
    EXPECT_TRUE(player->pauseDrawing());
    ASSERT_FALSE(host.sound().records().empty());
    EXPECT_EQ(host.sound().records().back().kind, platform::SoundRecord::Kind::Stop);
    // The whole card takes 30 frames, so 40 would have finished it if the replay were still
    // running.
    host.runFrames(40);
    EXPECT_EQ(player->counter(), at);
    EXPECT_TRUE(player->drawingCard());
    root->addChild(player);
    EXPECT_FALSE(player->pauseDrawing());
    // The sound is started anew on return, which makes it the second play and calls for the full
    // number of loops again.
    EXPECT_EQ(host.sound().playCount(DrawTolvo::DRAW_AUDIO_ASSET), 2);
    EXPECT_EQ(host.sound().records().back().times, DrawTolvo::DRAW_AUDIO_LOOPS);
    host.runFrames(1);
    // 300 points give a speed of 10, so one frame after the return moves the counter by exactly
    // 10.
    EXPECT_EQ(player->counter(), at + 10);
    EXPECT_TRUE(runUntilComplete());
    EXPECT_EQ(host.sound().records().back().kind, platform::SoundRecord::Kind::Stop);
}

TEST_F(DrawTolvoTest, TheEnlargedCardLiesOverEverythingAndGoesBack) {
    player->init(strokeOf(20) + "X" + strokeOf(20));
    ASSERT_TRUE(runUntilComplete());
    host.runFrames(20);
    auto* first = player->card(0);
    // The place in the row is noted before the tap, as the card gives up its position and tilt
    // while enlarged and must get them back.
    const double x = first->x(), y = first->y(), rot = first->rotation();
    ASSERT_TRUE(host.tap(*first));
    EXPECT_EQ(player->maximizedCard(), first);
    EXPECT_EQ(first->parent(), player->cardHolder());
    EXPECT_NEAR(first->rotation(), -4, 1e-9);
    EXPECT_NEAR(first->scaleX(), 0.75, 1e-9);
    // Without a host, on the player's own parent, over it.
    ASSERT_GE(root->numChildren(), 3);
    EXPECT_EQ(root->getChildAt(root->numChildren() - 1), player->cardHolder());
    EXPECT_EQ(root->getChildAt(root->numChildren() - 2), player->cardCover());
    // It covers the whole screen, the card in its middle.
    const auto cover = player->cardCover()->getBounds(nullptr);
    EXPECT_NEAR(cover.x, 0, 1e-6);
    EXPECT_NEAR(cover.y, 0, 1e-6);
    EXPECT_NEAR(cover.width, host.stage().stageWidth(), 1e-6);
    EXPECT_NEAR(cover.height, host.stage().stageHeight(), 1e-6);
    const auto mid = player->cardHolder()->localToGlobal({0, 0});
    EXPECT_NEAR(mid.x, host.stage().stageWidth() / 2.0, 1e-6);
    EXPECT_NEAR(mid.y, host.stage().stageHeight() / 2.0, 1e-6);
    EXPECT_TRUE(player->pauseDrawing());
    // std::get throws unless the second command is the fill, so the order of the cover's commands
    // matters to this check.
    auto fill = std::get<Graphics::SolidFill>(player->cardCover()->graphics().commands()[1]);
    EXPECT_EQ(fill.color, 0u);
    EXPECT_NEAR(fill.alpha, 0.7, 1e-9);

    // This corner is far from the card in the middle, so the tap lands on the cover and closes the
    // view.
    host.tap(5, 5);
    EXPECT_EQ(player->maximizedCard(), nullptr);
    EXPECT_EQ(first->parent(), player.get());
    // The card comes back as the last child and so lies over its neighbours.
    EXPECT_EQ(player->getChildIndex(first), player->numChildren() - 1);
    EXPECT_NEAR(first->x(), x, 1e-9);
    EXPECT_NEAR(first->y(), y, 1e-9);
    EXPECT_NEAR(first->rotation(), rot, 1e-9);
    EXPECT_EQ(player->cardCover()->parent(), nullptr);
    EXPECT_FALSE(player->pauseDrawing());
}

TEST_F(DrawTolvoTest, TheEnlargedViewClosesWhenThePlayerMovesOn) {
    enum class Way { Removal, Dispose, Init, RemoveCards };
    // One player goes through the four ways in turn, which also shows that init() works again
    // after a dispose().
    for (Way way : {Way::Removal, Way::Dispose, Way::Init, Way::RemoveCards}) {
        // The first way leaves the player off the stage, where a replay is paused and would not
        // reach COMPLETE.
        if (!player->parent()) root->addChild(player);
        completes = 0;
        player->init(strokeOf(20));
        ASSERT_TRUE(runUntilComplete());
        ASSERT_TRUE(host.tap(*player->card(0)));
        ASSERT_NE(player->maximizedCard(), nullptr);
        switch (way) {
            case Way::Removal: root->removeChild(player.get()); break;
            case Way::Dispose: player->dispose(); break;
            case Way::Init: player->init(strokeOf(5)); break;
            case Way::RemoveCards: player->removeCards(); break;
        }
        EXPECT_EQ(player->maximizedCard(), nullptr) << int(way);
        EXPECT_EQ(player->cardHolder()->parent(), nullptr) << int(way);
        EXPECT_EQ(player->cardCover()->parent(), nullptr) << int(way);
    }
}

TEST_F(DrawTolvoTest, CardsFlyAwayThenThePlayerEmpties) {
    player->init(strokeOf(20) + "X" + strokeOf(20));
    ASSERT_TRUE(runUntilComplete());
    player->removeCards();
    auto* c = player->card(1);
    EXPECT_EQ(c->blendMode(), platform::BlendMode::Layer);
    EXPECT_FALSE(c->useHandCursor());
    // At 500 ms the cards have shrunk to no width and turned to full blue, but they are still
    // children; the player is emptied at 0.6 s, which the further 150 ms pass.
    host.advance(500);
    EXPECT_NEAR(c->scaleX(), 0, 1e-9);
    EXPECT_NEAR(c->scaleY(), 0.2, 1e-9);
    EXPECT_NEAR(c->colorTransform().blueOffset, 0xFF, 1e-6);
    EXPECT_GT(player->numChildren(), 0);
    host.advance(150);
    EXPECT_EQ(player->numChildren(), 0);
    EXPECT_EQ(player->currCard(), 0);
    EXPECT_EQ(player->pieceCount(), 0u);
}

TEST_F(DrawTolvoTest, RemoveCardsThenEndSendsNothingAndLeavesNoCardTappable) {
    player->init(strokeOf(20) + "X" + strokeOf(20));
    untilDrawing();
    framesToFinishCard();
    untilDrawing();
    framesToFinishCard();
    // Within the 0.1 s before the drawing's end, as a Pass, Report or Next would.
    player->removeCards();
    // COMPLETE was due 100 ms after the last card, so 300 ms would have brought it if
    // removeCards() had not called it off.
    host.advance(300);
    EXPECT_EQ(completes, 0);
    for (int i = 0; i < 2; ++i) {
        auto* c = player->card(i);
        ASSERT_NE(c, nullptr);
        EXPECT_FALSE(c->useHandCursor()) << i;
        // The two cards overlap, so a tap aimed at the first does not reach it, and host.tap()
        // gives true just for the second.
        EXPECT_EQ(host.tap(*c), i == 1) << "the second card lies over the first";
        EXPECT_EQ(player->maximizedCard(), nullptr) << i;
    }
    // Together with the 300 ms above this makes 700 ms, past the clean-up at 0.6 s.
    host.advance(400);
    EXPECT_EQ(player->numChildren(), 0);
    EXPECT_EQ(completes, 0);
}

TEST_F(DrawTolvoTest, ATapDuringTheLastCardsTweenFinishesTheTweenFirst) {
    player->init(strokeOf(20) + "X" + strokeOf(20));
    ASSERT_TRUE(runUntilComplete());
    auto* last = player->card(1);
    // Makes sure the test means something: the tap below has to come while the card is still
    // moving to its place.
    ASSERT_TRUE(platform::Tweener::main().isTweening(last));
    ASSERT_TRUE(host.tap(*last));
    EXPECT_EQ(player->maximizedCard(), last);
    EXPECT_FALSE(platform::Tweener::main().isTweening(last));
    // Long enough for a leftover tween to finish. If one were still running, it would pull the
    // card out of the middle towards the row.
    host.advance(600);
    EXPECT_NEAR(last->x(), 0, 1e-9);
    EXPECT_NEAR(last->y(), 0, 1e-9);
    EXPECT_NEAR(last->rotation(), -4, 1e-9);
    EXPECT_NEAR(last->scaleX(), 0.75, 1e-9);
    host.tap(5, 5);
    EXPECT_EQ(last->parent(), player.get());
    // The card returns to where its tween would have ended, not to where it happened to be when
    // tapped. That is why the tween is finished before the position is noted.
    EXPECT_NEAR(last->x(), 98, 1e-9);
    EXPECT_NEAR(last->y(), -8, 1e-9);
    EXPECT_NEAR(last->scaleX(), 0.75, 1e-9);
    EXPECT_GE(last->rotation(), -7);
    EXPECT_LT(last->rotation(), 7);
}

TEST_F(DrawTolvoTest, StaleStepsOfAnEarlierReplayDoNothing) {
    // A new replay within the clean-up's 0.6 s keeps going.
    player->init(strokeOf(20));
    ASSERT_TRUE(runUntilComplete());
    player->removeCards();
    host.advance(200);
    player->init(strokeOf(20) + "X" + strokeOf(20));
    // The clean-up of the old cards was due 600 ms after removeCards(). Now 1000 ms have passed,
    // so a stale one would have emptied the new replay.
    host.advance(800);
    EXPECT_EQ(player->pieceCount(), 2u);
    // Between two cards the replay may be in any of these stages; one of them holding is enough to
    // show it is alive.
    EXPECT_TRUE(player->drawingCard() || player->newCard() != nullptr || player->currCard() > 0);
    completes = 0;
    ASSERT_TRUE(runUntilComplete());
    EXPECT_EQ(player->currCard(), 2);

    // A replay cut off between its last card and its end sends no "complete".
    completes = 0;
    player->init(strokeOf(20));
    untilDrawing();
    framesToFinishCard();
    player->dispose();
    // COMPLETE would have come within four frames, so ten leave no doubt that dispose() called it
    // off.
    host.runFrames(10);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(player->numChildren(), 0);
}

TEST_F(DrawTolvoTest, DisposeMidCardStopsTheSound) {
    player->init(strokeOf(300));
    untilDrawing();
    host.runFrames(3);
    player->dispose();
    EXPECT_FALSE(player->drawingCard());
    EXPECT_EQ(host.sound().records().back().kind, platform::SoundRecord::Kind::Stop);
    // The channel is static and shared by all players, so a stopped one left here could be taken
    // for a sound still playing.
    EXPECT_EQ(DrawTolvo::drawAudioChannel, nullptr);
}

TEST_F(DrawTolvoTest, NewCardClipCompletesAtFrame45AndKeepsPlaying) {
    auto anim = std::make_shared<game::NewCardAnim>();
    root->addChild(anim);
    int seen = 0, frameAtComplete = 0;
    anim->addListener(Event::COMPLETE, platform::Callback::keyed(owner.get(), &seen, [&] {
                          ++seen;
                          frameAtComplete = anim->currentFrame();
                      }));
    anim->gotoAndPlay(2);
    // Starting at frame 2, 43 more frames lead to frame 45, where the event is due.
    host.runFrames(game::NewCardAnim::COMPLETE_FRAME - 2);
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(frameAtComplete, 45);
    host.runFrames(1);
    EXPECT_EQ(anim->currentFrame(), 46);
    EXPECT_TRUE(anim->isPlaying());
    // This is enough for the clip to pass its end. It then rests on frame 1 and does not go round
    // again, so COMPLETE is not sent a second time.
    host.runFrames(game::art::cardart::NEW_CARD_FRAMES);
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(anim->currentFrame(), 1);
    EXPECT_FALSE(anim->isPlaying());
}

// The flying card spins, grows and flips every frame: each of its sides is
// drawn once, as it lands, and shown through the flight from that picture,
// as sharp as drawn afresh.
TEST_F(DrawTolvoTest, TheNewCardsSidesAreDrawnOnceForTheirFlight) {
    auto anim = std::make_shared<game::NewCardAnim>();
    anim->setPosition(300, 300);
    root->addChild(anim);
    anim->gotoAndPlay(2);
    auto& stage = host.stage();
    auto draw = [&](platform::Renderer& r) {
        // cairo surfaces are freed by cairo_surface_destroy, so it is given as the deleter and
        // each frame's picture is released with its last holder.
        std::shared_ptr<cairo_surface_t> s(
            cairo_image_surface_create(CAIRO_FORMAT_RGB24, stage.stageWidth(), stage.stageHeight()),
            cairo_surface_destroy);
        r.render(stage, s.get(), 0xFFFFFF);
        return s;
    };
    // Pixels off by more than a third of the range.
    auto farOff = [](cairo_surface_t* a, cairo_surface_t* b) {
        int n = 0;
        const std::size_t bytes = static_cast<std::size_t>(cairo_image_surface_get_stride(a)) *
                                  static_cast<std::size_t>(cairo_image_surface_get_height(a));
        const unsigned char *pa = cairo_image_surface_get_data(a), *pb = cairo_image_surface_get_data(b);
        // The bytes are promoted to int before the subtraction, so a difference below zero is kept
        // and std::abs() works on it.
        for (std::size_t i = 0; i < bytes; ++i) n += std::abs(pa[i] - pb[i]) > 80;
        return n;
    };
    // This renderer lives through the whole flight, so the pictures it keeps and its count of
    // builds cover all frames.
    platform::Renderer renderer;
    for (int f = 2; f <= 34; ++f) {
        host.runFrames(1);
        auto shown = draw(renderer);
        // The loop shows frames 3 to 35, so the comparison runs at 10, 18, 26 and 34. Drawing
        // afresh each time would add little but run time.
        if (anim->currentFrame() % 8 == 2) {
            // A new renderer has no kept pictures and must draw the card from its commands. Its
            // builds go into its own statistics and not into the count below.
            platform::Renderer fresh;
            EXPECT_LE(farOff(shown.get(), draw(fresh).get()), 600) << "frame " << anim->currentFrame();
        }
    }
    EXPECT_EQ(renderer.stats().bitmapBuilds, 2u) << "the back and the face";
}

TEST(CardArtTest, EveryPointOfTheTutorialRangeLiesOnTheCard) {
    namespace card = game::art::cardart;
    // The top and bottom edges are walked from end to end, then the two sides, so the corners of
    // the range are included. Those come closest to the card's rounded corners.
    for (int x = -166; x <= 162; ++x) {
        EXPECT_TRUE(card::contains(x, -195) && card::contains(x, 186)) << x;
    }
    for (int y = -195; y <= 186; ++y) EXPECT_TRUE(card::contains(-166, y) && card::contains(162, y)) << y;
    EXPECT_FALSE(card::contains(card::LEFT + 1, card::TOP + 1));  // the rounded corner
    auto face = card::oneCard();
    auto* bg = face->getChildByName("bg");
    ASSERT_NE(bg, nullptr);
    auto b = bg->getBounds(face.get());
    EXPECT_LE(b.x, card::LEFT);
    // LEFT is negative and the card is centred on 0, so -LEFT is its right edge.
    EXPECT_GE(b.right(), -card::LEFT);
    // The mask is the drawable face, 340 x 398, which the inner border line surrounds.
    auto mask = card::basicCard()->getBounds(nullptr);
    EXPECT_EQ(mask, (platform::Rect{-170, -199, 340, 398}));
    int borders = 0;
    for (const auto& c : face->child<Sprite>("bg")->graphics().commands()) {
        auto* r = std::get_if<Graphics::RectCmd>(&c);
        // Narrower rectangles are taken as border lines, and each one has to surround the mask on
        // all four sides, or strokes could run over it.
        if (!r || r->w >= card::WIDTH) continue;  // the card itself and its shadow
        ++borders;
        EXPECT_LT(r->x, mask.left());
        EXPECT_GT(r->x + r->w, mask.right());
        EXPECT_LT(r->y, mask.top());
        EXPECT_GT(r->y + r->h, mask.bottom());
    }
    // The checks in the loop would pass without a single border, so the count makes sure that one
    // was really found.
    EXPECT_EQ(borders, 1);
}

}  // namespace
