/*
 * Fits the large result panel to the screen and keeps its hand cheering. init() schedules the
 * first animHand(), which picks a random pose; the hand's COMPLETE event then makes
 * waitNewAnimHand() schedule the next, until the panel is hidden or dispose() runs.
 */
#include "game/sections/play/SolvedBig.h"

#include <algorithm>
#include <cmath>

#include "game/art/PlayHandsArt.h"
#include "game/frontend/MultiLanguageButton.h"
#include "platform/core/Random.h"
#include "platform/tween/Tweener.h"

namespace game {

using platform::Event;
using platform::Tweener;

SolvedBig::SolvedBig() {
    setName("solved");
    art::play::buildSolvedBig(*this, makeButtons());
    bindArtwork();
    colors = childByName("colors");
    hand = child<platform::MovieClip>("hand");
}

platform::Rect SolvedBig::getBounds(const platform::DisplayObject*) const { return backgroundBounds(); }

void SolvedBig::setScreenSize(int width, int height) {
    compact = width < COMPACT_MAX_WIDTH && height > COMPACT_MIN_HEIGHT;
    if (tolvobg) tolvobg->gotoAndStop(compact ? 1 : 2);
    art::play::arrangeSolved(*this, compact, true);
    const double pf1 = (compact ? 700.0 : 900.0) / std::max(width, 1);
    const double pf2 = 700.0 / std::max(height, 1);
    // The smallest of 1, width over 700 (900 when not compact) and height over 700, so it never
    // enlarges: 1200 by 560 gives 0.8.
    const double s0 = std::min(1.0, 1 / std::max({pf1, pf2, 1e-9}));
    // Cancels s0 for the two buttons in the compact layout: at 350 by 1000, s0 is 0.5 and keep is
    // 2.
    const double keep = compact ? 1 / s0 : 1;
    if (bReport) bReport->setScale(keep);
    if (bShare) bShare->setScale(keep);
    setScale(s0);
    // The decoration stays out of the fit, then goes back under everything.
    if (colors && colors->parent() == this) removeChild(colors.get());
    reduceIfNeeded(width - 10, height);
    if (colors) addChildAt(colors, 0);
}

void SolvedBig::init(const std::string& s) {
    Solved::init(s);
    if (!hand) return;
    hand->setVisible(false);
    hand->addEventListener(Event::COMPLETE, this, &SolvedBig::waitNewAnimHand);
    tweens().killDelayedCallsTo(this, &SolvedBig::animHand);
    tweens().delayedCall(FIRST_CHEER_DELAY, this, &SolvedBig::animHand);
}

void SolvedBig::animHand() {
    if (!hand) return;
    hand->setVisible(true);
    const int first = art::play::SUCCESS_FIRST_FRAME;
    int frame = hand->currentFrame();
    // Redraws until the pose changes; draws of 0.2, 0.5 and 0.8 give first, first + 1 and first +
    // 2.
    for (int guard = 0; guard < 1000 && frame == hand->currentFrame(); ++guard)
        frame = first + static_cast<int>(std::lround(2 * platform::Random::main().next()));
    // If the tries run out, this still forces a different pose.
    if (frame == hand->currentFrame()) frame = frame == first ? first + 1 : first;
    hand->gotoAndStop(frame);
}

void SolvedBig::waitNewAnimHand() {
    // Returning here ends the loop; init() starts it again.
    if (!visible()) return;
    tweens().delayedCall(1 + 3 * platform::Random::main().next(), this, &SolvedBig::animHand);
}

void SolvedBig::dispose() {
    tweens().killDelayedCallsTo(this, &SolvedBig::animHand);
    if (hand) hand->removeEventListener(Event::COMPLETE, this, &SolvedBig::waitNewAnimHand);
}

}  // namespace game
