#include "game/art/CardArt.h"
#include "game/art/PlayArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

#include "game/art/HandArt.h"
#include "game/art/Icons.h"
#include "game/art/Shapes.h"

namespace game::art::cardart {

namespace pal = palette;
using platform::MovieClip;
using platform::Shape;
using platform::Sprite;

bool contains(double x, double y) {
    const double hx = FACE_WIDTH / 2, hy = FACE_HEIGHT / 2;
    if (!(std::abs(x) <= hx && std::abs(y) <= hy)) return false;
    // Inside the corner squares only the quarter circle counts.
    const double cx = std::abs(x) - (hx - FACE_CORNER), cy = std::abs(y) - (hy - FACE_CORNER);
    if (cx <= 0 || cy <= 0) return true;
    return cx * cx + cy * cy <= FACE_CORNER * FACE_CORNER;
}

namespace {

void face(platform::Graphics& g) {
    cardPanel(g, LEFT, TOP, WIDTH, HEIGHT, CORNER);
    // A faint margin line just outside the drawable face, like a good sheet of drawing paper.
    constexpr double gap = 2;
    g.lineStyle(2, pal::skyLight, 1);
    g.drawRoundRect(FACE_LEFT - gap, FACE_TOP - gap, FACE_WIDTH + 2 * gap, FACE_HEIGHT + 2 * gap,
                    2 * (FACE_CORNER + gap), 2 * (FACE_CORNER + gap));
    g.noLine();
}

// The back of a card: the game's blue with a pencil in a white disc.
void back(platform::Graphics& g) {
    softShadow(g, LEFT, TOP, WIDTH, HEIGHT, CORNER, 6, 12, 0.2);
    roundRect(g, LEFT, TOP, WIDTH, HEIGHT, CORNER, pal::blue);
    roundRect(g, LEFT + 14, TOP + 14, WIDTH - 28, HEIGHT - 28, CORNER - 6, pal::shade(pal::blue, 1.18));
    // Diagonal stripes, kept inside the inner panel by drawing short segments.
    for (int i = -6; i <= 6; ++i) {
        double x0 = i * 52.0;
        double a = std::max(LEFT + 30, x0 - 120), b = std::min(-LEFT - 30, x0 + 120);
        if (b <= a) continue;
        stroke(g, {{a, (a - x0) * 1.4}, {b, (b - x0) * 1.4}}, 14, pal::white, 0.08);
    }
    roundRect(g, LEFT + 14, TOP + 14, WIDTH - 28, 6, 3, pal::white, 0.25);
    circle(g, 0, 4, 74, pal::shade(pal::blue, 0.8), 0.45);
    circle(g, 0, 0, 72, pal::white);
    icon::pencil(g, 0, 0, 84, pal::orange, pal::slate);
}

std::shared_ptr<Shape> sparkle(double size, Color c) {
    auto s = newShape();
    star(s->graphics(), 0, 0, size, size * 0.38, 4, c);
    circle(s->graphics(), 0, 0, size * 0.22, pal::white, 0.9);
    return s;
}

double easeOutBack(double t) {
    const double c1 = 1.9, c3 = c1 + 1;
    return 1 + c3 * std::pow(t - 1, 3) + c1 * std::pow(t - 1, 2);
}
double easeInOut(double t) { return t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2; }
double clamp01(double t) { return std::clamp(t, 0.0, 1.0); }

}  // namespace

std::shared_ptr<MovieClip> oneCard() {
    auto clip = std::make_shared<MovieClip>(1);
    clip->setName("OneCard");
    auto bg = std::make_shared<Sprite>();
    bg->setName("bg");
    face(bg->graphics());
    clip->addChild(bg);
    return clip;
}

std::shared_ptr<MovieClip> basicCard() {
    auto clip = std::make_shared<MovieClip>(1);
    clip->setName("BasicCard");
    roundRect(clip->graphics(), FACE_LEFT, FACE_TOP, FACE_WIDTH, FACE_HEIGHT, FACE_CORNER, pal::white);
    return clip;
}

std::shared_ptr<MovieClip> paintingHand() {
    auto clip = std::make_shared<MovieClip>(PAINTING_HAND_FRAMES);
    clip->setName("PaintingHand");
    clip->setMouseEnabled(false);
    clip->setMouseChildren(false);

    struct Grip {
        double tilt;     // of the whole hand and crayon around the tip
        double squeeze;  // fingers curled around the crayon
        bool blink;
    };
    const std::array<Grip, PAINTING_HAND_FRAMES> grips = {{{0, 0.55, false}, {-5, 0.5, false}, {6, 0.6, true}}};
    for (int f = 1; f <= PAINTING_HAND_FRAMES; ++f) {
        const Grip& grip = grips[static_cast<std::size_t>(f - 1)];
        auto pose = std::make_shared<Sprite>();
        pose->setName(play::numbered("grip", f));

        // The crayon lies behind the fist: tip at the origin, up and to the right.
        auto crayon = newShape("crayon");
        auto& c = crayon->graphics();
        const Point wood{12, -15}, end{80, -98};
        polygon(c, {{-1, 1}, {wood.x - 9, wood.y - 5}, {wood.x + 7, wood.y + 7}}, pal::skin);
        polygon(c, {{-1, 1}, {1.5, -6.5}, {6, -2.5}}, pal::red);
        stroke(c, {wood, end}, 20, pal::slate);
        stroke(c, {wood, end}, 14, pal::red);
        stroke(c, {{wood.x - 1, wood.y - 4}, {end.x - 4, end.y - 3}}, 3.5, pal::white, 0.45);
        stroke(c, {{end.x - 6, end.y + 7}, {end.x, end.y}}, 14, pal::shade(pal::red, 0.75));

        auto hand = hand::body();
        hand->setName("hand");
        hand->setScale(0.52);
        hand->setRotation(-30);
        hand->setPosition(56, -20);
        const auto parts = hand::partsOf(*hand);
        for (std::size_t i = 0; i < 4; ++i) {
            parts.fingers[i]->setScaleY(1 - grip.squeeze);
            parts.fingers[i]->setRotation(6 * (double(i) - 1.5));
        }
        // The thumb wraps the crayon from the side, over it but under the palm.
        parts.thumb->setRotation(-28);
        parts.thumb->setPosition(-36, -44);
        if (grip.blink) {
            parts.eyeL->setScaleY(0.15);
            parts.eyeR->setScaleY(0.15);
        }
        pose->addChild(crayon);
        pose->addChild(hand);
        pose->setRotation(grip.tilt);
        clip->placeChild(pose, f, f);
    }
    clip->gotoAndStop(1);
    return clip;
}

void buildNewCardAnim(MovieClip& clip) {
    clip.setTotalFrames(NEW_CARD_FRAMES);
    clip.setMouseEnabled(false);
    clip.setMouseChildren(false);

    auto flyer = std::make_shared<Sprite>();
    flyer->setName("card");
    auto backSide = std::make_shared<Sprite>();
    backSide->setName("back");
    back(backSide->graphics());
    auto faceSide = std::make_shared<Sprite>();
    faceSide->setName("face");
    face(faceSide->graphics());
    // Each side flies itself, so each is drawn once as it lands (its own
    // transform plain) and shown through the spin, growth and flip, flight
    // after flight.
    for (const auto& side : {backSide, faceSide}) {
        side->setCacheAsBitmap(true);
        side->setCacheAsBitmapMatrix(platform::Matrix{});
        flyer->addChild(side);
    }
    clip.addChild(flyer);

    // The clip owns the sparkles; the frame scripts pose them through these.
    std::vector<Shape*> sparkRaw;
    const std::array<Color, 4> colors = {pal::yellow, pal::pink, pal::lightBlue, pal::lightGreen};
    const std::array<Point, 6> spots = {{{-196, -150}, {190, -196}, {214, 70}, {-206, 150}, {-40, -236}, {60, 236}}};
    for (std::size_t i = 0; i < spots.size(); ++i) {
        auto s = sparkle(i % 2 ? 20 : 28, colors[i % colors.size()]);
        s->setPosition(spots[i].x, spots[i].y);
        clip.addChild(s);
        sparkRaw.push_back(s.get());
    }

    Sprite* card = flyer.get();
    Sprite* backRaw = backSide.get();
    Sprite* faceRaw = faceSide.get();

    auto pose = [card, backRaw, faceRaw, sparkRaw](int f) {
        if (f <= 1) {
            card->setVisible(false);
            for (auto* s : sparkRaw) s->setVisible(false);
            return;
        }
        card->setVisible(true);
        // Flight: frames 2..20, from low and small with a spin, overshooting into place.
        const double fly = clamp01((f - 2) / 18.0);
        const double e = easeOutBack(fly);
        double scale = 0.35 + 0.65 * e;
        // Flip: edge-on at frame 12, the back before and the face after.
        const double flip = clamp01((f - 6) / 12.0);
        double sx = std::abs(std::cos(M_PI * easeInOut(flip)));
        const bool faceUp = flip >= 0.5;
        backRaw->setVisible(!faceUp);
        faceRaw->setVisible(faceUp);
        // A small squash as it lands, then still by frame 34.
        const double land = clamp01((f - 20) / 14.0);
        const double squash = 0.05 * std::sin(M_PI * land) * (1 - land);
        const bool still = f >= 34;
        const double x = still ? 0 : -150 * (1 - e), y = still ? 0 : 320 * (1 - e);
        const double turn = still ? 0 : -28 * (1 - e) + 5 * std::sin(M_PI * clamp01((f - 14) / 14.0));
        for (auto* side : {backRaw, faceRaw}) {
            side->setPosition(x, y);
            side->setRotation(turn);
            side->setScaleX(still ? 1 : std::max(0.02, sx) * scale * (1 + squash));
            side->setScaleY(still ? 1 : scale * (1 - squash));
        }
        // Sparkles pop around the card as it lands, and are gone by frame 45.
        for (std::size_t i = 0; i < sparkRaw.size(); ++i) {
            const double t = clamp01((f - 22 - 2.0 * double(i)) / 14.0);
            auto* s = sparkRaw[i];
            s->setVisible(t > 0 && t < 1);
            s->setScale(std::sin(M_PI * t) * 1.2);
            s->setRotation(90 * t);
        }
    };
    for (int f = 1; f <= NEW_CARD_FRAMES; ++f) {
        clip.addFrameScript(f, [pose, f](MovieClip& c) {
            pose(f);
            if (f == 1) c.stop();
            if (f == NEW_CARD_COMPLETE) c.dispatchEvent(platform::Event::COMPLETE);
        });
    }
    pose(1);
}

}  // namespace game::art::cardart
