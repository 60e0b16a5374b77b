/*
 * Runs a language button whose backing follows the pointer while its own frame follows the
 * language. The constructor enables it at once; the pointer handlers then move base to its
 * labelled frames, and joining the stage resets base and picks the language frame.
 */
#include "game/frontend/LanguageButton.h"

#include "game/Data.h"
#include "platform/input/PointerEvent.h"

namespace game {

using platform::Event;
using platform::PointerEvent;

LanguageButton::LanguageButton(int totalFrames) : platform::MovieClip(totalFrames) {
    gotoAndStop(1);
    setMouseChildren(false);
    setButtonMode(true);
    enable();
    addEventListener(Event::ADDED_TO_STAGE, this, &LanguageButton::onAdded);
}

platform::MovieClip* LanguageButton::base() const { return child<platform::MovieClip>("base"); }

void LanguageButton::setBase(const char* label) {
    // A button without a base simply shows no pointer states.
    if (auto* b = base()) b->gotoAndStop(label);
}

void LanguageButton::onAdded() {
    if (auto* b = base()) b->gotoAndStop(1);
    // Data counts languages from 0 and frames start at 1: lan 2 shows frame 3. Without Data it
    // shows frame 1.
    gotoAndStop((Data::data ? Data::data->lan : 0) + 1);
}

void LanguageButton::enable() {
    enabled_ = true;
    setMouseEnabled(true);
    addEventListener(PointerEvent::MOUSE_OVER, this, &LanguageButton::onOver);
    addEventListener(PointerEvent::MOUSE_OUT, this, &LanguageButton::onOut);
    addEventListener(PointerEvent::MOUSE_DOWN, this, &LanguageButton::onDown);
    addEventListener(PointerEvent::MOUSE_UP, this, &LanguageButton::onUp);
}

// Takes off exactly the four handlers that enable() adds; a handler added to one must be added to
// the other.
void LanguageButton::disable() {
    enabled_ = false;
    setMouseEnabled(false);
    removeEventListener(PointerEvent::MOUSE_OVER, this, &LanguageButton::onOver);
    removeEventListener(PointerEvent::MOUSE_OUT, this, &LanguageButton::onOut);
    removeEventListener(PointerEvent::MOUSE_DOWN, this, &LanguageButton::onDown);
    removeEventListener(PointerEvent::MOUSE_UP, this, &LanguageButton::onUp);
}

void LanguageButton::onOver() { setBase("_over"); }
void LanguageButton::onOut() { setBase("_up"); }
void LanguageButton::onDown() { setBase("_down"); }
void LanguageButton::onUp() { setBase("_up"); }

}  // namespace game
