#include "game/sections/PlayerScreen.h"

#include "game/Copies.h"
#include "game/art/Type.h"
#include "game/frontend/MultiLanguageButton.h"
#include "game/frontend/SectionHost.h"
#include "platform/input/PointerEvent.h"
#include "platform/text/TextField.h"

namespace game {

using platform::Event;
using platform::PointerEvent;

PlayerScreen::PlayerScreen(const std::string& sectionName) {
    setName(sectionName);
    addEventListener(Event::ADDED_TO_STAGE, this, &PlayerScreen::onAdded);
    addEventListener(Event::REMOVED_FROM_STAGE, this, &PlayerScreen::onRemoved);
}

PlayerScreen::~PlayerScreen() = default;

std::shared_ptr<platform::MovieClip> PlayerScreen::makeButton(const std::string&) {
    return std::make_shared<MultiLanguageButton>();
}

void PlayerScreen::fitTwoLayouts(int width, int height) {
    // A square counts as portrait: 800 by 800 takes frame 2 and is fitted into 800 by 710, while
    // 1000 by 600 takes frame 1 and 960 by 510.
    if (width > height) {
        gotoAndStop(1);
        reduceIfNeeded(width - 40, height - 90);
    } else {
        gotoAndStop(2);
        reduceIfNeeded(width, height - 90);
    }
}

void PlayerScreen::setTitle(const std::string& name) {
    if (auto* t = child<platform::TextField>(name)) art::setFittedText(*t, Copies::getCopy(name), 36, 18);
}

void PlayerScreen::onAdded() { init(); }
void PlayerScreen::onRemoved() { dispose(); }

void PlayerScreen::init() {
    // Taps reach the screen once the application has slid it in; a set-up
    // run by a resize while it leaves turns nothing on.
    enableInput(true);
    if (auto* close = getChildByName("bClose")) close->addEventListener(PointerEvent::CLICK, this, &PlayerScreen::clicClose);
}

void PlayerScreen::dispose() {
    if (auto* close = getChildByName("bClose"))
        close->removeEventListener(PointerEvent::CLICK, this, &PlayerScreen::clicClose);
}

void PlayerScreen::clicClose() {
    // Off until the next set-up, so a second quick tap goes nowhere.
    if (!tapsOn()) return;
    enableInput(false);
    if (auto* main = host()) main->backToLastSection();
}

}  // namespace game
