#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace riddle {

// What the game asks "Main/get_tolvos" for: a batch of riddles of one language
// and category, leaving out those the player has solved or reported.
struct BatchRequest {
    // Most ids a list may hold.
    static constexpr std::size_t MAX_IDS = 5000;

    std::string language;
    std::int64_t category = 0;
    bool safeMode = false;
    std::vector<std::int64_t> solved;
    std::vector<std::int64_t> reported;

    bool operator==(const BatchRequest&) const = default;

    // The argument list, by position: language, category id, "y" or "n" for safe
    // mode, 0 (a place kept for an offset), solved ids, reported ids, an empty list.
    // Of a list longer than MAX_IDS only the newest (last) MAX_IDS go.
    nlohmann::json arguments() const;
    // Reads an argument list of that layout; nullopt with `error` for wrong
    // types, too few arguments, a list over MAX_IDS or a safe mode other than "y" or "n".
    static std::optional<BatchRequest> read(const nlohmann::json& args, std::string& error);
};

}  // namespace riddle
