/*
 * Builds the pop-up, centres it on the screen and shrinks it when its background would not fit.
 */
#include "game/sections/play/NoHintPoints.h"

#include <algorithm>

#include "game/art/PlayArt.h"
#include "game/frontend/MultiLanguageButton.h"

namespace game {

NoHintPoints::NoHintPoints() {
    setName("noHintPoints");
    art::play::buildNoHintPoints(*this, std::make_shared<MultiLanguageButton>());
    gotoAndStop(1);
}

void NoHintPoints::setScreenSize(int width, int height) {
    reduceIfNeeded(width - 30, height);
    setPosition(width / 2.0, height / 2.0);
}

void NoHintPoints::reduceIfNeeded(int width, int height) {
    setScale(1);
    auto* bg = getChildByName("background");
    if (!bg || width <= 0 || height <= 0) return;
    const double bw = bg->width(), bh = bg->height();
    if (!(bw > 0) || !(bh > 0)) return;
    // The tighter side decides: a 600 by 300 background in 300 by 300 gives ratios 2 and 1, so the
    // scale is 0.5.
    setScale(std::min(1.0, 1 / std::max(bw / width, bh / height)));
}

}  // namespace game
