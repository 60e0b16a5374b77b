/*
 * Draws the backdrop's artwork and sets its motion on timelines. The builders fill clips supplied
 * by the caller: they fix the frame count, place children over a span of frames, then add frame
 * scripts or keyframes. The scripts hold raw pointers to children, so those children have to stay
 * alive as long as the clip that runs the scripts. The pattern card is a plain still sprite, and
 * the tint and logo timelines are built separately from the background timeline that holds them.
 */
#include "game/art/BackgroundArt.h"

#include <array>
#include <cmath>

#include "game/art/HandArt.h"
#include "game/art/LogoArt.h"
#include "game/art/Shapes.h"
#include "game/art/ShellArt.h"

namespace game::art::background {

namespace pal = palette;
using platform::ColorTransform;
using platform::GradientStop;
using platform::MovieClip;
using platform::Sprite;
using Pose = MovieClip::Pose;

namespace {

// What white becomes on each background.
constexpr std::array<Color, 5> TINTS = {0xBDEEFF, 0xC6F2D4, 0xFFDFC6, 0xDDD5FF, 0xFFF0B4};

// Scales each channel by its share of 255, so white turns into exactly c and darker colours shift
// in proportion. For 0xBDEEFF the factors are 189/255 = 0.74 for red, 238/255 = 0.93 for green and
// 1 for blue.
ColorTransform multiplyBy(Color c) {
    ColorTransform t;
    t.redMultiplier = ((c >> 16) & 0xFF) / 255.0;
    t.greenMultiplier = ((c >> 8) & 0xFF) / 255.0;
    t.blueMultiplier = (c & 0xFF) / 255.0;
    return t;
}

}  // namespace

int count() { return static_cast<int>(TINTS.size()); }

std::shared_ptr<Sprite> targetaBG() {
    auto s = std::make_shared<Sprite>();
    s->setName("TargetaBG");
    auto& g = s->graphics();
    const double w = 150, h = 190;
    cardPanel(g, -w / 2, -h / 2, w, h, 16);
    roundRect(g, -w / 2 + 10, -h / 2 + 10, w - 20, h - 20, 10, pal::paper);
    // A riddle doodle: a star, a wave and a dot, as if drawn with a finger.
    auto doodle = newShape();
    auto& d = doodle->graphics();
    // Points alternate between radius 34 and 15 in steps of 36 degrees, starting straight up at
    // (0, -52). The eleventh point is a full turn from the first and lands on it again, which
    // closes the five-pointed outline.
    std::vector<Point> starPts;
    for (int i = 0; i <= 10; ++i) {
        double r = i % 2 == 0 ? 34 : 15;
        double a = -M_PI / 2 + i * M_PI / 5;
        starPts.push_back({std::cos(a) * r, -18 + std::sin(a) * r});
    }
    stroke(d, starPts, 5, pal::pink, 0.25);
    curve(d, {{-44, 46}, {-30, 30}, {-16, 46}, {-2, 62}, {12, 46}, {26, 30}, {40, 46}}, 5, pal::lightBlue, 0.3);
    circle(d, 44, -58, 7, pal::yellow, 0.45);
    s->addChild(doodle);
    return s;
}

void buildTolvoBG(MovieClip& clip) {
    int n = count();
    clip.setTotalFrames(n);
    // One container spans all the frames and only its colour transform changes, so whatever is put
    // inside it survives a change of background.
    auto tint = std::make_shared<Sprite>();
    tint->setName("bgTint");
    clip.placeChild(tint, 1, n);

    // Light from above, a touch of depth below.
    auto light = newShape("light");
    auto& g = light->graphics();
    // The white fades out at 55% of the height, about 422 of 768, and the shadow grows from there
    // to the bottom edge.
    g.beginLinearGradient(0, 0, 0, PATTERN_HEIGHT,
                          {GradientStop{0, pal::white, 0.45}, GradientStop{0.55, pal::white, 0.0},
                           GradientStop{1, pal::shadow, 0.08}});
    g.drawRect(0, 0, PATTERN_WIDTH, PATTERN_HEIGHT);
    g.endFill();
    light->setMouseEnabled(false);
    clip.placeChild(light, 1, n);

    Sprite* raw = tint.get();
    // Frames count from 1 and the table from 0, so frame 1 takes TINTS[0]. The script captures a
    // raw pointer because the clip already holds the sprite.
    for (int f = 1; f <= n; ++f) {
        Color c = TINTS[static_cast<std::size_t>(f - 1)];
        clip.addFrameScript(f, [raw, c](MovieClip&) { raw->setColorTransform(multiplyBy(c)); });
    }
    // Gives the first tint at once, without waiting for the script of frame 1 to run.
    raw->setColorTransform(multiplyBy(TINTS[0]));
}

void buildLogoInBackground(MovieClip& clip) {
    clip.setTotalFrames(LOGO_FRAMES);

    // A constant frame, so the layout measures the same size whatever the animation shows.
    auto frame = newShape("frame");
    // Zero alpha keeps the rectangle unseen while it still has a size. Its offsets are half its
    // width and height, which centres it on the origin.
    frame->graphics().beginFill(pal::white, 0);
    frame->graphics().drawRect(-logo::WIDTH * 0.58, -logo::HEIGHT * 0.62, logo::WIDTH * 1.16, logo::HEIGHT * 1.24);
    frame->graphics().endFill();
    clip.placeChild(frame, 1, LOGO_FRAMES);

    auto word = logo::wordmark();
    word->setName("art");
    clip.placeChild(word, 1, LOGO_FRAMES);

    auto manita = std::make_shared<MovieClip>(24);
    manita->setName("manita");
    auto small = hand::body();
    small->setScale(0.36);
    manita->addChild(small);
    Sprite* h = small.get();
    // One sine period over the 24 frames: upright at frame 1, 14 degrees at frame 7, upright at 13
    // and -14 at 19. Frame 24 is at about -3.6 degrees, so looping back to frame 1 shows no jump.
    for (int f = 1; f <= 24; ++f)
        manita->addFrameScript(f, [h, f](MovieClip&) { h->setRotation(14 * std::sin(2 * M_PI * (f - 1) / 24)); });
    clip.placeChild(manita, 1, LOGO_FRAMES);
    manita->play();
    MovieClip* m = manita.get();
    // The hand loops on its own timeline; restarting it here makes the wave begin upright each
    // time the intro does.
    clip.addFrameScript(1, [m](MovieClip&) { m->gotoAndPlay(1); });

    // Intro: drops in and settles.
    const double mx = 150, my = -58;
    clip.addKeyframe(word.get(), 1, Pose{.x = 0, .y = -26, .scaleX = 0.9, .scaleY = 0.9, .alpha = 0});
    clip.addKeyframe(word.get(), 4, Pose{.x = 0, .y = 6, .scaleX = 1.04, .scaleY = 0.98, .alpha = 1});
    clip.addKeyframe(word.get(), 7, Pose{.x = 0, .y = 0, .scaleX = 1, .scaleY = 1, .alpha = 1});
    clip.addKeyframe(manita.get(), 1, Pose{.x = mx, .y = my + 20, .alpha = 0});
    clip.addKeyframe(manita.get(), 7, Pose{.x = mx, .y = my, .alpha = 1});
    // Exit: a little hop, then up and away.
    clip.addKeyframe(word.get(), 8, Pose{.x = 0, .y = 0, .scaleX = 1, .scaleY = 1, .alpha = 1});
    // Frame 8 repeats the resting pose of frame 7, so intro and exit join without a jump. A change
    // to the resting pose has to be made in both keyframes, for the word and for the hand.
    clip.addKeyframe(word.get(), 13, Pose{.x = 0, .y = 10, .scaleX = 1.05, .scaleY = 0.95, .alpha = 1});
    clip.addKeyframe(word.get(), 24, Pose{.x = 0, .y = -90, .scaleX = 0.8, .scaleY = 0.8, .alpha = 0.4});
    clip.addKeyframe(word.get(), 36, Pose{.x = 0, .y = -160, .scaleX = 0.6, .scaleY = 0.6, .alpha = 0});
    // The hand is fully faded by frame 20, well before the word at 36; its last keyframe only
    // carries the unseen hand further up.
    clip.addKeyframe(manita.get(), 8, Pose{.x = mx, .y = my, .alpha = 1});
    clip.addKeyframe(manita.get(), 20, Pose{.x = mx, .y = my - 90, .alpha = 0});
    clip.addKeyframe(manita.get(), 36, Pose{.x = mx, .y = my - 160, .alpha = 0});
}

void buildBackground(MovieClip& clip, const std::shared_ptr<MovieClip>& backgrounds,
                     const std::shared_ptr<MovieClip>& bigLogo) {
    clip.setTotalFrames(FRAMES);
    backgrounds->setName("bg");
    clip.placeChild(backgrounds, 1, FRAMES);

    auto small = shell::studioMark();
    small->setName("logo");
    small->setMouseEnabled(false);
    small->setMouseChildren(false);
    clip.placeChild(small, 1, FRAMES);
    // Two equal keyframes hold the mark invisible up to frame 14, so it appears only in the second
    // half of the entry and is fully opaque on ENTRY_LAST.
    clip.addKeyframe(small.get(), 1, Pose{.alpha = 0});
    clip.addKeyframe(small.get(), 14, Pose{.alpha = 0});
    clip.addKeyframe(small.get(), ENTRY_LAST, Pose{.alpha = 1});

    bigLogo->setName("tolvo");
    clip.placeChild(bigLogo, 1, FRAMES);
}

}  // namespace game::art::background
