#pragma once

#include "game/sections/play/SolveBox.h"

namespace game {

// The answer panel for phones: one row of controls on a wide screen, two rows
// on a tall one, scaled to fill the width; no mascot.
class SolveBoxSmall : public SolveBox {
public:
    using Layout = art::play::SmallAnswerLayout;
    static constexpr Layout WIDE = art::play::SMALL_ANSWER_WIDE;
    static constexpr Layout COMPACT = art::play::SMALL_ANSWER_COMPACT;
    // Wide when the width is more than this share of the height.
    static constexpr double WIDE_ASPECT = 0.85;

    SolveBoxSmall();

    void setScreenSize(int width, int height) override;
    void placeHint() override;
    platform::Rect getBounds(const platform::DisplayObject* targetSpace) const override;
};

}  // namespace game
