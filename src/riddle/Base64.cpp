/*
 * Converts bytes to Base64 text and back. Decoding looks characters up in a 256-entry table
 * computed at compile time from the alphabet the encoder indexes, so both directions share one
 * definition. The decoder pulls one 6-bit value at a time through a position that only moves
 * forward, and emits each byte as soon as its bits are complete.
 */
#include "riddle/Base64.h"

#include <array>
#include <cstdint>

namespace riddle {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// -1 marks a byte outside the alphabet. "=" is such a byte too, which is why the search has to
// test for it separately. The loop stops at 64 so that the literal's closing NUL gets no value.
constexpr std::array<std::int8_t, 256> makeValues() {
    std::array<std::int8_t, 256> v{};
    for (auto& x : v) x = -1;
    for (int i = 0; i < 64; ++i) v[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    return v;
}
constexpr auto kValues = makeValues();

enum class Next { Value, Pad, End };

// Finds the next alphabet character from `pos`. With `padEnds`, an "=" stops the search.
Next nextValue(std::string_view text, std::size_t& pos, bool padEnds, int& value) {
    while (pos < text.size()) {
        const auto c = static_cast<unsigned char>(text[pos++]);
        if (kValues[c] >= 0) {
            value = kValues[c];
            return Next::Value;
        }
        if (padEnds && c == '=') return Next::Pad;
    }
    return Next::End;
}

}  // namespace

std::string Base64::encode(std::string_view bytes) {
    std::string out;
    // Rounded up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // The casts through uint8_t matter where char is signed: a byte of 0x80 or more would
        // otherwise sign-extend over its neighbours' bits.
        const std::uint32_t n = (std::uint32_t(std::uint8_t(bytes[i])) << 16) |
                                (std::uint32_t(std::uint8_t(bytes[i + 1])) << 8) | std::uint8_t(bytes[i + 2]);
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += kAlphabet[n & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest == 1) {
        const std::uint32_t n = std::uint32_t(std::uint8_t(bytes[i])) << 16;
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        const std::uint32_t n = (std::uint32_t(std::uint8_t(bytes[i])) << 16) | (std::uint32_t(std::uint8_t(bytes[i + 1])) << 8);
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += '=';
    }
    return out;
}

std::string Base64::decode(std::string_view text) {
    std::string out;
    out.reserve(text.size() / 4 * 3 + 2);
    std::size_t pos = 0;
    for (;;) {
        int c1 = 0, c2 = 0, c3 = 0, c4 = 0;
        // An "=" in the first two places of a group is skipped like any stray character.
        if (nextValue(text, pos, false, c1) != Next::Value) break;
        if (nextValue(text, pos, false, c2) != Next::Value) break;
        // "TWFu" gives 19, 22, 5, 46: 19 << 2 | 22 >> 4 is 77 (M), then 6 << 4 | 5 >> 2 is 97 (a),
        // then 1 << 6 | 46 is 110 (n).
        out += static_cast<char>((c1 << 2) | (c2 >> 4));
        if (nextValue(text, pos, true, c3) != Next::Value) break;
        out += static_cast<char>(((c2 & 15) << 4) | (c3 >> 2));
        if (nextValue(text, pos, true, c4) != Next::Value) break;
        out += static_cast<char>(((c3 & 3) << 6) | c4);
    }
    return out;
}

}  // namespace riddle
