/*
 * Shows a score as digit clips that count up to their target. setScore and add change the target
 * and start a frame step, count moves the shown value towards it and removes the step on arrival,
 * while setInitScore shows a value at once.
 */
#include "game/header/Score.h"

#include <limits>
#include <string>

#include "game/art/WidgetArt.h"

namespace game {

using platform::Scheduler;

Score::Score() {
    art::widgets::buildScore(*this, NUM_DIGITS);
    draw();
}

Score::~Score() {
    if (step_) Scheduler::main().removeFrameHandler(step_);
}

std::string Score::digitsFor(int value) {
    // A counter of digits has no minus sign.
    std::string s = std::to_string(value < 0 ? 0 : value);
    while (s.size() < NUM_DIGITS) s = "0" + s;
    return s.substr(0, NUM_DIGITS);
}

void Score::setInitScore(int amount) {
    _totalScore = amount;
    _displayScore = amount;
    draw();
}

void Score::setScore(int amount) {
    _totalScore = amount;
    startCounting();
}

void Score::add(int amount) {
    // Added in a wider type and then held to the int limits, since signed overflow is undefined.
    long long t = static_cast<long long>(_totalScore) + amount;
    if (t > std::numeric_limits<int>::max()) t = std::numeric_limits<int>::max();
    if (t < std::numeric_limits<int>::min()) t = std::numeric_limits<int>::min();
    _totalScore = static_cast<int>(t);
    startCounting();
}

void Score::startCounting() {
    // One step is enough: count reads the target each frame, so a running count picks up a new
    // one.
    if (step_) return;
    step_ = Scheduler::main().addFrameHandler(Scheduler::Phase::EnterFrame, platform::Callback(this, &Score::count));
}

void Score::count() {
    long long next = static_cast<long long>(_displayScore) + SPEED;
    // A target below the shown value is reached in a single frame, without counting down.
    _displayScore = next > _totalScore ? _totalScore : static_cast<int>(next);
    draw();
    if (_displayScore == _totalScore) {
        Scheduler::main().removeFrameHandler(step_);
        step_ = 0;
    }
}

void Score::draw() {
    // Digit 0 is on frame 1, so a 7 shows frame 8.
    std::string s = digitsFor(_displayScore);
    for (int i = 0; i < NUM_DIGITS; ++i)
        if (auto* d = child<platform::MovieClip>("digit" + std::to_string(i + 1)))
            d->gotoAndStop(s[static_cast<std::size_t>(i)] - '0' + 1);
}

}  // namespace game
