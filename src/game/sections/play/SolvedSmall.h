#pragma once

#include "game/sections/play/Solved.h"

namespace game {

// The result panel for phones, scaled to fill the width.
class SolvedSmall : public Solved {
public:
    static constexpr double WIDE_ASPECT = 0.85;

    SolvedSmall();

    platform::Rect getBounds(const platform::DisplayObject* targetSpace) const override;
    void setScreenSize(int width, int height) override;
};

}  // namespace game
