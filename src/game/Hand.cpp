/*
 * Steers the mascot by jumping between the frames that art::hand builds, and returns it to the
 * rest frame when it leaves the stage.
 */
#include "game/Hand.h"

#include <cmath>

#include "game/art/HandArt.h"
#include "platform/core/Random.h"

namespace game {

Hand::Hand() {
    art::hand::build(*this);
    gotoAndStop(art::hand::REST);
    addEventListener(platform::Event::REMOVED_FROM_STAGE, this, &Hand::onRemoved);
}

void Hand::doWait() { gotoAndStop(art::hand::WAIT); }

void Hand::doDiverseThings() {
    double r = platform::Random::main().next();
    // A draw of 0.3 gives ceil(1.2) = 2, so frame 4.
    int frame = 2 + static_cast<int>(std::ceil(r * 4));
    int before = currentFrame();
    gotoAndStop(frame);
    // The same pose again still plays its animation again.
    if (frame == before)
        if (auto* a = animation(); a && a->totalFrames() > 1) a->gotoAndPlay(1);
}

// Null when the first child is not a clip.
platform::MovieClip* Hand::animation() const { return dynamic_cast<platform::MovieClip*>(getChildAt(0)); }

void Hand::onRemoved() { gotoAndStop(art::hand::REST); }

}  // namespace game
