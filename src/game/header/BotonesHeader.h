#pragma once

#include <array>
#include <memory>

#include "game/frontend/LiquidComponent.h"

namespace game {

class MultiLanguageButton;

// The header's fold-out menu: `btMas` unfolds seven round buttons (in a row
// on screens wider than 600 units, else in a column) over a cover `tapa`
// that folds them again.
class BotonesHeader : public LiquidComponent {
public:
    static constexpr int BUTTON_COUNT = 7;
    // Sent on the menu as it unfolds and folds, so the bar can make room for the open row.
    static constexpr const char* UNFOLDED = "BotonesHeaderUnfolded";
    static constexpr const char* FOLDED = "BotonesHeaderFolded";

    BotonesHeader();

    // In layout order: btMainMenu, btLanguage, btStats, btTrophies, btUserOptions, btInfo, btLeaderboards.
    std::array<platform::DisplayObject*, BUTTON_COUNT> allButtons{};
    std::shared_ptr<platform::DisplayObject> tapa;

    void setScreenSize(int width, int height) override;
    void despliega();
    void pliega();
    bool unfolded() const;
    // The right edge, in the menu's own units, of the shown menu buttons (0 when none is shown).
    double shownButtonsRight() const;
    // The leaderboard button takes the trophies button's visibility once the game service is ready.
    void showLeaderboardsButton();

    static bool rowLayout(int width) { return width / 600.0 > 1; }

private:
    void onButtonTap();
};

}  // namespace game
