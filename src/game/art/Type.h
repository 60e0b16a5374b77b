#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "game/art/Palette.h"
#include "platform/display/Geometry.h"
#include "platform/text/TextField.h"

// Type of the game: one bold geometric family in a few sizes.
namespace game::art {

struct TextStyle {
    double size = 20;
    palette::Color color = palette::slate;
    bool bold = true;
    platform::TextAlign align = platform::TextAlign::Left;
    double letterSpacing = 0;
};

inline constexpr TextStyle TITLE{34, palette::slate, true, platform::TextAlign::Center, 0.5};
inline constexpr TextStyle CAPTION{24, palette::white, true, platform::TextAlign::Center, 0.5};
inline constexpr TextStyle BODY{20, palette::slate, false, platform::TextAlign::Left, 0};
inline constexpr TextStyle LABEL{18, palette::slate, true, platform::TextAlign::Left, 0.3};

platform::TextFormat format(const TextStyle& s);

// A non-selectable text field with its box at (x, y, w, h).
std::shared_ptr<platform::TextField> textField(const std::string& name, const TextStyle& style, double x, double y,
                                               double w, double h, bool multiline = false);
// The same with its box given as a rectangle.
std::shared_ptr<platform::TextField> textField(const std::string& name, const TextStyle& style,
                                               const platform::Rect& box, bool multiline = false);

// Sets `text`, shrinking the font (down to `minSize`) until one line fits the box width.
void setFittedText(platform::TextField& field, std::string_view text, double maxSize, double minSize);

// The text's natural one-line width in a style.
double measure(std::string_view text, const TextStyle& style);

// Moves the field so its text sits vertically centred on `cy`.
void centerTextOn(platform::TextField& field, double cy);

}  // namespace game::art
