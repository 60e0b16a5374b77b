/*
 * Decides whether a drawing sent as text is acceptable, in plain or in packed form. A packed one
 * is Base64-decoded and inflated first, and its content then has to pass the same grammar check as
 * a plain one. That check is a single pass over the text with one index, giving up at the first
 * character that does not fit. Failures come back as false or an empty optional, without a reason.
 */
#include "server/DrawingText.h"

#include <zlib.h>

#include <vector>

namespace server {

namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A decimal without leading zeros; "-" allowed only when `signedOk`, never "-0".
bool readNumber(std::string_view s, std::size_t& i, bool signedOk, long limit) {
    // `i` ends on the first character after the number, which the caller then checks as a
    // separator. After a failure its position means nothing.
    bool negative = false;
    if (signedOk && i < s.size() && s[i] == '-') {
        negative = true;
        ++i;
    }
    std::size_t start = i;
    long v = 0;
    while (i < s.size() && isDigit(s[i])) {
        v = v * 10 + (s[i] - '0');
        // Stopping at the first digit that passes the limit also keeps `v` from overflowing on a
        // long run of digits.
        if (v > limit) return false;
        ++i;
    }
    std::size_t len = i - start;
    if (len == 0) return false;
    if (len > 1 && s[start] == '0') return false;
    if (negative && v == 0) return false;
    return true;
}

// The ranges follow the alphabet's order: "a" is 26, "0" is 52. "=" gets -1 like any other foreign
// character.
int base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}
}  // namespace

bool DrawingText::isValidPlain(std::string_view s) {
    if (s.empty() || s.size() > kMaxPlainBytes) return false;
    std::size_t i = 0;
    int cards = 1;
    for (;;) {
        // stroke: colour "A" point (":" point)*
        if (!readNumber(s, i, false, 16777215)) return false;
        if (i >= s.size() || s[i] != 'A') return false;
        ++i;
        for (;;) {
            if (!readNumber(s, i, true, kMaxCoordinate)) return false;
            if (i >= s.size() || s[i] != ',') return false;
            ++i;
            if (!readNumber(s, i, true, kMaxCoordinate)) return false;
            if (i < s.size() && s[i] == ':') {
                ++i;
                continue;
            }
            break;
        }
        // Only a finished stroke may end the text. After "X" or "B" another stroke must follow, so
        // empty cards and trailing separators fail.
        if (i == s.size()) return true;
        if (s[i] == 'X') {
            if (++cards > kMaxCards) return false;
        } else if (s[i] != 'B') {
            return false;
        }
        ++i;
    }
}

std::string DrawingText::base64Decode(std::string_view text) {
    std::string out;
    std::size_t i = 0;
    // Next alphabet value; -2 for a stopping "=" (when `padStops`), -1 at the end.
    auto next = [&](bool padStops) {
        while (i < text.size()) {
            char c = text[i++];
            // Tested before the lookup, which would otherwise skip "=" as a stray character. In
            // the first two places of a group it is skipped on purpose.
            if (padStops && c == '=') return -2;
            int v = base64Value(c);
            if (v >= 0) return v;
        }
        return -1;
    };
    for (;;) {
        int c1 = next(false);
        if (c1 < 0) break;
        int c2 = next(false);
        if (c2 < 0) break;
        // Each byte is written once its bits are there. "TQ==" gives 19 and 16, so 19 << 2 | 16 >>
        // 4 = 77 (M), and the "=" then ends decoding.
        out.push_back(static_cast<char>((c1 << 2) | (c2 >> 4)));
        int c3 = next(true);
        if (c3 < 0) break;
        out.push_back(static_cast<char>(((c2 & 15) << 4) | (c3 >> 2)));
        int c4 = next(true);
        if (c4 < 0) break;
        out.push_back(static_cast<char>(((c3 & 3) << 6) | c4));
    }
    return out;
}

std::optional<std::string> DrawingText::unpack(std::string_view packed) {
    if (packed.substr(0, 5) != "ZLIB:") return std::nullopt;
    std::string bytes = base64Decode(packed.substr(5));
    if (bytes.empty()) return std::nullopt;

    z_stream z{};
    if (inflateInit(&z) != Z_OK) return std::nullopt;
    z.next_in = reinterpret_cast<Bytef*>(bytes.data());
    z.avail_in = static_cast<uInt>(bytes.size());
    std::string out;
    std::vector<char> chunk(64 * 1024);
    int rc = Z_OK;
    // Runs while inflate makes progress. With a stream cut short the input runs out, inflate
    // returns Z_BUF_ERROR, and the loop ends without Z_STREAM_END.
    while (rc == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(chunk.data());
        z.avail_out = static_cast<uInt>(chunk.size());
        rc = inflate(&z, Z_NO_FLUSH);
        out.append(chunk.data(), chunk.size() - z.avail_out);
        // Checked after each chunk, so a small input that expands enormously is stopped at most 64
        // KiB past the limit.
        if (out.size() > kMaxPlainBytes) {
            // Any code other than Z_STREAM_END would do: it leads to the empty result below, after
            // `inflateEnd` has released zlib's memory.
            rc = Z_MEM_ERROR;
            break;
        }
        if (rc == Z_BUF_ERROR && z.avail_in == 0) break;  // stream cut short
    }
    inflateEnd(&z);
    // zlib reports the end only after the stream's checksum has matched, so damaged data does not
    // get through here.
    if (rc != Z_STREAM_END) return std::nullopt;
    return out;
}

bool DrawingText::isValid(std::string_view drawing) {
    if (drawing.substr(0, 5) == "ZLIB:") {
        auto plain = unpack(drawing);
        // An unpacking failure counts as invalid; the test of `plain` must come first, since an
        // empty optional may not be dereferenced.
        return plain && isValidPlain(*plain);
    }
    return isValidPlain(drawing);
}

}  // namespace server
