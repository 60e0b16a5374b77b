#pragma once

#include "platform/core/Scheduler.h"
#include "platform/display/MovieClip.h"

namespace game {

class Confetti;

// One piece of confetti: rises, then falls ever more gently while it sways
// and spins, and ends below y 150.
class SquareConfetti : public platform::MovieClip {
public:
    static constexpr double END_Y = 150;

    explicit SquareConfetti(double n = 10);
    ~SquareConfetti() override;

    double vy;
    double vx;
    double gravity = 2;
    double swayPeriod;
    double swayAmplitude;
    double swayFactor = 0;
    int delay;
    double spin;
    int frameCounter = 0;
    std::uint32_t color;

    bool moving() const { return moving_; }
    bool ended() const { return ended_; }
    // Ends the piece (once): it stops, hides and tells its burst.
    void end();
    void setBurst(Confetti* burst);

private:
    void onFrame();
    void onRemoved();
    void stopTicks();
    bool moving_ = false;
    bool ended_ = false;
    // Looked up once: every frame moves it.
    platform::MovieClip* shapes_ = nullptr;
    Confetti* burst_ = nullptr;
    platform::WeakRef burstRef_;
    platform::Scheduler::TaskId task_ = 0;
};

}  // namespace game
