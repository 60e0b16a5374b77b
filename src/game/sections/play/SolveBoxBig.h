#pragma once

#include "game/sections/play/SolveBox.h"

namespace game {

// The answer panel for screens of 12 cm or more: a wide and a compact layout,
// a mascot that reacts to a miss beside the hint button and a hand pointing
// at the answer field once the drawing is complete.
class SolveBoxBig : public SolveBox {
public:
    // One layout's named positions, in the panel's own units.
    using Layout = art::play::BigAnswerLayout;
    static constexpr Layout WIDE = art::play::BIG_ANSWER_WIDE;
    static constexpr Layout COMPACT = art::play::BIG_ANSWER_COMPACT;
    // The compact layout is for screens narrower than this and taller than that.
    static constexpr int COMPACT_MAX_WIDTH = 900;
    static constexpr int COMPACT_MIN_HEIGHT = 600;

    SolveBoxBig();

    platform::MovieClip* hand = nullptr;
    platform::MovieClip* pointingHand = nullptr;

    void setScreenSize(int width, int height) override;
    void placeHint() override;
    void animHand() override;
    void hideHand() override;
    void showSolveHand() override;
    platform::Rect getBounds(const platform::DisplayObject* targetSpace) const override;

private:
    void onHandComplete();
    // How far the reaction hand rises while the hint bubble is up.
    double riseOverBubble() const;
    const Layout* layout_ = &WIDE;
};

}  // namespace game
