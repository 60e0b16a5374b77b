/*
 * Builds a titled card from placeholder artwork, fits it to the screen and connects its optional
 * close button to the host's way back. Stage entry and removal drive it: entry unlocks input,
 * attaches the close listener and sends the optional entry event, and removal detaches the
 * listener.
 */
#include "game/sections/PlaceholderSection.h"

#include <algorithm>

#include "game/Copies.h"
#include "game/frontend/SectionHost.h"
#include "game/art/PlaceholderArt.h"
#include "game/art/Type.h"
#include "game/frontend/AudioButton.h"
#include "game/frontend/MultiLanguageButton.h"
#include "platform/display/Sprite.h"
#include "platform/input/PointerEvent.h"
#include "platform/text/TextField.h"

namespace game {

using platform::Event;
using platform::PointerEvent;
using platform::Sprite;

PlaceholderSection::PlaceholderSection(std::string sectionName, Options options)
    : sectionName_(std::move(sectionName)), options_(std::move(options)) {
    setName(sectionName_);
    art::placeholder::buildSection(*this, sectionName_,
                                   options_.closable ? std::make_shared<MultiLanguageButton>() : nullptr,
                                   options_.soundSwitch ? std::make_shared<AudioButton>() : nullptr);
    addEventListener(Event::ADDED_TO_STAGE, this, &PlaceholderSection::init);
    addEventListener(Event::REMOVED_FROM_STAGE, this, &PlaceholderSection::dispose);
}

void PlaceholderSection::setScreenSize(int width, int height) {
    auto* panel = child<Sprite>("panel");
    if (!panel) return;
    // Back to natural size before measuring, or the previous fit would shrink the card again on
    // every resize.
    panel->setScale(1);
    double w = panel->width(), h = panel->height();
    double s = 1;
    // A 500 by 400 card on a 420 by 570 screen gives min(1, 0.76, 1) = 0.76, so y is 22.8.
    if (w > 0 && h > 0) s = std::min({1.0, (width - 40) / w, (height - 170) / h});
    // Screens no wider than 40 or no taller than 170 give no positive scale; the card then keeps
    // full size.
    if (s <= 0) s = 1;
    panel->setScale(s);
    panel->setY(30 * s);
    if (auto* title = panel->child<platform::TextField>("title"))
        art::setFittedText(*title, Copies::getCopy(options_.titleKey), 40, 20);
}

void PlaceholderSection::init() {
    // Undoes the lock that clicClose sets, so a section entered again reacts to taps.
    setMouseChildren(true);
    if (auto* panel = child<Sprite>("panel"))
        if (auto* close = panel->child<MultiLanguageButton>("bClose"))
            close->addEventListener(PointerEvent::CLICK, this, &PlaceholderSection::clicClose);
    if (!options_.onEntry.empty()) dispatchEvent(options_.onEntry);
}

void PlaceholderSection::dispose() {
    if (auto* panel = child<Sprite>("panel"))
        if (auto* close = panel->child<MultiLanguageButton>("bClose"))
            close->removeEventListener(PointerEvent::CLICK, this, &PlaceholderSection::clicClose);
}

void PlaceholderSection::clicClose() {
    // One tap goes back once.
    setMouseChildren(false);
    if (auto* main = host()) main->backToLastSection();
}

void PlaceholderSection::restart() { ++restarts; }
void PlaceholderSection::showStep1fromStep2() { ++step1Returns; }

}  // namespace game
