#pragma once

#include <memory>

#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "game/art/Palette.h"
#include "game/art/Shapes.h"

// The main class's own artwork: the loading bar, the two splash screens and
// the trophy banner, stacked as start-up expects.
namespace game::art::shell {

// The loading bar: a track 1000 wide with the child `progress`, scaled in x from 0 to 1.
inline constexpr double LOADER_WIDTH = 1000;
inline constexpr double LOADER_X = 11;

// A rounded panel of w x h, redrawn, not stretched, when its size is set.
std::shared_ptr<Resizable> panel(double w, double h, palette::Color face, palette::Color lip);

// Places contentsHolder, headerHolder, awardsLayer, the two splashes given
// (named splashScreen and publisherSplash) and loader on the main class, in
// that order from the bottom.
void buildMain(platform::Container& main, const std::shared_ptr<platform::DisplayObject>& studioSplash,
               const std::shared_ptr<platform::DisplayObject>& publisherSplash);

// The splashes' looks: a backdrop and the `logo`.
void buildStudioSplash(platform::Container& splash);
// The studio's mark (paint dots over its name), centred on its origin, about 300 x 110.
std::shared_ptr<platform::Sprite> studioMark();
// The publisher's mark (a star in a ring), the ring's centre 40 above its origin.
std::shared_ptr<platform::Sprite> publisherMark(palette::Color ringColor);
void buildPublisherSplash(platform::Container& splash);

}  // namespace game::art::shell
