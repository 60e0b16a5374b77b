#pragma once

#include <array>
#include <memory>

#include "platform/display/MovieClip.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"

// The mascot hand: a friendly cartoon hand with a face, in a blue cuff.
namespace game::art::hand {

// Frames of the hand's own timeline.
inline constexpr int FRAMES = 6;
inline constexpr int REST = 1;
inline constexpr int POINT = 2;
inline constexpr int WAIT = 3;
inline constexpr int FIRST_IDLE = 3;
inline constexpr int LAST_IDLE = 6;

// Drawn with its wrist at the origin, reaching up: about 120 wide and 170 high.
inline constexpr double HEIGHT = 170;

// Fills `clip` with the six frames; each frame holds one animation clip as its
// first child, which plays from its start when its frame is entered.
void build(platform::MovieClip& clip);

// The hand's drawing alone (parts named palm, thumb, f1..f4, eyeL, eyeR, cuff).
std::shared_ptr<platform::Sprite> body();

// The moving parts of a body, for the scripts that pose it.
struct Parts {
    platform::Sprite* body = nullptr;
    platform::Shape* thumb = nullptr;
    std::array<platform::Shape*, 4> fingers{};
    platform::Shape* eyeL = nullptr;
    platform::Shape* eyeR = nullptr;
    platform::Shape* smile = nullptr;
};

// The resting pose: the thumb turned in and the fingers fanned out a little.
inline constexpr double THUMB_REST = -58;
inline constexpr std::array<double, 4> FINGER_REST = {-8, -2, 3, 10};

Parts partsOf(platform::Sprite& body);
// Puts every part back in the resting pose.
void neutral(Parts& p);

}  // namespace game::art::hand
