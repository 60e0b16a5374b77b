/*
 * Shrinks the score box if it is too wide, then centres it, but with x no less than 128.
 */
#include "game/header/InfoHeader.h"

#include <algorithm>

#include "game/art/HeaderArt.h"

namespace game {

InfoHeader::InfoHeader() { art::header::buildInfo(*this); }

void InfoHeader::setScreenSize(int width, int height) {
    reduceIfNeeded(width - 140, height);
    if (scaleX() < 1)
        setX(128);
    else
        setX(std::max(128.0, (width - art::header::INFO_WIDTH) / 2.0));
}

}  // namespace game
