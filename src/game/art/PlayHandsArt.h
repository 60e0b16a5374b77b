#pragma once

#include <memory>

#include "platform/display/MovieClip.h"

// The mascot's reactions on the answer and result panels, and the hand that
// points at the answer field.
namespace game::art::play {

// Frames at which each reaction signals "complete" on its hand and stops.
inline constexpr int FAILURE_COMPLETE[5] = {33, 32, 36, 23, 45};
inline constexpr int SUCCESS_COMPLETE[3] = {27, 20, 30};
inline constexpr int FAILURE_FIRST_FRAME = 7;  // failure reactions on frames 7 to 11
inline constexpr int SUCCESS_FIRST_FRAME = 4;  // success reactions on frames 4 to 6
// The answer panel's hand: rests on frames 1 to 6, a failure reaction on each of 7 to 11.
std::shared_ptr<platform::MovieClip> failureHand();
// The result panel's hand: rests on frames 1 to 3, a success reaction on each of 4 to 6.
std::shared_ptr<platform::MovieClip> successHand();
// A hand pointing at the answer field: frame 1 rests unseen; played from there
// it comes in, taps twice and goes, back on frame 1.
std::shared_ptr<platform::MovieClip> pointingHand();

}  // namespace game::art::play
