/*
 * Compares a typed answer with a solution and provides general functions for UTF-8 text. Functions
 * that judge characters decode to code points and encode again, lengths and edit distances count
 * UTF-16 code units, and plain searches such as afterFirst stay on bytes. matchAnswer passes both
 * texts through normalizeAnswer, whose steps depend on their order, and derives percentage and
 * verdict from a single distance. Text that is decoded and encoded again comes back with U+FFFD
 * for its bad bytes. The functions share no state.
 */
#include "game/utils/StringUtils.h"

#include <algorithm>
#include <cmath>

#include "game/utils/CaseTable.h"
#include "platform/core/Utf8.h"

namespace game {

namespace {

using u16 = std::u16string;
using u16v = std::u16string_view;

// --- code points ---

namespace utf8 = platform::utf8;

// One U+FFFD per bad byte, not per broken character: lengths of broken text count each bad byte.
std::u32string decodeUtf8(std::string_view s) { return utf8::decode(utf8::repair(s, utf8::Malformed::Replace)); }

char32_t lowerCp(char32_t c) { return CaseTable::toLower(c); }
char32_t upperCp(char32_t c) { return CaseTable::toUpper(c); }
bool isLetterCp(char32_t c) { return CaseTable::isLetter(c); }
// Defines a word for capitalize, properCase, swapCase, truncate and wordCount. Hyphens and
// apostrophes are not included, so they separate words.
bool isWordCp(char32_t c) { return c == '_' || CaseTable::isLetter(c) || CaseTable::isDigit(c); }

// The zero-width space U+200B and the byte order mark U+FEFF are not in this set and count as
// visible text.
bool isSpace(char32_t c) {
    switch (c) {
        case 0x20: case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D:
        case 0xA0: case 0x1680: case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
            return true;
        default:
            return c >= 0x2000 && c <= 0x200A;
    }
}

// Replaces one code point by one, so their number stays the same although the byte length may
// change. A mapping to several letters, such as ß to SS, cannot be expressed this way.
template <class F>
std::string mapCodePoints(std::string_view s, F f) {
    std::u32string cps = decodeUtf8(s);
    for (auto& c : cps) c = f(c);
    return utf8::encode(cps);
}

}  // namespace

// --- conversions ---

std::u16string StringUtils::toUtf16(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    for (char32_t c : decodeUtf8(s)) {
        if (c >= 0x10000) {
            // Splits a code point above the BMP into a surrogate pair. U+1F600 less 0x10000 is
            // 0xF600; its upper ten bits 0x3D give 0xD83D and its lower ten bits 0x200 give
            // 0xDE00.
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

std::string StringUtils::toUtf8(std::u16string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        // A high half joins the unit behind it when that is a low half, and the extra ++i skips
        // the consumed unit. A half without its partner, also at the end of the text, falls to the
        // next branch and becomes U+FFFD.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        utf8::append(out, c);
    }
    return out;
}

// --- answer matching ---

std::string StringUtils::toLowerCase(std::string_view s) { return mapCodePoints(s, lowerCp); }
std::string StringUtils::toUpperCase(std::string_view s) { return mapCodePoints(s, upperCp); }

std::string StringUtils::removeAccents(std::string_view source) {
    struct Fold {
        std::u32string_view from;
        std::string_view to;
    };
    // Applied in this order; ñ, ç, ß and the like stay.
    static constexpr Fold kTable[] = {
        {U"àáâãäå", "a"}, {U"ÀÁÂÃÄÅ", "A"}, {U"èéêë", "e"},    {U"ÈÉÊË", "E"}, {U"ìíîï", "i"},
        {U"ÌÍÎÏ", "I"},   {U"ðòóôõöø", "o"}, {U"ÐÒÓÔÕÖØ", "O"}, {U"ùúûü", "u"}, {U"ÙÚÛÜ", "U"},
        {U"ýÿ", "y"},     {U"ÝŸ", "Y"},     {U"š", "s"},       {U"Š", "S"},    {U"ž", "z"},
        {U"Ž", "Z"},      {U"æ", "ae"},     {U"Æ", "AE"},      {U"œ", "oe"},   {U"Œ", "OE"},
    };
    // The replacements are all ASCII, so one pass gives what the ordered passes give.
    std::string out;
    out.reserve(source.size());
    for (char32_t c : decodeUtf8(source)) {
        bool folded = false;
        // The table is searched for single code points, so a plain letter followed by a combining
        // accent is not folded. A letter that is kept still differs from its plain form: "año" and
        // "ano" are one edit apart.
        for (const auto& f : kTable) {
            if (f.from.find(c) != std::u32string_view::npos) {
                out += f.to;
                folded = true;
                break;
            }
        }
        if (!folded) utf8::append(out, c);
    }
    return out;
}

// The comparison is exact, so after normalizeAnswer's first two steps an article matches only if
// it is listed in lower case and without foldable accents. A text that consists of the article
// alone becomes empty. With a leading space the first word is the empty text, and the article
// behind it stays.
std::string StringUtils::removeFirstArticle(std::string_view s, const std::vector<std::string>& articles) {
    const auto space = s.find(' ');
    const std::string_view first = space == std::string_view::npos ? s : s.substr(0, space);
    for (const auto& a : articles)
        if (first == a) return space == std::string_view::npos ? std::string() : std::string(s.substr(space + 1));
    return std::string(s);
}

std::string StringUtils::removeBasicPunctuation(std::string_view source) {
    static constexpr std::u32string_view kMarks = U".,;:-¡!¿?'\"()";
    std::u32string cps = decodeUtf8(source);
    // A space instead of nothing keeps the parts apart: "well-known" becomes "well known", not
    // "wellknown". Surplus spaces are left for removeExtraWhitespace.
    for (auto& c : cps)
        if (kMarks.find(c) != std::u32string_view::npos) c = U' ';
    return utf8::encode(cps);
}

std::string StringUtils::removeExtraWhitespace(std::string_view text) {
    // Trimming first means the loop meets no run at either end, so the result neither starts nor
    // ends with a space.
    const std::u32string cps = decodeUtf8(trim(text));
    std::string out;
    out.reserve(text.size());
    bool inSpace = false;
    for (char32_t c : cps) {
        if (isSpace(c)) {
            if (!inSpace) out += ' ';
            inSpace = true;
        } else {
            utf8::append(out, c);
            inSpace = false;
        }
    }
    return out;
}

std::string StringUtils::trim(std::string_view text) { return trimRight(trimLeft(text)); }

std::string StringUtils::trimLeft(std::string_view s) {
    std::u32string cps = decodeUtf8(s);
    std::size_t i = 0;
    while (i < cps.size() && isSpace(cps[i])) ++i;
    return utf8::encode(cps.substr(i));
}

std::string StringUtils::trimRight(std::string_view s) {
    std::u32string cps = decodeUtf8(s);
    std::size_t n = cps.size();
    while (n > 0 && isSpace(cps[n - 1])) --n;
    cps.resize(n);
    return utf8::encode(cps);
}

std::uint32_t StringUtils::editDistance(std::string_view source, std::string_view target) {
    return editDistance(toUtf16(source), toUtf16(target));
}

// Works through the table row by row. After row i, entry j is the number of edits that turn the
// first i units of `s` into the first j units of `t`. A character outside the BMP is two units and
// can cost two edits.
std::uint32_t StringUtils::editDistance(std::u16string_view s, std::u16string_view t) {
    if (s == t) return 0;
    if (s.empty()) return static_cast<std::uint32_t>(t.size());
    if (t.empty()) return static_cast<std::uint32_t>(s.size());
    // Two rows of the (n+1) x (m+1) table: the result is the same, the memory linear.
    std::vector<std::uint32_t> prev(t.size() + 1), cur(t.size() + 1);
    // Row 0: building j units from an empty text takes j insertions.
    for (std::size_t j = 0; j <= t.size(); ++j) prev[j] = static_cast<std::uint32_t>(j);
    for (std::size_t i = 1; i <= s.size(); ++i) {
        // Column 0: reducing i units to an empty text takes i deletions.
        cur[0] = static_cast<std::uint32_t>(i);
        for (std::size_t j = 1; j <= t.size(); ++j) {
            const std::uint32_t cost = s[i - 1] == t[j - 1] ? 0 : 1;
            // The three candidates are deleting from `s`, inserting from `t`, and substituting,
            // which is free when the units are equal. For "cat" and "cut" the diagonal costs 0, 1
            // and 0, so the distance is 1.
            cur[j] = std::min({prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + cost});
        }
        // The finished row becomes `prev`, which is why the result is read from there after the
        // loop; `cur` then holds an older row to be overwritten.
        std::swap(prev, cur);
    }
    return prev[t.size()];
}

namespace {
// The percentage for a known distance between texts whose longer one has `longer` code units.
double similarityOf(std::uint32_t distance, std::size_t longer) {
    // Two empty texts are equal, and dividing by zero has to be avoided.
    if (longer == 0) return 100;
    // The distance never exceeds the longer length, so the result lies between 0 and 100. Distance
    // 3 with a longer length of 7 gives about 57.14.
    return (1 - static_cast<double>(distance) / static_cast<double>(longer)) * 100;
}
}  // namespace

double StringUtils::similarity(std::string_view source, std::string_view target) {
    const u16 s = toUtf16(source), t = toUtf16(target);
    return similarityOf(editDistance(s, t), std::max(s.size(), t.size()));
}

// The caller must keep a finite `v` within the range of long long, since the cast does not check
// it.
long long StringUtils::roundHalfUp(double v) {
    if (!std::isfinite(v)) return 0;
    // v - floor(v) is exact, unlike floor(v + 0.5).
    const double f = std::floor(v);
    // For 0.49999999999999994 the difference is below 0.5 and the result is 0, whereas adding 0.5
    // first would round up to 1. For -1.5 the floor is -2 and the difference 0.5, so the result is
    // -1.
    return static_cast<long long>(v - f >= 0.5 ? f + 1 : f);
}

// With the article "the", "The Café-Bar!" becomes "the café-bar!", "the cafe-bar!", "cafe-bar!",
// "cafe bar " and finally "cafe bar". Lower-casing must precede the article step, which compares
// exactly. If punctuation went before the article, "a-ha" would become "a ha" and lose its "a" as
// an article.
std::string StringUtils::normalizeAnswer(std::string_view text, const std::vector<std::string>& articles) {
    std::string s = toLowerCase(text);
    s = removeAccents(s);
    s = removeFirstArticle(s, articles);  // before punctuation and spaces go
    s = removeBasicPunctuation(s);
    return removeExtraWhitespace(s);
}

// Both texts get the same normalisation and the same articles, so differences in case, punctuation
// or a leading article do not count as edits. Two texts that both normalise to nothing have
// distance 0 and match.
StringUtils::AnswerMatch StringUtils::matchAnswer(std::string_view answer, std::string_view solution,
                                                  const std::vector<std::string>& articles) {
    const u16 a = toUtf16(normalizeAnswer(answer, articles)), b = toUtf16(normalizeAnswer(solution, articles));
    AnswerMatch m;
    // One table per check: the percentage comes from the same distance.
    m.distance = editDistance(a, b);
    m.percentage = static_cast<int>(roundHalfUp(similarityOf(m.distance, std::max(a.size(), b.size()))));
    // The distance test accepts one edit at any length: "cat" for "cut" is solved with 67 percent.
    // Beyond that the rounded percentage decides. Two edits need 20 units (90), as 19 give 89.47
    // and round to 89; three edits in 29 units give 89.66, which rounds to 90 and passes.
    m.solved = m.distance <= 1 || m.percentage >= SOLVE_PERCENTAGE;
    return m;
}

// --- general text functions ---

std::string StringUtils::afterFirst(std::string_view s, std::string_view c) {
    const auto i = s.find(c);
    return i == std::string_view::npos ? std::string() : std::string(s.substr(i + c.size()));
}

std::string StringUtils::afterLast(std::string_view s, std::string_view c) {
    const auto i = s.rfind(c);
    return i == std::string_view::npos ? std::string() : std::string(s.substr(i + c.size()));
}

std::string StringUtils::beforeFirst(std::string_view s, std::string_view c) {
    const auto i = s.find(c);
    return i == std::string_view::npos ? std::string() : std::string(s.substr(0, i));
}

std::string StringUtils::beforeLast(std::string_view s, std::string_view c) {
    const auto i = s.rfind(c);
    return i == std::string_view::npos ? std::string() : std::string(s.substr(0, i));
}

std::string StringUtils::between(std::string_view s, std::string_view start, std::string_view end) {
    const auto a = s.find(start);
    if (a == std::string_view::npos) return {};
    const auto from = a + start.size();
    // The end is searched behind the start marker, so an earlier one is ignored: "]a[b]" with "["
    // and "]" gives "b". The nearest end wins, without regard to nesting.
    const auto b = s.find(end, from);
    if (b == std::string_view::npos) return {};
    return std::string(s.substr(from, b - from));
}

// substr shortens the count to what `s` has, so a longer `b` simply compares unequal.
bool StringUtils::beginsWith(std::string_view s, std::string_view b) { return s.substr(0, b.size()) == b; }

bool StringUtils::endsWith(std::string_view s, std::string_view e) {
    // The size test must come first: the unsigned subtraction would wrap for a longer `e`, and
    // substr would throw.
    return e.size() <= s.size() && s.substr(s.size() - e.size()) == e;
}

bool StringUtils::contains(std::string_view s, std::string_view c) { return s.find(c) != std::string_view::npos; }

int StringUtils::countOf(std::string_view s, std::string_view c, bool caseSensitive) {
    // An empty needle matches everywhere without advancing, so the loop below would not end.
    if (c.empty()) return 0;
    std::string hay(s), needle(c);
    if (!caseSensitive) {
        hay = toLowerCase(hay);
        needle = toLowerCase(needle);
    }
    int n = 0;
    // Continues behind each match, so overlapping ones are not counted: "aa" occurs once in "aaa".
    for (auto i = hay.find(needle); i != std::string::npos; i = hay.find(needle, i + needle.size())) ++n;
    return n;
}

std::string StringUtils::remove(std::string_view s, std::string_view r, bool caseSensitive) {
    // As in countOf, an empty needle would keep the search loops from advancing.
    if (r.empty()) return std::string(s);
    if (caseSensitive) {
        std::string out;
        std::size_t from = 0;
        // A single pass over the original text; what moves together is not searched again.
        // Removing "ab" from "aabb" leaves "ab".
        for (auto i = s.find(r); i != std::string_view::npos; i = s.find(r, from)) {
            out.append(s.substr(from, i - from));
            from = i + r.size();
        }
        out.append(s.substr(from));
        return out;
    }
    // Compare lower-cased code points, keep the original ones.
    const std::u32string orig = decodeUtf8(s);
    // Lower-casing maps one code point to one, so an index found in `low` is valid in `orig`. Byte
    // offsets would not carry over, because the two cases of a letter can differ in encoded
    // length.
    std::u32string low = orig, needle = decodeUtf8(r);
    for (auto& ch : low) ch = lowerCp(ch);
    for (auto& ch : needle) ch = lowerCp(ch);
    std::u32string out;
    std::size_t from = 0;
    for (auto i = low.find(needle); i != std::u32string::npos; i = low.find(needle, from)) {
        out.append(orig, from, i - from);
        from = i + needle.size();
    }
    out.append(orig, from, std::u32string::npos);
    return utf8::encode(out);
}

// Cuts the text into pieces of at most `len` code units, preferably behind a delimiter. "One. Two.
// Three" with `len` 10 gives "One. Two." and " Three": the first window ends in a space, its last
// point is at 8, so 9 units are taken. Spaces are not trimmed. A text without any delimiter gives
// an empty list, not one piece.
std::vector<std::string> StringUtils::block(std::string_view s, std::size_t len, std::string_view delim) {
    std::vector<std::string> out;
    // A zero length would take nothing per round and never finish.
    if (len == 0 || delim.empty() || !contains(s, delim)) return out;
    const u16 text = toUtf16(s), d = toUtf16(delim);
    std::size_t pos = 0;
    while (pos < text.size()) {
        const u16v window = u16v(text).substr(pos, len);
        const auto last = window.rfind(d);
        // A piece ends at its last delimiter when the window holds one.
        const std::size_t take =
            last == u16v::npos || last + d.size() > window.size() ? window.size() : last + d.size();
        out.push_back(toUtf8(window.substr(0, take)));
        pos += take;
    }
    return out;
}

// Leading whitespace is dropped and letters that are not at a word start keep their case. Without
// `allWords` just the very first character is considered, so a text that opens with a quotation
// mark is not capitalised.
std::string StringUtils::capitalize(std::string_view s, bool allWords) {
    std::u32string cps = decodeUtf8(trimLeft(s));
    if (cps.empty()) return {};
    if (!allWords) {
        if (isWordCp(cps[0])) cps[0] = upperCp(cps[0]);
        return utf8::encode(cps);
    }
    bool atWordStart = true;
    for (auto& c : cps) {
        const bool word = isWordCp(c);
        if (word && atWordStart) c = upperCp(c);
        // Whatever is not a word character starts a new word, so "well-known" becomes
        // "Well-Known".
        atWordStart = !word;
    }
    return utf8::encode(cps);
}

std::string StringUtils::properCase(std::string_view s) {
    std::u32string cps = decodeUtf8(toLowerCase(s));
    // Digits and punctuation in front are passed over: "123 abc" becomes "123 Abc".
    for (auto& c : cps) {
        if (isLetterCp(c)) {
            c = upperCp(c);
            break;
        }
    }
    for (std::size_t i = 0; i < cps.size(); ++i) {
        const bool before = i == 0 || !isWordCp(cps[i - 1]);
        const bool after = i + 1 == cps.size() || !isWordCp(cps[i + 1]);
        if (cps[i] == U'i' && before && after) {
            cps[i] = U'I';
            break;
        }
    }
    return utf8::encode(cps);
}

// Changes the first word character and leaves the rest: "hello" becomes "Hello" and "Hello"
// becomes "hello". A digit or underscore in that place has no other case, so the text stays as it
// is.
std::string StringUtils::swapCase(std::string_view s) {
    std::u32string cps = decodeUtf8(s);
    for (auto& c : cps) {
        if (isWordCp(c)) {
            const char32_t lo = lowerCp(c);
            // A character equal to its lower-case form is lower case already, or has no case, and
            // is mapped up.
            c = lo == c ? upperCp(c) : lo;
            break;
        }
    }
    return utf8::encode(cps);
}

// Differs from !isEmpty for blanks: a text of spaces is not empty but has no text.
bool StringUtils::hasText(std::string_view s) {
    const auto cps = decodeUtf8(s);
    return std::any_of(cps.begin(), cps.end(), [](char32_t c) { return !isSpace(c); });
}

// Accepts an optional sign, digits with an optional fraction, and an optional exponent: "-1.5",
// ".5" and "1e5" pass; "5.", "1e", " 5" and the empty text do not.
bool StringUtils::isNumeric(std::string_view s) {
    std::size_t i = 0;
    // Moves the shared position past a run of ASCII digits and returns its length, so 0 means that
    // a required digit is missing.
    auto digits = [&] {
        const std::size_t from = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
        return i - from;
    };
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    const std::size_t whole = digits();
    if (i < s.size() && s[i] == '.') {
        ++i;
        if (digits() == 0) return false;  // a digit must follow the point
    } else if (whole == 0) {
        return false;
    }
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        if (digits() == 0) return false;
    }
    // Anything left over, such as a unit or a trailing space, makes the text non-numeric.
    return i == s.size();
}

// Adds whole copies of `ch`, so the result can exceed `len` when `ch` is longer than one unit: "7"
// padded with "ab" to 4 becomes "abab7". A text that is already long enough is returned unchanged.
std::string StringUtils::padLeft(std::string_view s, std::string_view ch, std::size_t len) {
    const std::size_t step = length(ch);
    // An empty pad text would never bring the length closer to `len`.
    if (step == 0) return std::string(s);
    std::size_t n = length(s);
    std::string pad;
    while (n < len) {
        pad += ch;
        n += step;
    }
    return pad + std::string(s);
}

std::string StringUtils::padRight(std::string_view s, std::string_view ch, std::size_t len) {
    const std::size_t step = length(ch);
    std::string out(s);
    if (step == 0) return out;
    for (std::size_t n = length(s); n < len; n += step) out += ch;
    return out;
}

std::string StringUtils::quote(std::string_view s) {
    std::string out = "\"";
    // Going byte by byte is enough, because the four escaped characters are ASCII and never occur
    // inside a multi-byte UTF-8 sequence. Other control characters, such as a tab, pass unchanged.
    for (char c : s) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\r': out += "\\r"; break;
            case '\n': out += "\\n"; break;
            case '"': out += "\\\""; break;
            default: out += c;
        }
    }
    return out + "\"";
}

