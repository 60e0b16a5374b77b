#pragma once

#include "game/frontend/LiquidComponent.h"

namespace game {

// The backgrounds, one per frame, covering the screen.
class TolvoBG : public LiquidComponent {
public:
    TolvoBG();
    void setScreenSize(int width, int height) override;
};

}  // namespace game
