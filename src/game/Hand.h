#pragma once

#include "platform/display/MovieClip.h"

namespace game {

// The mascot hand: rests on frame 1, waits on frame 3, idles on frames 3 to 6.
class Hand : public platform::MovieClip {
public:
    Hand();

    // The waiting animation (the loading panel).
    void doWait();
    // One idle animation at random (the main menu's timer).
    void doDiverseThings();
    // The animation clip of the current frame, or null.
    platform::MovieClip* animation() const;

private:
    void onRemoved();
};

}  // namespace game
