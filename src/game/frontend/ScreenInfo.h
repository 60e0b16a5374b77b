#pragma once

namespace game {

// The screen as the layout base sees it: resolution in pixels and density.
struct ScreenInfo {
    double resX = 0;
    double resY = 0;
    double dpi = 0;

    static ScreenInfo current();
};

}  // namespace game
