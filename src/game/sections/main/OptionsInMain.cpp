/*
 * Fits the main menu's buttons to the screen and writes their titles. A resize picks the frame,
 * then scales, centres and shifts the block. Titles and colours are set anew each time the block
 * comes onto the stage.
 */
#include "game/sections/main/OptionsInMain.h"

#include <cmath>

#include "game/Copies.h"
#include "game/Hand.h"
#include "game/art/MainMenuArt.h"
#include "game/art/Palette.h"
#include "game/frontend/MultiLanguageButton.h"
#include "platform/core/Random.h"
#include "platform/text/TextField.h"

namespace game {

using platform::Event;
using platform::TextField;

OptionsInMain::OptionsInMain() : LiquidComponent(2) {
    art::mainmenu::buildOptions(*this, {.play = std::make_shared<MultiLanguageButton>(),
                                        .create = std::make_shared<MultiLanguageButton>(),
                                        .mine = std::make_shared<MultiLanguageButton>(),
                                        .hand = std::make_shared<Hand>()});
    gotoAndStop(1);
    addEventListener(Event::ADDED_TO_STAGE, this, &OptionsInMain::onAdded);
}

platform::Rect OptionsInMain::getBounds(const platform::DisplayObject*) const {
    // Measuring by `ref` keeps the fit independent of how long the titles are.
    if (auto* ref = getChildByName("ref")) return ref->getBounds(this);
    return DisplayObject::getBounds(this);
}

void OptionsInMain::setScreenSize(int width, int height) {
    // At a height of 1000, a width of 900 is wide and one of 700 is tall. The frame is set before
    // the fit, so the fit measures the arrangement on show.
    if (wide(width, height)) {
        gotoAndStop(WIDE);
        reduceIfNeeded(width - 50, height - 100);
        centerContents(width - 50, height - 100);
        // Takes off half the width handed to centerContents(): for 1000 that is 950 / 2 = 475.
        setX(x() - (width / 2.0 - 25));
    } else {
        gotoAndStop(TALL);
        reduceIfNeeded(width, height - 100);
        centerContents(width, height - 100);
        setX(x() - width / 2.0);
    }
    setY(y() - (height / 2.0 - 50));
}

void OptionsInMain::onAdded() {
    const std::pair<const char*, const char*> titles[] = {
        {"bPlay", "mainPlay"}, {"bCreate", "mainCreate"}, {"bMyTolvos", "myTolvoTitle"}};
    const auto& colors = art::palette::titleColors;
    // Rounding gives a start from 0 to 8; the two ends come up half as often as the others.
    int c = static_cast<int>(std::floor(platform::Random::main().next() * 8 + 0.5));
    for (auto& [button, key] : titles) {
        auto* b = dynamic_cast<platform::Container*>(getChildByName(button));
        auto* title = b ? b->child<TextField>("title") : nullptr;
        if (!title) continue;
        title->setText(Copies::getCopy(key));
        art::mainmenu::fitTitle(*title);
        for (int i = 0; i < title->length(); ++i) {
            platform::TextFormat f;
            f.color = colors[static_cast<std::size_t>(c)];
            title->setTextFormat(f, i, i + 1);
            // c runs on from one title to the next: five characters from 7 take 7, 8, 0, 1, 2, and
            // the next title starts at 3.
            c = (c + 1) % static_cast<int>(colors.size());
        }
    }
}

}  // namespace game
