/*
 * Moves one piece of confetti from launch to landing. The constructor draws its random motion,
 * shape and colour and starts a frame handler; the piece waits out its delay, flies up, then falls
 * with a growing sway. Passing END_Y or leaving the stage both lead to end, which stops the ticks
 * and tells the burst.
 */
#include "game/sections/play/SquareConfetti.h"

#include <array>
#include <cmath>

#include "game/art/PlayArt.h"
#include "game/sections/play/Confetti.h"
#include "platform/core/Random.h"

namespace game {

using platform::Event;
using platform::Scheduler;

namespace {
constexpr std::array<std::uint32_t, 4> COLORS = {0xE64B9C, 0x4BAB88, 0xFAC800, 0x91C8FF};
}

SquareConfetti::SquareConfetti(double n) {
    art::play::buildSquareConfetti(*this);
    auto& rnd = platform::Random::main();
    vy = -15 - n * rnd.next();
    vx = -7 + 24 * rnd.next();
    swayPeriod = 500 + std::round(1000 * rnd.next());
    swayAmplitude = std::round(15 + 15 * rnd.next());
    delay = static_cast<int>(std::ceil(2 * rnd.next()));
    spin = std::ceil(4 * rnd.next());
    // The lower bound covers a draw of exactly 0, which would give frame 0, while movie clip
    // frames start at 1.
    const int frame = std::max(1, static_cast<int>(std::ceil(4 * rnd.next())));
    color = COLORS[static_cast<std::size_t>(std::min(3, static_cast<int>(4 * rnd.next())))];
    shapes_ = child<platform::MovieClip>("shapes");
    if (auto* shapes = shapes_) {
        shapes->gotoAndStop(frame);
        // The colour replaces the shape's own; its transparency stays.
        platform::ColorTransform ct;
        ct.redMultiplier = ct.greenMultiplier = ct.blueMultiplier = 0;
        // Each channel is a byte of the colour: 0xFAC800 gives offsets of 250, 200 and 0.
        ct.redOffset = (color >> 16) & 0xFF;
        ct.greenOffset = (color >> 8) & 0xFF;
        ct.blueOffset = color & 0xFF;
        shapes->setColorTransform(ct);
    }
    setMouseEnabled(false);
    setMouseChildren(false);
    task_ = Scheduler::main().addFrameHandler(Scheduler::Phase::EnterFrame, platform::Callback(this, &SquareConfetti::onFrame));
    addEventListener(Event::REMOVED_FROM_STAGE, this, &SquareConfetti::onRemoved);
}

SquareConfetti::~SquareConfetti() { stopTicks(); }

void SquareConfetti::setBurst(Confetti* burst) {
    burst_ = burst;
    // The raw pointer is used for the call and the weak reference tells whether the burst still
    // exists.
    burstRef_ = platform::WeakRef(burst);
}

void SquareConfetti::stopTicks() {
    if (task_) Scheduler::main().removeFrameHandler(task_);
    task_ = 0;
}

void SquareConfetti::onFrame() {
    // Frames spent off the stage don't count towards the delay.
    if (ended_ || !stage()) return;
    if (!moving_) {
        if (++frameCounter > delay) moving_ = true;
        return;
    }
    vy += gravity;
    auto* shapes = shapes_;
    // Negative vy is upward, so this begins once the piece has passed its peak.
    if (vy > 0) {
        if (gravity > 1) gravity -= 0.1;
        if (swayFactor < 1) swayFactor += 0.05;
        if (shapes)
            shapes->setX(swayFactor * std::sin(Scheduler::main().now() / swayPeriod) * swayAmplitude);
    }
    if (shapes) shapes->setRotation(shapes->rotation() + spin);
    setY(y() + vy);
    setX(x() + vx);
    if (y() > END_Y) end();
}

void SquareConfetti::onRemoved() { end(); }

void SquareConfetti::end() {
    if (ended_) return;
    // Set before the burst is told, so a removal during that call returns at once instead of
    // counting the piece twice.
    ended_ = true;
    moving_ = false;
    stopTicks();
    setVisible(false);
    // Each piece counts down its burst once, however it ended.
    if (burst_ && !burstRef_.expired()) {
        auto* b = burst_;
        burst_ = nullptr;
        b->pieceEnded();
    }
}

}  // namespace game
