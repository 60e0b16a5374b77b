/*
 * Builds the panel with a MultiLanguageButton of its own and fits it to the screen width less 80.
 */
#include "game/sections/play/NoTolvo.h"

#include "game/art/PlayArt.h"
#include "game/frontend/MultiLanguageButton.h"

namespace game {

NoTolvo::NoTolvo() {
    setName("noTolvo");
    art::play::buildNoTolvo(*this, std::make_shared<MultiLanguageButton>());
}

void NoTolvo::setScreenSize(int width, int height) { reduceIfNeeded(width - 80, height); }

}  // namespace game
