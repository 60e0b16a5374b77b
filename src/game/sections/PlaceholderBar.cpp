/*
 * Builds the create strip from placeholder artwork, writes its caption whenever it joins the stage
 * and stretches it to the screen; a tap on the change button goes out as a RESET_CREATE event.
 */
#include "game/sections/PlaceholderBar.h"

#include "game/Copies.h"
#include "game/art/PlaceholderArt.h"
#include "game/frontend/MultiLanguageButton.h"
#include "platform/input/PointerEvent.h"
#include "platform/text/TextField.h"

namespace game {

using platform::Event;
using platform::PointerEvent;

PlaceholderBar::PlaceholderBar() {
    setName("headerCreate");
    art::placeholder::buildCreateBar(*this, std::make_shared<MultiLanguageButton>());
    if (auto* change = child<MultiLanguageButton>("bChange"))
        change->addEventListener(PointerEvent::CLICK, this, &PlaceholderBar::clicChange);
    addEventListener(Event::ADDED_TO_STAGE, this, &PlaceholderBar::init);
    setCacheAsBitmap(true);
}

void PlaceholderBar::init() {
    auto* label = child<platform::TextField>("label");
    if (!label) return;
    label->setText(Copies::getCopy("mainCreate"));
    // The text goes in first because the label's height, read here to centre it a little above the
    // bar's middle, can depend on it.
    label->setY(art::placeholder::BAR_HEIGHT / 2 - 2 - label->height() / 2);
}

void PlaceholderBar::setScreenSize(int width, int) {
    if (auto* bg = getChildByName("background")) bg->setWidth(width);
    // For a screen 400 wide and a button 60 wide, x becomes 400 - 30 - 16 = 354.
    if (auto* change = getChildByName("bChange")) change->setX(width - change->width() / 2 - 16);
}

void PlaceholderBar::clicChange() { dispatchEvent(RESET_CREATE); }

}  // namespace game
