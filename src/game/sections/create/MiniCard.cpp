/*
 * Builds the small card from the shared artwork and looks its thumbnail container up by name on
 * each call.
 */
#include "game/sections/create/MiniCard.h"

#include "game/art/CreateArt.h"
#include "platform/display/Sprite.h"

namespace game {

MiniCard::MiniCard() : platform::MovieClip(1) {
    setName("OneMiniCard");
    art::create::miniCardLook(*this);
}

platform::Sprite* MiniCard::creatingGraphics() const { return child<platform::Sprite>("creatingGraphics"); }

}  // namespace game
