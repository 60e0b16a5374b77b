#pragma once

#include <memory>
#include <string>

#include "game/art/Palette.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/text/TextFormat.h"

// Small widgets: the scroller, the rolling score counter and the drop-down's look.
namespace game::art::widgets {

inline constexpr double SCROLLBAR_WIDTH = 14;
// `track` and `dragHandleMC`, the thumb at x 0.
void buildScrollbar(platform::Container& bar);

// digit1..digit<digits>, each a clip showing digit d on frame d + 1, left to right.
void buildScore(platform::Container& score, int digits);

// The drop-down's type: the game's family (the book weight), 24, slate.
platform::TextFormat comboFormat();
inline constexpr double COMBO_ROW_HEIGHT = 48;
inline constexpr int COMBO_ROW_COUNT = 10;
inline constexpr double COMBO_MARGIN = 5;
inline constexpr double COMBO_TEXT_LEFT = 10;
// The closed box of w x h: a white field with a chevron.
void drawComboBox(platform::Graphics& g, double w, double h, bool open);
// The open list's panel with its drop shadow, and one row's highlight.
void drawComboList(platform::Graphics& g, double w, double h);
void drawComboRow(platform::Graphics& g, double w, double h, bool highlighted, bool selected);

}  // namespace game::art::widgets
