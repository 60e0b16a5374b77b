/*
 * Builds the fold-out menu and switches it between two states; the menu counts as open while the
 * cover is its child. Opening hides btMas and shows the cover and the buttons, and folding
 * reverses that. The constructor and every setScreenSize end folded, so a resize closes an open
 * menu. Each switch sends its event last, when a listener can already measure the buttons shown.
 */
#include "game/header/BotonesHeader.h"

#include <algorithm>

#include "game/Data.h"
#include "game/art/HeaderArt.h"
#include "game/frontend/MultiLanguageButton.h"
#include "game/utils/GamecenterManager.h"
#include "platform/input/PointerEvent.h"

namespace game {

using platform::PointerEvent;

namespace {
constexpr const char* BUTTON_NAMES[BotonesHeader::BUTTON_COUNT] = {
    "btMainMenu", "btLanguage", "btStats", "btTrophies", "btUserOptions", "btInfo", "btLeaderboards"};

std::shared_ptr<MultiLanguageButton> menuButton(const char* name) {
    auto b = std::make_shared<MultiLanguageButton>();
    art::header::fillRoundButton(*b, name);
    // The header plays its own click where it wants one.
    b->setSilent(true);
    b->setPosition(8, 8);
    return b;
}
}  // namespace

BotonesHeader::BotonesHeader() {
    addChild(menuButton("btMas"));
    for (int i = 0; i < BUTTON_COUNT; ++i) {
        auto b = menuButton(BUTTON_NAMES[i]);
        addChild(b);
        // The array holds plain pointers, which rely on the buttons staying children of the menu.
        allButtons[static_cast<std::size_t>(i)] = b.get();
    }
    // In the artwork, but no part of the menu.
    auto my = menuButton("btMyTolvo");
    my->setVisible(false);
    addChild(my);
    tapa = art::header::cover();
    // Registered first, so every tap folds before its button's action runs.
    if (auto* mas = getChildByName("btMas")) mas->addEventListener(PointerEvent::CLICK, this, &BotonesHeader::despliega);
    for (auto* b : allButtons)
        if (b) b->addEventListener(PointerEvent::CLICK, this, &BotonesHeader::onButtonTap);
    if (tapa) tapa->addEventListener(PointerEvent::CLICK, this, &BotonesHeader::onButtonTap);
    // Only a manager that exists by now is listened to; despliega looks it up again at each
    // unfolding.
    if (Data::data && Data::data->gamecenterManager)
        Data::data->gamecenterManager->addEventListener(GamecenterManager::READY, this,
                                                        &BotonesHeader::showLeaderboardsButton);
    pliega();
}

void BotonesHeader::setScreenSize(int width, int height) {
    // A width of 600 still gives the column, 601 the row. The first button stays at (8, 8) in
    // both; the third goes two steps right of it in the row, or one step below MENU_COLUMN_TOP in
    // the column.
    bool row = rowLayout(width);
    for (int i = 0; i < BUTTON_COUNT; ++i) {
        auto* b = allButtons[static_cast<std::size_t>(i)];
        if (!b) continue;
        if (row)
            b->setPosition(8 + art::header::MENU_STEP * i, 8);
        else
            b->setPosition(8, i == 0 ? 8 : art::header::MENU_COLUMN_TOP + art::header::MENU_STEP * (i - 1));
    }
    if (tapa) {
        tapa->setWidth(width);
        tapa->setHeight(height);
    }
    pliega();
}

void BotonesHeader::pliega() {
    if (auto* mas = getChildByName("btMas")) mas->setVisible(true);
    if (tapa && tapa->parent() == this) removeChild(tapa.get());
    for (auto* b : allButtons)
        if (b) b->setVisible(false);
    dispatchEvent(FOLDED);
}

void BotonesHeader::despliega() {
    if (auto* mas = getChildByName("btMas")) mas->setVisible(false);
    // btMas is child 0, so index 1 puts the cover above it and beneath the menu buttons, which can
    // then still be tapped.
    if (tapa && tapa->parent() != this) addChildAt(tapa, 1);
    // The loop stops short of the last button, the leaderboards one, whose visibility depends on
    // the manager being ready.
    for (int i = 0; i < BUTTON_COUNT - 1; ++i)
        if (auto* b = allButtons[static_cast<std::size_t>(i)]) b->setVisible(true);
    std::shared_ptr<GamecenterManager> manager = Data::data ? Data::data->gamecenterManager : nullptr;
    if (auto* lb = allButtons[BUTTON_COUNT - 1]) lb->setVisible(manager && manager->ready);
    dispatchEvent(UNFOLDED);
}

bool BotonesHeader::unfolded() const { return tapa && tapa->parent() == this; }

double BotonesHeader::shownButtonsRight() const {
    double right = 0;
    for (auto* b : allButtons)
        if (b && b->visible()) right = std::max(right, b->x() + b->width());
    return right;
}

void BotonesHeader::showLeaderboardsButton() {
    // Index 3 is btTrophies, hidden by pliega and shown by despliega, so a manager that becomes
    // ready while the menu is folded does not reveal this button early.
    if (allButtons[BUTTON_COUNT - 1] && allButtons[3]) allButtons[BUTTON_COUNT - 1]->setVisible(allButtons[3]->visible());
    // The open row may have grown by that button.
    if (unfolded()) dispatchEvent(UNFOLDED);
}

void BotonesHeader::onButtonTap() { pliega(); }

}  // namespace game
