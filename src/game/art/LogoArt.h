#pragma once

#include <memory>

#include "platform/display/Sprite.h"

// The product logo: the word "tolvo" in chunky rounded strokes, one bright
// colour per letter, a white outline and a soft drop shadow.
namespace game::art::logo {

// The wordmark, centred on its origin; about 360 x 150 at scale 1.
std::shared_ptr<platform::Sprite> wordmark();
// Natural size of the wordmark (for layouts that place it).
inline constexpr double WIDTH = 360;
inline constexpr double HEIGHT = 150;

}  // namespace game::art::logo
