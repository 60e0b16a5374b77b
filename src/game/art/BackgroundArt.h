#pragma once

#include <memory>

#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"

// The backdrop: a sky of faint cards in a spiral, the big logo of the language
// screen and the small logo at the bottom of the game.
namespace game::art::background {

// Background's own timeline: frame 1 behind the language screen, 2..30 the entry.
inline constexpr int FRAMES = 30;
inline constexpr int ENTRY_FIRST = 2;
inline constexpr int ENTRY_LAST = 30;

// LogoInBackground's timeline: 1..7 its intro, 8..36 its exit.
inline constexpr int LOGO_FRAMES = 36;
inline constexpr int LOGO_INTRO_LAST = 7;
inline constexpr int LOGO_EXIT_FIRST = 8;
inline constexpr int LOGO_EXIT_LAST = 36;

// The pattern's bitmap.
inline constexpr int PATTERN_WIDTH = 1024;
inline constexpr int PATTERN_HEIGHT = 768;

// Number of backgrounds (frames of TolvoBG).
int count();

// One card of the pattern (the symbol TargetaBG), centred on its origin.
std::shared_ptr<platform::Sprite> targetaBG();

// Places `logo` and the two given clips, named `bg` (the backgrounds) and
// `tolvo` (the big logo), on the background's frames.
void buildBackground(platform::MovieClip& clip, const std::shared_ptr<platform::MovieClip>& backgrounds,
                     const std::shared_ptr<platform::MovieClip>& bigLogo);
// The backgrounds, one per frame, each showing the same `bgTint` container.
void buildTolvoBG(platform::MovieClip& clip);
// The big logo with its intro and exit and its little waving hand `manita`.
void buildLogoInBackground(platform::MovieClip& clip);

}  // namespace game::art::background
