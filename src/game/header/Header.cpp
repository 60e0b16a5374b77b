/*
 * Joins the score box, the fold-out menu and the buffering light into one bar and ties them to the
 * game's data. The constructor builds the parts and listens to the menu's fold events; init, on
 * reaching the stage, hooks up the buttons and data events and then fills in the current values.
 * After that, data events refresh the texts and the light, button taps go to the host as
 * navigation, and the menu's fold events move or hide the score box.
 */
#include "game/header/Header.h"

#include <algorithm>

#include "game/Data.h"
#include "game/frontend/CountFormat.h"
#include "game/frontend/SectionHost.h"
#include "game/art/HeaderArt.h"
#include "game/frontend/MultiLanguageButton.h"
#include "game/header/BotonesHeader.h"
#include "game/header/InfoHeader.h"
#include "game/utils/GamecenterManager.h"
#include "platform/input/PointerEvent.h"
#include "platform/text/TextField.h"

namespace game {

using platform::Event;
using platform::MovieClip;
using platform::PointerEvent;
using platform::TextField;
namespace hd = art::header;

namespace {
// btLanguage is left out because it has its own handler, clickFlag. Names are looked up in the
// menu, and one that is not found is skipped.
constexpr const char* NAV_BUTTONS[] = {"btMainMenu", "btStats", "btTrophies", "btUserOptions", "btInfo",
                                       "btLeaderboards"};
}

Header::Header() : numberF_(countFormat()) {
    hd::buildHeader(*this);
    auto box = std::make_shared<InfoHeader>();
    box->setName("info");
    addChild(box);
    // Added after the score box, so the open menu draws above it.
    auto menu = std::make_shared<BotonesHeader>();
    menu->setName("botones");
    addChild(menu);
    menu->addEventListener(BotonesHeader::UNFOLDED, this, &Header::makeRoomForMenu);
    menu->addEventListener(BotonesHeader::FOLDED, this, &Header::menuFolded);
    addEventListener(Event::ADDED_TO_STAGE, this, &Header::init);
    addEventListener(Event::REMOVED_FROM_STAGE, this, &Header::dispose);
    setCacheAsBitmap(true);
}

MovieClip* Header::light() const { return child<MovieClip>("bufferStatus"); }

// Only the background is stretched, and only in width; the bar keeps its height.
void Header::setScreenSize(int width, int) {
    if (auto* bg = getChildByName("background")) bg->setWidth(width);
}

std::string Header::scoreText(int score) const { return numberF_.formatInt(score); }

// Pads with zeros on the left: 42 becomes "0042". A text of four or more characters stays as it
// is.
std::string Header::hintPointsText(int points) const {
    std::string t = numberF_.formatInt(points);
    // Counted in characters of the formatted text, separators included.
    while (t.size() < 4) t = "0" + t;
    return t;
}

void Header::init() {
    auto* menu = child<BotonesHeader>("botones");
    if (menu) {
        // Frames count from 1 and languages from 0, so language 2 shows frame 3; without data the
        // flag falls back to frame 1.
        if (auto* lang = menu->child<MovieClip>("btLanguage"))
            if (auto* flag = lang->child<MovieClip>("flag")) flag->gotoAndStop((Data::data ? Data::data->lan : 0) + 1);
        for (const char* name : NAV_BUTTONS)
            if (auto* b = menu->getChildByName(name)) b->addEventListener(PointerEvent::CLICK, this, &Header::clic);
        if (auto* lang = menu->getChildByName("btLanguage"))
            lang->addEventListener(PointerEvent::CLICK, this, &Header::clickFlag);
    }
    if (auto* deco = child<platform::Sprite>("headerDecoration")) {
        // The decoration takes no pointer input, so taps on it can reach what lies beneath.
        deco->setMouseEnabled(false);
        deco->setMouseChildren(false);
    }
    if (auto& d = Data::data) {
        d->addEventListener(Data::CHANGE_SCORE, this, &Header::updateScore);
        d->addEventListener(Data::CHANGE_SEQUENCE, this, &Header::updateSequence);
        d->addEventListener(Data::CHANGE_HINT_POINTS, this, &Header::updateHintPoints);
        d->addEventListener(Data::BUFFER_START, this, &Header::onBufferStart);
        d->addEventListener(Data::BUFFER_STOP, this, &Header::onBufferStop);
        d->addEventListener(Data::BUFFER_ERROR, this, &Header::onBufferError);
    }
    // Events only tell of later changes, so the values that hold now are fetched once by hand.
    updateScore();
    updateHintPoints();
    if (auto* l = light()) l->gotoAndStop(Data::data && Data::data->bufferingBuffers > 0 ? hd::LIGHT_LOADING : hd::LIGHT_IDLE);
}

void Header::dispose() {
    if (auto* menu = child<BotonesHeader>("botones")) {
        for (const char* name : NAV_BUTTONS)
            if (auto* b = menu->getChildByName(name)) b->removeEventListener(PointerEvent::CLICK, this, &Header::clic);
        if (auto* lang = menu->getChildByName("btLanguage"))
            lang->removeEventListener(PointerEvent::CLICK, this, &Header::clickFlag);
    }
    if (auto& d = Data::data) d->removeEventListener(Data::CHANGE_SCORE, this, &Header::updateScore);
}

void Header::updateScore() {
    auto* info = child<InfoHeader>("info");
    auto* field = info ? info->child<TextField>("cScore") : nullptr;
    if (field) field->setText(scoreText(Data::data ? Data::data->score() : 0));
}

// The chain is not shown in the header.
void Header::updateSequence() {}

void Header::updateHintPoints() {
    auto* info = child<InfoHeader>("info");
    auto* field = info ? info->child<TextField>("cHintPoints") : nullptr;
    if (field) field->setText(hintPointsText(Data::data ? Data::data->hintPoints() : 0));
}

void Header::onBufferStart() {
    // Loading replaces only the idle light: an error stays lit through new starts until a stop
    // clears it.
    if (auto* l = light(); l && l->currentFrame() == hd::LIGHT_IDLE) l->gotoAndStop(hd::LIGHT_LOADING);
}

void Header::onBufferStop() {
    if (auto* l = light()) l->gotoAndStop(hd::LIGHT_IDLE);
}

void Header::onBufferError() {
    if (auto* l = light()) l->gotoAndStop(hd::LIGHT_ERROR);
}

void Header::clic(PointerEvent& e) {
    // currentTarget is the button the listener sits on, while the tap itself may have landed on a
    // child inside it.
    auto* target = dynamic_cast<platform::DisplayObject*>(e.currentTarget());
    auto* main = host();
    if (!target || !main) return;
    const std::string& name = target->name();
    auto manager = Data::data ? Data::data->gamecenterManager : nullptr;
    bool serviceReady = manager && manager->ready;
    if (name == "btMainMenu") {
        main->putSection("mainMenu");
    } else if (name == "btStats") {
        main->putSection("stats");
    } else if (name == "btTrophies") {
        // A ready game service shows its own achievements; otherwise the game's trophies section
        // stands in.
        if (serviceReady)
            manager->showAchievements();
        else
            main->putSection("trophies");
    } else if (name == "btUserOptions") {
        main->putSection("userOptions");
    } else if (name == "btInfo") {
        main->putSection("info");
    } else if (name == "btLeaderboards") {
        // Without a ready service or a score leaderboard the tap does nothing beyond folding the
        // menu.
        if (serviceReady && Data::data->scoreLeaderboard) manager->showLeaderboard(*Data::data->scoreLeaderboard);
    } else if (name == "btMyTolvo") {
        main->putSection("myTolvo");
    }
}

void Header::makeRoomForMenu() {
    auto* menu = child<BotonesHeader>("botones");
    auto* info = child<InfoHeader>("info");
    // Only a row runs along the bar; a column hangs below it and needs no room made.
    if (!menu || !info || !BotonesHeader::rowLayout(currentWidth)) return;
    if (auto* l = light()) l->setVisible(false);
    constexpr double gap = 12;
    const double left = menu->x() + menu->shownButtonsRight() + gap;
    const double boxWidth = hd::INFO_WIDTH * info->scaleX();
    // With the menu at x 0, its buttons ending at 428 and a box 300 wide, left is 440, so the box
    // fits from a width of 752. The max lets the box move right but not left.
    if (left + boxWidth <= currentWidth - gap)
        info->setX(std::max(info->x(), left));
    else
        info->setVisible(false);
}

void Header::menuFolded() {
    if (auto* l = light()) l->setVisible(true);
    if (auto* info = child<InfoHeader>("info")) {
        // Undoes both outcomes of makeRoomForMenu: the hiding here, the shifted x through
        // setScreenSize below.
        info->setVisible(true);
        // Back to its own place on the bar.
        if (info->stage()) info->setScreenSize(currentWidth, currentHeight);
    }
}

void Header::clickFlag(PointerEvent&) {
    // The menu's buttons are silent, so the click has to be played here.
    MultiLanguageButton::playBeep();
    if (auto* main = host()) main->goToLanguageScreen();
}

}  // namespace game
