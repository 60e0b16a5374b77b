/*
 * Lays out the answer panel for large screens, keeps its hint bubble in place and runs its two
 * hands. A resize picks a layout, moves the children, scales the panel and only then places the
 * bubble, whose position depends on that scale. The reaction hand is shown by animHand and hidden
 * again when its COMPLETE event arrives.
 */
#include "game/sections/play/SolveBoxBig.h"

#include <algorithm>
#include <cmath>

#include "game/art/PlayHandsArt.h"
#include "game/frontend/MultiLanguageButton.h"
#include "platform/core/Random.h"
#include "platform/text/TextField.h"

namespace game {

using platform::Event;

SolveBoxBig::SolveBoxBig() {
    setName("solveBox");
    art::play::buildSolveBoxBig(*this, makeButtons());
    bindArtwork();
    hand = child<platform::MovieClip>("hand");
    pointingHand = child<platform::MovieClip>("pointingHand");
}

platform::Rect SolveBoxBig::getBounds(const platform::DisplayObject*) const { return backgroundBounds(); }

void SolveBoxBig::setScreenSize(int width, int height) {
    // Both tests must hold for the compact layout: 800 by 700 gets it, while 800 by 600 and 900 by
    // 700 stay wide.
    const Layout& l = width < COMPACT_MAX_WIDTH && height > COMPACT_MIN_HEIGHT ? COMPACT : WIDE;
    layout_ = &l;
    compact = l.compact;
    if (bHint) bHint->setPosition(l.hint.x, l.hint.y);
    if (bOk) bOk->setX(l.okX);
    if (bPass) bPass->setX(l.passX);
    if (bReport) bReport->setPosition(l.report.x, l.report.y);
    if (categoryBox) categoryBox->setX(l.categoryX);
    if (inputBox) inputBox->setX(l.inputX);
    if (background) {
        background->setX(l.backgroundX);
        background->gotoAndStop(l.backgroundFrame);
    }
    if (pointingHand) pointingHand->setX(l.pointingHandX);
    if (hand && bHint) hand->setPosition(bHint->x() + 43, bHint->y() + 15);
    // Scaling has to come before placeHint and the button scaling below, since both read the
    // resulting scale; at 0.5 the compact buttons get 2.
    reduceIfNeeded(width - 10, height);
    placeHint();
    // The small buttons keep their size on screen in the compact layout.
    const double keep = compact && scaleX() > 0 ? 1 / scaleX() : 1;
    if (bReport) bReport->setScale(keep);
    if (bShare) bShare->setScale(keep);
}

void SolveBoxBig::placeHint() {
    if (!hintBox || !bHint) return;
    // The bubble is a child of the panel's parent, so panel units are multiplied by the scale and
    // shifted by the panel's position.
    hintBox->setPosition(x() + (bHint->x() + 40) * scaleX(), y() + layout_->hintTipY * scaleY());
}

void SolveBoxBig::animHand() {
    if (!hand || !bHint) return;
    hand->setVisible(true);
    const bool bubbleUp = hintBox && hintBox->visible() && hintBox->parent();
    hand->setY(bHint->y() + 15 - (bubbleUp ? riseOverBubble() : 0));
    // Frames 7 and 11 come half as often as 8, 9 and 10; never the same one twice running.
    int frame = hand->currentFrame();
    for (int guard = 0; guard < 1000 && frame == hand->currentFrame(); ++guard)
        frame = art::play::FAILURE_FIRST_FRAME + static_cast<int>(std::lround(4 * platform::Random::main().next()));
    // Should 1000 draws all repeat the current frame, a neighbour within 7 to 11 is taken: 7
    // becomes 8, 11 becomes 10.
    if (frame == hand->currentFrame()) frame = frame == art::play::FAILURE_FIRST_FRAME ? frame + 1 : frame - 1;
    hand->gotoAndStop(frame);
    hand->addEventListener(Event::COMPLETE, this, &SolveBoxBig::onHandComplete);
}

double SolveBoxBig::riseOverBubble() const {
    // The hand rises from behind the hint button; over the bubble it rises as
    // far above the bubble's top, so its face is not hidden behind it.
    constexpr double atLeast = 80;
    if (!hintBox || !bHint || !stage()) return atLeast;
    // Both tops are measured in the panel's space, though the bubble lies outside it: tops of 20
    // and -100 give a rise of 120, 20 and -30 the minimum of 80.
    const double buttonTop = bHint->getBounds(this).y;
    const double bubbleTop = hintBox->getBounds(this).y;
    return std::max(atLeast, buttonTop - bubbleTop);
}

void SolveBoxBig::onHandComplete() { hideHand(); }

void SolveBoxBig::hideHand() {
    if (!hand) return;
    hand->removeEventListener(Event::COMPLETE, this, &SolveBoxBig::onHandComplete);
    hand->setVisible(false);
}

void SolveBoxBig::showSolveHand() {
    if (hand) hand->setVisible(false);
    if (pointingHand) {
        pointingHand->gotoAndStop(1);
        pointingHand->play();
    }
}

}  // namespace game
