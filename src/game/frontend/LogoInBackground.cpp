/*
 * Plays the big logo's intro from construction and rests at its last frame until the exit is
 * started from outside, as Background::goIn() does; the exit then stops at its own last frame.
 */
#include "game/frontend/LogoInBackground.h"

#include "game/art/BackgroundArt.h"

namespace game {

namespace bg = art::background;

LogoInBackground::LogoInBackground() : LiquidComponent(bg::LOGO_FRAMES) {
    bg::buildLogoInBackground(*this);
    addFrameScript(bg::LOGO_INTRO_LAST, [](MovieClip& c) { c.stop(); });
    addFrameScript(bg::LOGO_EXIT_FIRST, [](MovieClip& c) {
        if (auto* m = c.child<MovieClip>("manita")) m->gotoAndStop(1);
    });
    addFrameScript(bg::LOGO_EXIT_LAST, [](MovieClip& c) { c.stop(); });
    play();
}

void LogoInBackground::setScreenSize(int width, int height) {
    // Reduced first, because the vertical position below uses the scaled height to keep the top
    // margin.
    reduceIfNeeded(width - 100, height - 270);
    setX(width / 2.0);
    setY(80 + this->height() / 2);
}

}  // namespace game
