#pragma once

#include "game/frontend/LiquidComponent.h"

namespace game {

// The loading panel: the mascot drumming its fingers and "loading".
class LoadTolvo : public LiquidComponent {
public:
    LoadTolvo();
    void setScreenSize(int width, int height) override;
};

}  // namespace game
