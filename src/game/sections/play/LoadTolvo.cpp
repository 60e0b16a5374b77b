/*
 * Builds the loading panel around a new Hand and fits it to the screen width less 80.
 */
#include "game/sections/play/LoadTolvo.h"

#include "game/Hand.h"
#include "game/art/PlayArt.h"

namespace game {

LoadTolvo::LoadTolvo() {
    setName("loadingTolvo");
    art::play::buildLoadTolvo(*this, std::make_shared<Hand>());
}

void LoadTolvo::setScreenSize(int width, int height) { reduceIfNeeded(width - 80, height); }

}  // namespace game
