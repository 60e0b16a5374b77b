/*
 * Ties one palette entry to the shared Data object: a tap writes the entry's index there, and the
 * border is redrawn when Data reports a swatch change, so a swatch needs no link to its
 * neighbours.
 */
#include "game/sections/create/Swatch.h"

#include "game/Constants.h"
#include "game/Data.h"
#include "game/art/CreateArt.h"
#include "platform/input/PointerEvent.h"
#include "game/frontend/LiquidComponent.h"
#include "platform/tween/Tweener.h"

namespace game {

using platform::PointerEvent;

Swatch::Swatch(int n) : platform::MovieClip(1), swatchID(n) {
    art::create::swatchLook(*this);
    setButtonMode(true);
    setMouseChildren(false);
    // Keeps -1 and indexes past the palette from reading outside the array; such a swatch keeps
    // the look it was built with.
    if (n >= 0 && n < static_cast<int>(Constants::swatches.size()))
        tweensOf(*this).to(getChildByName("bgSwatch"), 0.1, {{platform::Prop::Tint, 1}},
                                     {.tintColor = Constants::swatches[static_cast<std::size_t>(n)].color});
    addEventListener(PointerEvent::MOUSE_DOWN, this, &Swatch::down);
    addEventListener(PointerEvent::MOUSE_UP, this, &Swatch::up);
    addEventListener(PointerEvent::MOUSE_OUT, this, &Swatch::up);
    addEventListener(PointerEvent::CLICK, this, &Swatch::clic);
    // For the whole run: the border follows the current colour even off the display.
    if (Data::data) Data::data->addEventListener(Data::CHANGE_SWATCH, this, &Swatch::checkSwatch);
    checkSwatch();
}

// Data holds listeners bound to this object, so they must go before it does.
Swatch::~Swatch() {
    if (Data::data) Data::data->removeListenersOf(this);
}

void Swatch::down() { setScale(PRESSED_SCALE); }

void Swatch::up() { setScale(1); }

void Swatch::checkSwatch() {
    auto* border = child<platform::MovieClip>("swatchBorder");
    if (!border) return;
    // A negative swatchID never counts as current, even if Data reports the same number.
    const bool current = Data::data && swatchID >= 0 && Data::data->currSwatch() == swatchID;
    border->gotoAndStop(current ? 2 : 1);
}

void Swatch::clic() {
    if (swatchID >= 0 && Data::data) Data::data->setCurrSwatch(swatchID);
}

}  // namespace game
