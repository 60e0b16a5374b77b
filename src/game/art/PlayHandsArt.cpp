/*
 * Builds the animated mascot hands: one that reacts to a failure, one that reacts to a success,
 * and one that points. A reaction has no drawn key frames; a script on each frame resets the body
 * to neutral and then poses it from the frame number alone, so any frame can be entered directly.
 * failureHand and successHand line the reactions up as frames of one hand clip. Entering such a
 * frame restarts its reaction, and the reaction's last frame sends COMPLETE to the hand, where the
 * game listens. pointingHand is a single clip that hides itself again after each run.
 */
#include "game/art/PlayHandsArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "game/art/HandArt.h"
#include "game/art/Icons.h"

namespace game::art::play {

namespace pal = palette;
using platform::MovieClip;
using platform::Shape;
using platform::Sprite;

namespace {

using hand::FINGER_REST;
using hand::THUMB_REST;

// The hand's parts and a prop of the reaction (question mark, stars, bulb).
struct Parts : hand::Parts {
    // Null for reactions without a prop, so only poses whose reaction was given one may touch it.
    Shape* extra = nullptr;
};

Parts partsOf(Sprite& b, Shape* extra) { return {hand::partsOf(b), extra}; }

// Runs before each pose so that changes from the last frame don't pile up. The prop ends up
// hidden, so a pose has to show it; its position is not reset, and a pose that moves it sets it
// anew.
void neutral(Parts& p) {
    hand::neutral(p);
    if (p.extra) {
        p.extra->setVisible(false);
        p.extra->setScale(1);
        p.extra->setRotation(0);
        p.extra->setAlpha(1);
    }
}

// A negative vertical scale turns the smile's curve upside down.
void frown(Parts& p) { p.smile->setScaleY(-0.8); }
void squint(Parts& p, double v) {
    p.eyeL->setScaleY(v);
    p.eyeR->setScaleY(v);
}
// Runs from 0 at frame a to 1 at frame b and stays at those values outside; ramp(11, 8, 14) is
// 0.5. The two frames must differ, or it divides by zero.
double ramp(double f, double a, double b) { return std::clamp((f - a) / (b - a), 0.0, 1.0); }
// Rises from 0 at a to 1 halfway and falls back to 0 at b, so a movement scaled by it starts and
// ends at rest.
double bell(double f, double a, double b) { return std::sin(M_PI * ramp(f, a, b)); }

using PoseFn = std::function<void(Parts&, int frame)>;
using PropFn = std::function<void(platform::Graphics&)>;

// One reaction: a body posed by a script on every frame. At its last frame it
// stops and tells its parent, the hand, "complete".
std::shared_ptr<MovieClip> reaction(const std::string& name, int frames, bool signal, PoseFn pose,
                                    PropFn prop = nullptr) {
    auto clip = std::make_shared<MovieClip>(frames);
    clip->setName(name);
    auto b = hand::body();
    b->setName("body");
    clip->addChild(b);
    std::shared_ptr<Shape> extra;
    if (prop) {
        extra = newShape("prop");
        prop(extra->graphics());
        // The prop is the body's sibling, drawn over it, and doesn't follow when the body turns or
        // moves.
        clip->addChild(extra);
    }
    // The scripts keep plain pointers. The clip holds body and prop as children, so they must stay
    // in it for as long as it can play.
    Sprite* raw = b.get();
    Shape* extraRaw = extra.get();
    for (int f = 1; f <= frames; ++f) {
        clip->addFrameScript(f, [raw, extraRaw, f, frames, signal, pose](MovieClip& c) {
            Parts p = partsOf(*raw, extraRaw);
            neutral(p);
            pose(p, f);
            if (f == frames) {
                // Stopped before the event goes out, so a listener that starts another run is not
                // halted by this stop afterwards.
                c.stop();
                if (signal)
                    if (auto* hand = c.parent()) hand->dispatchEvent(platform::Event::COMPLETE);
            }
        });
    }
    // Poses frame 1 right away, as the scripts haven't run yet when the clip is first shown.
    Parts p = partsOf(*raw, extraRaw);
    neutral(p);
    pose(p, 1);
    return clip;
}

// Drawn around the origin, so scaling and rocking it in failureThink happen about its middle.
void questionMark(platform::Graphics& g) {
    circle(g, 0, 0, 26, pal::white);
    ring(g, 0, 0, 26, 4, pal::purple);
    curve(g, {{-8, -7}, {-7, -16}, {1, -16}, {10, -15}, {8, -6}, {6, 0}, {1, 2}, {0, 4}, {0, 7}}, 6, pal::purple);
    circle(g, 0, 15, 3.6, pal::purple);
}

void bulbProp(platform::Graphics& g) {
    circle(g, 0, 0, 24, pal::yellow);
    icon::bulb(g, 0, 0, 34, pal::white);
}

// The stars are drawn at their places around the hand, not around the origin. Scaling the shape
// therefore spreads them outwards, and rotating it carries them round the hand.
void starsProp(platform::Graphics& g) {
    star(g, -58, -150, 16, 7, 5, pal::yellow);
    star(g, 52, -168, 12, 5, 5, pal::pink);
    star(g, 66, -110, 9, 4, 5, pal::lightBlue);
    star(g, -70, -96, 8, 3.5, 5, pal::lightGreen);
}

void sweatProp(platform::Graphics& g) {
    g.noLine();
    g.beginFill(pal::lightBlue);
    g.moveTo(0, -12);
    g.curveTo(8, 0, 6, 6);
    g.curveTo(0, 12, -6, 6);
    g.curveTo(-8, 0, 0, -12);
    g.endFill();
    circle(g, -2, 3, 2, pal::white, 0.8);
}

// --- failure reactions ---

std::shared_ptr<MovieClip> failureShake(int frames) {
    return reaction("fail1", frames, true, [frames](Parts& p, int f) {
        // The swing dies down to nothing six frames before the end. With 31 frames it is halved at
        // frame 13, from 12 degrees to 6, and from frame 25 on the hand stands still with its eyes
        // open again.
        double decay = 1 - ramp(f, 1, frames - 6);
        p.body->setRotation(12 * decay * std::sin((f - 1) * 0.9));
        frown(p);
        squint(p, f < frames - 6 ? 0.35 : 1);
    });
}

std::shared_ptr<MovieClip> failureDroop(int frames) {
    return reaction(
        "fail2", frames, true,
        [frames](Parts& p, int f) {
            double d = bell(f, 1, frames);
            p.body->setScaleY(1 - 0.16 * d);
            p.body->setScaleX(1 + 0.06 * d);
            p.body->setRotation(-10 * d);
            // Fingers with a higher index droop less: at the deepest point the first turns by -30
            // and the last by -12 from its rest angle.
            for (std::size_t i = 0; i < 4; ++i) p.fingers[i]->setRotation(FINGER_REST[i] - 30 * d + 6.0 * i * d);
            frown(p);
            squint(p, 0.6);
            p.extra->setVisible(f > 4 && f < frames - 2);
            p.extra->setPosition(36, -70 + 40 * ramp(f, 4, frames));
            // Reaches zero at frames - 2, the same frame at which the drop is hidden, so it fades
            // out instead of vanishing.
            p.extra->setAlpha(1 - ramp(f, frames - 10, frames - 2));
        },
        sweatProp);
}

std::shared_ptr<MovieClip> failureThink(int frames) {
    return reaction(
        "fail3", frames, true,
        [frames](Parts& p, int f) {
            p.body->setRotation(-8 * bell(f, 1, frames));
            // The index finger taps the temple.
            p.fingers[1]->setRotation(-40 + 12 * std::sin(f * 0.9));
            // The other three fingers are shortened to half, which makes the index finger stand
            // out. One half-closed eye adds to the doubtful look.
            p.fingers[0]->setScaleY(0.5);
            p.fingers[2]->setScaleY(0.5);
            p.fingers[3]->setScaleY(0.5);
            p.eyeL->setScaleY(0.5);
            p.extra->setVisible(f >= 8 && f <= frames - 3);
            p.extra->setPosition(56, -176);
            // Grows from 0.6 to full size between frames 8 and 14, starting on the frame where it
            // first shows.
            p.extra->setScale(0.6 + 0.4 * ramp(f, 8, 14));
            p.extra->setRotation(8 * std::sin(f * 0.4));
        },
        questionMark);
}

std::shared_ptr<MovieClip> failureShrug(int frames) {
    return reaction("fail4", frames, true, [frames](Parts& p, int f) {
        double h = bell(f, 1, frames);
        p.body->setY(-22 * h);
        // Multiplies the rest angles, so the fingers fan out in proportion: one resting at 10
        // degrees reaches 35 at the peak, and one at 0 doesn't move.
        for (std::size_t i = 0; i < 4; ++i) p.fingers[i]->setRotation(FINGER_REST[i] * (1 + 2.5 * h));
        p.thumb->setRotation(THUMB_REST - 25 * h);
        frown(p);
    });
}

std::shared_ptr<MovieClip> failurePoint(int frames) {
    return reaction(
        "fail5", frames, true,
        [frames](Parts& p, int f) {
            // Points down at the hint button, bobbing three times, with a bulb above.
            for (std::size_t i : {0u, 2u, 3u}) p.fingers[i]->setScaleY(0.42);
            p.fingers[1]->setRotation(0);
            p.thumb->setRotation(-30);
            p.body->setRotation(180 - 20);
            // The absolute sine bobs once in ten frames, between -150 and -164. No bell is used
            // here, so the hand is still pointing when the clip stops.
            p.body->setY(-150 - 14 * std::abs(std::sin((f - 1) * M_PI / 10)));
            p.extra->setVisible(f > 6 && f < frames - 3);
            p.extra->setPosition(52, -210);
            p.extra->setScale(0.7 + 0.3 * std::abs(std::sin(f * 0.3)));
        },
        bulbProp);
}

// --- success reactions ---

std::shared_ptr<MovieClip> successHop(int frames) {
    return reaction(
        "cheer1", frames, true,
        [frames](Parts& p, int f) {
            // The hop takes all but the last eight frames, which are a squash on landing. Height,
            // tilt and squash are all zero where the two parts meet, so the body doesn't jump.
            if (f <= frames - 8) {
                double t = ramp(f, 1, frames - 8);
                p.body->setY(-56 * std::sin(M_PI * t));
                p.body->setRotation(-8 * std::sin(2 * M_PI * t));
                p.smile->setScaleY(1.5);
                squint(p, 0.45);
            } else {
                double t = ramp(f, frames - 8, frames);
                p.body->setScaleY(1 - 0.12 * std::sin(M_PI * t));
                p.body->setScaleX(1 + 0.08 * std::sin(M_PI * t));
            }
            p.extra->setVisible(f > 4 && f < frames - 2);
            p.extra->setAlpha(1 - ramp(f, frames - 10, frames - 2));
            // Scales the whole group from 0.6 to 1.1, so the star drawn at x -58 moves from about
            // -35 to -64 and the stars seem to burst outwards.
            p.extra->setScale(0.6 + 0.5 * ramp(f, 4, 14));
        },
        starsProp);
}

std::shared_ptr<MovieClip> successThumb(int frames) {
    return reaction("cheer2", frames, true, [frames](Parts& p, int f) {
        double pop = bell(f, 1, frames);
        // The four fingers stay folded and the thumb up through the last frame; only the body's
        // size and tilt swell and return.
        for (auto* finger : p.fingers) finger->setScaleY(0.36);
        p.thumb->setRotation(5);
        p.thumb->setScaleY(1.2);
        p.body->setScale(1 + 0.12 * pop);
        p.body->setRotation(6 * pop);
        p.smile->setScaleY(1.4);
        if (f > 6 && f < 12) squint(p, 0.15);  // a wink
    });
}

std::shared_ptr<MovieClip> successWave(int frames) {
    return reaction(
        "cheer3", frames, true,
        [frames](Parts& p, int f) {
            double env = bell(f, 1, frames);
            p.body->setRotation(18 * env * std::sin((f - 1) / 3.0));
            // Spreads the fingers evenly to both sides of the middle: -9, -3, 3 and 9 degrees at
            // the ends, -21, -7, 7 and 21 at the peak of the wave.
            for (std::size_t i = 0; i < 4; ++i) p.fingers[i]->setRotation((double(i) - 1.5) * (6 + 8 * env));
            p.smile->setScaleY(1 + 0.5 * env);
            p.extra->setVisible(f > 3 && f < frames - 1);
            p.extra->setRotation(20 * ramp(f, 3, frames));
            p.extra->setAlpha(1 - ramp(f, frames - 8, frames - 1));
        },
        starsProp);
}

// A single frame that sends no signal; with it, the hand would report COMPLETE as soon as it came
// to rest.
std::shared_ptr<MovieClip> restPose() {
    return reaction("rest", 1, false, [](Parts&, int) {});
}

// A hand whose frames each hold one clip that plays from its start when its frame is entered.
std::shared_ptr<MovieClip> handOf(const std::vector<std::shared_ptr<MovieClip>>& frames) {
    auto hand = std::make_shared<MovieClip>(static_cast<int>(frames.size()));
    hand->setName("hand");
    hand->setMouseEnabled(false);
    hand->setMouseChildren(false);
    for (int f = 1; f <= static_cast<int>(frames.size()); ++f) {
        auto& clip = frames[static_cast<std::size_t>(f - 1)];
        hand->placeChild(clip, f, f);
        MovieClip* raw = clip.get();
        hand->addFrameScript(f, [raw](MovieClip&) {
            // A reaction that has played is stopped on its last frame, so without this it would
            // show only its end pose when its frame is entered again. Rest clips have one frame
            // and need no restart.
            if (raw->totalFrames() > 1) raw->gotoAndPlay(1);
        });
    }
    hand->gotoAndStop(1);
    return hand;
}

}  // namespace

std::shared_ptr<MovieClip> failureHand() {
    auto rest = restPose();
    std::vector<std::shared_ptr<MovieClip>> frames;
    // Fills the frames before the first reaction. Each gets a rest clip of its own, since handOf
    // places every entry of the list on its own frame.
    for (int i = 0; i < FAILURE_FIRST_FRAME - 1; ++i) frames.push_back(i == 0 ? rest : restPose());
    // The order sets the frame numbers: the first reaction lands on FAILURE_FIRST_FRAME and the
    // others follow. Each takes its length from the entry of FAILURE_COMPLETE with the same index,
    // so keep the two in step.
    frames.push_back(failureShake(FAILURE_COMPLETE[0]));
    frames.push_back(failureDroop(FAILURE_COMPLETE[1]));
    frames.push_back(failureThink(FAILURE_COMPLETE[2]));
    frames.push_back(failureShrug(FAILURE_COMPLETE[3]));
    frames.push_back(failurePoint(FAILURE_COMPLETE[4]));
    return handOf(frames);
}

std::shared_ptr<MovieClip> successHand() {
    std::vector<std::shared_ptr<MovieClip>> frames;
    for (int i = 0; i < SUCCESS_FIRST_FRAME - 1; ++i) frames.push_back(restPose());
    // Placed as in failureHand, from SUCCESS_FIRST_FRAME on and with lengths from
    // SUCCESS_COMPLETE.
    frames.push_back(successHop(SUCCESS_COMPLETE[0]));
    frames.push_back(successThumb(SUCCESS_COMPLETE[1]));
    frames.push_back(successWave(SUCCESS_COMPLETE[2]));
    return handOf(frames);
}

std::shared_ptr<MovieClip> pointingHand() {
    constexpr int FRAMES = 46;
    auto clip = std::make_shared<MovieClip>(FRAMES);
    clip->setName("pointingHand");
    clip->setMouseEnabled(false);
    clip->setMouseChildren(false);
    auto b = hand::body();
    b->setName("body");
    b->setScale(0.5);
    clip->addChild(b);
    Sprite* raw = b.get();
    auto pose = [raw](int f) {
        Parts p = partsOf(*raw, nullptr);
        neutral(p);
        // Set again after neutral, so the half size holds whatever neutral does to the body's
        // scale.
        raw->setScale(0.5);
        raw->setVisible(f > 1);
        // Points right: the index finger's tip lies at the origin.
        for (std::size_t i : {0u, 2u, 3u}) p.fingers[i]->setScaleY(0.42);
        p.fingers[1]->setRotation(0);
        p.thumb->setRotation(-30);
        raw->setRotation(90);
        double in = ramp(f, 2, 10), out = ramp(f, 38, 46);
        // The sine is zero at frames 12, 23 and 34, which gives two taps, each pushing the hand up
        // to 14 units to the right.
        double tap = f > 12 && f < 34 ? std::abs(std::sin((f - 12) * M_PI / 11)) : 0;
        // Slides in from -234 to -74 by frame 10, and from frame 38 slides back out to -234 while
        // it fades.
        raw->setX(-74 - 160 * (1 - in) - 160 * out + 14 * tap);
        raw->setY(-2);
        raw->setAlpha(1 - out);
    };
    // Hidden as a whole while it waits, so a layer it lies in stays when it starts.
    for (int f = 1; f <= FRAMES; ++f)
        clip->addFrameScript(f, [pose, f](MovieClip& c) {
            pose(f);
            c.setVisible(f > 1);
            // Frame 1 is the waiting state and stops the clip, so a run has to move on to frame 2.
            // The last frame returns here, which hides the hand until the next run.
            if (f == 1) c.stop();
            if (f == FRAMES) c.gotoAndStop(1);
        });
    pose(1);
    clip->setVisible(false);
    return clip;
}

}  // namespace game::art::play
