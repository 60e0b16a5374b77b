#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/display/Geometry.h"
#include "riddle/DrawingString.h"

namespace game {

// Records one stroke from pointer positions in card units: a point on the
// press, one unit to its right, then one point per frame tick whenever the
// pointer has moved more than 3 units from the last recorded position.
// Points are kept within riddle::Limits::COORDINATE, and the stroke within a
// budget of bytes as the drawing string writes it.
class StrokeCapture {
public:
    static constexpr double MIN_DISTANCE = 3;

    // False (and nothing recorded) when even the stroke's start does not fit `budget`.
    bool begin(std::uint32_t color, platform::Point p0, std::size_t budget = SIZE_MAX);
    // One frame tick with the pointer at `p`; true when it recorded a point.
    bool tick(platform::Point p);
    // Hands the stroke over and stops recording.
    riddle::StrokeRecord end();

    bool active() const { return active_; }
    // Whether a point was left out for the budget.
    bool full() const { return full_; }
    const riddle::StrokeRecord& stroke() const { return stroke_; }
    // A position moved within the coordinate limit.
    static platform::Point within(platform::Point p);
    // A position as a point: whole units, within the coordinate limit.
    static riddle::StrokePoint pointAt(platform::Point p);

private:
    // Records `pt` if it fits the budget.
    bool add(riddle::StrokePoint pt);

    riddle::StrokeRecord stroke_;
    platform::Point ref_;
    std::size_t budget_ = SIZE_MAX;
    std::size_t bytes_ = 0;
    bool active_ = false;
    bool full_ = false;
};

}  // namespace game
