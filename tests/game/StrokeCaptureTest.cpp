/*
 * Checks how pointer positions become stroke records and how records become drawing text. A
 * StrokeCapture takes begin(), then tick() for each move, then end(), which yields the record;
 * DrawingString writes records out and reads them back. In the text a stroke is its colour in
 * decimal, an A and points joined by colons, with B between strokes and X between cards.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/CreatedCard.h"
#include "game/StrokeCapture.h"

namespace {

using game::StrokeCapture;
using platform::Point;
using riddle::DrawingString;
using riddle::StrokeRecord;

// Runs one whole stroke: the first entry is the press, the rest are moves. The list needs at least
// one point because of front(). The result of tick() is ignored, so a move too close to the last
// recorded point simply leaves nothing in the record.
StrokeRecord capture(std::uint32_t color, std::vector<Point> ticks) {
    StrokeCapture c;
    c.begin(color, ticks.front());
    for (std::size_t i = 1; i < ticks.size(); ++i) c.tick(ticks[i]);
    return c.end();
}

TEST(StrokeCaptureTest, ExampleRoundTripThroughCaptureWriterAndReader) {
    // A black tap, a dark blue stroke through two more points, then a white stroke on a second card.
    std::vector<std::vector<StrokeRecord>> cards(2);
    cards[0].push_back(capture(0, {{-12, 40}}));
    // Three positions give four points: begin() adds one a unit to the right of the press, so 4,5
    // comes between 3,5 and 9,8.
    cards[0].push_back(capture(102, {{3, 5}, {9, 8}, {14, 13}}));
    cards[1].push_back(capture(16777215, {{0, 0}, {4, 4}}));
    const std::string text = DrawingString::write(cards);
    EXPECT_EQ(text, "0A-12,40:-11,40B102A3,5:4,5:9,8:14,13X16777215A0,0:1,0:4,4");

    auto pieces = DrawingString::splitCards(text);
    ASSERT_EQ(pieces.size(), 2u);
    auto first = DrawingString::readCard(pieces[0]);
    ASSERT_EQ(first.strokes.size(), 2u);
    EXPECT_EQ(first.strokes[1].color, 102u);
    ASSERT_EQ(first.strokes[1].points.size(), 4u);
    EXPECT_EQ(first.strokes[1].points[3].x, 14);
    EXPECT_EQ(first.strokes[1].points[3].y, 13);
    EXPECT_TRUE(first.strokes[0].draws);
    // Two points from the tap and four from the blue stroke.
    EXPECT_EQ(first.pointCount, 6u);
    auto second = DrawingString::readCard(pieces[1]);
    EXPECT_EQ(second.strokes[0].color, 0xFFFFFFu);
}

TEST(StrokeCaptureTest, OneCardOfOneStrokeHasNeitherSeparator) {
    std::string text = DrawingString::write({{capture(0xEE0000, {{1, 2}, {10, 2}})}});
    EXPECT_EQ(text.find('X'), std::string::npos);
    EXPECT_EQ(text.find('B'), std::string::npos);
    // The colour is written in decimal: 0xEE0000 is 238 * 65536 = 15597568.
    EXPECT_EQ(text, "15597568A1,2:2,2:10,2");
}

TEST(StrokeCaptureTest, CreatedCardsAreWrittenInListOrderWithoutNumbers) {
    auto a = std::make_shared<game::CreatedCard>();
    a->number = 7;
    a->strokes = {capture(1, {{0, 0}})};
    auto b = std::make_shared<game::CreatedCard>();
    b->number = 3;
    b->strokes = {capture(2, {{5, 5}})};
    // b is listed first, so its stroke leads; the numbers 7 and 3 appear nowhere in the text.
    EXPECT_EQ(game::CreatedCard::drawingOf({b, a}), "2A5,5:6,5X1A0,0:1,0");
}

TEST(StrokeCaptureTest, RoundingGoesHalvesUp) {
    struct Case {
        double in;
        int out;
    };
    // Halves go towards positive infinity, so -2.5 gives -2 where std::round gives -3. Values
    // outside int stop at its ends and NaN gives 0, as a plain cast of either is undefined in C++.
    for (auto c : std::vector<Case>{{-2.5, -2}, {-0.5, 0}, {0.5, 1}, {2.5, 3}, {-0.4, 0}, {-2.6, -3}, {1e12, INT_MAX},
                                    {-1e12, INT_MIN}, {std::nan(""), 0}})
        EXPECT_EQ(DrawingString::roundUnit(c.in), c.out) << c.in;
    // Zero is never written as a negative zero.
    EXPECT_EQ(DrawingString::write({{capture(0, {{-0.4, -0.2}})}}), "0A0,0:1,0");
}

TEST(StrokeCaptureTest, TapGivesTwoPointsOneUnitApart) {
    auto s = capture(5, {{-2.5, 7.5}});
    ASSERT_EQ(s.coords.size(), 2u);
    EXPECT_EQ(s.coords[0], (riddle::StrokePoint{-2, 8}));
    EXPECT_EQ(s.coords[1], (riddle::StrokePoint{-1, 8}));
}

TEST(StrokeCaptureTest, CaptureNeedsMoreThanThreeUnitsFromTheLastRecordedPoint) {
    StrokeCapture c;
    c.begin(0, {0, 0});
    EXPECT_FALSE(c.tick({3, 0}));    // exactly 3 is not enough
    EXPECT_FALSE(c.tick({0, -3}));
    // Measured from the press at 0,0; the added point at 1,0 is just 2.01 away and would not let
    // this record.
    EXPECT_TRUE(c.tick({3.01, 0}));  // beyond 3 records
    EXPECT_EQ(c.stroke().coords.back(), (riddle::StrokePoint{3, 0}));
    // The reference is now the unrounded 3.01, not the written 3.
    EXPECT_FALSE(c.tick({6.01, 0}));
    // 6.02 is 3.01 from the reference. Measured from the written 3, the 6.01 before it would have
    // recorded too.
    EXPECT_TRUE(c.tick({6.02, 0}));
}

TEST(StrokeCaptureTest, SlowDragStillRecordsOnceFarEnoughFromTheReference) {
    StrokeCapture c;
    c.begin(0, {0, 0});
    int recorded = 0;
    for (int i = 1; i <= 20; ++i) recorded += c.tick({i * 1.0, 0});
    // 1 unit per tick: a point at 4, 8, 12, 16 and 20.
    EXPECT_EQ(recorded, 5);
    // Five recorded moves plus the two points from begin(), so index 2 is the first move.
    EXPECT_EQ(c.stroke().coords.size(), 7u);
    EXPECT_EQ(c.stroke().coords[2].x, 4);
}

TEST(StrokeCaptureTest, PointsBeyondTheCardEdgeAreKept) {
    auto s = capture(0, {{150, 0}, {400, 0}, {900, -700}});
    EXPECT_EQ(DrawingString::writeStroke(s), "0A150,0:151,0:400,0:900,-700");
}

TEST(StrokeCaptureTest, PointsFarOffTheCardStopAtTheCoordinateLimit) {
    const int l = riddle::Limits::COORDINATE;
    // The axes are limited separately, so 20000,5 keeps its 5. The added second point is held at
    // the limit too and repeats the first.
    auto s = capture(0, {{1e12, -1e12}, {20000, 5}, {-3e4, 3e4}});
    const std::string written = DrawingString::writeStroke(s);
    const std::string L = std::to_string(l);
    EXPECT_EQ(written, "0A" + L + ",-" + L + ":" + L + ",-" + L + ":" + L + ",5:-" + L + "," + L);
    EXPECT_TRUE(DrawingString::isValid(written)) << "the server takes what the capture records";
}

TEST(StrokeCaptureTest, AStrokeStopsTakingPointsAtItsBudget) {
    const std::string start = "7A0,0:1,0";
    StrokeCapture tooSmall;
    // The start takes 9 characters, so a budget of 8 refuses the stroke: the capture is full
    // without ever being active.
    EXPECT_FALSE(tooSmall.begin(7, {0, 0}, start.size() - 1)) << "not even the start fits";
    EXPECT_FALSE(tooSmall.active());
    EXPECT_TRUE(tooSmall.full());
    EXPECT_TRUE(tooSmall.stroke().coords.empty());

    // A move to 10,0 costs 5 characters with its colon. Budgets 9 and 13 hold just the start, 14
    // takes one move exactly, and 59 takes nine (9 + 45 = 54), since :100,0 would make 60.
    for (std::size_t budget : {start.size(), start.size() + 4, start.size() + 5, start.size() + 50}) {
        SCOPED_TRACE(budget);
        StrokeCapture c;
        ASSERT_TRUE(c.begin(7, {0, 0}, budget));
        for (int i = 1; i <= 40; ++i) c.tick({i * 10.0, 0});
        const auto s = c.end();
        const std::string written = DrawingString::writeStroke(s);
        EXPECT_LE(written.size(), budget);
        // Two points come from begin(), so with n points the next move is at (n - 1) * 10; the 1
        // added to the size is its colon.
        EXPECT_GT(written.size() + 1 + DrawingString::writePoint({(static_cast<int>(s.coords.size()) - 1) * 10, 0}).size(), budget)
            << "stopped only when the next point would not fit";
        EXPECT_TRUE(c.full());
    }
    StrokeCapture roomy;
    roomy.begin(7, {0, 0}, 1000);
    roomy.tick({10, 0});
    EXPECT_FALSE(roomy.full());
}

TEST(StrokeCaptureTest, CaptureEndsOnlyOnce) {
    StrokeCapture c;
    EXPECT_FALSE(c.tick({50, 50}));  // nothing begun
    c.begin(0, {0, 0});
    auto s = c.end();
    EXPECT_FALSE(c.active());
    // After end() a move is refused just as it was before begin(), and the record keeps its two
    // points.
    EXPECT_FALSE(c.tick({50, 50}));
    EXPECT_EQ(s.coords.size(), 2u);
}

}  // namespace
