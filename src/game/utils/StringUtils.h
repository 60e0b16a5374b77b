#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// Static text functions. Texts are UTF-8; lengths, positions and
// comparisons count UTF-16 code units, as the answer matching is defined on them.
// Whitespace: space, tab, line feed, form feed, carriage return, and also the
// vertical tab and the Unicode space characters (no-break space and the like).
class StringUtils {
public:
    // --- answer matching ---
    // Unicode's simple one-to-one case mapping per code point, from the built-in
    // table: the same on every system, whatever its C library's locales.
    static std::string toLowerCase(std::string_view s);
    static std::string toUpperCase(std::string_view s);
    // Folds accented Latin letters by a fixed table; keeps ñ, ç, ß and the like.
    static std::string removeAccents(std::string_view source);
    // Drops the first word (text before the first U+0020) when it equals one of `articles` exactly.
    static std::string removeFirstArticle(std::string_view s, const std::vector<std::string>& articles);
    // Each of . , ; : - ¡ ! ¿ ? ' " ( ) becomes a space.
    static std::string removeBasicPunctuation(std::string_view source);
    // Trims, then collapses every whitespace run into one space.
    static std::string removeExtraWhitespace(std::string_view text);
    static std::string trim(std::string_view text);
    // Levenshtein distance with unit costs, on code units.
    static std::uint32_t editDistance(std::string_view source, std::string_view target);
    static std::uint32_t editDistance(std::u16string_view source, std::u16string_view target);
    // (1 - distance / longer length) x 100; 100 for two empty texts. Not rounded.
    static double similarity(std::string_view source, std::string_view target);
    // Nearest whole number, halves going up (89.5 -> 90, -0.5 -> 0).
    static long long roundHalfUp(double v);

    // The answer panel's comparison: both texts lower-cased, accents removed,
    // the first article dropped, punctuation and surplus spaces removed, then
    // a match when the distance is at most 1 or the rounded similarity at least 90.
    struct AnswerMatch {
        std::uint32_t distance = 0;
        int percentage = 0;
        bool solved = false;
    };
    static constexpr int SOLVE_PERCENTAGE = 90;
    static std::string normalizeAnswer(std::string_view text, const std::vector<std::string>& articles);
    static AnswerMatch matchAnswer(std::string_view answer, std::string_view solution,
                                   const std::vector<std::string>& articles);

    // --- general text functions ---
    static std::string afterFirst(std::string_view s, std::string_view c);
    static std::string afterLast(std::string_view s, std::string_view c);
    static std::string beforeFirst(std::string_view s, std::string_view c);
    static std::string beforeLast(std::string_view s, std::string_view c);
    static std::string between(std::string_view s, std::string_view start, std::string_view end);
    static bool beginsWith(std::string_view s, std::string_view b);
    static bool endsWith(std::string_view s, std::string_view e);
    static bool contains(std::string_view s, std::string_view c);
    static int countOf(std::string_view s, std::string_view c, bool caseSensitive = true);
    static std::string remove(std::string_view s, std::string_view r, bool caseSensitive = true);
    static std::vector<std::string> block(std::string_view s, std::size_t len, std::string_view delim = ".");
    static std::string capitalize(std::string_view s, bool allWords = false);
    static std::string properCase(std::string_view s);
    static std::string swapCase(std::string_view s);
    static bool hasText(std::string_view s);
    static bool isEmpty(std::string_view s) { return s.empty(); }
    static bool isNumeric(std::string_view s);
    static std::string padLeft(std::string_view s, std::string_view ch, std::size_t len);
    static std::string padRight(std::string_view s, std::string_view ch, std::size_t len);
    static std::string quote(std::string_view s);
    static std::string reverse(std::string_view s);
    static std::string reverseWords(std::string_view s);
    static std::string stripTags(std::string_view s);
    static std::string trimLeft(std::string_view s);
    static std::string trimRight(std::string_view s);
    static std::string truncate(std::string_view s, std::size_t len, std::string_view suffix = "...");
    static int wordCount(std::string_view s);

    // --- UTF-8 / UTF-16 (invalid sequences become U+FFFD) ---
    static std::u16string toUtf16(std::string_view s);
    static std::string toUtf8(std::u16string_view s);
    static std::size_t length(std::string_view s) { return toUtf16(s).size(); }
};

}  // namespace game
