/*
 * Runs a button with pointer states, a language frame and a click sound shared by all its
 * instances. enable() and disable() add and remove the handlers and set the opacity, while silent_
 * separately decides whether a click is heard. The CLICK handler is therefore registered only
 * while the button is enabled and not silent, and both enable() and setSilent() must keep to that.
 */
#include "game/frontend/MultiLanguageButton.h"

#include "game/Data.h"
#include "platform/input/PointerEvent.h"

namespace game {

using platform::Event;
using platform::PointerEvent;

std::shared_ptr<platform::Sound> MultiLanguageButton::beep;

void MultiLanguageButton::playBeep() {
    // The sound is created on first use and then kept in the static beep for later clicks.
    if (!beep) beep = std::make_shared<platform::Sound>(BEEP_ASSET);
    beep->play();
}

MultiLanguageButton::MultiLanguageButton(int totalFrames) : platform::MovieClip(totalFrames) {
    gotoAndStop(1);
    setMouseChildren(false);
    setButtonMode(true);
    enable();
    addEventListener(Event::ADDED_TO_STAGE, this, &MultiLanguageButton::onAdded);
}

platform::MovieClip* MultiLanguageButton::base() const { return child<platform::MovieClip>("base"); }

void MultiLanguageButton::setBase(const char* label) {
    if (auto* b = base()) b->gotoAndStop(label);
}

void MultiLanguageButton::onAdded() {
    // A button with a single frame has no language versions and stays where it is. Otherwise lan 1
    // shows frame 2, and without Data frame 1 is shown.
    if (totalFrames() > 1) gotoAndStop((Data::data ? Data::data->lan : 0) + 1);
    if (auto* b = base()) b->gotoAndStop(1);
}

void MultiLanguageButton::enable() {
    enabled_ = true;
    setMouseEnabled(true);
    setAlpha(1);
    addEventListener(PointerEvent::MOUSE_OVER, this, &MultiLanguageButton::onOver);
    addEventListener(PointerEvent::MOUSE_OUT, this, &MultiLanguageButton::onOut);
    addEventListener(PointerEvent::MOUSE_DOWN, this, &MultiLanguageButton::onDown);
    addEventListener(PointerEvent::MOUSE_UP, this, &MultiLanguageButton::onUp);
    // A silent button keeps its pointer states but gets no click sound, even after being disabled
    // and enabled again.
    if (!silent_) addEventListener(PointerEvent::CLICK, this, &MultiLanguageButton::onClick);
}

void MultiLanguageButton::disable() {
    enabled_ = false;
    setMouseEnabled(false);
    setAlpha(0.4);
    removeEventListener(PointerEvent::MOUSE_OVER, this, &MultiLanguageButton::onOver);
    removeEventListener(PointerEvent::MOUSE_OUT, this, &MultiLanguageButton::onOut);
    removeEventListener(PointerEvent::MOUSE_DOWN, this, &MultiLanguageButton::onDown);
    removeEventListener(PointerEvent::MOUSE_UP, this, &MultiLanguageButton::onUp);
    // Removed whatever silent_ says, so no sound handler outlasts disable().
    removeEventListener(PointerEvent::CLICK, this, &MultiLanguageButton::onClick);
}

void MultiLanguageButton::setSilent(bool on) {
    // Stored even while the button is disabled; the sound handler then waits for enable(), which
    // reads the flag.
    silent_ = on;
    if (on)
        removeEventListener(PointerEvent::CLICK, this, &MultiLanguageButton::onClick);
    else if (enabled_)
        addEventListener(PointerEvent::CLICK, this, &MultiLanguageButton::onClick);
}

void MultiLanguageButton::onOver() { setBase("_over"); }
void MultiLanguageButton::onOut() { setBase("_up"); }
void MultiLanguageButton::onDown() { setBase("_down"); }
void MultiLanguageButton::onUp() { setBase("_up"); }
void MultiLanguageButton::onClick() { bip(); }

void MultiLanguageButton::bip() { playBeep(); }

}  // namespace game
