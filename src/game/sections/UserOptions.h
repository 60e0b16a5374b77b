#pragma once

#include "game/sections/PlayerScreen.h"

namespace game {

// The settings: the sound switch, reset of the player's data, and the
// background chooser with its number. One layout in both orientations.
class UserOptions : public PlayerScreen {
public:
    UserOptions();

    void setScreenSize(int width, int height) override;
    void updateOptions();
    // Resets the player's data at once, through the main class.
    void clicReset();
    // Next and previous background, wrapping within 1..totalBg.
    void clicNextBg();
    void clicPreviousBg();

protected:
    void init() override;
    void dispose() override;

private:
    void stepBackground(int by);
    void showBgNumber();
};

}  // namespace game
