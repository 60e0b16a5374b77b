#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "game/art/Shapes.h"
#include "platform/display/MovieClip.h"

// The play screen's small panels (loading, no riddle, no hint points), its
// badges and its confetti. Each builder fills the clip it is given with the
// named children its game class expects; game objects among them (the
// loading hand, buttons, the section's panels) are made by the game class
// and only placed here.
namespace game::art::play {

// A raised, glossy rounded panel redrawn (not stretched) when its size is
// set; its origin is its left edge, or the middle of its top when centred.
struct PanelLook {
    double width;
    double height;
    double radius;
    Color face;
    Color lip;
    bool centred = false;
};
std::shared_ptr<ResizableShape> glossyPanel(const PanelLook& look);

// A placed child's name with its number: "f" and 2 give "f2".
inline std::string numbered(std::string_view prefix, int n) {
    std::string out(prefix);
    out += std::to_string(n);
    return out;
}

// `bg`, the text `loadingTolvo` and `dots`; the waiting `hand` goes between the backing and the text.
void buildLoadTolvo(platform::MovieClip& panel, const std::shared_ptr<platform::DisplayObject>& hand);
// `bg`, the text `box` and the button `bRetry`, which the art dresses.
void buildNoTolvo(platform::MovieClip& panel, const std::shared_ptr<platform::MovieClip>& retry);
// `background`, `bulb`, the text `box1` and the button `bClose`, which the art dresses.
void buildNoHintPoints(platform::MovieClip& panel, const std::shared_ptr<platform::MovieClip>& close);

// The play section's game objects, placed by the art.
struct PlayParts {
    std::shared_ptr<platform::DisplayObject> drawTolvo;
    std::shared_ptr<platform::DisplayObject> loadingTolvo;
    std::shared_ptr<platform::DisplayObject> noTolvo;
    std::shared_ptr<platform::DisplayObject> noHintPoints;
};
// Stacks drawTolvo, loadingTolvo, noTolvo, then the art's own confettiHolder,
// multiplier and timeStamp badges, then noHintPoints.
void buildPlayProcess(platform::MovieClip& section, const PlayParts& parts);

// A confetti piece's `shapes`: four frames, one white shape each.
void buildSquareConfetti(platform::MovieClip& piece);
// A burst's `guide`, seen only while laying out.
void buildConfetti(platform::MovieClip& burst);

}  // namespace game::art::play
