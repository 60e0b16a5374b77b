#pragma once

#include "game/art/CardArt.h"
#include "platform/display/MovieClip.h"

namespace game {

// A new card arriving: rests on frame 1; played from frame 2 it shows a card
// flying in and sends "complete" on itself at frame 45. It keeps playing
// after that, so its users put it back on frame 1 when "complete" comes.
class NewCardAnim : public platform::MovieClip {
public:
    static constexpr int COMPLETE_FRAME = art::cardart::NEW_CARD_COMPLETE;

    NewCardAnim();
};

}  // namespace game
