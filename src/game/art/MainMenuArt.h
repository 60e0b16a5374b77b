#pragma once

#include <memory>

#include "platform/display/MovieClip.h"
#include "platform/text/TextField.h"

// The home screen: the wordmark over three big white cards (Play, Create, My
// riddles) with the mascot hand beside them, and the footer with the count of
// riddles on-line.
namespace game::art::mainmenu {

// The footer, added on top: `serverError.label` and `tolvoInfo.mainAvailable` /
// `tolvoInfo.totalBox`. The footer's origin is its lower right corner.
void buildFooter(platform::Container& menu);

// What the block is made of; the art names them and gives the cards their looks.
struct OptionsParts {
    std::shared_ptr<platform::MovieClip> play, create, mine;  // bPlay, bCreate, bMyTolvos, each with `title`
    std::shared_ptr<platform::DisplayObject> hand;
};
// Places the three cards, `hand`, `title` and `ref` on the block, arranged
// wide on frame 1 and tall on frame 2.
void buildOptions(platform::MovieClip& block, const OptionsParts& parts);

// Shrinks a card title's type until it fits its card.
void fitTitle(platform::TextField& title);

}  // namespace game::art::mainmenu
