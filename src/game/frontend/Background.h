#pragma once

#include <memory>

#include "game/frontend/LiquidComponent.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"

namespace game {

// The game's backdrop behind every screen: the card pattern (drawn once per
// run into one bitmap), the background chosen in the settings, the big logo of
// the language screen and the small logo at the bottom.
class Background : public LiquidComponent {
public:
    static constexpr int PATTERN_CARDS = 100;

    Background();

    std::shared_ptr<platform::BitmapData> bgBitmapData;
    std::shared_ptr<platform::Bitmap> bgBitmap;

    void setScreenSize(int width, int height) override;
    // Shows background number n (1 to the number of backgrounds).
    void changeBg(int n);
    // The entry when a language has been chosen.
    void goIn();

    bool patternDrawn() const { return patternDrawn_; }

private:
    void init();
    void drawPattern();
    bool patternDrawn_ = false;
};

}  // namespace game
