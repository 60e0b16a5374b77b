#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/display/Geometry.h"
#include "riddle/DrawingString.h"

namespace platform {
class BitmapData;
}

namespace game {

// One finished card of the riddle being made.
struct CreatedCard {
    int number = 0;  // finds the card again when it is deleted; never written out
    std::vector<riddle::StrokeRecord> strokes;
    std::shared_ptr<platform::BitmapData> thumbnail;  // one pixel per card unit
    platform::Point thumbnailOffset;                   // (-w/2, -h/2): centres the image on the card

    // The drawing string of the cards in list order (numbers and thumbnails are not written).
    static std::string drawingOf(const std::vector<std::shared_ptr<CreatedCard>>& cards);
};

}  // namespace game
