/*
 * Builds the splash's children and scales them to the screen size given.
 */
#include "game/PublisherSplash.h"

#include "game/BrislanSplash.h"
#include "game/art/ShellArt.h"

namespace game {

PublisherSplash::PublisherSplash() { art::shell::buildPublisherSplash(*this); }

void PublisherSplash::setScreenSize(int width, int height) {
    double s = 1;
    double ac = BrislanSplash::coverWithLogo(*this, width, height, s);
    // At zero or below, the logo keeps its last scale.
    if (auto* logo = getChildByName("logo"); logo && s > 0) logo->setScale(1 / (s * ac));
}

}  // namespace game
