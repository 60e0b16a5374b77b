/*
 * Draws the tutorial's bubble as vector shapes and sets its stacking order. buildBubble() adds
 * four named sprites, later ones on top: the dotted arrow lies under the card, the message over it
 * and the cover over both. drawCard() paints the card for buildBubble() at its least height, and
 * again for fitCard() once a text height is known, so both keep the same origin, the middle of the
 * text area.
 */
#include "game/art/TutorialArt.h"

#include <algorithm>
#include <cmath>

#include "game/art/Palette.h"
#include "game/art/Shapes.h"
#include "game/art/Type.h"
#include "platform/display/Shape.h"
#include "platform/text/TextField.h"

namespace game::art::tutorial {

namespace p = palette;
using platform::Sprite;

namespace {

std::shared_ptr<Sprite> sprite(const std::string& name) {
    auto s = std::make_shared<Sprite>();
    s->setName(name);
    return s;
}

// The band adds height at the top alone, so y 0 stays the middle of the text area: with halfHeight
// 46 the card runs from y -68 to 46, the rim 4 further out. Nothing is cleared here; a caller that
// repaints must clear first.
void drawCard(platform::Graphics& g, double halfHeight) {
    const double x = -HALF_WIDTH, y = -halfHeight - BAND_HEIGHT, w = 2 * HALF_WIDTH,
                 h = 2 * halfHeight + BAND_HEIGHT;
    constexpr double r = 24, rim = 4;
    softShadow(g, x - rim, y - rim, w + 2 * rim, h + 2 * rim, r + rim, 6, 10, 0.2);
    roundRect(g, x - rim, y - rim, w + 2 * rim, h + 2 * rim, r + rim, p::skyDeep);
    roundRect(g, x, y, w, h, r, p::white);
    // The header band: the rim's colour running into the card, with a gloss
    // line and three bright dots like the title's letters.
    roundRect(g, x, y, w, BAND_HEIGHT + r, r, p::skyDeep);
    // The band was drawn 24 too tall, so its lower rounded corners fall inside the card; this
    // white strip covers the excess and leaves a straight lower edge.
    g.noLine();
    g.beginFill(p::white);
    g.drawRect(x, y + BAND_HEIGHT, w, r);
    g.endFill();
    pill(g, x + 22, y + 4, w - 44, 4, p::white, 0.25);
    const p::Color dots[] = {p::yellow, p::pink, p::lightGreen};
    for (int i = 0; i < 3; ++i) {
        const double cx = (i - 1) * 16, cy = y + BAND_HEIGHT / 2 + 1;
        circle(g, cx, cy + 1, 5, p::shade(dots[i], 0.8));
        circle(g, cx, cy, 5, dots[i]);
    }
}

}  // namespace

std::shared_ptr<Sprite> pointingHand() {
    auto hand = sprite("hand");
    auto& g = hand->graphics();
    const double tip = 0;
    // Cuff, palm, the curled fingers under the palm, the index finger and the thumb on top.
    roundRect(g, tip - 44, -13, 10, 26, 4, p::blue);
    circle(g, tip - 24, 1, 13, p::skinShade);
    circle(g, tip - 25, 0, 12.5, p::skin);
    pill(g, tip - 26, 6, 16, 8, p::skinShade);
    pill(g, tip - 24, -6, 24, 10, p::skinShade);
    pill(g, tip - 24, -7, 24, 9, p::skin);
    pill(g, tip - 32, -17, 14, 8, p::skin);
    circle(g, tip - 5, -2.5, 1.6, p::blush, 0.7);
    hand->setMouseEnabled(false);
    return hand;
}

void buildBubble(platform::MovieClip& bubble) {
    auto arrow = sprite("arrow");
    {
        auto& g = arrow->graphics();
        // Dots from under the card out to the hand; the card hides the inner ones.
        for (double x = 40; x < TRACK_END - 4; x += 14) circle(g, x, 0, 4, p::skyDeep);
    }
    // The hand's origin is its fingertip, so its x alone sets the arrow's reach, and turning the
    // arrow swings dots and hand together.
    auto hand = pointingHand();
    hand->setX(FINGERTIP);
    arrow->addChild(hand);
    arrow->setMouseEnabled(false);
    arrow->setMouseChildren(false);
    bubble.addChild(arrow);

    auto background = sprite("background");
    drawCard(background->graphics(), HALF_HEIGHT);
    background->setUseHandCursor(true);
    bubble.addChild(background);

    auto holder = sprite("holder");
    auto message = textField("message", BUBBLE_TEXT, -TEXT_WIDTH / 2, 0,
                             TEXT_WIDTH, 240, true);
    message->setMouseEnabled(false);
    holder->addChild(message);
    holder->setMouseEnabled(false);
    holder->setMouseChildren(false);
    bubble.addChild(holder);

    auto cover = sprite("cover");
    {
        auto& g = cover->graphics();
        g.noLine();
        g.beginFill(p::shadow, 0.22);
        g.drawRect(0, 0, 100, 100);
        g.endFill();
    }
    bubble.addChild(cover);
}

void fitCard(Sprite& background, double textHeight) {
    // A text 100 high gives 50 + 20 = 70; up to 52 high the card stays at the minimum of 46.
    const double half = std::max(HALF_HEIGHT, std::ceil(textHeight / 2) + TEXT_PADDING);
    background.graphics().clear();
    drawCard(background.graphics(), half);
}

}  // namespace game::art::tutorial
