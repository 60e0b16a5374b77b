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

    // The same look in another size, colour or spacing (sizes that follow a button's or badge's).
    constexpr TextStyle sized(double s) const {
        TextStyle t = *this;
        t.size = s;
        return t;
    }
    constexpr TextStyle inColor(palette::Color c) const {
        TextStyle t = *this;
        t.color = c;
        return t;
    }
    constexpr TextStyle spaced(double s) const {
        TextStyle t = *this;
        t.letterSpacing = s;
        return t;
    }
};

namespace styles {
constexpr platform::TextAlign C = platform::TextAlign::Center;
constexpr platform::TextAlign R = platform::TextAlign::Right;
}  // namespace styles

// Every text field of the game takes one of these by name.
inline constexpr TextStyle TITLE{.size = 34, .align = styles::C, .letterSpacing = 0.5};
inline constexpr TextStyle CAPTION{.size = 24, .color = palette::white, .align = styles::C, .letterSpacing = 0.5};
inline constexpr TextStyle BODY{.size = 20, .bold = false};
inline constexpr TextStyle LABEL{.size = 18, .letterSpacing = 0.3};

// Buttons and badges: sized to the button that holds them.
inline constexpr TextStyle BUTTON_CAPTION{.size = 24, .color = palette::white, .align = styles::C, .letterSpacing = 0.8};
inline constexpr TextStyle DIGIT{.size = 30, .color = palette::white, .align = styles::C};
inline constexpr TextStyle DROP_DOWN{.size = 24, .bold = false};
inline constexpr TextStyle SMALL_CAPTION{.size = 15, .align = styles::C, .letterSpacing = 0.2};

// The tutorial's bubble.
inline constexpr TextStyle BUBBLE_TEXT{.size = 20, .align = styles::C};

// Start-up, the trophy banner.
inline constexpr TextStyle SPLASH_WORD{.size = 58, .align = styles::C, .letterSpacing = 1};
inline constexpr TextStyle SPLASH_STUDIO{.size = 20, .color = palette::slateSoft, .align = styles::C, .letterSpacing = 8};
inline constexpr TextStyle PUBLISHER_WORD{.size = 26, .color = palette::white, .align = styles::C, .letterSpacing = 10};
inline constexpr TextStyle BANNER_KICKER{.size = 17, .color = palette::orange, .letterSpacing = 0.6};
inline constexpr TextStyle BANNER_NAME{.size = 22};

// The language screen, the main menu, the header.
inline constexpr TextStyle LANGUAGE_NAME{.size = 21, .align = styles::C, .letterSpacing = 0.4};
inline constexpr TextStyle LANGUAGE_NATIVE{.size = 15, .color = palette::slateSoft, .bold = false, .align = styles::C,
                                           .letterSpacing = 0.2};
inline constexpr TextStyle MENU_TITLE{.size = 36, .align = styles::C, .letterSpacing = 1};
inline constexpr TextStyle FOOT_LABEL{.size = 13, .color = palette::red, .align = styles::C, .letterSpacing = 0.2};
inline constexpr TextStyle FOOT_COUNT{.size = 25, .color = palette::blue, .align = styles::C, .letterSpacing = 0.5};
inline constexpr TextStyle COUNTER{.size = 26, .letterSpacing = 0.5};

// The player's screens (stats, trophies, settings, about, My Tolvo, share).
inline constexpr TextStyle SCREEN_TITLE{.size = 36, .align = styles::C, .letterSpacing = 0.6};
inline constexpr TextStyle HEADING{.size = 30, .align = styles::C, .letterSpacing = 0.5};
inline constexpr TextStyle ROW_LABEL{.size = 22, .letterSpacing = 0.3};
inline constexpr TextStyle ROW_VALUE{.size = 26, .color = palette::blue, .align = styles::R, .letterSpacing = 0.3};
inline constexpr TextStyle NUMBER{.size = 30, .align = styles::C};
inline constexpr TextStyle ABOUT_TITLE{.size = 44, .color = palette::orange, .align = styles::C, .letterSpacing = 2};
inline constexpr TextStyle CREDIT{.size = 22, .color = palette::slateSoft, .align = styles::C, .letterSpacing = 0.5};
inline constexpr TextStyle THANKS{.size = 22, .bold = false, .align = styles::C};
inline constexpr TextStyle COLUMN_HEAD{.size = 15, .color = palette::slateSoft, .align = styles::C, .letterSpacing = 0.5};
inline constexpr TextStyle LIST_NAME{.size = 24, .letterSpacing = 0.3};
inline constexpr TextStyle LIST_COUNT{.size = 24, .color = palette::blue, .align = styles::C};
inline constexpr TextStyle LINK{.size = 22, .color = palette::blue, .align = styles::C};

// Playing: the panels, badges and bars of the play screen.
inline constexpr TextStyle ENTRY{.size = 26, .letterSpacing = 0.3};
inline constexpr TextStyle HINT_LETTERS{.size = 26, .color = palette::white};
inline constexpr TextStyle PERCENT{.size = 24, .color = palette::white, .align = styles::C, .letterSpacing = 0.5};
inline constexpr TextStyle CATEGORY{.size = 19, .color = palette::slateSoft, .letterSpacing = 0.3};
inline constexpr TextStyle SCORE_VALUE{.size = 28, .letterSpacing = 0.3};
inline constexpr TextStyle PANEL_TITLE{.size = 30, .color = palette::white, .align = styles::C, .letterSpacing = 1};
inline constexpr TextStyle BIG_ANSWER{.size = 46, .align = styles::C, .letterSpacing = 1};
inline constexpr TextStyle LOADING{.size = 30, .align = styles::C, .letterSpacing = 1};
inline constexpr TextStyle PLAY_NOTE{.size = 22, .align = styles::C, .letterSpacing = 0.3};
inline constexpr TextStyle MULTIPLIER{.size = 46, .color = palette::white, .align = styles::C};
inline constexpr TextStyle TIME_STAMP{.size = 24, .letterSpacing = 0.3};
inline constexpr TextStyle FILTER_ROW{.size = 21, .letterSpacing = 0.2};
inline constexpr TextStyle FILTER_LABEL{.size = 18, .letterSpacing = 0.4};

// Creating: the create bar and the three steps.
inline constexpr TextStyle BAR_TITLE{.size = 24, .color = palette::white, .letterSpacing = 0.3};
inline constexpr TextStyle PANEL_TEXT{.size = 26, .align = styles::C, .letterSpacing = 0.3};
inline constexpr TextStyle STEP_LABEL{.size = 20, .align = styles::C, .letterSpacing = 0.3};
inline constexpr TextStyle DRAW_HERE{.size = 40, .color = palette::slateFaint, .align = styles::C, .letterSpacing = 1};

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
