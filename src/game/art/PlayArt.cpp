#include "game/art/PlayArt.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "game/Constants.h"
#include "game/Hand.h"
#include "game/art/ButtonArt.h"
#include "game/art/Captions.h"
#include "game/art/Icons.h"
#include "game/art/Type.h"
#include "game/frontend/MultiLanguageButton.h"
#include "game/sections/PlayProcess.h"
#include "game/sections/play/Confetti.h"
#include "game/sections/play/DrawTolvo.h"
#include "game/sections/play/LoadTolvo.h"
#include "game/sections/play/NoHintPoints.h"
#include "game/sections/play/NoTolvo.h"
#include "game/sections/play/SquareConfetti.h"
#include "platform/text/TextField.h"

namespace game::art::play {

namespace pal = palette;
using platform::MovieClip;
using platform::Shape;
using platform::Sprite;
using platform::TextAlign;
using platform::TextField;

namespace {
Point at(double cx, double cy, double s, double x, double y) { return {cx + x * s, cy + y * s}; }
}  // namespace

// --- widgets ---

Stretch::Stretch(double w, double h, double radius, Color face, Color lip, Anchor anchor)
    : w_(w), h_(h), r_(radius), face_(face), lip_(lip), anchor_(anchor) {
    redraw();
}

void Stretch::setWidth(double w) {
    if (!(w > 0) || !std::isfinite(w)) return;
    w_ = w;
    redraw();
}

void Stretch::setHeight(double h) {
    if (!(h > 0) || !std::isfinite(h)) return;
    h_ = h;
    redraw();
}

void Stretch::redraw() {
    auto& g = graphics();
    g.clear();
    const double x = anchor_ == Anchor::Center ? -w_ / 2 : 0;
    const double r = std::min(r_, h_ / 2);
    // Everything inside w x h, so the shape measures exactly the size it was given.
    roundRect(g, x, 0, w_, h_, r, lip_);
    roundRect(g, x, 0, w_, h_ - 4, r, face_);
    roundRect(g, x + r * 0.6, 4, std::max(0.0, w_ - r * 1.2), (h_ - 4) * 0.32, r * 0.5, pal::white, 0.18);
}

std::shared_ptr<MultiLanguageButton> pillButton(const std::string& name, Color c, double w, double h,
                                                double fontSize) {
    const TextStyle style{fontSize, pal::white, true, TextAlign::Center, 0.8};
    auto b = std::make_shared<MultiLanguageButton>(Constants::LANGUAGE_COUNT);
    b->setName(name);
    // Placed on every frame first, so the captions of each frame lie above it.
    b->placeChild(button::pillBase(0, 0, w, h, c), 1, Constants::LANGUAGE_COUNT);
    const double pad = std::min(h * 0.4, 18.0);
    for (int lan = 0; lan < Constants::LANGUAGE_COUNT; ++lan) {
        auto text = Captions::text(name, lan);
        auto shade = textField("captionShade", {fontSize, pal::slateDark, true, TextAlign::Center, 0.8}, pad, 0,
                               w - 2 * pad, h);
        setFittedText(*shade, text, fontSize, fontSize * 0.55);
        centerTextOn(*shade, h / 2 + 2);
        shade->setAlpha(0.22);
        auto t = textField("caption", style, pad, 0, w - 2 * pad, h);
        setFittedText(*t, text, fontSize, fontSize * 0.55);
        centerTextOn(*t, h / 2);
        b->placeChild(shade, lan + 1, lan + 1);
        b->placeChild(t, lan + 1, lan + 1);
    }
    b->gotoAndStop(1);
    return b;
}

std::shared_ptr<MultiLanguageButton> roundButton(const std::string& name, Color c, double d, const IconFn& icon) {
    auto b = std::make_shared<MultiLanguageButton>(1);
    b->setName(name);
    const double r = d / 2;
    b->addChild(button::circleBase(r, r, r, c));
    auto glyph = newShape("icon");
    icon(glyph->graphics(), r, r, d * 0.52);
    b->addChild(glyph);
    return b;
}

// --- pictograms ---

void flagIcon(Graphics& g, double cx, double cy, double s, Color c) {
    stroke(g, {at(cx, cy, s, -0.3, -0.42), at(cx, cy, s, -0.3, 0.46)}, s * 0.13, c);
    g.noLine();
    g.beginFill(c);
    g.moveTo(cx - 0.28 * s, cy - 0.42 * s);
    g.curveTo(cx + 0.02 * s, cy - 0.54 * s, cx + 0.16 * s, cy - 0.4 * s);
    g.curveTo(cx + 0.3 * s, cy - 0.3 * s, cx + 0.46 * s, cy - 0.36 * s);
    g.lineTo(cx + 0.46 * s, cy + 0.06 * s);
    g.curveTo(cx + 0.3 * s, cy + 0.12 * s, cx + 0.16 * s, cy + 0.02 * s);
    g.curveTo(cx + 0.02 * s, cy - 0.1 * s, cx - 0.28 * s, cy + 0.02 * s);
    g.endFill();
}

void skipIcon(Graphics& g, double cx, double cy, double s, Color c) {
    polygon(g, {at(cx, cy, s, -0.42, -0.32), at(cx, cy, s, 0.02, 0), at(cx, cy, s, -0.42, 0.32)}, c);
    polygon(g, {at(cx, cy, s, -0.02, -0.32), at(cx, cy, s, 0.42, 0), at(cx, cy, s, -0.02, 0.32)}, c);
}

void clockIcon(Graphics& g, double cx, double cy, double s, Color c, Color face) {
    roundRect(g, cx - 0.1 * s, cy - 0.52 * s, 0.2 * s, 0.12 * s, 0.04 * s, c);
    stroke(g, {at(cx, cy, s, 0.3, -0.34), at(cx, cy, s, 0.38, -0.42)}, s * 0.1, c);
    circle(g, cx, cy + 0.04 * s, 0.42 * s, c);
    circle(g, cx, cy + 0.04 * s, 0.31 * s, face);
    stroke(g, {at(cx, cy, s, 0, 0.04), at(cx, cy, s, 0, -0.16)}, s * 0.09, c);
    stroke(g, {at(cx, cy, s, 0, 0.04), at(cx, cy, s, 0.14, 0.12)}, s * 0.09, c);
}

void pinIcon(Graphics& g, double cx, double cy, double s, Color c) {
    g.noLine();
    g.beginFill(c);
    g.moveTo(cx, cy + 0.48 * s);
    g.curveTo(cx - 0.38 * s, cy + 0.02 * s, cx - 0.34 * s, cy - 0.14 * s);
    g.curveTo(cx - 0.3 * s, cy - 0.48 * s, cx, cy - 0.48 * s);
    g.curveTo(cx + 0.3 * s, cy - 0.48 * s, cx + 0.34 * s, cy - 0.14 * s);
    g.curveTo(cx + 0.38 * s, cy + 0.02 * s, cx, cy + 0.48 * s);
    g.endFill();
    circle(g, cx, cy - 0.14 * s, 0.13 * s, pal::white, 0.95);
}

void filmIcon(Graphics& g, double cx, double cy, double s, Color c) {
    roundRect(g, cx - 0.44 * s, cy - 0.12 * s, 0.88 * s, 0.56 * s, 0.08 * s, c);
    // The clapper's striped top, raised a little.
    polygon(g, {at(cx, cy, s, -0.44, -0.2), at(cx, cy, s, 0.4, -0.42), at(cx, cy, s, 0.44, -0.28),
                at(cx, cy, s, -0.4, -0.06)},
            c);
    for (double x : {-0.22, 0.04, 0.3})
        polygon(g, {at(cx, cy, s, x, -0.27 - x * 0.26), at(cx, cy, s, x + 0.1, -0.3 - x * 0.26),
                    at(cx, cy, s, x + 0.02, -0.14 - x * 0.26)},
                pal::white, 0.9);
    circle(g, cx, cy + 0.16 * s, 0.1 * s, pal::white, 0.9);
}

void peopleIcon(Graphics& g, double cx, double cy, double s, Color c) {
    circle(g, cx - 0.18 * s, cy - 0.2 * s, 0.15 * s, c);
    circle(g, cx + 0.2 * s, cy - 0.24 * s, 0.13 * s, c, 0.85);
    g.noLine();
    g.beginFill(c, 0.85);
    g.drawRoundRect(cx + 0.0 * s, cy - 0.06 * s, 0.42 * s, 0.44 * s, 0.3 * s, 0.3 * s);
    g.endFill();
    g.beginFill(c);
    g.drawRoundRect(cx - 0.44 * s, cy - 0.0 * s, 0.52 * s, 0.46 * s, 0.32 * s, 0.32 * s);
    g.endFill();
}

void shieldIcon(Graphics& g, double cx, double cy, double s, Color c) {
    g.noLine();
    g.beginFill(c);
    g.moveTo(cx, cy - 0.48 * s);
    g.curveTo(cx + 0.22 * s, cy - 0.34 * s, cx + 0.42 * s, cy - 0.34 * s);
    g.curveTo(cx + 0.44 * s, cy + 0.26 * s, cx, cy + 0.5 * s);
    g.curveTo(cx - 0.44 * s, cy + 0.26 * s, cx - 0.42 * s, cy - 0.34 * s);
    g.curveTo(cx - 0.22 * s, cy - 0.34 * s, cx, cy - 0.48 * s);
    g.endFill();
    icon::check(g, cx, cy + 0.02 * s, s * 0.62, pal::white);
}

Color categoryColor(int index) {
    static constexpr std::array<Color, 3> colors = {pal::blue, pal::pink, pal::orange};
    return colors[static_cast<std::size_t>(std::clamp(index, 0, 2))];
}

void categoryIcon(int index, Graphics& g, double cx, double cy, double s, Color c) {
    switch (index) {
        case 0: pinIcon(g, cx, cy, s, c); break;
        case 1: filmIcon(g, cx, cy, s, c); break;
        default: peopleIcon(g, cx, cy, s, c); break;
    }
}

// --- small panels ---

namespace {

constexpr double LOAD_W = 440, LOAD_H = 200;
constexpr double NO_TOLVO_W = 600, NO_TOLVO_H = 300;
constexpr double NO_HINT_W = 540, NO_HINT_H = 270;

}  // namespace

void buildLoadTolvo(LoadTolvo& panel) {
    auto bg = std::make_shared<Sprite>();
    bg->setName("bg");
    cardPanel(bg->graphics(), -LOAD_W / 2, -LOAD_H / 2, LOAD_W, LOAD_H, 28);
    // A strip of the nine colours along the top.
    for (int i = 0; i < 9; ++i)
        roundRect(bg->graphics(), -LOAD_W / 2 + 30 + i * (LOAD_W - 60) / 9, -LOAD_H / 2 + 14, (LOAD_W - 60) / 9 - 4, 6,
                  3, pal::titleColors[static_cast<std::size_t>(i)]);
    panel.addChild(bg);
    auto hand = std::make_shared<Hand>();
    hand->setName("hand");
    hand->setScale(0.72);
    hand->setPosition(-LOAD_W / 2 + 90, LOAD_H / 2 - 30);
    panel.addChild(hand);
    auto text = textField("loadingTolvo", {30, pal::slate, true, TextAlign::Center, 1}, -LOAD_W / 2 + 150, 0,
                          LOAD_W - 170, 50);
    text->setText("LOADING TOLVO");
    centerTextOn(*text, 4);
    panel.addChild(text);
    // Three dots under the text, like a thought on its way.
    auto dots = newShape("dots");
    for (int i = 0; i < 3; ++i) circle(dots->graphics(), -LOAD_W / 2 + 150 + (LOAD_W - 170) / 2 + (i - 1) * 24, 48, 6,
                                       pal::titleColors[static_cast<std::size_t>(i * 3)]);
    panel.addChild(dots);
}

void buildNoTolvo(NoTolvo& panel) {
    auto bg = std::make_shared<Sprite>();
    bg->setName("bg");
    auto& g = bg->graphics();
    cardPanel(g, -NO_TOLVO_W / 2, -NO_TOLVO_H / 2, NO_TOLVO_W, NO_TOLVO_H, 28);
    circle(g, 0, -NO_TOLVO_H / 2 + 6, 46, pal::shadow, 0.12);
    circle(g, 0, -NO_TOLVO_H / 2 + 2, 46, pal::white);
    circle(g, 0, -NO_TOLVO_H / 2 + 2, 38, pal::orange);
    icon::bang(g, 0, -NO_TOLVO_H / 2 + 2, 44, pal::white);
    panel.addChild(bg);
    auto box = textField("box", {22, pal::slate, true, TextAlign::Center, 0.3}, -NO_TOLVO_W / 2 + 30,
                         -NO_TOLVO_H / 2 + 60, NO_TOLVO_W - 60, 140, true);
    panel.addChild(box);
    auto retry = pillButton("bRetry", pal::green, 240, 60, 24);
    retry->setPosition(-120, NO_TOLVO_H / 2 - 84);
    panel.addChild(retry);
}

void buildNoHintPoints(NoHintPoints& panel) {
    auto bg = std::make_shared<MovieClip>(1);
    bg->setName("background");
    auto& g = bg->graphics();
    cardPanel(g, -NO_HINT_W / 2, -NO_HINT_H / 2, NO_HINT_W, NO_HINT_H, 30);
    // A yellow band under the top edge, inside the rounded corners.
    roundRect(g, -NO_HINT_W / 2 + 30, -NO_HINT_H / 2 + 10, NO_HINT_W - 60, 8, 4, pal::yellow);
    panel.addChild(bg);
    auto badge = newShape("bulb");
    auto& b = badge->graphics();
    circle(b, 0, -NO_HINT_H / 2 + 4, 52, pal::shadow, 0.12);
    circle(b, 0, -NO_HINT_H / 2, 52, pal::white);
    circle(b, 0, -NO_HINT_H / 2, 44, pal::yellow);
    icon::bulb(b, 0, -NO_HINT_H / 2, 62, pal::white);
    // A little "no" slash over the bulb.
    stroke(b, {{-24, -NO_HINT_H / 2 + 26}, {26, -NO_HINT_H / 2 - 24}}, 9, pal::white);
    stroke(b, {{-24, -NO_HINT_H / 2 + 26}, {26, -NO_HINT_H / 2 - 24}}, 5, pal::red);
    panel.addChild(badge);
    auto box = textField("box1", {24, pal::slate, true, TextAlign::Center, 0.3}, -NO_HINT_W / 2 + 36,
                         -NO_HINT_H / 2 + 70, NO_HINT_W - 72, 100, true);
    panel.addChild(box);
    auto close = pillButton("bClose", pal::pink, 220, 58, 22);
    close->setPosition(-110, NO_HINT_H / 2 - 80);
    panel.addChild(close);
}

// --- the play section's parts ---

namespace {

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
    auto shade = textField("shade", {46, pal::slateDark, true, TextAlign::Center, 0}, -90, 0, 180, 64);
    shade->setAlpha(0.45);
    shade->setText("x1");
    centerTextOn(*shade, 8);
    badge->addChild(shade);
    auto text = textField("multiplier", {46, pal::white, true, TextAlign::Center, 0}, -90, 0, 180, 64);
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
    circle(g, 2, 0, 26, pal::lightBlue);
    clockIcon(g, 2, 0, 34, pal::white, pal::lightBlue);
    auto text = textField("timeStamp", {24, pal::slate, true, TextAlign::Left, 0.3}, 32, 0, 100, 40);
    text->setText("0s");
    centerTextOn(*text, 0);
    badge->addChild(text);
    return badge;
}

}  // namespace

