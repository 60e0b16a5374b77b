#pragma once

#include "game/frontend/LiquidComponent.h"

namespace platform {
class PointerEvent;
}

namespace game {

// The language screen: six buttons b0..b5 with flags; a tap gives the
// language to the model, fades the screen out and sends "languageSelected".
class SelectLanguage : public LiquidComponent {
public:
    static constexpr const char* LANGUAGE_SELECTED = "languageSelected";

    SelectLanguage();

    void setScreenSize(int width, int height) override;
    static bool wide(int width, int height) { return width > 1.1 * height; }

private:
    void init();
    void dispose();
    void choose(platform::PointerEvent& e);
    void faded();
    void setButtonsEnabled(bool on);
};

}  // namespace game
