/*
 * Fills the trophy labels and ticks from the model at each set-up, while a layout change just
 * refits the card and its title.
 */
#include "game/sections/Trophies.h"

#include "game/Copies.h"
#include "game/Data.h"
#include "game/art/PlayerScreensArt.h"
#include "game/art/Type.h"
#include "platform/text/TextField.h"

namespace game {

Trophies::Trophies() : PlayerScreen("trophies") { art::screens::buildTrophies(*this, &PlayerScreen::makeButton); }

void Trophies::setScreenSize(int width, int height) {
    fitTwoLayouts(width, height);
    setTitle("trophiesTitle");
}

void Trophies::init() {
    setTitle("trophiesTitle");
    PlayerScreen::init();
    updateTrophies();
}

void Trophies::updateTrophies() {
    // Without a model the list is empty, which leaves every row unticked.
    const std::vector<bool> earned = Data::data ? Data::data->trophyList() : std::vector<bool>{};
    for (int i = 0; i < ROWS; ++i) {
        if (auto* label = child<platform::TextField>("trophy" + std::to_string(i)))
            art::setFittedText(*label, Copies::getCopy("trophiesCopies", i), 22, 12);
        // Frame 2 marks an earned trophy and frame 1 the rest. The size test comes first so that a
        // short list is never read past its end: with four entries, rows 4 to 8 take frame 1.
        if (auto* tick = child<platform::MovieClip>("check" + std::to_string(i)))
            tick->gotoAndStop(std::size_t(i) < earned.size() && earned[std::size_t(i)] ? 2 : 1);
    }
}

}  // namespace game
