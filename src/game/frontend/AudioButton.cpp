/*
 * Switches the game's sound with a tap on the child base and shows the result by frame. The
 * setting is kept in Data, so showState() reads it again when the button joins the stage and after
 * a tap.
 */
#include "game/frontend/AudioButton.h"

#include "game/Data.h"
#include "game/art/ButtonArt.h"
#include "platform/input/PointerEvent.h"

namespace game {

using platform::Event;
using platform::MovieClip;
using platform::PointerEvent;

AudioButton::AudioButton() : MovieClip(2) {
    art::button::fillAudioSwitch(*this);
    addEventListener(Event::ADDED_TO_STAGE, this, &AudioButton::onAdded);
}

void AudioButton::onAdded() {
    if (auto* base = child<MovieClip>("base")) {
        base->gotoAndStop(1);
        base->setMouseChildren(false);
        base->setButtonMode(true);
        base->addEventListener(PointerEvent::CLICK, this, &AudioButton::onTap);
    }
    showState();
}

void AudioButton::onTap() {
    if (!Data::data) return;
    Data::data->setSound(!Data::data->sound());
    showState();
}

// Without Data the button shows frame 1, as if sound were on.
void AudioButton::showState() { gotoAndStop(Data::data && !Data::data->sound() ? 2 : 1); }

}  // namespace game
