/*
 * Builds the row from the artwork, which gets PlayerScreen::makeButton to make its button with,
 * and fills the three text fields found by name; a field that is absent is skipped and the others
 * are still set.
 */
#include "game/sections/mytolvo/OneMyTolvo.h"

#include "game/art/MyTolvoArt.h"
#include "game/art/Type.h"
#include "game/sections/PlayerScreen.h"
#include "platform/text/TextField.h"

namespace game {

OneMyTolvo::OneMyTolvo() {
    art::mytolvo::buildRow(*this, &PlayerScreen::makeButton);
}

void OneMyTolvo::show(const std::string& name, const std::string& served, const std::string& solved) {
    if (auto* f = child<platform::TextField>("tolvoName")) art::setFittedText(*f, name, art::mytolvo::ROW_TYPE, 12);
    if (auto* f = child<platform::TextField>("servedBox")) art::setFittedText(*f, served, art::mytolvo::ROW_TYPE, 12);
    if (auto* f = child<platform::TextField>("solvedBox")) art::setFittedText(*f, solved, art::mytolvo::ROW_TYPE, 12);
}

}  // namespace game
