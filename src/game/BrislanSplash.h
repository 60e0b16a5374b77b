#pragma once

#include "game/frontend/LiquidComponent.h"

namespace game {

// The studio splash: covers the screen; its `logo` is shown at the cover
// scale, shrunk where needed to stay 150 units narrower than the screen.
class BrislanSplash : public LiquidComponent {
public:
    BrislanSplash();
    void setScreenSize(int width, int height) override;

    // Covers the area with `splash` and answers the logo's shrink factor ac
    // (at least 1) with the logo at scale 1; `coverScale` is the splash's scale.
    static double coverWithLogo(LiquidComponent& splash, int width, int height, double& coverScale);
};

}  // namespace game
