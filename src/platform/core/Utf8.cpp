#include "platform/core/Utf8.h"

#include <cstdint>
#include <cstring>

namespace platform::utf8 {

namespace {

constexpr std::string_view REPLACEMENT_BYTES = "\xEF\xBF\xBD";

unsigned char byteAt(std::string_view s, std::size_t i) { return static_cast<unsigned char>(s[i]); }
bool isContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }
bool hasUtf8Form(char32_t cp) { return cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF); }

// Bytes a lead byte announces by its high bits (1 for ASCII); 0 for a byte no sequence starts with.
std::size_t announced(unsigned char b) {
    if (b < 0x80) return 1;
    if ((b & 0xE0) == 0xC0) return 2;
    if ((b & 0xF0) == 0xE0) return 3;
    if ((b & 0xF8) == 0xF0) return 4;
    return 0;
}

// Length of the well-formed sequence at s[i], its code point in `cp`; 0 when there is none.
std::size_t wellFormed(std::string_view s, std::size_t i, char32_t& cp) {
    static constexpr char32_t leadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    static constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    const unsigned char b = byteAt(s, i);
    const std::size_t len = announced(b);
    if (len == 0 || len > s.size() - i) return 0;
    char32_t c = b & leadBits[len];
    for (std::size_t k = 1; k < len; ++k) {
        const unsigned char cc = byteAt(s, i + k);
        if (!isContinuation(cc)) return 0;
        c = (c << 6) | (cc & 0x3F);
    }
    if (c < least[len] || !hasUtf8Form(c)) return 0;
    cp = c;
    return len;
}

// Bytes one U+FFFD stands for when decoding: the lead byte and the
// continuation bytes it claimed, so a broken character reads as one.
std::size_t malformedRun(std::string_view s, std::size_t i) {
    const unsigned char b = byteAt(s, i);
    // C0, C1 and F5..F7 only ever start overlong or out-of-range forms: they stand alone.
    const std::size_t len = (b == 0xC0 || b == 0xC1 || b >= 0xF5) ? 1 : announced(b);
    std::size_t j = i + 1;
    while (j < i + len && j < s.size() && isContinuation(byteAt(s, j))) ++j;
    return j - i;
}

// The code point at s[i], advancing i past it or past its malformed run.
char32_t next(std::string_view s, std::size_t& i) {
    char32_t cp = 0;
    if (std::size_t len = wellFormed(s, i, cp)) {
        i += len;
        return cp;
    }
    i += malformedRun(s, i);
    return REPLACEMENT;
}

}  // namespace

std::u32string decode(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) out.push_back(next(s, i));
    return out;
}

void append(std::string& out, char32_t cp, Malformed bad, Nul nul) {
    if (cp == 0 && nul == Nul::Drop) return;
    if (!hasUtf8Form(cp)) {
        if (bad == Malformed::Drop) return;
        cp = REPLACEMENT;
    }
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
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

std::string encode(std::u32string_view cps) {
    std::string out;
    out.reserve(cps.size());
    for (char32_t c : cps) append(out, c);
    return out;
}

bool isValid(std::string_view s) {
    std::size_t i = 0;
    char32_t cp = 0;
    while (i < s.size()) {
        // Most text is ASCII: eight bytes at a time while no high bit is set.
        if (i + 8 <= s.size()) {
            std::uint64_t word = 0;
            std::memcpy(&word, s.data() + i, 8);
            if ((word & 0x8080808080808080ull) == 0) {
                i += 8;
                continue;
            }
        }
        if (byteAt(s, i) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t len = wellFormed(s, i, cp);
        if (len == 0) return false;
        i += len;
    }
    return true;
}

std::string repair(std::string_view s, Malformed bad, Nul nul) {
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    char32_t cp = 0;
    while (i < s.size()) {
        if (std::size_t len = wellFormed(s, i, cp)) {
            if (cp != 0 || nul == Nul::Keep) out.append(s.substr(i, len));
            i += len;
            continue;
        }
        // Text cut in the middle of a character loses the fragment and what little follows it.
        if (bad == Malformed::Drop && announced(byteAt(s, i)) > s.size() - i) break;
        if (bad == Malformed::Replace) out += REPLACEMENT_BYTES;
        ++i;  // resynchronise on the next byte
    }
    return out;
}

std::string sanitize(std::string_view s, bool keepLineBreaks) {
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        char32_t c = next(s, i);
        if (c == '\r') {
            if (i < s.size() && s[i] == '\n') ++i;
            c = '\n';
        }
        bool lineBreak = c == '\n' || c == 0x2028 || c == 0x2029;
        if (lineBreak) {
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
    out.push_back(s.size());
    return out;
}

}  // namespace platform::utf8
