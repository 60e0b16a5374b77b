#pragma once

#include "game/sections/PlayerScreen.h"

namespace game {

// The nine trophies with a tick on each one earned, as the model held them
// when the screen was set up.
class Trophies : public PlayerScreen {
public:
    static constexpr int ROWS = 9;

    Trophies();

    void setScreenSize(int width, int height) override;
    void updateTrophies();

protected:
    void init() override;
};

}  // namespace game
