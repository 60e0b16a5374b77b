#pragma once

#include "platform/display/MovieClip.h"

namespace platform {
class Sprite;
}

namespace game {

// A finished card shown small: the card face and its thumbnail, with the
// number that finds its entry in the pile again.
class MiniCard : public platform::MovieClip {
public:
    MiniCard();

    int pos = 0;

    // The container the thumbnail goes in.
    platform::Sprite* creatingGraphics() const;
};

}  // namespace game
