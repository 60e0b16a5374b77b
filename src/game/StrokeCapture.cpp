/*
 * Turns pointer positions into a stroke whose written size is counted as it grows. begin() sets
 * the budget and records the first two points, tick() adds more, and both go through add(), which
 * alone decides whether a point fits. end() moves the stroke out, so begin() must run before the
 * next one.
 */
#include "game/StrokeCapture.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace game {

using riddle::DrawingString;
using riddle::Limits;

platform::Point StrokeCapture::within(platform::Point p) {
    constexpr double l = Limits::COORDINATE;
    // NaN stays NaN: rounding makes it 0.
    return {p.x > l ? l : p.x < -l ? -l : p.x, p.y > l ? l : p.y < -l ? -l : p.y};
}

riddle::StrokePoint StrokeCapture::pointAt(platform::Point p) {
    const platform::Point q = within(p);
    return {DrawingString::roundUnit(q.x), DrawingString::roundUnit(q.y)};
}

bool StrokeCapture::begin(std::uint32_t color, platform::Point p0, std::size_t budget) {
    stroke_ = {};
    stroke_.color = color & 0xFFFFFF;
    budget_ = budget;
    full_ = false;
    active_ = false;
    bytes_ = std::to_string(stroke_.color).size() + 1;  // the colour and "A"
    const auto first = pointAt(p0);
    // The second point makes a tap without movement a visible dot.
    const riddle::StrokePoint second{first.x == Limits::COORDINATE ? first.x : first.x + 1, first.y};
    if (!add(first) || !add(second)) {
        stroke_.coords.clear();
        return false;
    }
    ref_ = p0;
    active_ = true;
    return true;
}

bool StrokeCapture::add(riddle::StrokePoint pt) {
    // Each point after the first costs one byte more, for its separator.
    const std::size_t more = DrawingString::writePoint(pt).size() + (stroke_.coords.empty() ? 0 : 1);
    if (bytes_ + more > budget_) {
        // Stays set until the next begin(), so tick() adds nothing more even if a shorter point
        // would fit.
        full_ = true;
        return false;
    }
    bytes_ += more;
    stroke_.coords.push_back(pt);
    return true;
}

bool StrokeCapture::tick(platform::Point p) {
    if (!active_ || full_) return false;
    const double dx = p.x - ref_.x, dy = p.y - ref_.y;
    // Written as a negated comparison so that a NaN distance is refused too.
    if (!(std::sqrt(dx * dx + dy * dy) > MIN_DISTANCE)) return false;
    if (!add(pointAt(p))) return false;
    ref_ = p;
    return true;
}

riddle::StrokeRecord StrokeCapture::end() {
    active_ = false;
    return std::move(stroke_);
}

}  // namespace game
