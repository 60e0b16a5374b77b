#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace game {

// Reading stored and received JSON without trusting it: each reader returns
// its default for a value of the wrong type, form or range.
namespace json_values {

using nlohmann::json;

// Nesting deeper than this is not data of ours (and would recurse when written).
constexpr int MAX_DEPTH = 64;

// Absent, null and NaN are not usable; false, 0 and "" are.
bool usable(const json& v);

// An integer-valued finite number (an integral text is not a number here).
std::optional<std::int64_t> integer(const json& v);

bool readBool(const json& v, bool def);
// An integer-valued number in [min, max], else `def`.
std::int64_t readInteger(const json& v, std::int64_t def, std::int64_t min, std::int64_t max);
// A finite number in [min, max], else `def`.
double readNumber(const json& v, double def, double min, double max);
// A list of exactly `n` Booleans, else `def`.
std::vector<bool> readBoolList(const json& v, std::size_t n, const std::vector<bool>& def);
// A list of exactly `n` integers in [min, max], else `def`.
std::vector<std::int64_t> readIntegerList(const json& v, std::size_t n, const std::vector<std::int64_t>& def,
                                          std::int64_t min, std::int64_t max);
// The 32-bit integer ids of a list; other elements are dropped so one bad entry loses no history.
std::vector<int> readIdList(const json& v);
std::string readText(const json& v, const std::string& def);

// A text, or a number in decimal ("12", "12.5"); anything else gives "".
std::string toText(const json& v);
// An id from a number or a decimal text; nullopt when it is neither or out of the int range.
std::optional<int> toId(const json& v);

// Parses one JSON object; nullopt for anything else, for invalid JSON and for nesting past MAX_DEPTH.
std::optional<json> parseObject(std::string_view text);
// Compact JSON; invalid UTF-8 in texts is replaced rather than failing the write.
std::string dump(const json& v);

}  // namespace json_values
}  // namespace game
