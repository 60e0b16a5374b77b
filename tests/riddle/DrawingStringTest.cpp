/*
 * Pins down the text form of a drawing: cards separated by X, strokes by B, a colour number before
 * A, then points separated by colons with a comma between x and y. Two readings are tested side by
 * side. The reading functions accept damaged text, clamp or cut what is too large and mark what
 * cannot be drawn, whereas isValid accepts only text that follows the grammar exactly. Text that
 * isValid refuses may thus still be read and partly drawn.
 */
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "riddle/DrawingString.h"

namespace {

using riddle::DrawingString;

TEST(DrawingStringTest, ReadIntTakesSignAndLeadingDigits) {
    struct Case {
        const char* text;
        // No value means that no digit was found where one was needed, which keeps an unreadable
        // number apart from a real 0. Leading spaces are not skipped, and numbers outside the int
        // range stop at its nearest end.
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

// Colours wrap where readInt clamps, so the two cannot share a result: a 1 with thirty zeros
// clamped to INT_MAX would give 0xFFFFFF instead of 0. Negative numbers wrap too, -1 becoming
// 0xFFFFFF, and text without a leading number reads as 0.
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

TEST(DrawingStringTest, SplitCardsKeepsTheFirstFourPiecesAndCountsThemAll) {
    // n separators make n + 1 pieces, empty ones included, so empty text is one empty card.
    EXPECT_EQ(DrawingString::splitCards("").size(), 1u);
    EXPECT_EQ(DrawingString::splitCards("XX").size(), 3u);
    EXPECT_EQ(DrawingString::countCards("XX"), 3u);
    auto five = DrawingString::splitCards("0A1,1X0A2,2X0A3,3X0A4,4X0A5,5");
    ASSERT_EQ(five.size(), 4u);
    // The fifth card is dropped, not left attached to the fourth piece.
    EXPECT_EQ(five[3], "0A4,4");
    EXPECT_EQ(DrawingString::countCards("0A1,1X0A2,2X0A3,3X0A4,4X0A5,5"), 5u);
    // Millions of separators give four empty pieces, not a view per "X".
    const std::string many(4'000'000, 'X');
    auto pieces = DrawingString::splitCards(many);
    EXPECT_EQ(pieces.size(), 4u);
    // Size alone would not show a vector that grew with the input and was trimmed afterwards; the
    // capacity does.
    EXPECT_LE(pieces.capacity(), 8u);
    for (auto p : pieces) EXPECT_TRUE(p.empty());
    EXPECT_EQ(DrawingString::countCards(many), 4'000'001u);
}

// What the replay makes of a card: which strokes are passed over, which draw,
// how many replay steps each takes.
TEST(DrawingStringTest, ReaderRulesForMalformedCards) {
    // The three vectors run in parallel, with one entry for each stroke between B separators. A
    // stroke can take replay steps without drawing: in 0A1:1,1 the first point is a single
    // character, so nothing is drawn although the second point is good, yet both count as steps.
    struct Case {
        const char* card;
        std::vector<bool> passedOver;
        std::vector<bool> draws;
        std::vector<std::size_t> steps;
    };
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
        // Must stop the test on a mismatch, because the loop indexes the expected vectors by the
        // card's stroke count.
        ASSERT_EQ(card.strokes.size(), c.passedOver.size()) << c.card;
        for (std::size_t i = 0; i < card.strokes.size(); ++i) {
            EXPECT_EQ(card.strokes[i].passedOver, c.passedOver[i]) << c.card << " stroke " << i;
            EXPECT_EQ(card.strokes[i].draws, c.draws[i]) << c.card << " stroke " << i;
            EXPECT_EQ(card.strokes[i].points.size(), c.steps[i]) << c.card << " stroke " << i;
        }
    }
}

TEST(DrawingStringTest, UnreadableAndHugeCoordinates) {
    auto card = DrawingString::readCard("0A1,1:abc,def:99999999999,-99999999999:7,7,9");
    ASSERT_EQ(card.strokes[0].points.size(), 4u);
    // An unreadable point is marked but keeps its place in the list, so the later points keep
    // their indices and the step count is unchanged.
    EXPECT_FALSE(card.strokes[0].points[1].valid);
    EXPECT_TRUE(card.strokes[0].points[2].valid);
    // Oversized coordinates stay valid and are clamped to the limit on their own side of zero.
    EXPECT_EQ(card.strokes[0].points[2].x, DrawingString::COORD_LIMIT);
    EXPECT_EQ(card.strokes[0].points[2].y, -DrawingString::COORD_LIMIT);
    // In 7,7,9 the third number is ignored.
    EXPECT_EQ(card.strokes[0].points[3].x, 7);
    EXPECT_EQ(card.strokes[0].points[3].y, 7);
    EXPECT_EQ(card.strokes[0].color, 0u);
}


TEST(DrawingStringTest, OversizedCardsAreCut) {
    // Each B adds an empty stroke, so this text holds 3 * MAX_STROKES_PER_CARD + 1 of them before
    // the cut.
    std::string many(3 * DrawingString::MAX_STROKES_PER_CARD, 'B');
    EXPECT_EQ(DrawingString::readCard(many).strokes.size(), DrawingString::MAX_STROKES_PER_CARD);
    // The colons alone make MAX_POINTS_PER_CARD + 51 empty points; empty points use up the limit
    // like any others.
    std::string longStroke = "0A" + std::string(DrawingString::MAX_POINTS_PER_CARD + 50, ':');
    auto card = DrawingString::readCard(longStroke);
    EXPECT_EQ(card.strokes[0].points.size(), DrawingString::MAX_POINTS_PER_CARD);
}

// Several rows refused here are tolerated by the reader: a trailing B would merely add a
// passed-over stroke, a colour of -1 would wrap, and a huge coordinate would be clamped. The
// strict check also rules out second spellings of a number, such as 00 or +1.
TEST(DrawingStringTest, PublishedDrawingsFollowTheGrammarExactly) {
    struct Case {
        const char* text;
        bool valid;
    } cases[] = {
        {"0A-12,40:-11,40B102A3,5:4,5:9,8:14,13X16777215A0,0:1,0:4,4", true},
        {"0A1,2", true},
        {"16777215A-166,-195:162,186", true},
        {"", false},
        {"0A", false},
        {"A1,2", false},
        {"0A1,2:", false},
        {"0A1,2B", false},
        {"0A1,2XX0A1,2", false},
        {"0A1;2", false},
        {"0A+1,2", false},
        {"-1A1,2", false},
        {"00A1,2", false},
        {"0A1,2 ", false},
        {"0A1,2X0A1,2X0A1,2X0A1,2", true},
        {"0A999999999999,1", false},
    };
    for (const auto& c : cases) EXPECT_EQ(DrawingString::isValid(c.text), c.valid) << c.text;
}

}  // namespace
