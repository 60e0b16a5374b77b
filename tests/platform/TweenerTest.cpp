#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Scheduler.h"
#include "platform/display/Sprite.h"
#include "platform/tween/Tweener.h"
#include "platform/tween/Tweens.h"

using namespace platform;

namespace {

// Each test gets its own clock at 30 frames per second, so frame k is at k / 30 s.
class TweenerTest : public ::testing::Test {
protected:
    Scheduler clock;
    Tweener tweener{clock};
    std::shared_ptr<Sprite> obj = std::make_shared<Sprite>();
    std::shared_ptr<Object> owner = std::make_shared<Object>();
    std::vector<std::string> log;

    // A callback of `owner` that writes `text` to the log.
    Callback note(std::string text) {
        return Callback::keyed(owner.get(), this, [this, text] { log.push_back(text); });
    }
    Callback run(std::function<void()> f) { return Callback::keyed(owner.get(), this, std::move(f)); }
    void frames(int n) { clock.runFrames(n); }
};

}  // namespace

TEST_F(TweenerTest, LastStepSetsExactEndValues) {
    struct Case {
        Prop prop;
        double end;
        double (DisplayObject::*get)() const;
    };
    const Case cases[] = {
        {Prop::X, 196.3, &DisplayObject::x},           {Prop::Y, -8.1, &DisplayObject::y},
        {Prop::ScaleX, 0.0, &DisplayObject::scaleX},   {Prop::ScaleY, 0.2, &DisplayObject::scaleY},
        {Prop::Rotation, -6.7, &DisplayObject::rotation}, {Prop::Alpha, 0.37, &DisplayObject::alpha},
    };
    for (const auto& c : cases) {
        auto target = std::make_shared<Sprite>();
        // 0.51 s does not land on a frame, and sine leaves inexact intermediate values.
        tweener.to(target, 0.51, {{c.prop, c.end}}, {.ease = Ease::SineInOut, .onComplete = note("done")});
        frames(15);
        EXPECT_NE((target.get()->*c.get)(), c.end);
        frames(1);
        EXPECT_EQ((target.get()->*c.get)(), c.end) << static_cast<int>(c.prop);
        EXPECT_FALSE(tweener.isTweening(target));
    }
    EXPECT_EQ(log.size(), std::size(cases));

    // Scale moves both axes, each from its own start.
    obj->setScaleX(2);
    tweener.to(obj, 1, {{Prop::Scale, 0.75}}, {.ease = Ease::Linear});
    frames(15);
    EXPECT_NEAR(obj->scaleX(), 1.375, 1e-9);
    EXPECT_NEAR(obj->scaleY(), 0.875, 1e-9);
    frames(15);
    EXPECT_EQ(obj->scaleX(), 0.75);
    EXPECT_EQ(obj->scaleY(), 0.75);
}

TEST_F(TweenerTest, MidpointFollowsTheEaseAndDefaultsToQuadOut) {
    struct Case {
        std::optional<Ease> ease;
        double atHalf;  // x of a 0 -> 300 tween after half its duration
    };
    const Case cases[] = {
        {std::nullopt, 225}, {Ease::Linear, 150},  {Ease::QuadIn, 75},   {Ease::QuadOut, 225},
        {Ease::CubicOut, 262.5}, {Ease::CubicIn, 37.5}, {Ease::CubicInOut, 150}, {Ease::QuartOut, 281.25},
    };
    for (const auto& c : cases) {
        auto target = std::make_shared<Sprite>();
        TweenOptions o;
        if (c.ease) o.ease = *c.ease;
        tweener.to(target, 1, {{Prop::X, 300}}, o);
        frames(15);
        EXPECT_NEAR(target->x(), c.atHalf, 1e-6);
        frames(15);
        EXPECT_EQ(target->x(), 300);
    }
}

TEST_F(TweenerTest, UpdateRunsOnEveryStepAndCompletionOnce) {
    std::vector<double> seen;
    tweener.to(obj, 0.5, {{Prop::X, 100}},
               {.ease = Ease::Linear, .onUpdate = run([&] { seen.push_back(obj->x()); }), .onComplete = note("done")});
    frames(20);
    ASSERT_EQ(seen.size(), 15u);  // 0.5 s at 30 frames per second
    EXPECT_NEAR(seen.front(), 100.0 / 15, 1e-9);
    EXPECT_EQ(seen.back(), 100);
    EXPECT_EQ(log, std::vector<std::string>{"done"});
}

