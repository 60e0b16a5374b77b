/*
 * Arranges the phone answer panel in one of two layouts by the screen's proportions, scales it to
 * fit and then puts the hint bubble in its place.
 */
#include "game/sections/play/SolveBoxSmall.h"

#include "game/frontend/MultiLanguageButton.h"

namespace game {

SolveBoxSmall::SolveBoxSmall() {
    setName("solveBox");
    art::play::buildSolveBoxSmall(*this, makeButtons());
    bindArtwork();
    gotoAndStop(1);
}

platform::Rect SolveBoxSmall::getBounds(const platform::DisplayObject*) const { return backgroundBounds(); }

void SolveBoxSmall::setScreenSize(int width, int height) {
    // At a height of 1000 the wide layout needs a width above 850.
    const Layout& l = width > WIDE_ASPECT * height ? WIDE : COMPACT;
    compact = l.compact;
    if (bHint) bHint->setPosition(l.hint.x, l.hint.y);
    if (bPass) bPass->setPosition(l.pass.x, l.pass.y);
    if (bReport) bReport->setPosition(l.report.x, l.report.y);
    if (background) background->gotoAndStop(l.backgroundFrame);
    scaleToFit(width - 10, height, true, false);
    placeHint();
}

void SolveBoxSmall::placeHint() {
    if (!hintBox) return;
    // Reads the layout flag and the panel's scale, so setScreenSize calls this only after setting
    // both.
    if (compact)
        hintBox->setPosition(x() - 205 * scaleX(), y() - 110 * scaleY());
    else
        hintBox->setPosition(x() + 306 * scaleX(), y() - 57 * scaleY());
}

}  // namespace game
