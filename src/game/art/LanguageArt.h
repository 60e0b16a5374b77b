#pragma once

#include <array>
#include <memory>

#include "platform/display/MovieClip.h"

// The language screen: six cards with round flags, in a row (frame 1) or in
// two rows of three (frame 2).
namespace game::art::language {

inline constexpr int FRAMES = 2;
inline constexpr int WIDE = 1;
inline constexpr int TALL = 2;
inline constexpr int BUTTONS = 6;

// A round flag badge, one frame per language index, centred on its origin.
std::shared_ptr<platform::MovieClip> flag(double radius);

// Names `b` b<index> and gives it the look of that language's card (children
// base, flag, lanLabel; one frame per language).
void fillButton(platform::MovieClip& b, int index);

// Fills the six buttons as b0..b5 and places them on the screen's two frames;
// the origin is the middle of the screen's width, 144 units above its bottom edge.
void buildSelectLanguage(platform::MovieClip& clip, const std::array<std::shared_ptr<platform::MovieClip>, BUTTONS>& buttons);

}  // namespace game::art::language