TEST_F(TweenerTest, FrameCountedDurationsIgnoreTheFrameRate) {
    for (double fps : {30.0, 60.0}) {
        SCOPED_TRACE(fps);
        clock.setFrameRate(fps);
        log.clear();
        auto badge = std::make_shared<Sprite>();
        // Moves for 60 ticks; fades over the last 20 of them.
        tweener.to(badge, 60, {{Prop::X, 60}}, {.ease = Ease::Linear, .useFrames = true, .onComplete = note("moved")});
        tweener.to(badge, 20, {{Prop::Alpha, 0}},
                   {.ease = Ease::Linear, .delay = 40, .useFrames = true, .onComplete = note("faded")});
        frames(30);
        EXPECT_EQ(badge->x(), 30);
        EXPECT_EQ(badge->alpha(), 1);
        frames(20);
        EXPECT_EQ(badge->x(), 50);
        EXPECT_NEAR(badge->alpha(), 0.5, 1e-12);
        frames(9);
        EXPECT_TRUE(log.empty());
        frames(1);
        EXPECT_EQ(badge->x(), 60);
        EXPECT_EQ(badge->alpha(), 0);
        EXPECT_EQ(log, (std::vector<std::string>{"moved", "faded"}));
    }
}

TEST_F(TweenerTest, DelayWaitsAndStartValuesAreReadWhenTheTweenStarts) {
    tweener.to(obj, 1, {{Prop::X, 100}}, {.ease = Ease::Linear, .delay = 0.6, .onComplete = note("done")});
    EXPECT_TRUE(tweener.isTweening(obj));  // waiting counts as tweening
    frames(16);
    EXPECT_EQ(obj->x(), 0);
    obj->setX(50);  // moved while the tween waits: it starts from here
    frames(17);     // 1.1 s: half way through the tween
    EXPECT_NEAR(obj->x(), 75, 1e-6);
    frames(14);
    EXPECT_TRUE(log.empty());
    frames(1);  // 1.6 s
    EXPECT_EQ(obj->x(), 100);
    EXPECT_EQ(log, std::vector<std::string>{"done"});
}

TEST_F(TweenerTest, WithoutOverwriteTweensOfOneObjectRunTogether) {
    tweener.to(obj, 1, {{Prop::Y, 64}}, {.ease = Ease::CubicOut, .onComplete = note("moved")});
    tweener.to(obj, 0.3, {{Prop::Alpha, 0}}, {.delay = 0.5, .onComplete = note("faded")});
    frames(20);
    EXPECT_GT(obj->y(), 0);
    EXPECT_LT(obj->alpha(), 1);
    frames(10);
    EXPECT_EQ(obj->y(), 64);
    EXPECT_EQ(obj->alpha(), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"faded", "moved"}));
}

TEST_F(TweenerTest, OverwriteCancelsRunningAndWaitingTweensWithoutCompletion) {
    auto other = std::make_shared<Sprite>();
    tweener.to(obj, 1, {{Prop::X, 100}}, {.onComplete = note("running")});
    tweener.to(obj, 1, {{Prop::Alpha, 0}}, {.delay = 2, .onComplete = note("waiting")});
    tweener.to(other, 1, {{Prop::X, 100}}, {.onComplete = note("other")});
    tweener.delayedCall(0.5, note("call"));
    frames(10);
    const double xWhenReplaced = obj->x();
    EXPECT_GT(xWhenReplaced, 0);

    tweener.to(obj, 0.5, {{Prop::Y, 50}}, {.overwrite = true, .onComplete = note("new")});
    EXPECT_TRUE(tweener.isTweening(obj));
    frames(120);
    EXPECT_EQ(obj->x(), xWhenReplaced);
    EXPECT_EQ(obj->alpha(), 1);
    EXPECT_EQ(obj->y(), 50);
    // Other objects and delayed calls are not this object's tweens.
    EXPECT_EQ(log, (std::vector<std::string>{"call", "new", "other"}));
}

