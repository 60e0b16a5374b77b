#pragma once

#include <string>

#include "game/frontend/LiquidComponent.h"

namespace game {

// Stands in for the filter bar and the create header: a strip under the
// header with its label; the filter bar shows three category ticks, the
// create header a change button that sends "resetCreate".
class PlaceholderBar : public LiquidComponent {
public:
    static constexpr const char* RESET_CREATE = "resetCreate";

    enum class Kind { Filters, Create };
    explicit PlaceholderBar(Kind kind);

    Kind kind() const { return kind_; }
    // Shows every category filter ticked (after a reset of the player's data).
    void tickAllCategories();

    void setScreenSize(int width, int height) override;

private:
    void init();
    void clicChange();
    Kind kind_;
};

}  // namespace game
