/*
 * Converts between UTF-8 bytes and code points, cleans text and finds the byte position of each
 * character. decode(), sanitize() and offsets() walk the string through next(), which moves at
 * least one byte per call, so their loops end and they agree on where characters begin. Output
 * goes through append(), which swaps values UTF-8 cannot carry for the replacement character.
 */
#include "platform/text/Utf8.h"

namespace platform::utf8 {

namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

// Decodes one code point at s[i], advancing i; malformed input yields U+FFFD
// and skips the lead byte plus any continuation bytes it validly claimed.
char32_t next(std::string_view s, std::size_t& i) {
    auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int len;
    char32_t cp;
    char32_t min;
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2;
        cp = b0 & 0x1F;
        min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        ++i;
        return REPLACEMENT;
    }
    std::size_t j = i + 1;
    for (int k = 1; k < len; ++k, ++j) {
        if (j >= s.size()) {
            i = j;
            return REPLACEMENT;
        }
        auto b = static_cast<unsigned char>(s[j]);
        if ((b & 0xC0) != 0x80) {
            // Stops on the offending byte without consuming it, so E2 41 gives U+FFFD and then a
            // normal A.
            i = j;
            return REPLACEMENT;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i = j;
    // Catches well-shaped sequences with a forbidden value: E0 80 80 decodes to 0, below the
    // minimum of 0x800 for three bytes.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return REPLACEMENT;
    return cp;
}

}  // namespace

std::vector<char32_t> decode(std::string_view s) {
    std::vector<char32_t> out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) out.push_back(next(s, i));
    return out;
}

void append(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = REPLACEMENT;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // For example, U+20AC is written as E2 82 AC.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string encode(const std::vector<char32_t>& cps) {
    std::string out;
    out.reserve(cps.size());
    for (char32_t c : cps) append(out, c);
    return out;
}

std::string sanitize(std::string_view s, bool keepLineBreaks) {
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        char32_t c = next(s, i);
        if (c == '\r') {
            // CR LF counts as one break, and a lone CR also becomes LF.
            if (i < s.size() && s[i] == '\n') ++i;
            c = '\n';
        }
        bool lineBreak = c == '\n' || c == 0x2028 || c == 0x2029;
        if (lineBreak) {
            // Without keepLineBreaks a break vanishes with no space in its place, so two lines are
            // joined directly.
            if (keepLineBreaks) append(out, c);
            continue;
        }
        // Controls draw as boxes or confuse layout; tab is the one kept.
        if ((c < 0x20 && c != '\t') || c == 0x7F || (c >= 0x80 && c < 0xA0)) continue;
        append(out, c);
    }
    return out;
}

std::vector<std::size_t> offsets(std::string_view s) {
    std::vector<std::size_t> out;
    out.reserve(s.size() + 1);
    std::size_t i = 0;
    while (i < s.size()) {
        out.push_back(i);
        next(s, i);
    }
    // The extra end entry lets character k span out[k] to out[k + 1]. A two-byte character
    // followed by an ASCII one gives 0, 2, 3; empty text gives just 0.
    out.push_back(s.size());
    return out;
}

}  // namespace platform::utf8