TEST_F(TweenerTest, KillStopsOrCompletesTheObjectsTweens) {
    auto other = std::make_shared<Sprite>();
    tweener.to(obj, 1, {{Prop::X, 100}}, {.onComplete = note("x")});
    tweener.to(obj, 1, {{Prop::Alpha, 0.5}}, {.delay = 3, .onComplete = note("alpha")});
    tweener.to(other, 1, {{Prop::X, 100}}, {.onComplete = note("other")});
    frames(5);
    const double x = obj->x();

    tweener.killTweensOf(obj);
    EXPECT_FALSE(tweener.isTweening(obj));
    EXPECT_TRUE(tweener.isTweening(other));
    frames(120);
    EXPECT_EQ(obj->x(), x);
    EXPECT_EQ(obj->alpha(), 1);
    EXPECT_EQ(log, std::vector<std::string>{"other"});

    // With `complete`, every tween jumps to its end and completes now, in the order made,
    // the waiting one included.
    log.clear();
    tweener.to(obj, 1, {{Prop::X, 10}}, {.onComplete = note("x")});
    tweener.to(obj, 1, {{Prop::Alpha, 0.5}}, {.delay = 3, .onComplete = note("alpha")});
    frames(2);
    tweener.killTweensOf(obj, true);
    EXPECT_EQ(obj->x(), 10);
    EXPECT_EQ(obj->alpha(), 0.5);
    EXPECT_EQ(log, (std::vector<std::string>{"x", "alpha"}));
    frames(120);
    EXPECT_EQ(log.size(), 2u);

    // Killing one tween by id leaves its siblings alone.
    const auto a = tweener.to(obj, 1, {{Prop::X, 0}}, {.onComplete = note("a")});
    tweener.to(obj, 1, {{Prop::Y, 5}}, {.onComplete = note("b")});
    EXPECT_TRUE(tweener.active(a));
    tweener.kill(a);
    EXPECT_FALSE(tweener.active(a));
    frames(40);
    EXPECT_EQ(log.back(), "b");
    EXPECT_EQ(obj->x(), 10);
}

TEST_F(TweenerTest, CompletionsRunInDueOrderTiesInOrderMade) {
    auto a = std::make_shared<Sprite>(), b = std::make_shared<Sprite>(), c = std::make_shared<Sprite>();
    tweener.to(a, 0.5, {{Prop::X, 1}}, {.onComplete = note("a 500ms")});
    tweener.to(b, 0.49, {{Prop::X, 1}}, {.onComplete = note("b 490ms")});
    tweener.to(c, 0.5, {{Prop::X, 1}}, {.onComplete = note("c 500ms")});
    frames(14);
    EXPECT_TRUE(log.empty());
    frames(1);  // all three fall due in the tick at 500 ms
    EXPECT_EQ(log, (std::vector<std::string>{"b 490ms", "a 500ms", "c 500ms"}));
}

TEST_F(TweenerTest, CompletionMayStartTheNextTweenOfTheSameObject) {
    bool tweeningInCompletion = true;
    double xAfterCompletionTick = -1;
    tweener.to(obj, 0.5, {{Prop::X, 100}},
               {.onComplete = run([&] {
                    tweeningInCompletion = tweener.isTweening(obj);
                    tweener.to(obj, 0.5, {{Prop::X, 0}}, {.overwrite = true, .onComplete = note("back")});
                })});
    frames(15);
    xAfterCompletionTick = obj->x();
    EXPECT_FALSE(tweeningInCompletion);  // removed before its completion ran
    EXPECT_EQ(xAfterCompletionTick, 100);  // the new tween starts on the next tick
    EXPECT_TRUE(tweener.isTweening(obj));
    frames(1);
    EXPECT_LT(obj->x(), 100);
    frames(14);
    EXPECT_EQ(obj->x(), 0);
    EXPECT_EQ(log, std::vector<std::string>{"back"});
}

