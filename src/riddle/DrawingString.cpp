/*
 * Turns recorded strokes into drawing text and reads such text back in two independent ways. The
 * writers nest, from write down to writePoint, each adding its own separator. The lenient way cuts
 * the text with splitCards and hands a piece to readCard, which marks unreadable strokes and
 * points instead of stopping. The strict way, isValid, walks the text once and builds nothing, so
 * a change to the grammar has to be made in the writers and in both readers.
 */
#include "riddle/DrawingString.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace riddle {

// --- writing ---

int DrawingString::roundUnit(double v) {
    // NaN has to leave first: it fails both range tests below and would reach the cast, which is
    // undefined for it.
    if (std::isnan(v)) return 0;
    const double r = std::floor(v + 0.5);
    if (r >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (r <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(r);
}

std::string DrawingString::writePoint(const StrokePoint& p) { return std::to_string(p.x) + ',' + std::to_string(p.y); }

std::string DrawingString::writeStroke(const StrokeRecord& stroke) {
    // The mask keeps the number within the 0..16777215 that isValid accepts: 0xFF0000FF is written
    // as 255.
    std::string out = std::to_string(stroke.color & 0xFFFFFF);
    out += 'A';
    for (std::size_t i = 0; i < stroke.coords.size(); ++i) {
        if (i) out += ':';
        out += writePoint(stroke.coords[i]);
    }
    return out;
}

std::string DrawingString::writeCard(const std::vector<StrokeRecord>& strokes) {
    std::string out;
    bool first = true;
    for (const auto& s : strokes) {
        // A stroke without points has nothing to show and no place in the grammar.
        if (s.coords.empty()) continue;
        // A flag instead of the index decides on the separator, because skipped strokes must not
        // leave a "B" behind: an empty stroke followed by a full one gives no leading "B".
        if (!first) out += 'B';
        out += writeStroke(s);
        first = false;
    }
    return out;
}

std::string DrawingString::write(const std::vector<std::vector<StrokeRecord>>& cards) {
    std::string out;
    for (std::size_t i = 0; i < cards.size(); ++i) {
        // An empty card still gets its separator, so later cards keep their place: a full, an
        // empty and a full card give two "X" in a row.
        if (i) out += 'X';
        out += writeCard(cards[i]);
    }
    return out;
}

// --- reading ---

std::vector<std::string_view> DrawingString::splitCards(std::string_view drawing) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    // At least one piece comes out, even for empty text, and a trailing "X" adds an empty last
    // piece. Text past the fourth piece is dropped, not joined to it.
    while (out.size() < static_cast<std::size_t>(MAX_CARDS)) {
        auto x = drawing.find('X', start);
        out.push_back(drawing.substr(start, x == std::string_view::npos ? std::string_view::npos : x - start));
        if (x == std::string_view::npos) break;
        start = x + 1;
    }
    return out;
}

std::size_t DrawingString::countCards(std::string_view drawing) {
    return static_cast<std::size_t>(std::count(drawing.begin(), drawing.end(), 'X')) + 1;
}

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Sign and digits at the start of `text`; false without a digit.
bool scanNumber(std::string_view text, bool& negative, std::string_view& digits) {
    std::size_t i = 0;
    negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    std::size_t j = i;
    while (j < text.size() && isDigit(text[j])) ++j;
    digits = text.substr(i, j - i);
    return !digits.empty();
}

}  // namespace

std::optional<int> DrawingString::readInt(std::string_view text) {
    bool negative = false;
    std::string_view digits;
    if (!scanNumber(text, negative, digits)) return std::nullopt;
    // The value is held at 2147483648, one above INT_MAX, so that "-2147483648" can still reach
    // INT_MIN while the same digits without a sign end at 2147483647. In 64 bits the next times
    // ten cannot overflow from there.
    long long v = 0;
    for (char c : digits) {
        v = v * 10 + (c - '0');
        // Past the 32-bit range the value saturates and stays there.
        if (v > static_cast<long long>(INT_MAX) + 1) {
            v = static_cast<long long>(INT_MAX) + 1;
        }
    }
    if (negative) return static_cast<int>(std::max(-v, static_cast<long long>(INT_MIN)));
    return static_cast<int>(std::min(v, static_cast<long long>(INT_MAX)));
}

std::uint32_t DrawingString::readColor(std::string_view text) {
    bool negative = false;
    std::string_view digits;
    if (!scanNumber(text, negative, digits)) return 0;
    // As v stays below 2^24, v * 10 + 9 fits in 32 bits.
    constexpr std::uint32_t MOD = 1u << 24;
    std::uint32_t v = 0;
    // The low 24 bits only, so any length of digits stays exact.
    for (char c : digits) v = (v * 10 + static_cast<std::uint32_t>(c - '0')) % MOD;
    // "-1" gives 16777215. The second modulo keeps "-0" at 0 instead of 2^24, which would be
    // outside the colour range.
    if (negative) v = (MOD - v) % MOD;
    return v;
}

