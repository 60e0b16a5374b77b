/*
 * begin() opens a stroke, tick() appends to it while active, and end() moves it out.
 */
#include "game/StrokeCapture.h"

#include <climits>
#include <cmath>

namespace game {

using riddle::DrawingString;

void StrokeCapture::begin(std::uint32_t color, platform::Point p0) {
    stroke_ = {};
    stroke_.color = color & 0xFFFFFF;
    const int x = DrawingString::roundUnit(p0.x), y = DrawingString::roundUnit(p0.y);
    // The second point makes a tap without movement a visible dot.
    stroke_.coords.push_back({x, y});
    // At INT_MAX the step right would overflow, so the point is doubled instead.
    stroke_.coords.push_back({x == INT_MAX ? x : x + 1, y});
    ref_ = p0;
    active_ = true;
}

bool StrokeCapture::tick(platform::Point p) {
    if (!active_) return false;
    const double dx = p.x - ref_.x, dy = p.y - ref_.y;
    // Exactly 3 units records nothing; the negated test also rejects NaN.
    if (!(std::sqrt(dx * dx + dy * dy) > MIN_DISTANCE)) return false;
    stroke_.coords.push_back({DrawingString::roundUnit(p.x), DrawingString::roundUnit(p.y)});
    // Kept unrounded, so rounding errors never add up.
    ref_ = p;
    return true;
}

riddle::StrokeRecord StrokeCapture::end() {
    active_ = false;
    return std::move(stroke_);
}

}  // namespace game