std::string StringUtils::reverse(std::string_view s) {
    // By code point, so a character outside the BMP stays whole.
    std::u32string cps = decodeUtf8(s);
    std::reverse(cps.begin(), cps.end());
    return utf8::encode(cps);
}

std::string StringUtils::reverseWords(std::string_view s) {
    const std::u32string cps = decodeUtf8(s);
    // Starts with one empty word, so words.back() is valid from the first character on.
    std::vector<std::u32string> words(1);
    for (std::size_t i = 0; i < cps.size(); ++i) {
        if (isSpace(cps[i])) {
            while (i + 1 < cps.size() && isSpace(cps[i + 1])) ++i;
            words.emplace_back();
        } else {
            words.back() += cps[i];
        }
    }
    std::u32string out;
    for (auto it = words.rbegin(); it != words.rend(); ++it) out += *it;
    return utf8::encode(out);
}

std::string StringUtils::stripTags(std::string_view s) {
    std::string out;
    std::size_t i = 0;
    while (i < s.size()) {
        if (s[i] == '<' && i + 2 < s.size()) {
            // The search starts two bytes on, so a tag needs at least one character between its
            // brackets and "<>" alone is kept. In "<b>hi</b>" the first match ends at 2 and the
            // second at 8, leaving "hi". A "<" with no ">" behind it is copied as text.
            const auto close = s.find('>', i + 2);
            if (close != std::string_view::npos) {
                i = close + 1;
                continue;
            }
        }
        out += s[i++];
    }
    return out;
}

