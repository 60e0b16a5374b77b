#pragma once

#include <string>

#include "game/frontend/LiquidComponent.h"
#include "platform/system/NumberFormat.h"

namespace platform {
class PointerEvent;
}

namespace game {

// The header bar along the top: score and hint points, the buffering light
// and the fold-out menu that leads to the other screens.
class Header : public LiquidComponent {
public:
    Header();

    void setScreenSize(int width, int height) override;

    void updateScore();
    void updateHintPoints();
    void updateSequence();
    void onBufferStart();
    void onBufferStop();
    void onBufferError();
    void clic(platform::PointerEvent& e);
    void clickFlag(platform::PointerEvent& e);
    // The open menu row takes the bar: the light hides and the score box moves
    // past the row, or hides when the screen has no room for it there.
    void makeRoomForMenu();
    void menuFolded();

    // The texts the box shows for a score and for hint points (padded to four characters).
    std::string scoreText(int score) const;
    std::string hintPointsText(int points) const;

private:
    void init();
    void dispose();
    platform::MovieClip* light() const;
    platform::NumberFormat numberF_;
};

}  // namespace game
