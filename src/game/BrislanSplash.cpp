#include "game/BrislanSplash.h"

#include <algorithm>

#include "game/art/ShellArt.h"

namespace game {

BrislanSplash::BrislanSplash() { art::shell::buildStudioSplash(*this); }

double BrislanSplash::coverWithLogo(LiquidComponent& splash, int width, int height, double& coverScale) {
    splash.scaleToFit(width, height, true, true);
    splash.centerContents(width, height);
    coverScale = splash.scaleX();
    auto* logo = splash.getChildByName("logo");
    if (!logo) return 1;
    logo->setScale(1);
    double room = width - 150;
    // No room at all: keep the logo as it is rather than divide by nothing.
    double ac = room > 0 ? logo->width() * coverScale / room : 1;
    return std::max(1.0, ac);
}

void BrislanSplash::setScreenSize(int width, int height) {
    double s = 1;
    double ac = coverWithLogo(*this, width, height, s);
    if (auto* logo = getChildByName("logo")) logo->setScale(1 / ac);
}

}  // namespace game