void buildPlayProcess(PlayProcess& section) {
    auto draw = std::make_shared<DrawTolvo>();
    draw->setName("drawTolvo");
    section.addChild(draw);

    auto loading = std::make_shared<LoadTolvo>();
    loading->setName("loadingTolvo");
    loading->setPosition(0, 30);
    section.addChild(loading);

    auto none = std::make_shared<NoTolvo>();
    none->setName("noTolvo");
    none->setPosition(0, 30);
    section.addChild(none);

    auto confetti = std::make_shared<Sprite>();
    confetti->setName("confettiHolder");
    confetti->setPosition(0, 60);
    confetti->setMouseEnabled(false);
    confetti->setMouseChildren(false);
    section.addChild(confetti);

    auto badge = multiplierBadge();
    badge->setPosition(0, -40);
    section.addChild(badge);

    auto time = timeBadge();
    time->setPosition(135, 100);
    section.addChild(time);

    auto popup = std::make_shared<NoHintPoints>();
    popup->setName("noHintPoints");
    section.addChild(popup);
}

// --- confetti ---

void buildSquareConfetti(SquareConfetti& piece) {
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

void buildConfetti(Confetti& burst) {
    // Where the burst starts, seen while laying out; gone once it runs.
    auto guide = newShape("guide");
    ring(guide->graphics(), 0, 0, 12, 3, pal::pink, 0.6);
    burst.addChild(guide);
}

}  // namespace game::art::play
