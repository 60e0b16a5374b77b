#pragma once

#include <string>
#include <string_view>

namespace riddle {

// Standard Base64 (RFC 4648 alphabet, "=" padding). Bytes travel in std::string.
struct Base64 {
    static std::string encode(std::string_view bytes);
    // Tolerant: characters outside the alphabet are skipped, an "=" in the
    // third or fourth place of a group ends decoding, a cut group keeps the
    // bytes it completed. Never fails.
    static std::string decode(std::string_view text);
};

}  // namespace riddle
