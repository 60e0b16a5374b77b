#pragma once

#include <memory>

#include "game/frontend/LiquidComponent.h"

namespace platform {
class PointerEvent;
class TextField;
}  // namespace platform

namespace game {

// The filter bar under the header while the play screen shows: which
// categories are in play and whether safe content is on. A tap anywhere on it
// opens a pop-up whose rows toggle each category and safe content.
class Filters : public LiquidComponent {
public:
    Filters();
    ~Filters() override;

    // The two backings, redrawn to the widths the layout gives them.
    platform::DisplayObject* filterTitle = nullptr;
    platform::DisplayObject* filterBackground = nullptr;
    platform::MovieClip* filterOptions = nullptr;
    // Taken out of filterOptions: they go on top of the display root while open.
    std::shared_ptr<platform::DisplayObject> tapa;
    std::shared_ptr<platform::MovieClip> filterPopup;

    void setScreenSize(int width, int height) override;

    // Shows the settings' current values on the ticks (after a change made
    // elsewhere, such as the reset of the player's data).
    void showFilterValues();
    void tickAllCategories() { showFilterValues(); }
    bool isOpen() const;
    // Takes the list and its cover off the pop-up layer (the bar going up takes its list with it).
    void closeFilters();

private:
    void init();
    void clicSafe();
    void openFilters();
    void clic(platform::PointerEvent& e);
    void setCategoryTicks();
    void setSafeTicks();
    void prepareRow(platform::MovieClip* row, const std::string& text);
    void placePopup(int width, double underFirst);
};

}  // namespace game
