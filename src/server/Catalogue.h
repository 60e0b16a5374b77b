#pragma once

#include <array>
#include <string_view>

namespace server {

// The six language codes the game speaks, in its own order.
inline constexpr std::array<std::string_view, 6> kLanguages{"en", "es", "fr", "pt", "de", "it"};

inline bool isLanguage(std::string_view code) {
    for (auto l : kLanguages)
        if (l == code) return true;
    return false;
}

// Category ids 1..3 and the subcategory ids each of them holds.
inline bool isCategory(long long id) { return id >= 1 && id <= 3; }

inline bool isSubcategoryOf(long long category, long long sub) {
    switch (category) {
        case 1: return sub >= 4 && sub <= 9;    // places
        case 2: return sub >= 10 && sub <= 12;  // entertainment
        case 3: return sub >= 13 && sub <= 19;  // society
        default: return false;
    }
}

}  // namespace server
