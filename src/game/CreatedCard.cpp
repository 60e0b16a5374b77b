/*
 * Joins the finished cards into one drawing string, skipping null entries and keeping the order
 * given.
 */
#include "game/CreatedCard.h"

namespace game {

std::string CreatedCard::drawingOf(const std::vector<std::shared_ptr<CreatedCard>>& cards) {
    std::vector<std::vector<riddle::StrokeRecord>> plain;
    for (const auto& c : cards)
        if (c) plain.push_back(c->strokes);
    return riddle::DrawingString::write(plain);
}

}  // namespace game
