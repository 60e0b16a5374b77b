#pragma once

#include <cstdint>

#include "platform/core/Scheduler.h"
#include "platform/display/MovieClip.h"

namespace game {

// A seven-digit rolling counter: the shown value counts up towards the target
// by SPEED a frame; a lower target is reached at once on the next frame.
class Score : public platform::MovieClip {
public:
    static constexpr int NUM_DIGITS = 7;
    static constexpr int SPEED = 2;

    Score();
    ~Score() override;

    void setInitScore(int amount);
    void setScore(int amount);
    void add(int amount);

    int totalScore() const { return _totalScore; }
    int displayScore() const { return _displayScore; }
    bool counting() const { return step_ != 0; }

    // The seven characters the digits show for a value.
    static std::string digitsFor(int value);

private:
    void startCounting();
    void count();
    void draw();

    int _totalScore = 0;
    int _displayScore = 0;
    platform::Scheduler::TaskId step_ = 0;
};

}  // namespace game
