#pragma once

#include <string_view>
#include <vector>

#include "game/Constants.h"

namespace game::art {

// The words drawn on the captioned buttons, one per language index
// (en, es, fr, pt, de, it); a button shows the caption of Data::lan on frame lan + 1.
class Captions {
public:
    static constexpr int LANGUAGE_COUNT = Constants::LANGUAGE_COUNT;

    // The caption of `buttonName` in language `lan`; English for an index
    // outside 0..5, empty for a button without a caption.
    static std::string_view text(std::string_view buttonName, int lan);
    static bool has(std::string_view buttonName);
    // Every captioned button's name, in table order.
    static std::vector<std::string_view> names();
};

}  // namespace game::art
