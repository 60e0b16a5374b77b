#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace game {

struct SwatchColor {
    std::uint32_t color;  // 0xRRGGBB
    const char* name;
};

// The compiled-in configuration: scoring, languages, palette, categories.
struct Constants {
    static constexpr int BASE_POINTS = 50;
    static constexpr int BONUS_TIME = 50;
    static constexpr int HINT_COST = 10;
    static constexpr double CARD_DRAW_TIME = 1.2;
    static constexpr int MAX_TOLVO_HISTORY = 1000;

    static constexpr int LANGUAGE_COUNT = 6;
    // Indexed by the language index (Data::lan).
    static const std::array<std::string, LANGUAGE_COUNT> lanArray;
    static const std::array<std::string, LANGUAGE_COUNT> lanLabelsArray;

    static const std::array<SwatchColor, 18> swatches;

    // The category table: <data><category id><name lang>..</name><subcategories>
    // <sub id><name lang>..</name></sub>..</subcategories></category>..</data>
    static const char* const categoriesXML;

    // Language index of a code, or -1.
    static int languageIndex(const std::string& code);
};

}  // namespace game
