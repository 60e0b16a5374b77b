/*
 * Draws the hand from vector shapes and builds the six-frame clip that animates it. body() makes a
 * tree of named parts, partsOf() looks those names up again, and neutral() resets what the poses
 * change. anim() ties them together: on each frame a script fetches the parts, resets them and
 * applies a pose worked out from the frame number. build() puts one such clip on each frame of the
 * outer timeline and restarts the multi-frame ones on entry. Part names set in body() and read in
 * partsOf() must stay in step.
 */
#include "game/art/HandArt.h"

#include <array>
#include <cmath>
#include <functional>

#include "game/art/Shapes.h"

namespace game::art::hand {

using platform::MovieClip;
using platform::Shape;
using platform::Sprite;
namespace pal = palette;

namespace {

constexpr double OUTLINE = 4;
constexpr double FINGER_W = 22;
constexpr std::array<double, 4> FINGER_X = {-29, -10, 10, 29};
constexpr std::array<double, 4> FINGER_LEN = {50, 62, 58, 44};
// The roots lie 14 units below the palm's top edge at -94, so they stay covered when a finger
// turns.
constexpr double FINGER_BASE_Y = -80;

// Grows upwards from the local origin, so rotation and scaleY act about the root. At width 22 the
// slate stroke is 30 wide and the skin is laid over it, which leaves 4 units of outline on each
// side.
void capsule(platform::Graphics& g, double len, double w) {
    stroke(g, {{0, 0}, {0, -len}}, w + 2 * OUTLINE, pal::slate);
    stroke(g, {{0, 0}, {0, -len}}, w, pal::skin);
    stroke(g, {{-w * 0.18, -len * 0.25}, {-w * 0.18, -len + w * 0.3}}, w * 0.22, pal::white, 0.35);
}

std::shared_ptr<Shape> finger(int i) {
    auto s = newShape(std::string("f").append(std::to_string(i + 1)));
    capsule(s->graphics(), FINGER_LEN[static_cast<std::size_t>(i)], FINGER_W);
    s->setPosition(FINGER_X[static_cast<std::size_t>(i)], FINGER_BASE_Y);
    return s;
}

std::shared_ptr<Shape> eye(const char* name, double x) {
    auto s = newShape(name);
    auto& g = s->graphics();
    ellipse(g, 0, 0, 6.5, 8.5, pal::slate);
    circle(g, 2, -3, 2.4, pal::white);
    s->setPosition(x, -56);
    return s;
}

using PoseFn = std::function<void(Parts&, int frame, int frames)>;

// One animation clip: a body posed by a script on every frame.
std::shared_ptr<MovieClip> anim(int frames, bool loop, PoseFn pose) {
    auto clip = std::make_shared<MovieClip>(frames);
    auto b = body();
    b->setName("body");
    clip->addChild(b);
    Sprite* raw = b.get();
    for (int f = 1; f <= frames; ++f) {
        // Resetting before posing keeps poses absolute: nothing adds up from frame to frame, and a
        // pose sets only what differs from rest. The script holds a plain pointer, so the body has
        // to stay in the clip for as long as the scripts can run.
        clip->addFrameScript(f, [raw, f, frames, loop, pose](MovieClip& c) {
            Parts p = partsOf(*raw);
            neutral(p);
            pose(p, f, frames);
            if (f == frames && !loop) c.stop();
        });
    }
    // Frame 1 is also posed directly, so the body looks right before any script has run.
    Parts p = partsOf(*raw);
    neutral(p);
    pose(p, 1, frames);
    return clip;
}

// One full cycle per unit of t, so callers divide a frame count by the period they want.
double wave(double t) { return std::sin(2 * M_PI * t); }

}  // namespace

// The pointers are borrowed from `b` and valid only while its children live. neutral()
// dereferences them unchecked, so `b` needs the parts that body() makes.
Parts partsOf(Sprite& b) {
    Parts p;
    p.body = &b;
    p.thumb = b.child<Shape>("thumb");
    for (std::size_t i = 0; i < 4; ++i) p.fingers[i] = b.child<Shape>(std::string("f").append(std::to_string(i + 1)));
    p.eyeL = b.child<Shape>("eyeL");
    p.eyeR = b.child<Shape>("eyeR");
    p.smile = b.child<Shape>("smile");
    return p;
}

// Covers just the properties set here. A pose that changes another one, such as a finger's
// position, must have it added here or the change will stay on in later frames.
void neutral(Parts& p) {
    p.body->setPosition(0, 0);
    p.body->setRotation(0);
    p.body->setScaleX(1);
    p.body->setScaleY(1);
    for (std::size_t i = 0; i < 4; ++i) {
        p.fingers[i]->setRotation(FINGER_REST[i]);
        p.fingers[i]->setScaleY(1);
    }
    p.thumb->setRotation(THUMB_REST);
    p.thumb->setScaleY(1);
    p.eyeL->setScaleY(1);
    p.eyeR->setScaleY(1);
    p.smile->setScaleY(1);
}

// Children are added from back to front: thumb and fingers, palm, face, then the cuff over the
// palm's lower edge.
std::shared_ptr<Sprite> body() {
    auto b = std::make_shared<Sprite>();

    // Thumb and fingers lie behind the palm, so its outline hides their roots.
    auto thumb = newShape("thumb");
    capsule(thumb->graphics(), 40, FINGER_W + 2);
    thumb->setPosition(-34, -34);
    thumb->setRotation(THUMB_REST);
    b->addChild(thumb);
    for (int i = 0; i < 4; ++i) b->addChild(finger(i));

    auto palm = newShape("palm");
    auto& g = palm->graphics();
    roundRect(g, -42 - OUTLINE, -94 - OUTLINE, 84 + 2 * OUTLINE, 90 + 2 * OUTLINE, 36 + OUTLINE, pal::slate);
    roundRect(g, -42, -94, 84, 90, 36, pal::skin);
    ellipse(g, 6, -22, 30, 14, pal::skinShade, 0.35);
    ellipse(g, -26, -40, 8, 5, pal::blush, 0.55);
    ellipse(g, 26, -40, 8, 5, pal::blush, 0.55);
    b->addChild(palm);

    auto smile = newShape("smile");
    curve(smile->graphics(), {{-13, 0}, {0, 12}, {13, 0}}, 4.5, pal::slate);
    smile->setPosition(0, -40);
    b->addChild(smile);
    b->addChild(eye("eyeL", -15));
    b->addChild(eye("eyeR", 15));

    auto cuff = newShape("cuff");
    auto& c = cuff->graphics();
    pill(c, -40 - OUTLINE, -14 - OUTLINE, 80 + 2 * OUTLINE, 30 + 2 * OUTLINE, pal::slate);
    pill(c, -40, -14, 80, 30, pal::blue);
    pill(c, -32, -8, 64, 6, pal::white, 0.35);
    b->addChild(cuff);
    return b;
}

void build(MovieClip& clip) {
    clip.setTotalFrames(FRAMES);

    auto rest = anim(1, false, [](Parts&, int, int) {});
    auto point = anim(1, false, [](Parts& p, int, int) {
        for (int i = 0; i < 4; ++i)
            if (i != 1) p.fingers[static_cast<std::size_t>(i)]->setScaleY(0.42);
        p.fingers[1]->setRotation(0);
        p.thumb->setRotation(-30);
        p.body->setRotation(8);
    });
    // Waiting: the fingers drum one after another, on and on.
    auto drum = anim(36, true, [](Parts& p, int f, int n) {
        for (int i = 0; i < 4; ++i) {
            // Finger 3 starts at frame 1, finger 2 at 5, finger 1 at 9 and finger 0 at 13. The
            // remainder is taken twice because % keeps the sign: for i = 2 at frame 1, -4 becomes
            // 32, not a negative phase that would pass the test below. Each dip lasts 8 frames and
            // is deepest at phase 4, with scaleY 0.68.
            int phase = ((f - 1 - (3 - i) * 4) % n + n) % n;
            if (phase < 8) p.fingers[static_cast<std::size_t>(i)]->setScaleY(1 - 0.32 * std::sin(M_PI * phase / 8));
        }
        // Exactly one cycle over the clip, so the sway joins up when it loops.
        p.body->setY(1.5 * wave(double(f) / n));
        if (f >= 28 && f <= 30) {
            p.eyeL->setScaleY(0.15);
            p.eyeR->setScaleY(0.15);
        }
    });
    // Idle: a wave hello.
    auto hello = anim(40, false, [](Parts& p, int f, int n) {
        // The envelope is 0 on the first and last frames and peaks halfway, so the swing starts
        // and ends upright. The divisor n - 1 needs a clip of more than one frame.
        double env = std::sin(M_PI * (f - 1) / (n - 1));
        p.body->setRotation(16 * env * wave((f - 1) / 13.0));
        for (int i = 0; i < 4; ++i) p.fingers[static_cast<std::size_t>(i)]->setRotation((i - 1.5) * (6 + 6 * env));
        p.smile->setScaleY(1 + 0.4 * env);
    });
    // Idle: a happy hop with a squash on landing.
    auto hop = anim(30, false, [](Parts& p, int f, int) {
        if (f <= 18) {
            // Runs from 0 at frame 1 to 1 at frame 18, so the body is back on the ground just as
            // the squash begins.
            double t = (f - 1) / 17.0;
            p.body->setY(-46 * std::sin(M_PI * t));
            p.body->setRotation(-6 * std::sin(2 * M_PI * t));
            p.eyeL->setScaleY(0.45);
            p.eyeR->setScaleY(0.45);
            p.smile->setScaleY(1.5);
            p.thumb->setRotation(THUMB_REST - 25 * std::sin(M_PI * t));
        } else if (f <= 24) {
            // Deepest at frame 21 (t = 0.5), with scaleY 0.88 and scaleX 1.08. Frames 25 to 30 set
            // nothing and so hold the neutral pose.
            double t = (f - 18) / 6.0;
            p.body->setScaleY(1 - 0.12 * std::sin(M_PI * t));
            p.body->setScaleX(1 + 0.08 * std::sin(M_PI * t));
        }
    });
    // Idle: wiggling fingers and a wink.
    auto wink = anim(36, false, [](Parts& p, int f, int n) {
        double env = std::sin(M_PI * (f - 1) / (n - 1));
        for (int i = 0; i < 4; ++i)
            p.fingers[static_cast<std::size_t>(i)]->setRotation(14 * env * wave((f - 1) / 8.0 + i * 0.25));
        p.thumb->setRotation(THUMB_REST + 20 * env * wave((f - 1) / 8.0));
        if (f >= 8 && f <= 26) p.eyeR->setScaleY(0.12);
        p.body->setRotation(-5 * env);
    });

    // The order must match REST, POINT, WAIT and the idle range in the header, since position k
    // becomes frame k + 1.
    std::array<std::shared_ptr<MovieClip>, FRAMES> frames = {rest, point, drum, hello, hop, wink};
    for (int f = 1; f <= FRAMES; ++f) {
        auto& a = frames[static_cast<std::size_t>(f - 1)];
        a->setName("anim" + std::to_string(f));
        clip.placeChild(a, f, f);
        MovieClip* raw = a.get();
        // Entering a frame starts its animation from the top.
        clip.addFrameScript(f, [raw](MovieClip&) {
            if (raw->totalFrames() > 1) raw->gotoAndPlay(1);
        });
    }
    clip.gotoAndStop(1);
}

}  // namespace game::art::hand
