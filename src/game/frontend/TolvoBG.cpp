/*
 * Takes its frame count from the artwork, starts on frame 1, and scales before centring on each
 * resize.
 */
#include "game/frontend/TolvoBG.h"

#include "game/art/BackgroundArt.h"

namespace game {

TolvoBG::TolvoBG() : LiquidComponent(art::background::count()) {
    art::background::buildTolvoBG(*this);
    gotoAndStop(1);
}

void TolvoBG::setScreenSize(int width, int height) {
    scaleToFit(width, height, true, true);
    centerContents(width, height);
}

}  // namespace game
