/*
 * Picks the phone result panel's arrangement from the screen's proportions, then scales it.
 */
#include "game/sections/play/SolvedSmall.h"


namespace game {

SolvedSmall::SolvedSmall() {
    setName("solved");
    art::play::buildSolvedSmall(*this, makeButtons());
    bindArtwork();
}

platform::Rect SolvedSmall::getBounds(const platform::DisplayObject*) const { return backgroundBounds(); }

void SolvedSmall::setScreenSize(int width, int height) {
    // At a height of 1000, a width of 850 or less is compact.
    compact = !(width > WIDE_ASPECT * height);
    if (tolvobg) tolvobg->gotoAndStop(compact ? 1 : 2);
    art::play::arrangeSolved(*this, compact, false);
    scaleToFit(width - 10, height, true, false);
}

}  // namespace game
