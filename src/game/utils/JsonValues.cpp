/*
 * Turns JSON values of unknown type and range into plain C++ values, giving a default, an empty
 * result or nullopt when a value does not fit. Text enters through parseObject, which checks the
 * nesting before the parser sees it; the other functions then take single values or lists from the
 * result. Those that need a whole number go through integer(), so they agree on what counts as
 * one. No state is kept between calls.
 */
#include "game/utils/JsonValues.h"

#include <cmath>
#include <limits>

namespace game::json_values {

namespace {

// Counts open brackets in the raw text, before any parsing. Brackets inside strings are skipped,
// and an escaped quote does not end a string, so "[[[" as a text value adds no depth. With
// maxDepth 64 the 65th bracket open at once gives false. Balance and bracket kinds are left to the
// parser.
bool depthWithin(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

}  // namespace

bool usable(const json& v) {
    // A discarded value is what the parser returns for invalid text when exceptions are off.
    if (v.is_null() || v.is_discarded()) return false;
    if (v.is_number_float() && std::isnan(v.get<double>())) return false;
    return true;
}

std::optional<std::int64_t> integer(const json& v) {
    if (v.is_number_integer()) return v.get<std::int64_t>();
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return static_cast<std::int64_t>(u);
    }
    // A float passes when it has no fraction: 3.0 gives 3, while 3.5 differs from its floor 3 and
    // gives nullopt. The size limit also keeps the cast to int64 in range, where a value like
    // 1e300 would be undefined.
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // Beyond 2^53 a double no longer counts in ones.
        if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 9007199254740992.0) return std::nullopt;
        return static_cast<std::int64_t>(d);
    }
    return std::nullopt;
}

bool readBool(const json& v, bool def) { return v.is_boolean() ? v.get<bool>() : def; }

// An out-of-range value is not clamped: 9 with limits 1 to 5 gives `def`, not 5. `def` itself is
// not checked against the limits.
std::int64_t readInteger(const json& v, std::int64_t def, std::int64_t min, std::int64_t max) {
    const auto i = integer(v);
    return i && *i >= min && *i <= max ? *i : def;
}

double readNumber(const json& v, double def, double min, double max) {
    if (!v.is_number()) return def;
    const double d = v.get<double>();
    return std::isfinite(d) && d >= min && d <= max ? d : def;
}

// One element of the wrong type discards the whole list, so the result never mixes stored values
// with defaults. The length of `def` is not compared with `n`.
std::vector<bool> readBoolList(const json& v, std::size_t n, const std::vector<bool>& def) {
    if (!v.is_array() || v.size() != n) return def;
    std::vector<bool> out;
    out.reserve(n);
    for (const auto& e : v) {
        if (!e.is_boolean()) return def;
        out.push_back(e.get<bool>());
    }
    return out;
}

std::vector<std::int64_t> readIntegerList(const json& v, std::size_t n, const std::vector<std::int64_t>& def,
                                          std::int64_t min, std::int64_t max) {
    if (!v.is_array() || v.size() != n) return def;
    std::vector<std::int64_t> out;
    out.reserve(n);
    for (const auto& e : v) {
        const auto i = integer(e);
        if (!i || *i < min || *i > max) return def;
        out.push_back(*i);
    }
    return out;
}

// Order and duplicates are kept, but the result can be shorter than the list, so positions in the
// two need not correspond.
std::vector<int> readIdList(const json& v) {
    std::vector<int> out;
    if (!v.is_array()) return out;
    out.reserve(v.size());
    for (const auto& e : v) {
        const auto i = integer(e);
        if (i && *i >= std::numeric_limits<int>::min() && *i <= std::numeric_limits<int>::max())
            out.push_back(static_cast<int>(*i));
    }
    return out;
}

std::string readText(const json& v, const std::string& def) { return v.is_string() ? v.get<std::string>() : def; }

std::string toText(const json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number_integer()) return std::to_string(v.get<std::int64_t>());
    if (v.is_number_unsigned()) return std::to_string(v.get<std::uint64_t>());
    if (v.is_number_float()) {
        // A whole float prints without a fraction, so 12.0 gives "12"; 12.5 falls through to
        // dump().
        if (auto i = integer(v)) return std::to_string(*i);
        // dump() would write infinity or NaN as the text "null".
        if (!std::isfinite(v.get<double>())) return {};
        return v.dump();
    }
    return {};
}

std::optional<int> toId(const json& v) {
    std::optional<std::int64_t> i = integer(v);
    if (!i && v.is_string()) {
        const auto& s = v.get_ref<const std::string&>();
        // The longest int, -2147483648, has 11 characters. The limit also keeps stoll below from
        // overflowing: 99999999999 still fits a long long and is then refused by the int range
        // check.
        if (s.empty() || s.size() > 11) return std::nullopt;
        std::size_t k = s[0] == '-' ? 1 : 0;
        if (k == s.size()) return std::nullopt;
        for (std::size_t j = k; j < s.size(); ++j)
            if (s[j] < '0' || s[j] > '9') return std::nullopt;
        i = std::stoll(s);
    }
    if (!i || *i < std::numeric_limits<int>::min() || *i > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(*i);
}

std::optional<json> parseObject(std::string_view text) {
    // This has to come before the parse, so that too deep a text never becomes a value tree.
    if (!depthWithin(text, MAX_DEPTH)) return std::nullopt;
    json v = json::parse(text.begin(), text.end(), nullptr, false);
    if (v.is_discarded() || !v.is_object()) return std::nullopt;
    return v;
}

std::string dump(const json& v) { return v.dump(-1, ' ', false, json::error_handler_t::replace); }

}  // namespace game::json_values
