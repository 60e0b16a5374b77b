#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace riddle {

// The packed form of a drawing string: "ZLIB:" + Base64 of its zlib stream.
struct PackedDrawing {
    static constexpr std::string_view PREFIX = "ZLIB:";
    // Inflating stops beyond this: a drawing string is a few tens of KiB.
    static constexpr std::size_t MAX_UNPACKED = 4u << 20;

    // Tells the forms apart by the first five characters (case-sensitive).
    static bool isPacked(std::string_view drawing);

    // Packs at the best compression level, so the text starts "ZLIB:eN". A large
    // drawing is deflated in up to `threads` pieces side by side (0: one per
    // core, at most 8), joined into one stream.
    static std::string pack(std::string_view drawing, unsigned threads = 0);

    // The drawing string of either form; nullopt for a damaged packed drawing
    // (bad zlib data, output over MAX_UNPACKED, or not UTF-8), with `error` set.
    static std::optional<std::string> unpack(std::string_view drawing, std::string* error = nullptr);
};

}  // namespace riddle
