#pragma once

#include "game/frontend/LiquidComponent.h"

namespace game {

// The main menu's block of buttons: a wide arrangement (frame 1) or a tall one
// (frame 2), centred on the reference rectangle `ref`; its button titles are
// painted in a running sequence of the nine title colours.
class OptionsInMain : public LiquidComponent {
public:
    static constexpr int WIDE = 1;
    static constexpr int TALL = 2;

    OptionsInMain();

    void setScreenSize(int width, int height) override;
    // The bounds of `ref`, in the block's own space, whatever space is asked for.
    platform::Rect getBounds(const platform::DisplayObject* targetSpace) const override;

    static bool wide(int width, int height) { return width > 0.8 * height; }

private:
    void onAdded();
};

}  // namespace game
