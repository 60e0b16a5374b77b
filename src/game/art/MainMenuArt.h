#pragma once

#include "platform/display/MovieClip.h"
#include "platform/text/TextField.h"

namespace game {
class MainMenu;
class OptionsInMain;
}  // namespace game

// The home screen: the wordmark over three big white cards (Play, Create, My
// riddles) with the mascot hand beside them, and the footer with the count of
// riddles on-line.
namespace game::art::mainmenu {

// `options` (the block) and `footer` with `serverError.label` and
// `tolvoInfo.mainAvailable` / `tolvoInfo.totalBox`. The footer's origin is
// its lower right corner.
void buildMainMenu(MainMenu& menu);
// bPlay, bCreate, bMyTolvos (each with `title`), hand, title and ref, arranged
// wide on frame 1 and tall on frame 2.
void buildOptionsInMain(OptionsInMain& block);

// Shrinks a card title's type until it fits its card.
void fitTitle(platform::TextField& title);

}  // namespace game::art::mainmenu