DrawingString::ReadCard DrawingString::readCard(std::string_view cardText) {
    ReadCard card;
    std::size_t points = 0;
    std::size_t start = 0;
    bool more = true;
    // The point count runs across all strokes of the card, so many short strokes meet the same
    // limit as one long stroke.
    while (more && card.strokes.size() < MAX_STROKES_PER_CARD && points < MAX_POINTS_PER_CARD) {
        auto b = cardText.find('B', start);
        std::string_view text = cardText.substr(start, b == std::string_view::npos ? std::string_view::npos : b - start);
        more = b != std::string_view::npos;
        // After a trailing "B" one more, empty piece is read: "5A1,2B" gives a drawn stroke and a
        // passed over one.
        start = more ? b + 1 : cardText.size();

        ReadStroke stroke;
        auto a = text.find('A');
        if (text.empty() || a == std::string_view::npos) {
            stroke.passedOver = true;
            card.strokeWithoutA = true;
            card.strokes.push_back(std::move(stroke));
            continue;
        }
        stroke.color = readColor(text.substr(0, a));
        std::string_view afterA = text.substr(a + 1);
        // This counts the colons up to the end of the stroke, while the points below stop at a
        // second "A". For "5A1,2:3,4A5,6:7,8" the count grows by 3, but only two points are read.
        card.pointCount += static_cast<std::uint64_t>(std::count(afterA.begin(), afterA.end(), ':')) + 1;
        std::string_view list = afterA.substr(0, afterA.find('A'));

        std::size_t p = 0;
        bool firstItem = true;
        while (true) {
            auto colon = list.find(':', p);
            std::string_view item = list.substr(p, colon == std::string_view::npos ? std::string_view::npos : colon - p);
            ReadPoint pt;
            auto comma = item.find(',');
            // Without a comma the whole item is read as x and y stays empty, so "12" becomes an
            // invalid point. It is still stored, which keeps the points aligned with their items.
            auto x = readInt(item.substr(0, comma));
            std::optional<int> y;
            if (comma != std::string_view::npos) y = readInt(item.substr(comma + 1));
            if (x && y) {
                pt.valid = true;
                pt.x = std::clamp(*x, -COORD_LIMIT, COORD_LIMIT);
                pt.y = std::clamp(*y, -COORD_LIMIT, COORD_LIMIT);
            }
            if (firstItem) stroke.draws = item.size() >= 3 && pt.valid;
            firstItem = false;
            stroke.points.push_back(pt);
            // At the limit the stroke keeps the points read so far, and the outer condition then
            // ends the card.
            if (++points >= MAX_POINTS_PER_CARD || colon == std::string_view::npos) break;
            p = colon + 1;
        }
        card.strokes.push_back(std::move(stroke));
    }
    return card;
}

namespace {

// A decimal without leading zeros; "-" allowed only when `signedOk`, never "-0".
bool readStrictNumber(std::string_view s, std::size_t& i, bool signedOk, long limit) {
    bool negative = false;
    if (signedOk && i < s.size() && s[i] == '-') {
        negative = true;
        ++i;
    }
    const std::size_t start = i;
    long v = 0;
    while (i < s.size() && isDigit(s[i])) {
        v = v * 10 + (s[i] - '0');
        // Testing after each digit stops a long number before v can overflow. On failure `i` is
        // left partway, which is fine as the caller gives up at once.
        if (v > limit) return false;
        ++i;
    }
    const std::size_t len = i - start;
    if (len == 0) return false;
    if (len > 1 && s[start] == '0') return false;
    if (negative && v == 0) return false;
    return true;
}

}  // namespace

// Each outer pass reads one stroke and each inner pass one point. "255A1,2:-3,4X0A0,0" takes two
// points, sees "X", counts a second card and reads its only stroke.
bool DrawingString::isValid(std::string_view s) {
    if (s.empty() || s.size() > Limits::DRAWING_BYTES) return false;
    std::size_t i = 0;
    int cards = 1;
    for (;;) {
        if (!readStrictNumber(s, i, false, 0xFFFFFF)) return false;
        if (i >= s.size() || s[i] != 'A') return false;
        ++i;
        for (;;) {
            if (!readStrictNumber(s, i, true, Limits::COORDINATE)) return false;
            if (i >= s.size() || s[i] != ',') return false;
            ++i;
            if (!readStrictNumber(s, i, true, Limits::COORDINATE)) return false;
            if (i < s.size() && s[i] == ':') {
                ++i;
                continue;
            }
            break;
        }
        // The text may end only here, right after a point. A trailing "B" or "X" goes round again
        // and fails for want of a colour, and so does an empty card.
        if (i == s.size()) return true;
        if (s[i] == 'X') {
            if (++cards > MAX_CARDS) return false;
        } else if (s[i] != 'B') {
            return false;
        }
        ++i;
    }
}

}  // namespace riddle
