#pragma once

#include "game/sections/play/Solved.h"

namespace game {

// The result panel for screens of 12 cm or more, with a mascot that keeps
// cheering while the panel shows.
class SolvedBig : public Solved {
public:
    static constexpr double FIRST_CHEER_DELAY = 1.4;
    static constexpr int COMPACT_MAX_WIDTH = 900;
    static constexpr int COMPACT_MIN_HEIGHT = 600;

    SolvedBig();

    // A decoration behind the panel, left out of its fit.
    std::shared_ptr<platform::DisplayObject> colors;
    platform::MovieClip* hand = nullptr;

    platform::Rect getBounds(const platform::DisplayObject* targetSpace) const override;
    void setScreenSize(int width, int height) override;
    void init(const std::string& s) override;
    void dispose() override;

private:
    void animHand();
    void waitNewAnimHand();
};

}  // namespace game