TEST_F(TweenerTest, KillingDuringTheStepLoopIsSafe) {
    auto a = std::make_shared<Sprite>(), b = std::make_shared<Sprite>(), c = std::make_shared<Sprite>();
    Tweener::Id idA = 0;
    int aUpdates = 0;
    // a's first step kills b (stepped later in the same tick) and then itself.
    idA = tweener.to(a, 1, {{Prop::X, 100}}, {.onUpdate = run([&] {
                                                  ++aUpdates;
                                                  tweener.killTweensOf(b);
                                                  tweener.kill(idA);
                                              }),
                                              .onComplete = note("a")});
    tweener.to(b, 1, {{Prop::X, 100}}, {.onComplete = note("b")});
    tweener.to(c, 0.1, {{Prop::X, 100}}, {.onComplete = note("c")});
    frames(60);
    EXPECT_EQ(aUpdates, 1);
    EXPECT_EQ(b->x(), 0);
    EXPECT_EQ(log, std::vector<std::string>{"c"});

    // A completion that kills a tween due in the same tick keeps that one from completing.
    log.clear();
    tweener.to(a, 0.2, {{Prop::Y, 1}}, {.onComplete = run([&] {
                                            log.push_back("first");
                                            tweener.killTweensOf(b);
                                        })});
    tweener.to(b, 0.2, {{Prop::Y, 1}}, {.onComplete = note("second")});
    frames(10);
    EXPECT_EQ(log, std::vector<std::string>{"first"});
    EXPECT_EQ(tweener.size(), 0u);
}

TEST_F(TweenerTest, PathPassesThroughThePointHalfWay) {
    struct Case {
        Point start, end, through;
        // (1-u)^2 S + 2u(1-u) C + u^2 E with C = 2P - (S+E)/2, at u = 1/4 and 3/4
        Point atQuarter, atThreeQuarters;
    };
    const Case cases[] = {
        {{0, 0}, {200, 0}, {100, 100}, {50, 75}, {150, 75}},
        // Through the start point: the curve first swings back by an eighth of the way.
        {{0, 0}, {0, 1200}, {0, 0}, {0, -150}, {0, 450}},
        // Through the end point: it overshoots the end by an eighth and comes back.
        {{0, 1200}, {0, 0}, {0, 0}, {0, 450}, {0, -150}},
    };
    for (const auto& c : cases) {
        auto target = std::make_shared<Sprite>();
        target->setPosition(c.start.x, c.start.y);
        // 1.2 s: 36 frames, so quarter and half fall on frames.
        tweener.to(target, 1.2, {{Prop::X, c.end.x}, {Prop::Y, c.end.y}},
                   {.ease = Ease::Linear, .bezierThrough = c.through});
        frames(9);
        EXPECT_NEAR(target->x(), c.atQuarter.x, 1e-6);
        EXPECT_NEAR(target->y(), c.atQuarter.y, 1e-6);
        frames(9);
        EXPECT_NEAR(target->x(), c.through.x, 1e-6);
        EXPECT_NEAR(target->y(), c.through.y, 1e-6);
        frames(9);
        EXPECT_NEAR(target->x(), c.atThreeQuarters.x, 1e-6);
        EXPECT_NEAR(target->y(), c.atThreeQuarters.y, 1e-6);
        frames(9);
        EXPECT_EQ(target->x(), c.end.x);
        EXPECT_EQ(target->y(), c.end.y);
    }

    // An axis without an end value leaves and comes back to where it was.
    obj->setY(10);
    tweener.to(obj, 1.2, {{Prop::X, 200}}, {.ease = Ease::Linear, .bezierThrough = Point{100, 60}});
    frames(18);
    EXPECT_NEAR(obj->x(), 100, 1e-6);
    EXPECT_NEAR(obj->y(), 60, 1e-6);
    frames(18);
    EXPECT_EQ(obj->x(), 200);
    EXPECT_EQ(obj->y(), 10);
}

