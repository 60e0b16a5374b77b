#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/art/Icons.h"
#include "game/art/Shapes.h"
#include "platform/display/MovieClip.h"

// Buttons: chunky pills with white captions, round icon buttons, the sound switch.
namespace game::art::button {

inline constexpr double PILL_HEIGHT = 56;
using icon::IconFn;

// A backing with frames "_up", "_over" and "_down", its top-left at (x, y).
std::shared_ptr<platform::MovieClip> pillBase(double x, double y, double w, double h, Color c);
std::shared_ptr<platform::MovieClip> circleBase(double cx, double cy, double r, Color c);
// The backing of a white card of w x h centred on its origin: on "_over" it
// rises `lift` under a sky tint of `overTint`, on "_down" it sinks `sink` onto
// pale sky over a shadow of `downShadow`.
std::shared_ptr<platform::MovieClip> cardBase(double w, double h, double r, double lift, double overTint, double sink,
                                              double downShadow);

// Fill a button the caller made (of any class): a pill centred on its origin
// with the caption of `name` on frame lan + 1, or a round button centred on
// `centre` with a white pictogram of `iconSize` (by default a little over the radius).
void fillCaption(platform::MovieClip& b, const std::string& name, Color c, double minWidth = 150,
                 double height = PILL_HEIGHT);
void fillRound(platform::MovieClip& b, Color c, double radius, const IconFn& icon, std::optional<double> iconSize = {},
               Point centre = {});

// A pill of a fixed size whose caption shrinks to fit it.
struct PillLook {
    Color color;
    double width;
    double height;
    double fontSize = 24;
};
// Names `b` and fills it with a pill of `look` whose top-left corner is at its
// origin and the caption of `name` on frame lan + 1.
void fillPill(platform::MovieClip& b, const std::string& name, const PillLook& look);

// The sound switch: frame 1 on, frame 2 off; its child `base` takes the taps.
void fillAudioSwitch(platform::MovieClip& b);

}  // namespace game::art::button
