#pragma once

#include <array>
#include <cstdint>

// The game's one palette: every symbol takes its colours from here.
namespace game::art::palette {

using Color = std::uint32_t;

inline constexpr Color blue = 0x1651D8;
inline constexpr Color green = 0x009900;
inline constexpr Color red = 0xEE0000;
inline constexpr Color lightBlue = 0x66CCFF;
inline constexpr Color lightGreen = 0x66CC00;
inline constexpr Color orange = 0xFF9900;
inline constexpr Color purple = 0x990099;
inline constexpr Color pink = 0xFF3399;
inline constexpr Color yellow = 0xFFCC00;
// The nine bright title colours, in the order the main menu cycles them.
inline constexpr std::array<Color, 9> titleColors = {blue, green, red, lightBlue, lightGreen,
                                                     orange, purple, pink, yellow};

// Text and ink.
inline constexpr Color slate = 0x30445C;
inline constexpr Color slateDark = 0x1F2D3F;
inline constexpr Color slateSoft = 0x7D8DA3;
inline constexpr Color slateFaint = 0xC9D3DF;

// Surfaces.
inline constexpr Color white = 0xFFFFFF;
inline constexpr Color paper = 0xF6F9FC;  // cards' inner panels
inline constexpr Color sky = 0x9FECFF;    // the cards' fly-away tint
inline constexpr Color skyLight = 0xDDF7FF;
inline constexpr Color skyDeep = 0x3FB6E8;
inline constexpr Color shadow = 0x1D3550;  // soft shadows, used at low opacity

// Skin of the mascot hand.
inline constexpr Color skin = 0xFFD2A8;
inline constexpr Color skinShade = 0xF0A97A;
inline constexpr Color blush = 0xFF8FA3;

// The share sites' own colours, so a player knows each round button at a glance.
namespace site {
inline constexpr Color facebook = 0x3B5998;
inline constexpr Color twitter = 0x1DA1F2;
inline constexpr Color tumblr = 0x35465C;
inline constexpr Color stumble = 0xEB4924;
inline constexpr Color google = 0xDD4B39;
inline constexpr Color digg = 0x2D2D2D;
inline constexpr Color bebo = 0xE0393E;
inline constexpr Color orkut = 0xD31E8C;
inline constexpr Color reddit = 0xFF4500;
inline constexpr Color delicious = 0x3399FF;
inline constexpr Color myspace = 0x313131;
}  // namespace site

// A colour scaled towards black (f < 1) or white (f > 1).
constexpr Color shade(Color c, double f) {
    auto ch = [&](int s) {
        double v = double((c >> s) & 0xFF);
        v = f <= 1 ? v * f : v + (255 - v) * (f - 1);
        if (v < 0) v = 0;
        if (v > 255) v = 255;
        return Color(v + 0.5) << s;
    };
    return ch(16) | ch(8) | ch(0);
}

}  // namespace game::art::palette
