#pragma once

#include <memory>

#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"

// The tutorial's speech bubble: a round white card with a sky rim, a pointing
// hand on a dotted track that turns about the card's middle, and a soft cover
// that dims the screen while the bubble wants the player's attention.
namespace game::art::tutorial {

// Half the size of the card; its middle is the bubble's origin.
inline constexpr double HALF_WIDTH = 150;
inline constexpr double HALF_HEIGHT = 88;
// Width of the text box (wide enough for 22 visible characters and their blanks).
inline constexpr double TEXT_WIDTH = 272;

// Adds, from the bottom: `arrow` (with `hand`), `background` (the card),
// `holder` (with the multi-line field `message`, its box's top at the
// holder's origin) and `cover` (100 x 100 at the origin, to be sized to the
// screen). Neither arrow, holder nor their children take input.
void buildBubble(platform::MovieClip& bubble);

// The pointing hand alone, its fingertip on the origin, pointing along +x.
std::shared_ptr<platform::Sprite> pointingHand();

}  // namespace game::art::tutorial