TEST_F(TweenerTest, TintMovesTheColourTransformTowardsTheColour) {
    const unsigned sky = 0x9FECFF;
    tweener.to(obj, 1, {{Prop::Tint, 1.0}, {Prop::ScaleX, 0}}, {.ease = Ease::Linear, .tintColor = sky});
    frames(15);
    const ColorTransform half = obj->colorTransform(), expected = ColorTransform::tint(sky, 0.5);
    EXPECT_NEAR(half.redMultiplier, expected.redMultiplier, 1e-9);
    EXPECT_NEAR(half.redOffset, expected.redOffset, 1e-9);
    EXPECT_NEAR(half.greenOffset, expected.greenOffset, 1e-9);
    EXPECT_NEAR(half.blueOffset, expected.blueOffset, 1e-9);
    frames(15);
    EXPECT_EQ(obj->colorTransform(), ColorTransform::tint(sky, 1));

    // From one tint to another, keeping the object's own alpha terms.
    auto swatch = std::make_shared<Sprite>();
    ColorTransform red = ColorTransform::tint(0xFF0000, 1);
    red.alphaMultiplier = 0.5;
    swatch->setColorTransform(red);
    tweener.to(swatch, 0.2, {{Prop::Tint, 1.0}}, {.ease = Ease::Linear, .tintColor = 0x0000FF});
    frames(3);
    EXPECT_NEAR(swatch->colorTransform().redOffset, 127.5, 1e-6);
    EXPECT_NEAR(swatch->colorTransform().blueOffset, 127.5, 1e-6);
    EXPECT_EQ(swatch->colorTransform().redMultiplier, 0);
    frames(3);
    ColorTransform blue = ColorTransform::tint(0x0000FF, 1);
    blue.alphaMultiplier = 0.5;
    EXPECT_EQ(swatch->colorTransform(), blue);

    // Amount 0 takes the tint off again.
    tweener.to(swatch, 0.1, {{Prop::Tint, 0.0}});
    frames(5);
    ColorTransform plain;
    plain.alphaMultiplier = 0.5;
    EXPECT_EQ(swatch->colorTransform(), plain);
}

TEST_F(TweenerTest, FromSetsTheGivenValuesAtOnceAndReturnsToTheCurrentOnes) {
    obj->setPosition(10, 20);
    tweener.from(obj, 0.5, {{Prop::Alpha, 0}, {Prop::Scale, 0.25}, {Prop::Y, -50}},
                 {.delay = 0.5, .onComplete = note("in")});
    EXPECT_EQ(obj->alpha(), 0);
    EXPECT_EQ(obj->scaleX(), 0.25);
    EXPECT_EQ(obj->y(), -50);
    EXPECT_EQ(obj->x(), 10);
    frames(15);
    EXPECT_EQ(obj->alpha(), 0);  // still waiting
    frames(15);
    EXPECT_EQ(obj->alpha(), 1);
    EXPECT_EQ(obj->scaleY(), 1);
    EXPECT_EQ(obj->y(), 20);
    EXPECT_EQ(log, std::vector<std::string>{"in"});
}

TEST_F(TweenerTest, ZeroDurationCompletesOnTheNextTick) {
    tweener.to(obj, 0, {{Prop::X, 10}}, {.onComplete = note("done")});
    EXPECT_EQ(obj->x(), 0);  // nothing runs inside the call that made it
    EXPECT_TRUE(log.empty());
    frames(1);
    EXPECT_EQ(obj->x(), 10);
    EXPECT_EQ(log, std::vector<std::string>{"done"});

    tweener.to(obj, 0, {{Prop::X, 20}}, {.delay = 0.1, .onComplete = note("delayed")});
    frames(2);
    EXPECT_EQ(obj->x(), 10);
    frames(1);
    EXPECT_EQ(obj->x(), 20);
}

TEST_F(TweenerTest, ATweenMadeDuringATickStartsOnTheNextTick) {
    tweener.delayedCall(60, note("keeps the tweener ticking"));
    // Made by an input handler, which runs earlier in the same tick as the tweens;
    // a later handler of that tick still moves the object before the tween reads it.
    int made = 0;
    std::vector<double> steps;
    clock.addFrameHandler(Scheduler::Phase::Input, run([&] {
                              if (made++) return;
                              tweener.to(obj, 2, {{Prop::X, 10}},
                                         {.ease = Ease::Linear, .useFrames = true,
                                          .onUpdate = run([&] { steps.push_back(obj->x()); })});
                          }));
    clock.addFrameHandler(Scheduler::Phase::EnterFrame, run([&] {
                              if (made == 1) obj->setX(4);
                          }));
    frames(1);
    EXPECT_TRUE(steps.empty());
    frames(2);
    EXPECT_EQ(steps, (std::vector<double>{7, 10}));
}

