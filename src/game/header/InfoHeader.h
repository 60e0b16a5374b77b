#pragma once

#include "game/frontend/LiquidComponent.h"

namespace game {

// The header's score box: `cScore` and `cHintPoints`, filled by the header.
class InfoHeader : public LiquidComponent {
public:
    InfoHeader();
    void setScreenSize(int width, int height) override;
};

}  // namespace game
