#pragma once

#include "game/frontend/LiquidComponent.h"

namespace game {

// The publisher splash: covers the screen; its `logo` keeps its natural size
// unless that is wider than the screen less 150 units.
class PublisherSplash : public LiquidComponent {
public:
    PublisherSplash();
    void setScreenSize(int width, int height) override;
};

}  // namespace game
