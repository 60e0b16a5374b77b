#pragma once

#include <cstdint>

#include "platform/display/Geometry.h"
#include "riddle/DrawingString.h"

namespace game {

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
    riddle::StrokeRecord end();

    bool active() const { return active_; }
    const riddle::StrokeRecord& stroke() const { return stroke_; }

private:
    riddle::StrokeRecord stroke_;
    platform::Point ref_;
    bool active_ = false;
};

}  // namespace game
