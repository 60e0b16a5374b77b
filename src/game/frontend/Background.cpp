/*
 * Builds the layered backdrop and paints its card pattern into a single bitmap. The constructor
 * makes the children and a blank white bitmap; the first addition to the stage that finds the tint
 * sprite fills it through init() and drawPattern(). init() also stores the number of background
 * frames in Data. After that, changeBg() picks a frame and goIn() starts the entry here together
 * with the logo's exit.
 */
#include "game/frontend/Background.h"

#include <algorithm>
#include <cmath>

#include "game/Data.h"
#include "game/art/BackgroundArt.h"
#include "game/frontend/LogoInBackground.h"
#include "game/frontend/TolvoBG.h"
#include "platform/core/Random.h"

namespace game {

namespace bg = art::background;
using platform::Event;

Background::Background() : LiquidComponent(bg::FRAMES) {
    bgBitmapData = std::make_shared<platform::BitmapData>(bg::PATTERN_WIDTH, bg::PATTERN_HEIGHT, false, 0xFFFFFFFF);
    bgBitmap = std::make_shared<platform::Bitmap>(bgBitmapData, true);
    bg::buildBackground(*this, std::make_shared<TolvoBG>(), std::make_shared<LogoInBackground>());
    // Back behind the language screen the big logo keeps where its exit left it.
    addFrameScript(1, [](MovieClip& c) { c.stop(); });
    addFrameScript(bg::ENTRY_LAST, [](MovieClip& c) {
        c.setCacheAsBitmap(true);
        c.stop();
    });
    gotoAndStop(1);
    addEventListener(Event::ADDED_TO_STAGE, this, &Background::init);
}

void Background::setScreenSize(int width, int height) {
    // Full size from 640 units of width up. At 320, p is 0.5, so the logo gets scale 0.2 and sits
    // 15 units above the bottom edge.
    double p = std::min(1.0, 1.6 * width / 1024);
    if (auto* logo = getChildByName("logo")) {
        logo->setX(width / 2.0);
        logo->setY(height - 30 * p);
        logo->setScale(0.4 * p);
    }
}

void Background::init() {
    if (!patternDrawn_) drawPattern();
    if (Data::data)
        if (auto* tint = child<TolvoBG>("bg")) Data::data->totalBg = tint->totalFrames();
}

void Background::drawPattern() {
    auto* tbg = child<TolvoBG>("bg");
    auto* tint = tbg ? tbg->child<platform::Sprite>("bgTint") : nullptr;
    // Leaves patternDrawn_ false, so the next addition to the stage tries again.
    if (!tint) return;
    patternDrawn_ = true;
    // Size and distance both grow with c: card 1 has scale 0.112 near the centre, card 100 has
    // scale 1.3 at 1.2 times the half-width and half-height.
    const double s = 1.2 / PATTERN_CARDS;
    auto& random = platform::Random::main();
    for (int c = 1; c <= PATTERN_CARDS; ++c) {
        auto card = bg::targetaBG();
        card->setScale(s * c + 0.1);
        card->setRotation(75);
        double a = c + random.next();
        card->setX(512 + std::cos(a) * 512 * s * c);
        card->setY(384 + std::sin(a) * 384 * s * c);
        card->setBlendMode(platform::BlendMode::Layer);
        card->setAlpha(0.5);
        tint->addChild(card);
    }
    // The cards must still be children here; once drawn, the one bitmap takes the place of all
    // 100.
    bgBitmapData->draw(*tint);
    tint->removeChildren();
    tint->graphics().clear();
    tint->addChild(bgBitmap);
}

void Background::changeBg(int n) {
    if (auto* tbg = child<TolvoBG>("bg")) tbg->gotoAndStop(n);
}

void Background::goIn() {
    gotoAndPlay(bg::ENTRY_FIRST);
    if (auto* t = child<LogoInBackground>("tolvo")) t->gotoAndPlay(bg::LOGO_EXIT_FIRST);
}

}  // namespace game
