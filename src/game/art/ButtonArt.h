#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/art/Shapes.h"
#include "platform/display/MovieClip.h"

namespace game {
class MultiLanguageButton;
class AudioButton;
}  // namespace game

// Buttons: chunky pills with white captions, round icon buttons, the sound switch.
namespace game::art::button {

inline constexpr double PILL_HEIGHT = 56;
using IconFn = std::function<void(Graphics& g, double cx, double cy, double size)>;

// A backing with frames "_up", "_over" and "_down", its top-left at (x, y).
std::shared_ptr<platform::MovieClip> pillBase(double x, double y, double w, double h, Color c);
std::shared_ptr<platform::MovieClip> circleBase(double cx, double cy, double r, Color c);

// A pill centred on its origin with the caption of `name` on frame lan + 1.
std::shared_ptr<MultiLanguageButton> caption(const std::string& name, Color c, double minWidth = 150,
                                              double height = PILL_HEIGHT);
// A round button centred on its origin, with a white pictogram.
std::shared_ptr<MultiLanguageButton> round(const std::string& name, Color c, double radius, const IconFn& icon);

// The sound switch: frame 1 on, frame 2 off; `base` takes the taps.
void buildAudioButton(AudioButton& b);

}  // namespace game::art::button
