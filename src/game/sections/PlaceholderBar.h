#pragma once

#include "game/frontend/LiquidComponent.h"

namespace game {

// Stands in for the create header: a strip under the header with its label
// and a change button that sends "resetCreate".
class PlaceholderBar : public LiquidComponent {
public:
    static constexpr const char* RESET_CREATE = "resetCreate";

    PlaceholderBar();

    void setScreenSize(int width, int height) override;

private:
    void init();
    void clicChange();
};

}  // namespace game