std::string StringUtils::truncate(std::string_view s, std::size_t len, std::string_view suffix) {
    const std::size_t suffixLen = length(suffix);
    // The room left beside the suffix; a `len` no longer than the suffix leaves none, and the
    // unsigned subtraction must not wrap.
    const std::size_t keep = len > suffixLen ? len - suffixLen : 0;
    if (length(s) <= keep) return std::string(s);
    // Cut by code units; a pair cut in two loses its first half too.
    const u16 units = toUtf16(s);
    std::size_t cut = keep;
    if (cut > 0 && units[cut - 1] >= 0xD800 && units[cut - 1] <= 0xDBFF) --cut;
    std::u32string head = decodeUtf8(toUtf8(u16v(units).substr(0, cut)));
    // Two units are enough to decode the one code point behind the cut, even if it is a surrogate
    // pair.
    const std::u32string restFirst = decodeUtf8(toUtf8(u16v(units).substr(cut, 2)));
    // If the cut is not followed by whitespace, the unfinished word goes, then the spaces before
    // it. "The quick brown fox" with `len` 14 keeps 11 units, "The quick b", and ends as "The
    // quick...". A single long word leaves nothing but the suffix.
    if (!restFirst.empty() && !isSpace(restFirst[0])) {
        std::size_t n = head.size();
        while (n > 0 && isWordCp(head[n - 1])) --n;
        while (n > 0 && isSpace(head[n - 1])) --n;
        head.resize(n);
    }
    return utf8::encode(head) + std::string(suffix);
}

int StringUtils::wordCount(std::string_view s) {
    int n = 0;
    bool inWord = false;
    for (char32_t c : decodeUtf8(s)) {
        const bool w = isWordCp(c);
        // Counts the steps from a non-word to a word character, so "well-known fact" has three
        // words.
        if (w && !inWord) ++n;
        inWord = w;
    }
    return n;
}

}  // namespace game
