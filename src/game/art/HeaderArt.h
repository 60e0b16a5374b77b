#pragma once

#include <memory>
#include <string>

#include "platform/display/MovieClip.h"

namespace game {
class Header;
class BotonesHeader;
class InfoHeader;
class MultiLanguageButton;
}  // namespace game

// The header bar: a white bar with a rainbow edge, the fold-out menu of round
// buttons at the left, the buffering light and the score box.
namespace game::art::header {

inline constexpr double BAR_HEIGHT = 60;
// Frames of the buffering light.
inline constexpr int LIGHT_IDLE = 1;
inline constexpr int LIGHT_LOADING = 2;
inline constexpr int LIGHT_ERROR = 3;
// The score box's natural width (the layout centres a box of this size).
inline constexpr double INFO_WIDTH = 365;

void buildHeader(Header& header);
void buildBotones(BotonesHeader& menu);
void buildInfo(InfoHeader& info);

// One round menu button of the header, its top-left at its origin.
std::shared_ptr<MultiLanguageButton> roundButton(const std::string& name);

}  // namespace game::art::header
