/*
 * Draws round flag badges and the six language cards, and lays the cards out for wide and tall
 * screens. One language index runs through it all: it picks the flag in drawFlag(), the column in
 * NAMES and the button's name, and index i corresponds to frame i + 1. buildSelectLanguage()
 * dresses each button with fillButton(), which embeds a flag() clip, and then gives it one
 * position per layout. A card's own frame means the language the screen is shown in, while its
 * flag stays on the language the card stands for.
 */
#include "game/art/LanguageArt.h"

#include <array>
#include <string>

#include "game/Constants.h"
#include "game/art/ButtonArt.h"
#include "game/art/Shapes.h"
#include "game/art/Type.h"

namespace game::art::language {

namespace pal = palette;
using platform::MovieClip;
using Pose = MovieClip::Pose;

namespace {

constexpr double CARD_W = 144;
constexpr double CARD_H = 158;
constexpr double FLAG_R = 40;
// The white disc behind the flag, radius 45, spans -75 to 15. That leaves 4 units to the card's
// top edge at -79 and 3 to the label at 18.
constexpr double FLAG_Y = -30;

// Each language's name in each language: [shown in][named].
const std::array<std::array<const char*, 6>, 6> NAMES = {{
    {"English", "Spanish", "French", "Portuguese", "German", "Italian"},
    {"Inglés", "Español", "Francés", "Portugués", "Alemán", "Italiano"},
    {"Anglais", "Espagnol", "Français", "Portugais", "Allemand", "Italien"},
    {"Inglês", "Espanhol", "Francês", "Português", "Alemão", "Italiano"},
    {"Englisch", "Spanisch", "Französisch", "Portugiesisch", "Deutsch", "Italienisch"},
    {"Inglese", "Spagnolo", "Francese", "Portoghese", "Tedesco", "Italiano"},
}};

// Fills a square of side 2r with stripes sized by share. With r = 40, shares 1, 2, 1 give 20, 40
// and 20. Each stripe runs 0.5 over so that the next covers the join; the last one's excess is cut
// off by the mask in flag(). The shares must not add up to zero.
void bands(platform::Graphics& g, double r, bool vertical, const std::vector<std::pair<double, Color>>& parts) {
    double total = 0;
    for (auto& p : parts) total += p.first;
    double at = -r;
    for (auto& [share, c] : parts) {
        double len = 2 * r * share / total;
        g.noLine();
        g.beginFill(c);
        if (vertical)
            g.drawRect(at, -r, len + 0.5, 2 * r);
        else
            g.drawRect(-r, at, 2 * r, len + 0.5);
        g.endFill();
        at += len;
    }
}

// Painting order matters: both diagonals go down first, then the white cross, then the narrower
// red cross on top. The diagonals run out to 1.4r so their flat ends fall outside the square, and
// flag() masks the result to a circle.
void unionFlag(platform::Graphics& g, double r) {
    g.beginFill(0x012169);
    g.drawRect(-r, -r, 2 * r, 2 * r);
    g.endFill();
    auto diag = [&](double w, Color c) {
        g.lineStyle(w, c, 1, platform::CapsStyle::None);
        g.moveTo(-r * 1.4, -r * 1.4);
        g.lineTo(r * 1.4, r * 1.4);
        g.moveTo(-r * 1.4, r * 1.4);
        g.lineTo(r * 1.4, -r * 1.4);
        g.noLine();
    };
    diag(r * 0.36, pal::white);
    diag(r * 0.13, 0xC8102E);
    g.beginFill(pal::white);
    g.drawRect(-r, -r * 0.3, 2 * r, r * 0.6);
    g.endFill();
    g.beginFill(pal::white);
    g.drawRect(-r * 0.3, -r, r * 0.6, 2 * r);
    g.endFill();
    g.beginFill(0xC8102E);
    g.drawRect(-r, -r * 0.17, 2 * r, r * 0.34);
    g.endFill();
    g.beginFill(0xC8102E);
    g.drawRect(-r * 0.17, -r, r * 0.34, 2 * r);
    g.endFill();
}

void drawFlag(platform::Graphics& g, int lan, double r) {
    switch (lan) {
        case 0: unionFlag(g, r); break;
        case 1: bands(g, r, false, {{1, 0xC60B1E}, {2, 0xFFC400}, {1, 0xC60B1E}}); break;
        case 2: bands(g, r, true, {{1, 0x0055A4}, {1, pal::white}, {1, 0xEF4135}}); break;
        case 3:
            bands(g, r, true, {{2, 0x046A38}, {3, 0xDA291C}});
            // The emblem sits on the join of the two stripes: 2/5 of the width 2r from the left is
            // -r + 0.8r = -0.2r.
            ring(g, -r * 0.2, 0, r * 0.4, r * 0.1, 0xFFE900);
            circle(g, -r * 0.2, 0, r * 0.22, pal::white);
            circle(g, -r * 0.2, 0, r * 0.15, 0xDA291C);
            break;
        case 4: bands(g, r, false, {{1, 0x1A1A1A}, {1, 0xDD0000}, {1, 0xFFCE00}}); break;
        // Index 5 lands here, and so does any index outside 0 to 4.
        default: bands(g, r, true, {{1, 0x009246}, {1, pal::white}, {1, 0xCE2B37}}); break;
    }
}

}  // namespace

std::shared_ptr<MovieClip> flag(double radius) {
    auto clip = std::make_shared<MovieClip>(Constants::LANGUAGE_COUNT);
    clip->setName("flag");
    for (int i = 0; i < Constants::LANGUAGE_COUNT; ++i) {
        auto f = newShape();
        drawFlag(f->graphics(), i, radius);
        clip->placeChild(f, i + 1, i + 1);
    }
    // The flags are drawn as squares, so this circle is what makes the badge round. It is set as a
    // mask, not added as a child.
    auto mask = newShape();
    circle(mask->graphics(), 0, 0, radius, pal::white);
    clip->setMask(mask);
    clip->gotoAndStop(1);
    return clip;
}

// `index` must be a valid column of NAMES, 0 to 5, and LANGUAGE_COUNT must not exceed that table's
// 6 rows. Base, flag, gloss and label span all frames; only the translated name changes.
void fillButton(MovieClip& b, int index) {
    b.setTotalFrames(Constants::LANGUAGE_COUNT);
    b.setName("b" + std::to_string(index));
    b.placeChild(button::cardBase(CARD_W, CARD_H, CARD_RADIUS, 0, 0.35, 3, 0.2), 1, Constants::LANGUAGE_COUNT);

    auto shadowRing = newShape("flagBack");
    circle(shadowRing->graphics(), 0, FLAG_Y + 3, FLAG_R + 5, pal::shadow, 0.15);
    circle(shadowRing->graphics(), 0, FLAG_Y, FLAG_R + 5, pal::white);
    b.placeChild(shadowRing, 1, Constants::LANGUAGE_COUNT);
    auto f = flag(FLAG_R);
    f->setPosition(0, FLAG_Y);
    // Frames count from 1, so index 3 stops at frame 4. The flag is a clip of its own and keeps
    // that frame while the button changes its own.
    f->gotoAndStop(index + 1);
    b.placeChild(f, 1, Constants::LANGUAGE_COUNT);
    auto gloss = newShape("gloss");
    ring(gloss->graphics(), 0, FLAG_Y, FLAG_R + 1, 3, pal::slate, 0.12);
    ellipse(gloss->graphics(), -10, FLAG_Y - 22, 18, 8, pal::white, 0.3);
    b.placeChild(gloss, 1, Constants::LANGUAGE_COUNT);

    auto label = textField("lanLabel", LANGUAGE_NAME, -CARD_W / 2 + 6, 18,
                           CARD_W - 12, 30);
    b.placeChild(label, 1, Constants::LANGUAGE_COUNT);

    // The button's own frames name its language in the language shown.
    for (int shown = 0; shown < Constants::LANGUAGE_COUNT; ++shown) {
        auto sub = textField("inLanguage", LANGUAGE_NATIVE,
                             -CARD_W / 2 + 6, 46, CARD_W - 12, 22);
        // For example, index 3 with shown = 1 puts "Portugués" on frame 2.
        setFittedText(*sub, NAMES[static_cast<std::size_t>(shown)][static_cast<std::size_t>(index)], 15, 11);
        b.placeChild(sub, shown + 1, shown + 1);
    }
    b.gotoAndStop(1);
}

void buildSelectLanguage(MovieClip& clip, const std::array<std::shared_ptr<MovieClip>, BUTTONS>& buttons) {
    clip.setTotalFrames(FRAMES);
    for (int i = 0; i < BUTTONS; ++i) {
        auto& b = buttons[static_cast<std::size_t>(i)];
        fillButton(*b, i);
        clip.placeChild(b, 1, FRAMES);
        // A row of six, centred; or two rows of three.
        double wideX = (i - 2.5) * (CARD_W + 14);
        int col = i % 3, row = i / 3;
        double tallX = (col - 1) * (CARD_W + 10);
        // The rows come out at -126 and 44, which leaves 12 units between cards 158 high.
        double tallY = -126 + row * (CARD_H + 12);
        // The same button object serves both frames and only its position differs, so what it
        // holds carries over when the layout switches.
        clip.addKeyframe(b.get(), WIDE, Pose{.x = wideX, .y = 42});
        clip.addKeyframe(b.get(), TALL, Pose{.x = tallX, .y = tallY});
    }
}

}  // namespace game::art::language