TEST_F(TweenerTest, DestroyedTargetStopsAndGoneOwnersAreNotCalled) {
    auto card = std::make_shared<Sprite>();
    tweener.to(card, 1, {{Prop::X, 100}}, {.onUpdate = note("update"), .onComplete = note("done")});
    tweener.to(card, 1, {{Prop::Alpha, 0}}, {.delay = 2, .onComplete = note("waiting")});
    frames(5);
    const auto updates = log.size();
    const DisplayObject* gone = card.get();
    card.reset();
    frames(120);
    EXPECT_EQ(log.size(), updates);
    EXPECT_FALSE(tweener.isTweening(gone));
    EXPECT_EQ(tweener.size(), 0u);

    // The callbacks' owner goes: the tween still runs to its end, silently.
    log.clear();
    auto screen = std::make_shared<Object>();
    tweener.to(obj, 0.5, {{Prop::X, 100}},
               {.onUpdate = Callback::keyed(screen.get(), this, [&] { log.push_back("update"); }),
                .onComplete = Callback::keyed(screen.get(), this, [&] { log.push_back("done"); })});
    screen.reset();
    frames(20);
    EXPECT_EQ(obj->x(), 100);
    EXPECT_TRUE(log.empty());
}

TEST_F(TweenerTest, BadInputIsContained) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(tweener.to(static_cast<DisplayObject*>(nullptr), 1, {{Prop::X, 1}}), 0u);
    EXPECT_EQ(tweener.from(std::shared_ptr<Sprite>(), 1, {{Prop::X, 1}}), 0u);
    tweener.killTweensOf(static_cast<DisplayObject*>(nullptr));
    EXPECT_FALSE(tweener.isTweening(static_cast<DisplayObject*>(nullptr)));

    // NaN duration and negative delay read as 0; a NaN end value is skipped.
    tweener.to(obj, nan, {{Prop::X, nan}, {Prop::Y, 7}}, {.delay = -3, .onComplete = note("nan")});
    frames(1);
    EXPECT_EQ(obj->x(), 0);
    EXPECT_EQ(obj->y(), 7);
    EXPECT_EQ(log, std::vector<std::string>{"nan"});

    // A tint amount beyond 1 is a full tint; a path point that is not finite is ignored;
    // a property outside the known set is skipped.
    tweener.to(obj, 0.1,
               {{Prop::Tint, 5}, {Prop::X, 30}, {static_cast<Prop>(99), 1}},
               {.tintColor = 0xFF00FF, .bezierThrough = Point{inf, 0}});
    frames(1);
    EXPECT_TRUE(std::isfinite(obj->x()));
    frames(5);
    EXPECT_EQ(obj->colorTransform(), ColorTransform::tint(0xFF00FF, 1));
    EXPECT_EQ(obj->x(), 30);

    // An endless tween never completes and never breaks the others.
    tweener.to(obj, inf, {{Prop::Rotation, 90}}, {.onComplete = note("never")});
    frames(300);
    EXPECT_EQ(obj->rotation(), 0);
    EXPECT_TRUE(tweener.isTweening(obj));
    EXPECT_EQ(log.size(), 1u);
}

TEST(TweenerMain, SurvivesAResetOfTheClock) {
    auto& clock = Scheduler::main();
    auto& tweener = Tweener::main();
    clock.reset();
    auto owner = std::make_shared<Object>();
    std::vector<std::string> log;
    auto obj = std::make_shared<Sprite>();
    tweener.to(obj, 1, {{Prop::X, 100}},
               {.onComplete = Callback::keyed(owner.get(), &log, [&] { log.push_back("old"); })});
    clock.runFrames(5);
    EXPECT_TRUE(tweener.isTweening(obj));

    // A reset wipes the clock and our frame handler with it; what was pending is dropped.
    clock.reset();
    EXPECT_FALSE(tweener.isTweening(obj));
    tweener.to(obj, 0.5, {{Prop::Y, 10}},
               {.onComplete = Callback::keyed(owner.get(), &log, [&] { log.push_back("new"); })});
    clock.runFrames(60);
    EXPECT_EQ(obj->y(), 10);
    EXPECT_EQ(log, std::vector<std::string>{"new"});
    clock.reset();
}

