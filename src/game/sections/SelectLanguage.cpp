/*
 * Builds the language screen, fits it to the display and turns one tap into the chosen language.
 * Being added to the stage runs init, which fills and enables the buttons; choose then hands the
 * index to the model and starts a fade, and the fade's end sends the event. The names tie it
 * together: the number after "b" is also the index into the labels, the flag frames and the
 * model's languages.
 */
#include "game/sections/SelectLanguage.h"

#include <array>
#include <charconv>

#include "game/Constants.h"
#include "game/Data.h"
#include "game/art/LanguageArt.h"
#include "game/frontend/LanguageButton.h"
#include "game/frontend/MultiLanguageButton.h"
#include "platform/input/PointerEvent.h"
#include "platform/text/TextField.h"
#include "platform/tween/Tweener.h"

namespace game {

using platform::Event;
using platform::MovieClip;
using platform::PointerEvent;

namespace {
// Null when the artwork has no such button or it is of another type, so callers check before use.
LanguageButton* buttonOf(const SelectLanguage& s, int i) {
    return s.child<LanguageButton>(std::string("b").append(std::to_string(i)));
}
}  // namespace

SelectLanguage::SelectLanguage() : LiquidComponent(art::language::FRAMES) {
    setName("selectLanguage");
    std::array<std::shared_ptr<MovieClip>, art::language::BUTTONS> buttons;
    for (auto& b : buttons) b = std::make_shared<LanguageButton>();
    art::language::buildSelectLanguage(*this, buttons);
    gotoAndStop(1);
    // Listening from the start: no choice is lost, whenever the screen is tapped.
    addEventListener(Event::ADDED_TO_STAGE, this, &SelectLanguage::init);
}

// The y position uses the scale, so it must come after reduceIfNeeded. With a height of 800 and a
// scale of 0.5, y is 800 - 72 = 728.
void SelectLanguage::setScreenSize(int width, int height) {
    gotoAndStop(wide(width, height) ? art::language::WIDE : art::language::TALL);
    reduceIfNeeded(width - 40, height);
    setY(height - 144 * scaleY());
    setX(width / 2.0);
}

void SelectLanguage::init() {
    addEventListener(Event::REMOVED_FROM_STAGE, this, &SelectLanguage::dispose);
    for (int i = 0; i < Constants::LANGUAGE_COUNT; ++i) {
        auto* b = buttonOf(*this, i);
        if (!b) continue;
        if (auto* label = b->child<platform::TextField>("lanLabel"))
            label->setText(Constants::lanLabelsArray[static_cast<std::size_t>(i)]);
        b->enable();
        // Frames count from 1 and languages from 0, so language 0 shows frame 1.
        if (auto* flag = b->child<MovieClip>("flag")) flag->gotoAndStop(i + 1);
        b->addEventListener(PointerEvent::CLICK, this, &SelectLanguage::choose);
    }
}

void SelectLanguage::setButtonsEnabled(bool on) {
    for (int i = 0; i < Constants::LANGUAGE_COUNT; ++i)
        if (auto* b = buttonOf(*this, i)) on ? b->enable() : b->disable();
}

void SelectLanguage::choose(PointerEvent& e) {
    auto* b = dynamic_cast<platform::DisplayObject*>(e.currentTarget());
    if (!b || b->name().size() < 2) return;
    int index = -1;
    const std::string& n = b->name();
    auto [end, ec] = std::from_chars(n.data() + 1, n.data() + n.size(), index);
    // The whole rest of the name must be a number in range: "b3" gives 3, while "b3x" leaves a
    // character unread and is ignored.
    if (ec != std::errc() || end != n.data() + n.size() || index < 0 || index >= Constants::LANGUAGE_COUNT) return;
    MultiLanguageButton::playBeep();
    if (Data::data) Data::data->init(index);
    setButtonsEnabled(false);
    // The model already has the language here; listeners hear of the choice only when the fade of
    // 0.4 seconds ends.
    platform::Tweener::main().to(this, 0.4, {{platform::Prop::Alpha, 0}},
                                 {.overwrite = true, .onComplete = platform::Callback(this, &SelectLanguage::faded)});
}

void SelectLanguage::faded() { dispatchEvent(LANGUAGE_SELECTED); }

// Undoes init but leaves the constructor's ADDED_TO_STAGE listener in place, so another addition
// sets the buttons up again.
void SelectLanguage::dispose() {
    removeEventListener(Event::REMOVED_FROM_STAGE, this, &SelectLanguage::dispose);
    for (int i = 0; i < Constants::LANGUAGE_COUNT; ++i) {
        if (auto* b = buttonOf(*this, i)) {
            b->disable();
            b->removeEventListener(PointerEvent::CLICK, this, &SelectLanguage::choose);
        }
    }
}

}  // namespace game
