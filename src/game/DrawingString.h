#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/Geometry.h"

namespace platform {
class BitmapData;
}

namespace game {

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

// One finished card of the riddle being made.
struct CreatedCard {
    int number = 0;  // finds the card again when it is deleted; never written out
    std::vector<StrokeRecord> strokes;
    std::shared_ptr<platform::BitmapData> thumbnail;  // one pixel per card unit
    platform::Point thumbnailOffset;                   // (-w/2, -h/2): centres the image on the card
};

// Records one stroke from pointer positions in card units: a point on the
// press, one unit to its right, then one point per frame tick whenever the
// pointer has moved more than 3 units from the last recorded position.
class StrokeCapture {
public:
    static constexpr double MIN_DISTANCE = 3;

    void begin(std::uint32_t color, platform::Point p0);
    // One frame tick with the pointer at `p`; true when it recorded a point.
    bool tick(platform::Point p);
    // Hands the stroke over and stops recording.
    StrokeRecord end();

    bool active() const { return active_; }
    const StrokeRecord& stroke() const { return stroke_; }

private:
    StrokeRecord stroke_;
    platform::Point ref_;
    bool active_ = false;
};

// The riddle's drawing as plain text: cards joined by "X", strokes by "B",
// a stroke's colour and points split by "A", points by ":", x and y by ",".
// Writing follows that grammar exactly; reading takes what other players'
// games sent, so it never fails: what cannot be read draws nothing.
class DrawingString {
public:
    // Whole card units, halves going up: 2.5 -> 3, -2.5 -> -2. Saturates far beyond any card.
    static int roundUnit(double v);

    static std::string writeStroke(const StrokeRecord& stroke);
    static std::string writeCard(const std::vector<StrokeRecord>& strokes);
    static std::string write(const std::vector<std::vector<StrokeRecord>>& cards);
    // The created cards in list order (numbers and thumbnails are not written).
    static std::string write(const std::vector<std::shared_ptr<CreatedCard>>& cards);

    // --- reading ---
    static constexpr int MAX_CARDS = 4;
    // Coordinates are clamped to this before they are drawn (a card is about 400 units).
    static constexpr int COORD_LIMIT = 8192;
    // What one card may hold; the rest of a card beyond these is ignored.
    static constexpr std::size_t MAX_STROKES_PER_CARD = 20000;
    static constexpr std::size_t MAX_POINTS_PER_CARD = 200000;
    static constexpr int MIN_SPEED = 7;

    // The pieces between "X" (all of them, also those past the fourth).
    static std::vector<std::string_view> splitCards(std::string_view drawing);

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
        std::uint64_t pointCount = 0;  // the pace's P
        bool strokeWithoutA = false;
        int speed = MIN_SPEED;  // replay steps per frame
    };
    static ReadCard readCard(std::string_view cardText);
    // Steps per frame for a card of `points` points: max(7, floor(P / 25 / CARD_DRAW_TIME)).
    static int speedFor(std::uint64_t points);
};

}  // namespace game
