#pragma once

#include "platform/display/MovieClip.h"

// The filter bar under the header: `filterTitle` and `filterBackground`
// (backings redrawn to the widths they are given) and `filterOptions`, which
// holds the label `filterTolvos`, the indicators `f0` to `f2` and `fSafe`,
// the cover `tapa` and the pop-up `filterPopup` with its rows.
namespace game::art::play {

// The pop-up's width, and the reach of its pointer from its left edge up to
// the middle of the first indicator.
inline constexpr double FILTER_POPUP_WIDTH = 380;
inline constexpr double FILTER_POINTER_X = 18;
// The bar's top slips under the header; its content is centred on the part below.
inline constexpr double FILTER_BAR_HEIGHT = 58;
inline constexpr double FILTER_BAR_HIDDEN = 12;
void buildFilters(platform::MovieClip& bar);
// Sets a row's or an indicator's tick.
void setTick(platform::DisplayObject* indicatorOrRow, bool on);

}  // namespace game::art::play
