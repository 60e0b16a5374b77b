#include "game/sections/play/NoTolvo.h"

#include "game/art/PlayArt.h"

namespace game {

NoTolvo::NoTolvo() {
    setName("noTolvo");
    art::play::buildNoTolvo(*this);
}

void NoTolvo::setScreenSize(int width, int height) { reduceIfNeeded(width - 80, height); }

}  // namespace game
