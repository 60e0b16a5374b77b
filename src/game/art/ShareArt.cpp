/*
 * Builds the share screen on the common card from buildFrame: a link field on top and a grid of
 * twelve site buttons below. The LOOKS table drives the grid: for each row the builder asks Make
 * for a button, fillSite gives it a coloured face, a sign and a caption, and placeTwice sets its
 * spot in both layouts. A sign is either strokes from a drawing function or a short text. The
 * drawing functions use fractions of a size s around the button's centre, with y growing
 * downwards.
 */
#include "game/art/ShareArt.h"

#include <string_view>

#include "game/art/ButtonArt.h"
#include "game/art/Type.h"
#include "platform/display/Sprite.h"

namespace game::art::share {

namespace pal = palette;
using platform::MovieClip;
using platform::TextAlign;

namespace {

constexpr double R = 40;
// The step between two sites in the wide layout, and their captions' width.
constexpr double SITE_STEP = 134;
// 134 - 12 = 122, which leaves 12 between neighbouring captions in the landscape row.
constexpr double LABEL_W = SITE_STEP - 12;
constexpr double FIELD_W = 580, FIELD_H = 64;

// One button's row in the table. The name is what Make is asked for, so it has to match what the
// screen's class expects.
struct Look {
    const char* name;
    const char* caption;
    Color color;
    // Draws the sign; letters come as `glyph`.
    void (*draw)(Graphics& g, double s);
    // Null when `draw` makes the whole sign.
    const char* glyph;
};

// For signs made of text: fillSite's callback calls `draw` without a null check, so those rows
// need a function that does nothing.
void none(Graphics&, double) {}

void letterF(Graphics& g, double s) {
    s *= 0.85;
    // Five points make two segments. The first has its control point on the same x, so it is the
    // straight stem; the second bends right into the hook.
    curve(g, {{0.06 * s, 0.44 * s}, {0.06 * s, 0.1 * s}, {0.06 * s, -0.14 * s}, {0.06 * s, -0.4 * s}, {0.3 * s, -0.38 * s}},
          0.15 * s, pal::white);
    stroke(g, {{-0.14 * s, -0.04 * s}, {0.26 * s, -0.04 * s}}, 0.13 * s, pal::white);
}

void bird(Graphics& g, double s) {
    ellipse(g, -0.02 * s, 0.06 * s, 0.28 * s, 0.2 * s, pal::white);
    circle(g, 0.16 * s, -0.12 * s, 0.14 * s, pal::white);
    polygon(g, {{0.26 * s, -0.18 * s}, {0.42 * s, -0.2 * s}, {0.28 * s, -0.06 * s}}, pal::white);
    polygon(g, {{-0.26 * s, 0.0}, {-0.44 * s, -0.16 * s}, {-0.2 * s, 0.16 * s}}, pal::white);
    // Wing and eye use the button's own colour, so they look cut out of the white body. If the
    // colour in LOOKS changes, change it here too; the envelope's flap and the alien's face work
    // the same way.
    curve(g, {{-0.2 * s, -0.02 * s}, {-0.06 * s, -0.24 * s}, {0.06 * s, 0.0}}, 0.07 * s, pal::site::twitter);
    circle(g, 0.2 * s, -0.14 * s, 0.03 * s, pal::site::twitter);
}

void envelope(Graphics& g, double s) {
    roundRect(g, -0.34 * s, -0.24 * s, 0.68 * s, 0.48 * s, 0.08 * s, pal::white);
    stroke(g, {{-0.28 * s, -0.16 * s}, {0, 0.06 * s}, {0.28 * s, -0.16 * s}}, 0.07 * s, pal::orange);
}

void letterT(Graphics& g, double s) {
    curve(g, {{-0.04 * s, -0.4 * s}, {-0.04 * s, 0.0}, {-0.04 * s, 0.22 * s}, {-0.04 * s, 0.38 * s}, {0.22 * s, 0.36 * s}},
          0.15 * s, pal::white);
    stroke(g, {{-0.22 * s, -0.14 * s}, {0.18 * s, -0.14 * s}}, 0.13 * s, pal::white);
}

void ringO(Graphics& g, double s) { ring(g, 0, 0, 0.26 * s, 0.12 * s, pal::white); }

void alien(Graphics& g, double s) {
    ellipse(g, 0, 0.1 * s, 0.34 * s, 0.22 * s, pal::white);
    circle(g, -0.3 * s, -0.04 * s, 0.08 * s, pal::white);
    circle(g, 0.3 * s, -0.04 * s, 0.08 * s, pal::white);
    stroke(g, {{0, -0.1 * s}, {0.06 * s, -0.32 * s}, {0.22 * s, -0.28 * s}}, 0.05 * s, pal::white);
    circle(g, 0.24 * s, -0.3 * s, 0.07 * s, pal::white);
    circle(g, -0.12 * s, 0.06 * s, 0.05 * s, pal::site::reddit);
    circle(g, 0.12 * s, 0.06 * s, 0.05 * s, pal::site::reddit);
    curve(g, {{-0.12 * s, 0.18 * s}, {0, 0.26 * s}, {0.12 * s, 0.18 * s}}, 0.04 * s, pal::site::reddit);
}

void tiles(Graphics& g, double s) {
    // Four squares of side h meet at the centre, so the block is 0.44 * s across. The last one is
    // translucent and takes a tint from the button's face.
    const double h = 0.22 * s;
    roundRect(g, -h, -h, h, h, 0.03 * s, pal::white);
    roundRect(g, 0, -h, h, h, 0.03 * s, pal::slateDark);
    roundRect(g, -h, 0, h, h, 0.03 * s, pal::slateFaint);
    roundRect(g, 0, 0, h, h, 0.03 * s, pal::white, 0.6);
}

void people(Graphics& g, double s) {
    const struct {
        double x, r;
    } p[] = {{-0.22, 0.09}, {0.22, 0.09}, {0, 0.12}};
    for (auto q : p) {
        // Smaller heads sit lower: the side ones are centred at -0.13 * s, the middle one at -0.16
        // * s. Each body's top edge falls 0.3 of the head's radius below the head.
        const double top = -0.16 * s + (0.12 - q.r) * s;
        circle(g, q.x * s, top, q.r * s, pal::white);
        ellipse(g, q.x * s, top + q.r * s * 2.6, q.r * s * 1.5, q.r * s * 1.3, pal::white);
    }
}

// The order is the reading order of the grid in both layouts, and it matches BUTTONS in
// ShareArt.h; keep the two lists in step.
const Look LOOKS[12] = {
    {"bFacebook", "Facebook", pal::site::facebook, letterF, nullptr},
    {"bTwitter", "Twitter", pal::site::twitter, bird, nullptr},
    {"bEmail", "E-mail", pal::orange, envelope, nullptr},
    {"bTumblr", "Tumblr", pal::site::tumblr, letterT, nullptr},
    {"bStumble", "StumbleUpon", pal::site::stumble, none, "su"},
    {"bGoogle", "Google+", pal::site::google, none, "g+"},
    {"bDigg", "Digg", pal::site::digg, none, "digg"},
    {"bBebo", "Bebo", pal::site::bebo, none, "b"},
    {"bOrkut", "Orkut", pal::site::orkut, ringO, nullptr},
    {"bReddit", "Reddit", pal::site::reddit, alien, nullptr},
    {"bDelicious", "Delicious", pal::site::delicious, tiles, nullptr},
    {"bMyspace", "MySpace", pal::site::myspace, people, nullptr},
};

void fillSite(MovieClip& b, const Look& look) {
    // The callback refers to the table row instead of copying it. That holds because the rows of
    // LOOKS live as long as the program; do not pass a temporary Look.
    button::fillRound(b, look.color, R, [&look](Graphics& g, double, double, double s) { look.draw(g, s); }, R * 1.9);
    if (look.glyph) {
        // Longer text gets smaller type to fit the 80 wide face: "digg" is set at 26, "su", "g+"
        // and "b" at 40.
        const double size = std::string_view(look.glyph).size() > 2 ? 26 : 40;
        auto glyph = textField("glyph", DIGIT.sized(size), -R, 0, 2 * R, R);
        glyph->setText(look.glyph);
        centerTextOn(*glyph, -3);
        b.addChild(glyph);
    }
    // Narrower than the step between two sites, so no two buttons share a point.
    auto caption = textField("label", SMALL_CAPTION, -LABEL_W / 2, R + 8, LABEL_W, 24);
    setFittedText(*caption, look.caption, 15, 11);
    b.addChild(caption);
}

// Unlike the site buttons, this clip is made here and not by Make. It is drawn around its own
// origin, so placing it at x = 0 centres it on the card.
std::shared_ptr<MovieClip> linkField() {
    auto clip = std::make_shared<MovieClip>(1);
    clip->setName("bClipboard");
    auto& g = clip->graphics();
    roundRect(g, -FIELD_W / 2, -FIELD_H / 2 + 3, FIELD_W, FIELD_H, FIELD_H / 2, pal::slateFaint);
    roundRect(g, -FIELD_W / 2, -FIELD_H / 2, FIELD_W, FIELD_H, FIELD_H / 2, pal::paper);
    // The copy sign: two sheets, one over the other, on a blue pill at the right.
    const double px = FIELD_W / 2 - 60;
    // With px = 230 the circle is centred at 256 and ends at 282, 8 inside the field's right edge.
    circle(g, px + 26, 0, 26, pal::blue);
    roundRect(g, px + 14, -14, 20, 24, 4, pal::white, 0.6);
    roundRect(g, px + 20, -8, 20, 24, 4, pal::white);
    // The text runs from -266 to 204 and so stops 26 short of the copy sign, which starts at 230.
    auto url = textField("tolvoUrl", LINK, -FIELD_W / 2 + 24, 0,
                         FIELD_W - 110, FIELD_H);
    url->setText("http://");
    centerTextOn(*url, 0);
    clip->addChild(url);
    return clip;
}

}  // namespace

void buildShareTolvo(MovieClip& screen, const screens::Make& make) {
    const screens::CardSize wide{900, 550}, tall{660, 880};
    screens::buildFrame(screen, "shareTitle", wide, tall, make);
    const double wt = screens::cardTop(wide.h), tt = screens::cardTop(tall.h);
    screens::placeTwice(screen, linkField(), {0, wt + 146}, {0, tt + 146});
    for (int i = 0; i < 12; ++i) {
        auto b = make(LOOKS[i].name);
        b->setName(LOOKS[i].name);
        fillSite(*b, LOOKS[i]);
        // Six columns by two rows in landscape, three by four in portrait. Button 7 lands in
        // column 1, row 1 at (-201, wt + 428), and in column 1, row 2 at (0, tt + 590). The
        // divisions must stay whole-number ones, as they pick the row.
        screens::placeTwice(screen, b, {-2.5 * SITE_STEP + (i % 6) * SITE_STEP, wt + 278 + (i / 6) * 150.0},
                            {-190 + (i % 3) * 190.0, tt + 290 + (i / 3) * 150.0});
    }
    screen.gotoAndStop(1);
}

}  // namespace game::art::share
