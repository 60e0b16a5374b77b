#pragma once

#include "platform/display/MovieClip.h"

namespace game {

// One colour of the drawing palette: a round face tinted to the palette
// entry `swatchID` and a border that shows which colour is current. A tap
// makes it the current colour; it grows a little while pressed.
class Swatch : public platform::MovieClip {
public:
    static constexpr double PRESSED_SCALE = 1.25;

    // n < 0: a swatch without a colour of its own (the palette button's look).
    explicit Swatch(int n = -1);
    ~Swatch() override;

    int swatchID = -1;

    virtual void down();
    virtual void up();
    virtual void checkSwatch();
    virtual void clic();
};

}  // namespace game
