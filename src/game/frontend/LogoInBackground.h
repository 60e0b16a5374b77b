#pragma once

#include "game/frontend/LiquidComponent.h"

namespace game {

// The big product logo of the language screen, with its intro and its exit.
class LogoInBackground : public LiquidComponent {
public:
    LogoInBackground();
    void setScreenSize(int width, int height) override;
};

}  // namespace game
