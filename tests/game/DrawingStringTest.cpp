/*
 * Checks how drawn strokes become text and how that text is read back. A stroke is written as a
 * colour number, "A" and x,y points joined by ":", with "B" between strokes and "X" between cards.
 * StrokeCapture takes begin, ticks and end, write turns the records into text, and splitCards
 * followed by readCard on a piece goes the other way. Broken text is covered too: a bad stroke
 * keeps its place instead of failing the card.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "game/DrawingString.h"

namespace {

using game::DrawingString;
using game::StrokeCapture;
using game::StrokeRecord;
using platform::Point;

// Plays the points as one press and drag. The list needs at least one point, because front() of an
// empty vector is undefined. Results of tick are ignored, so a point within 3 units of the last
// recorded one is silently left out.
StrokeRecord capture(std::uint32_t color, std::vector<Point> ticks) {
    StrokeCapture c;
    c.begin(color, ticks.front());
    for (std::size_t i = 1; i < ticks.size(); ++i) c.tick(ticks[i]);
    return c.end();
}

TEST(DrawingStringTest, ExampleRoundTripThroughCaptureWriterAndReader) {
    // A black tap, a dark blue stroke through two more points, then a white stroke on a second card.
    std::vector<std::vector<StrokeRecord>> cards(2);
    cards[0].push_back(capture(0, {{-12, 40}}));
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
    EXPECT_EQ(first.pointCount, 6u);
    auto second = DrawingString::readCard(pieces[1]);
    EXPECT_EQ(second.strokes[0].color, 0xFFFFFFu);
}

TEST(DrawingStringTest, OneCardOfOneStrokeHasNeitherSeparator) {
    // 0xEE0000 is 238 * 65536 = 15597568, as colours are written in decimal.
    std::string text = DrawingString::write({{capture(0xEE0000, {{1, 2}, {10, 2}})}});
    EXPECT_EQ(text.find('X'), std::string::npos);
    EXPECT_EQ(text.find('B'), std::string::npos);
    EXPECT_EQ(text, "15597568A1,2:2,2:10,2");
}

// The text carries no card numbers, so list order alone places a card. Card 3 is passed first, and
// its stroke of colour 2 leads.
TEST(DrawingStringTest, CreatedCardsAreWrittenInListOrderWithoutNumbers) {
    auto a = std::make_shared<game::CreatedCard>();
    a->number = 7;
    a->strokes = {capture(1, {{0, 0}})};
    auto b = std::make_shared<game::CreatedCard>();
    b->number = 3;
    b->strokes = {capture(2, {{5, 5}})};
    EXPECT_EQ(DrawingString::write({b, a}), "2A5,5:6,5X1A0,0:1,0");
}

// Results match floor(x + 0.5): -2.5 gives floor(-2.0) = -2 and -2.6 gives floor(-2.1) = -3, where
// std::round would turn -2.5 into -3. Values beyond int clamp to its ends and NaN gives 0.
TEST(DrawingStringTest, RoundingGoesHalvesUp) {
    struct Case {
        double in;
        int out;
    };
    for (auto c : std::vector<Case>{{-2.5, -2}, {-0.5, 0}, {0.5, 1}, {2.5, 3}, {-0.4, 0}, {-2.6, -3}, {1e12, INT_MAX},
                                    {-1e12, INT_MIN}, {std::nan(""), 0}})
        EXPECT_EQ(DrawingString::roundUnit(c.in), c.out) << c.in;
    // Zero is never written as a negative zero.
    EXPECT_EQ(DrawingString::write({{capture(0, {{-0.4, -0.2}})}}), "0A0,0:1,0");
}

TEST(DrawingStringTest, TapGivesTwoPointsOneUnitApart) {
    // -2.5 rounds to -2 and 7.5 to 8; the second point has x one higher, so a tap still yields a
    // line of length 1.
    auto s = capture(5, {{-2.5, 7.5}});
    ASSERT_EQ(s.coords.size(), 2u);
    EXPECT_EQ(s.coords[0], (game::StrokePoint{-2, 8}));
    EXPECT_EQ(s.coords[1], (game::StrokePoint{-1, 8}));
}

TEST(DrawingStringTest, CaptureNeedsMoreThanThreeUnitsFromTheLastRecordedPoint) {
    StrokeCapture c;
    c.begin(0, {0, 0});
    EXPECT_FALSE(c.tick({3, 0}));    // exactly 3 is not enough
    EXPECT_FALSE(c.tick({0, -3}));
    // Distance counts from the pressed point 0,0, not from the extra point begin adds at 1,0,
    // which would leave only 2.01 here.
    EXPECT_TRUE(c.tick({3.01, 0}));  // beyond 3 records
    EXPECT_EQ(c.stroke().coords.back(), (game::StrokePoint{3, 0}));
    // The reference is now the unrounded 3.01, not the written 3.
    EXPECT_FALSE(c.tick({6.01, 0}));
    // 6.02 is 3.01 past the reference. Measured from the written 3, the earlier 6.01 would have
    // been recorded as well.
    EXPECT_TRUE(c.tick({6.02, 0}));
}

TEST(DrawingStringTest, SlowDragStillRecordsOnceFarEnoughFromTheReference) {
    StrokeCapture c;
    c.begin(0, {0, 0});
    int recorded = 0;
    // A refused tick leaves the reference where it was, so slow movement adds up: 1 to 3 fail, 4
    // records, and 8 is then measured from 4.
    for (int i = 1; i <= 20; ++i) recorded += c.tick({i * 1.0, 0});
    // 1 unit per tick: a point at 4, 8, 12, 16 and 20.
    EXPECT_EQ(recorded, 5);
    EXPECT_EQ(c.stroke().coords.size(), 7u);
    EXPECT_EQ(c.stroke().coords[2].x, 4);
}

TEST(DrawingStringTest, PointsBeyondTheCardEdgeAreKept) {
    auto s = capture(0, {{150, 0}, {400, 0}, {900, -700}});
    EXPECT_EQ(DrawingString::writeStroke(s), "0A150,0:151,0:400,0:900,-700");
}

TEST(DrawingStringTest, CaptureEndsOnlyOnce) {
    StrokeCapture c;
    EXPECT_FALSE(c.tick({50, 50}));  // nothing begun
    c.begin(0, {0, 0});
    auto s = c.end();
    EXPECT_FALSE(c.active());
    EXPECT_FALSE(c.tick({50, 50}));
    EXPECT_EQ(s.coords.size(), 2u);
}

// Takes an optional sign, then digits up to the first other character. Without a digit there is no
// value, which differs from a 0 that was read. Numbers out of range clamp: 2147483648 is one above
// INT_MAX and becomes it.
TEST(DrawingStringTest, ReadIntTakesSignAndLeadingDigits) {
    struct Case {
        const char* text;
        std::optional<int> value;
    };
    for (auto c : std::vector<Case>{{"12", 12},
                                    {"-12", -12},
                                    {"+7", 7},
                                    {"12abc", 12},
                                    {"007", 7},
                                    {"", std::nullopt},
                                    {"-", std::nullopt},
                                    {"x12", std::nullopt},
                                    {" 12", std::nullopt},
                                    {"99999999999999999999", INT_MAX},
                                    {"-99999999999999999999", INT_MIN},
                                    {"2147483648", INT_MAX},
                                    {"-2147483648", INT_MIN}})
        EXPECT_EQ(DrawingString::readInt(c.text), c.value) << c.text;
}

// Long numbers wrap here instead of clamping as in readInt: 10^30 clamped to INT_MAX would have
// low bits 16777215, not 0. Negative numbers wrap too, so -1 is 2^24 - 1.
TEST(DrawingStringTest, ColoursAreTheLow24BitsOfTheirNumber) {
    struct Case {
        const char* text;
        std::uint32_t color;
    };
    for (auto c : std::vector<Case>{{"0", 0},
                                    {"16777215", 0xFFFFFF},
                                    {"16777216", 0},
                                    {"16777217", 1},
                                    {"-1", 0xFFFFFF},
                                    {"-16777216", 0},
                                    {"102xyz", 102},
                                    {"red", 0},
                                    {"", 0},
                                    // 10^30 mod 2^24 = 0, whatever the digits' length
                                    {"1000000000000000000000000000000", 0},
                                    {"123456789012345678901234567890", 4131538}})
        EXPECT_EQ(DrawingString::readColor(c.text), c.color) << c.text;
}

// Empty pieces count, so n separators give n + 1 cards.
TEST(DrawingStringTest, SplitCardsKeepsEveryPiece) {
    EXPECT_EQ(DrawingString::splitCards("").size(), 1u);
    EXPECT_EQ(DrawingString::splitCards("XX").size(), 3u);
    auto five = DrawingString::splitCards("0A1,1X0A1,1X0A1,1X0A1,1X0A1,1");
    EXPECT_EQ(five.size(), 5u);
}

// What the replay makes of a card: which strokes are passed over, which draw,
// how many replay steps each takes.
TEST(DrawingStringTest, ReaderRulesForMalformedCards) {
    struct Case {
        const char* card;
        std::vector<bool> passedOver;
        std::vector<bool> draws;
        std::vector<std::size_t> steps;
    };
    // A stroke without "A" is passed over and takes no steps. Otherwise each piece between ":" is
    // a step, and drawing depends on the first piece having at least three characters: "1,1"
    // passes, "1," does not, and later good points cannot make up for it. An unreadable colour or
    // later point does not stop the drawing.
    const std::vector<Case> cases = {
        {"", {true}, {false}, {0}},
        {"BB", {true, true, true}, {false, false, false}, {0, 0, 0}},
        {"0A", {false}, {false}, {1}},                   // empty point list: one step, no mark
        {"0A1,", {false}, {false}, {1}},                 // no y
        {"0A1,1", {false}, {true}, {1}},                 // one point: a shape, no line
        {"0A1,1:2,2", {false}, {true}, {2}},
        {"0A:1,1:2,2", {false}, {false}, {3}},           // empty first point: nothing of it draws
        {"0A1:1,1", {false}, {false}, {2}},              // first point shorter than 3
        {"5,5", {true}, {false}, {0}},                   // no "A"
        {"0A1,1:2,2A9,9:8,8", {false}, {true}, {2}},     // a second "A" ends the list
        {"0A1,1BB0A2,2:3,3", {false, true, false}, {true, false, true}, {1, 0, 2}},
        {"zzA1,1:abc,def", {false}, {true}, {2}},
    };
    for (const auto& c : cases) {
        auto card = DrawingString::readCard(c.card);
        ASSERT_EQ(card.strokes.size(), c.passedOver.size()) << c.card;
        for (std::size_t i = 0; i < card.strokes.size(); ++i) {
            EXPECT_EQ(card.strokes[i].passedOver, c.passedOver[i]) << c.card << " stroke " << i;
            EXPECT_EQ(card.strokes[i].draws, c.draws[i]) << c.card << " stroke " << i;
            EXPECT_EQ(card.strokes[i].points.size(), c.steps[i]) << c.card << " stroke " << i;
        }
    }
}

// An unreadable point is marked invalid but keeps its index. Huge values clamp to COORD_LIMIT with
// their sign and stay valid, and the third number in 7,7,9 is ignored.
TEST(DrawingStringTest, UnreadableAndHugeCoordinates) {
    auto card = DrawingString::readCard("0A1,1:abc,def:99999999999,-99999999999:7,7,9");
    ASSERT_EQ(card.strokes[0].points.size(), 4u);
    EXPECT_FALSE(card.strokes[0].points[1].valid);
    EXPECT_TRUE(card.strokes[0].points[2].valid);
    EXPECT_EQ(card.strokes[0].points[2].x, DrawingString::COORD_LIMIT);
    EXPECT_EQ(card.strokes[0].points[2].y, -DrawingString::COORD_LIMIT);
    EXPECT_EQ(card.strokes[0].points[3].x, 7);
    EXPECT_EQ(card.strokes[0].points[3].y, 7);
    EXPECT_EQ(card.strokes[0].color, 0u);
}

std::string strokeOf(int points) {
    std::string s = "0A";
    for (int i = 0; i < points; ++i) s += (i ? ":" : "") + std::to_string(i) + ",0";
    return s;
}

TEST(DrawingStringTest, PaceFollowsThePointCount) {
    struct Case {
        std::string card;
        int speed;
    };
    // Speeds match the points of all strokes together divided by 30, rounded down, and at least 7:
    // 239 gives 7, 240 gives 8, 150 + 150 gives 10. A passed-over stroke puts the card back at 7,
    // even beside 300 points.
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
    for (const auto& c : cases) EXPECT_EQ(DrawingString::readCard(c.card).speed, c.speed) << c.card.size();
    EXPECT_EQ(DrawingString::speedFor(0), 7);
    EXPECT_EQ(DrawingString::speedFor(3000), 100);
}

TEST(DrawingStringTest, OversizedCardsAreCut) {
    // This makes one more empty stroke than there are separators, and those past the limit are
    // dropped.
    std::string many(3 * DrawingString::MAX_STROKES_PER_CARD, 'B');
    EXPECT_EQ(DrawingString::readCard(many).strokes.size(), DrawingString::MAX_STROKES_PER_CARD);
    // Empty points count towards the limit as well: 50 extra separators make 51 points too many.
    std::string longStroke = "0A" + std::string(DrawingString::MAX_POINTS_PER_CARD + 50, ':');
    auto card = DrawingString::readCard(longStroke);
    EXPECT_EQ(card.strokes[0].points.size(), DrawingString::MAX_POINTS_PER_CARD);
}

}  // namespace
