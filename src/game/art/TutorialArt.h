#pragma once

#include <memory>

#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"

// The tutorial's speech bubble: a round white card with a sky rim and a sky
// header band, a pointing hand on a dotted track that turns about the card's
// middle, and a soft cover that dims the screen while the bubble wants the
// player's attention.
namespace game::art::tutorial {

// Half the width of the card, and half the height of its text area at the
// least; the text area's middle is the bubble's origin, the band sits above it.
inline constexpr double HALF_WIDTH = 154;
// Along the arrow, from its pivot: where the dotted track ends, and where the
// hand's fingertip is drawn (the owner may draw it nearer, to touch a target's edge).
inline constexpr double TRACK_END = 164;
inline constexpr double FINGERTIP = 218;
inline constexpr double HALF_HEIGHT = 46;
// Room kept above and below the text.
inline constexpr double TEXT_PADDING = 20;
// Height of the header band above the text area.
inline constexpr double BAND_HEIGHT = 22;
// Width of the text box (wide enough for 22 visible characters and their blanks).
inline constexpr double TEXT_WIDTH = 284;

// Adds, from the bottom: `arrow` (with `hand`), `background` (the card),
// `holder` (with the multi-line field `message`, its box's top at the
// holder's origin) and `cover` (100 x 100 at the origin, to be sized to the
// screen). Neither arrow, holder nor their children take input.
void buildBubble(platform::MovieClip& bubble);

// Redraws the card of `background` around a block of text `textHeight` high,
// centred on the origin, so short pages get a small card.
void fitCard(platform::Sprite& background, double textHeight);

// The pointing hand alone, its fingertip on the origin, pointing along +x.
std::shared_ptr<platform::Sprite> pointingHand();

}  // namespace game::art::tutorial
