#pragma once

#include "game/frontend/LiquidComponent.h"

namespace game {

// The pop-up over everything that says a hint cannot be paid for.
class NoHintPoints : public LiquidComponent {
public:
    NoHintPoints();
    void setScreenSize(int width, int height) override;
    // Fits by the background only, never above the design size.
    void reduceIfNeeded(int width, int height) override;
};

}  // namespace game
