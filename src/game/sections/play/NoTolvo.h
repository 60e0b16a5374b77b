#pragma once

#include "game/frontend/LiquidComponent.h"

namespace game {

// The panel shown when no riddle can be had: a text and a Retry button.
class NoTolvo : public LiquidComponent {
public:
    NoTolvo();
    void setScreenSize(int width, int height) override;
};

}  // namespace game
