/*
 * Builds the settings screen from the artwork and fills it from Copies and Data. init runs the
 * base set-up, writes the labels and connects the three buttons, and dispose disconnects them. A
 * background change goes into the shared Data object, and showBgNumber then reads the number back
 * from there, so the screen keeps no copy of its own that could differ.
 */
#include "game/sections/UserOptions.h"

#include <algorithm>

#include "game/Copies.h"
#include "game/Data.h"
#include "game/art/PlayerScreensArt.h"
#include "game/art/Type.h"
#include "game/frontend/AudioButton.h"
#include "game/frontend/SectionHost.h"
#include "platform/input/PointerEvent.h"
#include "platform/text/TextField.h"

namespace game {

using platform::PointerEvent;

namespace {
// The buttons init listens to. A button connected there has to be named here too, or dispose
// leaves its listener in place.
constexpr const char* BUTTONS[] = {"bReset", "bRight", "bLeft"};
}

UserOptions::UserOptions() : PlayerScreen("userOptions") {
    art::screens::buildUserOptions(*this, [](const std::string& name) -> std::shared_ptr<platform::MovieClip> {
        if (name == "btnAudio") return std::make_shared<AudioButton>();
        return makeButton(name);
    });
}

void UserOptions::setScreenSize(int width, int height) {
    gotoAndStop(1);
    // The margins are taken off before fitting: a 400 by 700 screen leaves 360 by 610.
    reduceIfNeeded(width - 40, height - 90);
    setTitle("userOptionsTitle");
    // The close button keeps its artwork size whatever the screen's scale.
    if (auto* close = getChildByName("bClose"); close && scaleX() > 0) close->setScale(1 / scaleX());
}

void UserOptions::init() {
    setTitle("userOptionsTitle");
    PlayerScreen::init();
    updateOptions();
    if (auto* b = getChildByName("bReset")) b->addEventListener(PointerEvent::CLICK, this, &UserOptions::clicReset);
    if (auto* b = getChildByName("bRight")) b->addEventListener(PointerEvent::CLICK, this, &UserOptions::clicNextBg);
    if (auto* b = getChildByName("bLeft")) b->addEventListener(PointerEvent::CLICK, this, &UserOptions::clicPreviousBg);
}

void UserOptions::dispose() {
    PlayerScreen::dispose();
    for (const char* name : BUTTONS)
        if (auto* b = getChildByName(name)) b->removeListenersOf(this);
}

void UserOptions::updateOptions() {
    // Each label reads level with its control: sound, reset, the background's arrows.
    const char* controls[] = {"btnAudio", "bReset", "bRight"};
    for (int i = 0; i < 3; ++i)
        if (auto* label = child<platform::TextField>("userOptions" + std::to_string(i))) {
            // The label is fitted before it is centred, because its final size decides where its
            // middle lies.
            art::setFittedText(*label, Copies::getCopy("userOptionsCopies", i), 22, 12);
            if (auto* control = getChildByName(controls[i])) {
                const auto b = control->getBounds(this);
                art::centerTextOn(*label, b.y + b.height / 2);
            }
        }
    showBgNumber();
}

void UserOptions::showBgNumber() {
    if (auto* number = child<platform::TextField>("bgNumber"))
        number->setText(std::to_string(Data::data ? Data::data->currBg() : 1));
}

void UserOptions::clicReset() {
    if (auto* main = host()) main->resetData();
    // Read again after the reset, which may have changed the current background.
    showBgNumber();
}

void UserOptions::stepBackground(int by) {
    auto* d = Data::data.get();
    if (!d) return;
    // A missing total counts as 1, and so does a total below 1, so both arrows then lead to
    // background 1. With five backgrounds, 5 + 1 wraps to 1 and 1 - 1 wraps to 5.
    const int total = std::max(1, d->totalBg.value_or(1));
    int next = d->currBg() + by;
    if (next > total) next = 1;
    if (next < 1) next = total;
    d->setCurrBg(next);
    showBgNumber();
}

void UserOptions::clicNextBg() { stepBackground(1); }
void UserOptions::clicPreviousBg() { stepBackground(-1); }

}  // namespace game
