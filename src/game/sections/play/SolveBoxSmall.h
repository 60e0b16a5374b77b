#pragma once

#include "game/sections/play/SolveBox.h"

namespace game {

// The answer panel for phones: one row of controls on a wide screen, two rows
// on a tall one, scaled to fill the width; no mascot.
class SolveBoxSmall : public SolveBox {
public:
    struct Layout {
        bool compact;
        platform::Point hint;
        platform::Point pass;
        platform::Point report;
        int backgroundFrame;
    };
    static constexpr Layout WIDE = {false, {267, -34}, {374, -34}, {592, -34}, 2};
    static constexpr Layout COMPACT = {true, {-251, 74}, {-144, 74}, {149, 74}, 1};
    // Wide when the width is more than this share of the height.
    static constexpr double WIDE_ASPECT = 0.85;

    SolveBoxSmall();

    void setScreenSize(int width, int height) override;
    void placeHint() override;
    platform::Rect getBounds(const platform::DisplayObject* targetSpace) const override;
};

}  // namespace game
