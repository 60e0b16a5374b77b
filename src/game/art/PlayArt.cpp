/*
 * Builds the play section's message panels, its multiplier and time badges, and the clips confetti
 * is made of. Each builder draws a backing around the clip's origin, then adds text and any game
 * object it was handed, so the order of the addChild calls is the stacking order. Game objects may
 * be null and are then left out, while the drawn parts are still built. buildPlayProcess puts the
 * finished panels and badges together into one section, and glossyPanel supplies a backing that
 * other art can resize.
 */
#include "game/art/PlayArt.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "game/art/ButtonArt.h"
#include "game/art/Icons.h"
#include "game/art/Shapes.h"
#include "game/art/Type.h"
#include "platform/display/Sprite.h"
#include "platform/text/TextField.h"

namespace game::art::play {

namespace pal = palette;
using platform::MovieClip;
using platform::Shape;
using platform::Sprite;
using platform::TextAlign;
using platform::TextField;

// --- small panels ---

std::shared_ptr<ResizableShape> glossyPanel(const PanelLook& look) {
    // The lambda keeps its own copy of `look`, since it runs again whenever the shape gets a new
    // size, long after the caller's PanelLook may be gone.
    return std::make_shared<ResizableShape>(look.width, look.height, [look](Graphics& g, double w, double h) {
        const double x = look.centred ? -w / 2 : 0;
        // Capped at half the height, so a low panel gets round ends instead of corners that
        // overlap.
        const double r = std::min(look.radius, h / 2);
        // Everything inside w x h, so the panel measures exactly the size it was given.
        raisedPanel(g, x, 0, w, h, r, look.face, look.lip);
        // The highlight is inset by 0.6 of the radius on both sides. With radius 14 that takes
        // 16.8 off the width, so a narrower panel would give a negative width without the max.
        roundRect(g, x + r * 0.6, 4, std::max(0.0, w - r * 1.2), (h - 4) * 0.32, r * 0.5, palette::white, 0.18);
    });
}

namespace {

constexpr double LOAD_W = 440, LOAD_H = 200;
constexpr double NO_TOLVO_W = 600, NO_TOLVO_H = 300;
constexpr double NO_HINT_W = 540, NO_HINT_H = 270;

}  // namespace

void buildLoadTolvo(MovieClip& panel, const std::shared_ptr<platform::DisplayObject>& hand) {
    auto bg = std::make_shared<Sprite>();
    bg->setName("bg");
    cardPanel(bg->graphics(), -LOAD_W / 2, -LOAD_H / 2, LOAD_W, LOAD_H, 28);
    // A strip of the nine colours along the top.
    for (int i = 0; i < 9; ++i)
        roundRect(bg->graphics(), -LOAD_W / 2 + 30 + i * (LOAD_W - 60) / 9, -LOAD_H / 2 + 14, (LOAD_W - 60) / 9 - 4, 6,
                  3, pal::titleColors[static_cast<std::size_t>(i)]);
    panel.addChild(bg);
    // Added between backing and text, so the hand covers the card but never the words.
    if (hand) {
        hand->setName("hand");
        hand->setScale(0.72);
        hand->setPosition(-LOAD_W / 2 + 90, LOAD_H / 2 - 30);
        panel.addChild(hand);
    }
    // Starts at -70, right of the hand, and ends at 200, which is 20 short of the card's edge. The
    // dots below are centred on this box, not on the card: its middle is 65, so they stand at 41,
    // 65 and 89.
    const platform::Rect textBox{.x = -LOAD_W / 2 + 150, .y = 0, .width = LOAD_W - 170, .height = 50};
    auto text = textField("loadingTolvo", LOADING, textBox);
    text->setText("LOADING TOLVO");
    centerTextOn(*text, 4);
    panel.addChild(text);
    // Three dots under the text, like a thought on its way.
    auto dots = newShape("dots");
    for (int i = 0; i < 3; ++i)
        circle(dots->graphics(), textBox.x + textBox.width / 2 + (i - 1) * 24, 48, 6,
               pal::titleColors[static_cast<std::size_t>(i * 3)]);
    panel.addChild(dots);
}

void buildNoTolvo(MovieClip& panel, const std::shared_ptr<MovieClip>& retry) {
    auto bg = std::make_shared<Sprite>();
    bg->setName("bg");
    auto& g = bg->graphics();
    cardPanel(g, -NO_TOLVO_W / 2, -NO_TOLVO_H / 2, NO_TOLVO_W, NO_TOLVO_H, 28);
    // The badge straddles the card's top edge: its centre is at -148 and the edge at -150, so
    // about half of it rises above the card. Anything that measures the panel gets more than
    // NO_TOLVO_H.
    circle(g, 0, -NO_TOLVO_H / 2 + 6, 46, pal::shadow, 0.12);
    circle(g, 0, -NO_TOLVO_H / 2 + 2, 46, pal::white);
    circle(g, 0, -NO_TOLVO_H / 2 + 2, 38, pal::orange);
    icon::bang(g, 0, -NO_TOLVO_H / 2 + 2, 44, pal::white);
    panel.addChild(bg);
    auto box = textField("box", PLAY_NOTE,
                         {.x = -NO_TOLVO_W / 2 + 30, .y = -NO_TOLVO_H / 2 + 60, .width = NO_TOLVO_W - 60, .height = 140},
                         true);
    panel.addChild(box);
    if (retry) {
        button::fillPill(*retry, "bRetry", {.color = pal::green, .width = 240, .height = 60, .fontSize = 24});
        // The x is minus half the pill's width of 240, which centres it; change the two together.
        // The y of 66 leaves 16 units under the text box, which ends at 50, and 24 under the pill.
        retry->setPosition(-120, NO_TOLVO_H / 2 - 84);
        panel.addChild(retry);
    }
}

void buildNoHintPoints(MovieClip& panel, const std::shared_ptr<MovieClip>& close) {
    auto bg = std::make_shared<MovieClip>(1);
    bg->setName("background");
    auto& g = bg->graphics();
    cardPanel(g, -NO_HINT_W / 2, -NO_HINT_H / 2, NO_HINT_W, NO_HINT_H, 30);
    // A yellow band under the top edge, inside the rounded corners.
    roundRect(g, -NO_HINT_W / 2 + 30, -NO_HINT_H / 2 + 10, NO_HINT_W - 60, 8, 4, pal::yellow);
    panel.addChild(bg);
    // A shape of its own rather than part of the backing, so the badge can be found by name and
    // lies above the card.
    auto badge = newShape("bulb");
    auto& b = badge->graphics();
    circle(b, 0, -NO_HINT_H / 2 + 4, 52, pal::shadow, 0.12);
    circle(b, 0, -NO_HINT_H / 2, 52, pal::white);
    circle(b, 0, -NO_HINT_H / 2, 44, pal::yellow);
    icon::bulb(b, 0, -NO_HINT_H / 2, 62, pal::white);
    // A little "no" slash over the bulb.
    stroke(b, {{-24, -NO_HINT_H / 2 + 26}, {26, -NO_HINT_H / 2 - 24}}, 9, pal::white);
    // The red line follows the same path as the white one but is 4 thinner, which leaves a white
    // rim of 2 on each side and keeps the slash readable on the yellow disc.
    stroke(b, {{-24, -NO_HINT_H / 2 + 26}, {26, -NO_HINT_H / 2 - 24}}, 5, pal::red);
    panel.addChild(badge);
    auto box = textField("box1", PLAY_NOTE.sized(24),
                         {.x = -NO_HINT_W / 2 + 36, .y = -NO_HINT_H / 2 + 70, .width = NO_HINT_W - 72, .height = 100},
                         true);
    panel.addChild(box);
    if (close) {
        button::fillPill(*close, "bClose", {.color = pal::pink, .width = 220, .height = 58, .fontSize = 22});
        // Again minus half the pill's width, here 220. The pill spans 55 to 113, below the text
        // box that ends at 35 and above the card's edge at 135.
        close->setPosition(-110, NO_HINT_H / 2 - 80);
        panel.addChild(close);
    }
}

// --- the play section's parts ---

namespace {

// The star is a clip of two frames: 1 is the golden star for a gain, 2 the cracked grey one. It is
// stopped on 1, as it would otherwise alternate between them; the look is changed by moving it to
// the other frame.
std::shared_ptr<MovieClip> multiplierBadge() {
    auto badge = std::make_shared<MovieClip>(1);
    badge->setName("multiplier");
    badge->setMouseEnabled(false);
    badge->setMouseChildren(false);
    auto starClip = std::make_shared<MovieClip>(2);
    starClip->setName("star");
    auto gain = newShape();
    star(gain->graphics(), 0, 4, 78, 40, 5, pal::shade(pal::orange, 0.85), 0.5);
    star(gain->graphics(), 0, 0, 78, 40, 5, pal::yellow);
    star(gain->graphics(), 0, -2, 56, 29, 5, pal::shade(pal::yellow, 1.3));
    auto broken = newShape();
    star(broken->graphics(), 0, 4, 78, 40, 5, pal::shade(pal::slate, 0.8), 0.4);
    star(broken->graphics(), 0, 0, 78, 40, 5, pal::slateSoft);
    // A crack through one tip of the grey star.
    stroke(broken->graphics(), {{-4, -74}, {6, -56}, {-6, -44}, {4, -30}}, 6, pal::white, 0.9);
    starClip->placeChild(gain, 1, 1);
    starClip->placeChild(broken, 2, 2);
    starClip->gotoAndStop(1);
    badge->addChild(starClip);
    const platform::Rect textBox{.x = -90, .y = 0, .width = 180, .height = 64};
    // The number is drawn twice, a faint dark copy 5 units lower behind the bright one. Both
    // fields hold their own text, so a new value has to be set on both or the shadow shows the old
    // one.
    auto shade = textField("shade", MULTIPLIER.inColor(pal::slateDark), textBox);
    shade->setAlpha(0.45);
    shade->setText("x1");
    centerTextOn(*shade, 8);
    badge->addChild(shade);
    // Bears the same name as the badge that holds it, so a lookup has to go through the badge
    // first and then ask it for its child.
    auto text = textField("multiplier", MULTIPLIER, textBox);
    text->setText("x1");
    centerTextOn(*text, 3);
    badge->addChild(text);
    return badge;
}

std::shared_ptr<MovieClip> timeBadge() {
    auto badge = std::make_shared<MovieClip>(1);
    badge->setName("timeStamp");
    badge->setMouseEnabled(false);
    badge->setMouseChildren(false);
    auto& g = badge->graphics();
    softShadow(g, -20, -22, 150, 44, 22, 3, 6, 0.18);
    pill(g, -20, -22, 150, 44, pal::white);
    // Radius 26 against the pill's half height of 22, so the clock stands out 4 above and below.
    // It ends at x 28 and the text starts at 32.
    circle(g, 2, 0, 26, pal::lightBlue);
    icon::clock(g, 2, 0, 34, pal::white, pal::lightBlue);
    auto text = textField("timeStamp", TIME_STAMP, {.x = 32, .y = 0, .width = 100, .height = 40});
    text->setText("0s");
    centerTextOn(*text, 0);
    badge->addChild(text);
    return badge;
}

}  // namespace

void buildPlayProcess(MovieClip& section, const PlayParts& parts) {
    // Names, places and adds one part. A null part is skipped without moving the others, so the
    // stacking order stays the same.
    auto place = [&section](const std::shared_ptr<platform::DisplayObject>& part, const char* name, double y) {
        if (!part) return;
        part->setName(name);
        part->setPosition(0, y);
        section.addChild(part);
    };
    place(parts.drawTolvo, "drawTolvo", 0);
    place(parts.loadingTolvo, "loadingTolvo", 30);
    place(parts.noTolvo, "noTolvo", 30);

    auto confetti = std::make_shared<Sprite>();
    confetti->setName("confettiHolder");
    confetti->setPosition(0, 60);
    // The holder lies over the riddle and the panels; with both mouse switches off, confetti
    // flying across them takes no clicks.
    confetti->setMouseEnabled(false);
    confetti->setMouseChildren(false);
    section.addChild(confetti);

    auto badge = multiplierBadge();
    badge->setPosition(0, -40);
    section.addChild(badge);

    auto time = timeBadge();
    time->setPosition(135, 100);
    section.addChild(time);

    // Added last so that this panel covers the badges and the confetti as well.
    place(parts.noHintPoints, "noHintPoints", 0);
}

// --- confetti ---

void buildSquareConfetti(MovieClip& piece) {
    // Each frame holds one form, and the clip is stopped so that a piece keeps the form it was
    // given instead of running through all four. The forms are drawn around the origin, so a
    // rotated piece turns about its middle.
    auto shapes = std::make_shared<MovieClip>(4);
    shapes->setName("shapes");
    // Drawn white: the piece's colour replaces it, the alpha stays.
    auto square = newShape();
    roundRect(square->graphics(), -6, -6, 12, 12, 2, pal::white);
    auto strip = newShape();
    roundRect(strip->graphics(), -3, -9, 6, 18, 2, pal::white);
    auto dot = newShape();
    circle(dot->graphics(), 0, 0, 6, pal::white);
    auto tri = newShape();
    polygon(tri->graphics(), {{0, -8}, {7, 6}, {-7, 6}}, pal::white);
    shapes->placeChild(square, 1, 1);
    shapes->placeChild(strip, 2, 2);
    shapes->placeChild(dot, 3, 3);
    shapes->placeChild(tri, 4, 4);
    shapes->gotoAndStop(1);
    piece.addChild(shapes);
}

void buildConfetti(MovieClip& burst) {
    // Where the burst starts, seen while laying out; gone once it runs.
    auto guide = newShape("guide");
    ring(guide->graphics(), 0, 0, 12, 3, pal::pink, 0.6);
    burst.addChild(guide);
}

}  // namespace game::art::play
