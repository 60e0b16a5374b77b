#include "game/art/TutorialArt.h"

#include "game/art/Palette.h"
#include "game/art/Shapes.h"
#include "game/art/Type.h"
#include "platform/display/Shape.h"
#include "platform/text/TextField.h"

namespace game::art::tutorial {

namespace p = palette;
using platform::Sprite;

namespace {

// Where the dotted track ends and the hand's cuff begins.
constexpr double TRACK_END = 150;
constexpr double FINGERTIP = 204;

std::shared_ptr<Sprite> sprite(const std::string& name) {
    auto s = std::make_shared<Sprite>();
    s->setName(name);
    return s;
}

void drawCard(platform::Graphics& g) {
    const double x = -HALF_WIDTH, y = -HALF_HEIGHT, w = 2 * HALF_WIDTH, h = 2 * HALF_HEIGHT;
    softShadow(g, x, y, w, h, 28, 6, 10, 0.2);
    roundRect(g, x - 4, y - 4, w + 8, h + 8, 32, p::skyDeep);
    roundRect(g, x, y, w, h, 28, p::white);
    // A faint band along the top gives the card a little depth.
    roundRect(g, x + 10, y + 6, w - 20, 10, 5, p::skyLight);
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
    auto hand = pointingHand();
    hand->setX(FINGERTIP);
    arrow->addChild(hand);
    arrow->setMouseEnabled(false);
    arrow->setMouseChildren(false);
    bubble.addChild(arrow);

    auto background = sprite("background");
    drawCard(background->graphics());
    background->setUseHandCursor(true);
    bubble.addChild(background);

    auto holder = sprite("holder");
    auto message = textField("message", {19, p::slate, true, platform::TextAlign::Center, 0}, -TEXT_WIDTH / 2, 0,
                             TEXT_WIDTH, 2 * HALF_HEIGHT, true);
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

}  // namespace game::art::tutorial
