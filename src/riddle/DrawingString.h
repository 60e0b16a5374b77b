#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "riddle/Limits.h"

namespace riddle {

// A point of a stroke, in whole card units around the card's centre.
struct StrokePoint {
    int x = 0;
    int y = 0;
    bool operator==(const StrokePoint&) const = default;
};

// One stroke as the drawing surface records it: one colour, its points in capture order.
struct StrokeRecord {
    std::uint32_t color = 0;  // 0xRRGGBB
    std::vector<StrokePoint> coords;
    bool operator==(const StrokeRecord&) const = default;
};

// The riddle's drawing as plain text: cards joined by "X", strokes by "B",
// a stroke's colour and points split by "A", points by ":", x and y by ",".
// Writing follows that grammar exactly; reading takes what other players'
// games sent, so it never fails: what cannot be read draws nothing.
// `isValid` is the strict check a published drawing must pass.
class DrawingString {
public:
    // Whole card units, halves going up: 2.5 -> 3, -2.5 -> -2. Saturates far beyond any card.
    static int roundUnit(double v);

    // "x,y"
    static std::string writePoint(const StrokePoint& p);
    static std::string writeStroke(const StrokeRecord& stroke);
    static std::string writeCard(const std::vector<StrokeRecord>& strokes);
    static std::string write(const std::vector<std::vector<StrokeRecord>>& cards);

    // --- reading ---
    static constexpr int MAX_CARDS = 4;
    // Coordinates are clamped to this before they are drawn.
    static constexpr int COORD_LIMIT = Limits::COORDINATE;
    // What one card may hold; the rest of a card beyond these is ignored.
    static constexpr std::size_t MAX_STROKES_PER_CARD = 20000;
    static constexpr std::size_t MAX_POINTS_PER_CARD = 200000;

    // The first MAX_CARDS pieces between "X"; the rest is never shown.
    static std::vector<std::string_view> splitCards(std::string_view drawing);
    // How many pieces the "X"s make, also those past the fourth.
    static std::size_t countCards(std::string_view drawing);

    // A decimal integer read from the start of the text: an optional sign,
    // then digits up to the first other character. nullopt without a digit.
    // Saturates at the 32-bit range.
    static std::optional<int> readInt(std::string_view text);
    // A colour text: the low 24 bits of its integer (two's complement for a
    // negative one); black when the text does not start with a number.
    static std::uint32_t readColor(std::string_view text);

    struct ReadPoint {
        bool valid = false;  // both coordinates read
        int x = 0;           // clamped to COORD_LIMIT
        int y = 0;
    };
    struct ReadStroke {
        bool passedOver = false;  // empty or without "A": takes no replay step
        bool draws = false;       // its first point is readable and at least 3 characters
        std::uint32_t color = 0;
        std::vector<ReadPoint> points;  // one per ":"-separated item (an empty list is one item)
    };
    struct ReadCard {
        std::vector<ReadStroke> strokes;
        std::uint64_t pointCount = 0;  // the replay pace's P
        bool strokeWithoutA = false;
    };
    static ReadCard readCard(std::string_view cardText);

    // --- the strict form a published drawing must have ---
    // True when `plain` follows the grammar exactly: 1 to MAX_CARDS cards, each
    // of strokes "colour A x,y(:x,y)*", colours 0..16777215, coordinates within
    // Limits::COORDINATE, no leading zeros, no "+" or "-0", at most Limits::DRAWING_BYTES.
    static bool isValid(std::string_view plain);
};

}  // namespace riddle
