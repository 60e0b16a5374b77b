#pragma once

#include "game/sections/play/SolveBox.h"

namespace game {

// The answer panel for screens of 12 cm or more: a wide and a compact layout,
// a mascot that reacts to a miss beside the hint button and a hand pointing
// at the answer field once the drawing is complete.
class SolveBoxBig : public SolveBox {
public:
    // One layout's named positions, in the panel's own units.
    struct Layout {
        bool compact;
        platform::Point hint;
        double okX;
        double passX;
        platform::Point report;
        double categoryX;
        double inputX;
        double backgroundX;
        int backgroundFrame;
        double pointingHandX;
    };
    static constexpr Layout WIDE = {false, {-473, 17}, 113, 219, {336, 69}, -262, -367, -375, 1, -385};
    static constexpr Layout COMPACT = {true, {-330, -85}, 143, 249, {-341, 127}, -232, -337, -345, 2, -355};
    // The compact layout is for screens narrower than this and taller than that.
    static constexpr int COMPACT_MAX_WIDTH = 900;
    static constexpr int COMPACT_MIN_HEIGHT = 600;
    static constexpr double INPUT_INSET = 12;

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
};

}  // namespace game
