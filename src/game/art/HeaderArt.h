#pragma once

#include <memory>
#include <string>

#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"

// The header bar: a white bar with a rainbow edge, the fold-out menu of round
// buttons at the left, the buffering light and the score box.
namespace game::art::header {

inline constexpr double BAR_HEIGHT = 60;
// The open menu's column: its first button on the band, the rest from here
// down, under the extra bars (filters, create) that hang below the band.
inline constexpr double MENU_COLUMN_TOP = 132;
inline constexpr double MENU_STEP = 70;
// Frames of the buffering light.
inline constexpr int LIGHT_IDLE = 1;
inline constexpr int LIGHT_LOADING = 2;
inline constexpr int LIGHT_ERROR = 3;
// The score box's natural width (the layout centres a box of this size).
inline constexpr double INFO_WIDTH = 365;

// The bar's own look: `background` (its width is the white bar's, the shadow
// not counted), `headerDecoration` and the buffering light `bufferStatus`.
void buildHeader(platform::Container& header);
// The score box: `cScore` and `cHintPoints`.
void buildInfo(platform::Container& info);
// Names `b` and gives it the look of that round menu button of the header
// (btMas, btMainMenu, btLanguage with its `flag`, ...), its top-left at its origin.
void fillRoundButton(platform::MovieClip& b, const std::string& name);
// The cover `tapa` behind the open menu, 100 x 100 (sized by the layout).
std::shared_ptr<platform::Sprite> cover();

}  // namespace game::art::header