TEST_F(TweenerTest, ControlPointAtTheStartKeepsTheSlideStraight) {
    // A section slides from its centre straight down with the control point at the centre.
    obj->setPosition(100, 100);
    tweener.to(obj.get(), 1.0, {{Prop::X, 100}, {Prop::Y, 1300}}, {.ease = Ease::Linear, .bezier = Point{100, 100}});
    double minY = 100, lastY = 100;
    bool monotonic = true;
    for (int i = 0; i < 40; ++i) {
        frames(1);
        EXPECT_DOUBLE_EQ(obj->x(), 100);
        monotonic = monotonic && obj->y() >= lastY;
        lastY = obj->y();
        minY = std::min(minY, obj->y());
    }
    EXPECT_TRUE(monotonic);
    EXPECT_DOUBLE_EQ(minY, 100);
    EXPECT_DOUBLE_EQ(obj->y(), 1300);
}

// A screen's work ends when it leaves: what it scheduled is dropped, what it
// was moving gets where it was going and completes, and nothing made while it
// is away runs.
TEST_F(TweenerTest, WorkOfAClosedScopeEnds) {
    WorkScope screen;
    Tweens tweens(tweener, WorkGuard().within(screen));
    tweens.delayedCall(0.5, note("step"));
    tweens.to(obj, 1, {{Prop::X, 100}}, {.onComplete = note("moved")});
    frames(3);
    EXPECT_GT(obj->x(), 0);
    EXPECT_LT(obj->x(), 100);

    screen.close();
    EXPECT_FALSE(tweener.isTweening(obj));
    Tweens whileAway(tweener, WorkGuard().within(screen));
    whileAway.delayedCall(0, note("made while away"));
    whileAway.to(obj, 1, {{Prop::Y, 50}});
    frames(1);
    EXPECT_EQ(obj->x(), 100);
    EXPECT_EQ(log, std::vector<std::string>{"moved"});
    frames(60);
    EXPECT_EQ(obj->y(), 50) << "a tween made while closed finishes at once too";
    EXPECT_EQ(log, std::vector<std::string>{"moved"});
    EXPECT_EQ(tweener.size(), 0u);

    // Open again: new work runs, the old stays ended.
    screen.open();
    Tweens(tweener, WorkGuard().within(screen)).delayedCall(0.1, note("back"));
    frames(4);
    EXPECT_EQ(log, (std::vector<std::string>{"moved", "back"}));
}

TEST_F(TweenerTest, ARenewedScopeLetsOnlyTheNewestStepRun) {
    WorkScope section, flow;
    auto step = [&](const char* name, double delay) {
        flow.renew();
        Tweens(tweener, WorkGuard().within(section).within(flow)).delayedCall(delay, note(name));
    };
    step("first", 0.2);
    step("second", 0.5);
    frames(20);
    EXPECT_EQ(log, std::vector<std::string>{"second"});
    // The outer scope ends the inner one's work as well.
    step("third", 0.2);
    section.close();
    frames(20);
    EXPECT_EQ(log, std::vector<std::string>{"second"});
}

TEST(WorkScopeTest, GuardedCallbacksOnTheSchedulerEndWithTheirScope) {
    Scheduler clock;
    auto owner = std::make_shared<Object>();
    WorkScope scope;
    int ran = 0;
    auto cb = Callback::keyed(owner.get(), &ran, [&] { ++ran; }).within(WorkGuard().within(scope));
    clock.callLater(10, cb);
    clock.callEvery(10, cb);
    clock.advance(25);
    EXPECT_EQ(ran, 3);
    scope.close();
    EXPECT_FALSE(cb.alive());
    clock.advance(100);
    EXPECT_EQ(ran, 3);
    cb();
    EXPECT_EQ(ran, 3);
}
