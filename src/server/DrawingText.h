#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace server {

// Checks of the riddle drawing text: the plain form (cards "X", strokes "B",
// colour "A" points, points "x,y" joined by ":") and the packed form
// ("ZLIB:" + Base64 of the zlib stream of the plain text).
struct DrawingText {
    static constexpr std::size_t kMaxPlainBytes = 2u << 20;
    static constexpr int kMaxCards = 4;
    static constexpr long kMaxCoordinate = 100000;  // far off any card, still sane

    // True when `plain` follows the grammar exactly.
    static bool isValidPlain(std::string_view plain);
    // The plain text of a packed drawing; nullopt when it does not unpack
    // or unpacks to more than kMaxPlainBytes.
    static std::optional<std::string> unpack(std::string_view packed);
    // Either form, valid.
    static bool isValid(std::string_view drawing);

    static std::string base64Decode(std::string_view text);
};

}  // namespace server
