/*
 * Checks the text helpers of StringUtils, mostly with tables of inputs and expected results, and
 * then matchAnswer, which judges a player's answer against the solution. The early tests pin down
 * single steps such as accents, articles, punctuation, distance and rounding; the matching tests
 * show how those steps combine with the article lists in Copies. The expected percentages depend
 * on the order of the steps, so a change to one helper can show up in the matching tables too. The
 * tests share no data, but one of them switches the C library's locale and has to set it back.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "game/Copies.h"
#include "game/utils/CaseTable.h"
#include "game/utils/StringUtils.h"

using game::StringUtils;

namespace {

// `n` characters, of which the first `changed` differ from the solution's.
std::pair<std::string, std::string> withChanges(std::size_t n, std::size_t changed) {
    std::string solution, answer;
    for (std::size_t i = 0; i < n; ++i) {
        const char c = static_cast<char>('a' + (i % 26));
        solution += c;
        // The replacement always differs from the original letter: z becomes y and any other
        // letter becomes z. With 3 characters and 1 change the solution is "abc" and the answer
        // "zbc".
        answer += i < changed ? (c == 'z' ? 'y' : 'z') : c;
    }
    // The answer comes first, which is the order the callers unpack.
    return {answer, solution};
}

}  // namespace

TEST(StringUtils, RemovesAccentsByItsOwnTable) {
    // One letter can turn into two, as Œ does into OE, so the result may have more letters than
    // the input. Letters outside the table, here ñ, ç and ß, pass through unchanged.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Crème Brûlée", "Creme Brulee"},
        {"Œuvre", "OEuvre"},
        {"niño", "niño"},      // kept, unlike a Unicode fold
        {"garçon", "garçon"},
        {"Straße", "Straße"},
        {"ÀÁÂÃÄÅàáâãäå", "AAAAAAaaaaaa"},
        {"ðÐøØ", "oOoO"},
        {"ýÿÝŸšŠžŽæÆœ", "yyYYsSzZaeAEoe"},
        {"Ñ Ç", "Ñ Ç"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(StringUtils::removeAccents(in), out) << in;
}

TEST(StringUtils, RemovesTheFirstArticleOnly) {
    const std::vector<std::string> articles = {"the", "a"};
    // An article counts only as a whole word at the very start and in the same case, so "The cat"
    // and " the cat" stay as they are. One following space goes with it: "the  cat" keeps its
    // second space. After one article the search stops, which leaves "the cat" from "a the cat".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"the cat", "cat"}, {"the", ""},         {"The cat", "The cat"}, {" the cat", " the cat"},
        {"theatre", "theatre"}, {"the  cat", " cat"}, {"a the cat", "the cat"}, {"l'arbre", "l'arbre"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(StringUtils::removeFirstArticle(in, articles), out) << in;
}

TEST(StringUtils, PunctuationAndWhitespace) {
    // Each mark becomes a space instead of vanishing, so the words on both sides do not run
    // together.
    EXPECT_EQ(StringUtils::removeBasicPunctuation("rock'n'roll!"), "rock n roll ");
    // Thirteen characters give thirteen spaces, although ¡ and ¿ take two bytes each in UTF-8.
    EXPECT_EQ(StringUtils::removeBasicPunctuation(".,;:-¡!¿?'\"()"), std::string(13, ' '));
    EXPECT_EQ(StringUtils::removeBasicPunctuation("a’b&c/d_e"), "a’b&c/d_e");
    EXPECT_EQ(StringUtils::removeExtraWhitespace(" \t a \t\t b \n"), "a b");
    EXPECT_EQ(StringUtils::removeExtraWhitespace(""), "");
    // The literal is split before the b because b is a hex digit and would otherwise be read as
    // part of the escape.
    EXPECT_EQ(StringUtils::removeExtraWhitespace("a\xC2\xA0\xC2\xA0" "b"), "a b");  // no-break spaces count
    EXPECT_EQ(StringUtils::trim("\r\n\f x y \t"), "x y");
}

TEST(StringUtils, EditDistanceAndSimilarity) {
    struct Case {
        const char* a;
        const char* b;
        unsigned distance;
        double similarity;
    };
    // Similarity is the unchanged share of the longer length: "sunday" to "saturday" needs 3 edits
    // over 8 letters, so (1 - 3/8) * 100 = 62.5. Swapped neighbours cost two edits, which leaves
    // nothing for "ab" and "ba". Two empty strings count as equal, where the plain formula would
    // divide zero by zero.
    const std::vector<Case> cases = {
        {"sunday", "saturday", 3, 62.5}, {"", "abc", 3, 0},      {"ab", "ba", 2, 0},
        {"same", "same", 0, 100},         {"", "", 0, 100},       {"abcd", "abce", 1, 75},
        {"elefante", "elefant", 1, 87.5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringUtils::editDistance(c.a, c.b), c.distance) << c.a << "/" << c.b;
        EXPECT_DOUBLE_EQ(StringUtils::similarity(c.a, c.b), c.similarity) << c.a << "/" << c.b;
    }
    // Lengths count UTF-16 code units: a character beyond the BMP is two.
    EXPECT_EQ(StringUtils::editDistance("a\xF0\x9F\x98\x80", "a"), 2u);
    // é takes two bytes in UTF-8 but one UTF-16 unit, so a count by bytes would give 2 here.
    EXPECT_EQ(StringUtils::editDistance("é", "e"), 1u);
}

TEST(StringUtils, RoundsHalvesUp) {
    EXPECT_EQ(StringUtils::roundHalfUp(89.5), 90);
    EXPECT_EQ(StringUtils::roundHalfUp(89.49999999999999), 89);
    // The largest double below one half. Adding 0.5 to it gives exactly 1.0 in double arithmetic,
    // so a bare floor(x + 0.5) would return 1.
    EXPECT_EQ(StringUtils::roundHalfUp(0.49999999999999994), 0);
    // Halves go up, towards positive infinity, and not away from zero.
    EXPECT_EQ(StringUtils::roundHalfUp(-0.5), 0);
    EXPECT_EQ(StringUtils::roundHalfUp(42.0), 42);
}

TEST(StringUtils, LowerCasesOneCodePointAtATime) {
    EXPECT_EQ(StringUtils::toLowerCase("ÉCOLE Ñandú ÇA ΣΟΦΊΑ"), "école ñandú ça σοφία");
    EXPECT_EQ(StringUtils::toLowerCase("ABC xyz 123"), "abc xyz 123");
    EXPECT_EQ(StringUtils::toLowerCase("\xFF" "A"), "\xEF\xBF\xBD" "a");  // a broken byte becomes U+FFFD
}

// The built-in table, whatever locale the C library is set to.
TEST(StringUtils, CaseMappingIsTheSameInEveryLocale) {
    struct Case {
        std::string text, lower, upper;
    };
    const std::vector<Case> cases = {
        {"Ÿ ŒUVRE Æ", "ÿ œuvre æ", "Ÿ ŒUVRE Æ"},
        {"ĀĒĪŌŪ ŁÓDŹ", "āēīōū łódź", "ĀĒĪŌŪ ŁÓDŹ"},
        {"МОСКВА", "москва", "МОСКВА"},
        {"İstanbul", "istanbul", "İSTANBUL"},   // simple mapping: dotted I to plain i
        {"Straße", "straße", "STRAßE"},         // sharp s has no one-letter capital here
        {"ᾳ", "ᾳ", "ᾼ"},                        // ypogegrammeni takes its one-letter form
        {"ǅ", "ǆ", "Ǆ"},
        {"Ⓐ ⓑ", "ⓐ ⓑ", "Ⓐ Ⓑ"},
        {"日本 123 !?", "日本 123 !?", "日本 123 !?"},
        {"\xF0\x90\x90\x80", "\xF0\x90\x90\xA8", "\xF0\x90\x90\x80"},  // Deseret, beyond the BMP
    };
    for (const char* locale : {"C", "C.UTF-8", "POSIX"}) {
        // setlocale returns null for a locale the system does not have; that round is skipped,
        // while "C" exists everywhere.
        if (!std::setlocale(LC_ALL, locale)) continue;
        for (const auto& c : cases) {
            EXPECT_EQ(StringUtils::toLowerCase(c.text), c.lower) << locale << ": " << c.text;
            EXPECT_EQ(StringUtils::toUpperCase(c.text), c.upper) << locale << ": " << c.text;
        }
        // Accented and Greek letters stay inside their words, and the Arabic-Indic digits make up
        // the fourth word.
        EXPECT_EQ(StringUtils::wordCount("naïve café, Ελλάδα ٣٤"), 4) << locale;
        EXPECT_EQ(StringUtils::capitalize("ñandú"), "Ñandú") << locale;
    }
    // The locale belongs to the whole process, so it goes back to "C" for the tests that follow.
    // The checks above are expectations, which do not leave the function when they fail, so this
    // line is still reached.
    std::setlocale(LC_ALL, "C");
    EXPECT_STREQ(game::CaseTable::UNICODE_VERSION, "14.0.0");
}

// The answer panel's whole comparison, with the language's own articles.
TEST(StringUtils, MatchesAnswersLikeTheAnswerPanel) {
    // The cases hold pointers to these lists, so they are bound by reference to the ones in
    // Copies.
    const auto& en = game::Copies::lanArticles[0];
    const auto& es = game::Copies::lanArticles[1];
    struct Case {
        const char* name;
        std::string answer;
        std::string solution;
        const std::vector<std::string>* articles;
        int percentage;
        bool solved;
    };
    const auto [a20, s20] = withChanges(20, 2);
    const auto [a19, s19] = withChanges(19, 2);
    const auto [a200, s200] = withChanges(200, 21);
    const auto [a40, s40] = withChanges(40, 17);
    // An answer is solved at a rounded 90 percent, or with a single edit whatever the percentage,
    // as "gato" for "pato" at 75. Two changes in 19 give 17/19, or 89.47, which rounds to 89 and
    // fails; 21 in 200 give 89.5, which rounds to 90 and passes. The leading space protects the
    // article, and the later trim leaves "the cat" against "cat": 4 edits over 7 letters, 42.86,
    // so 43. In the case of 17 changes in 40 the order of the floating-point steps decides between
    // 57 and 58.
    const std::vector<Case> cases = {
        {"article, case and accent", "quijote", "El Quijote", &es, 100, true},
        {"one wrong letter always matches", "gato", "pato", &es, 75, true},
        {"two changes in 20", a20, s20, &en, 90, true},
        {"two changes in 19", a19, s19, &en, 89, false},
        {"21 changes in 200 is exactly 89.5", a200, s200, &en, 90, true},
        {"17 changes in 40 computes to just below 57.5", a40, s40, &en, 57, false},
        {"a leading space keeps the article", " the cat", "cat", &en, 43, false},
        {"punctuation and spaces", "  Rock-N-Roll!! ", "rock n roll", &en, 100, true},
        {"n-tilde is not folded", "nino", "niño", &es, 75, true},
        {"far off", "dog", "elephant", &en, 0, false},
    };
    for (const auto& c : cases) {
        const auto m = StringUtils::matchAnswer(c.answer, c.solution, *c.articles);
        EXPECT_EQ(m.percentage, c.percentage) << c.name;
        EXPECT_EQ(m.solved, c.solved) << c.name;
    }
}

TEST(StringUtils, GeneralTextFunctions) {
    EXPECT_EQ(StringUtils::afterFirst("a.b.c", "."), "b.c");
    EXPECT_EQ(StringUtils::afterLast("a.b.c", "."), "c");
    EXPECT_EQ(StringUtils::beforeFirst("a.b.c", "."), "a");
    EXPECT_EQ(StringUtils::beforeLast("a.b.c", "."), "a.b");
    // Without the delimiter the result is empty, not the whole text.
    EXPECT_EQ(StringUtils::afterFirst("abc", "."), "");
    EXPECT_EQ(StringUtils::between("x[ab]y[cd]", "[", "]"), "ab");
    EXPECT_EQ(StringUtils::between("x[ab", "[", "]"), "");
    EXPECT_TRUE(StringUtils::beginsWith("tolvo", "tol"));
    EXPECT_TRUE(StringUtils::endsWith("tolvo", "lvo"));
    EXPECT_FALSE(StringUtils::endsWith("lvo", "tolvo"));
    EXPECT_EQ(StringUtils::countOf("aAaa", "a"), 3);
    // False as the last argument ignores case, so the capital A counts too.
    EXPECT_EQ(StringUtils::countOf("aAaa", "a", false), 4);
    EXPECT_EQ(StringUtils::remove("a.b.c", "."), "abc");
    EXPECT_EQ(StringUtils::remove("xAxa", "a", false), "xx");
    // A piece ends right after a full stop, and the space behind it opens the next piece. The last
    // piece takes what remains.
    EXPECT_EQ(StringUtils::block("ab. cd. ef", 5), (std::vector<std::string>{"ab.", " cd.", " ef"}));
    // No full stop gives no pieces at all, not one piece with the whole text.
    EXPECT_TRUE(StringUtils::block("no delimiter", 3).empty());
    EXPECT_EQ(StringUtils::capitalize("  hello world"), "Hello world");
    EXPECT_EQ(StringUtils::capitalize("hello big world", true), "Hello Big World");
    EXPECT_EQ(StringUtils::properCase("WHAT i SAID"), "What I said");
    // Just the first letter after the spaces changes case; the rest of the word stays.
    EXPECT_EQ(StringUtils::swapCase("  aBc"), "  ABc");
    EXPECT_TRUE(StringUtils::hasText(" x "));
    EXPECT_FALSE(StringUtils::hasText(" \t "));
    // A sign, a missing whole part and an exponent are accepted. The next line shows the limits:
    // digits must follow a point or an exponent mark, and a trailing space is refused.
    for (const char* n : {"1", "-1.5", "+.5", "3e10", "2.5E-3"}) EXPECT_TRUE(StringUtils::isNumeric(n)) << n;
    for (const char* n : {"", "1.", "abc", "1e", "--1", "1 "}) EXPECT_FALSE(StringUtils::isNumeric(n)) << n;
    EXPECT_EQ(StringUtils::padLeft("7", "0", 3), "007");
    // The padding is added whole until the length is reached, so it can overshoot: "7ab" is 3
    // long, and one more "ab" makes 5.
    EXPECT_EQ(StringUtils::padRight("7", "ab", 4), "7abab");
    EXPECT_EQ(StringUtils::quote("a\"b\\c\nd\re"), "\"a\\\"b\\\\c\\nd\\re\"");
    // Reversed by characters, which keeps the two bytes of ñ in order.
    EXPECT_EQ(StringUtils::reverse("añb"), "bña");
    // The words come back joined, with no spaces between them.
    EXPECT_EQ(StringUtils::reverseWords("one two  three"), "threetwoone");
    EXPECT_EQ(StringUtils::stripTags("<b>bold</b> <> x"), "bold <> x");
    EXPECT_EQ(StringUtils::trimLeft("  x "), "x ");
    EXPECT_EQ(StringUtils::trimRight("  x "), "  x");
    EXPECT_EQ(StringUtils::truncate("short", 10), "short");
    // Twelve characters would end inside "wonderful", so the cut falls back to the last whole word
    // before the dots.
    EXPECT_EQ(StringUtils::truncate("hello wonderful world", 12), "hello...");
    EXPECT_EQ(StringUtils::wordCount("one, two_2 three!"), 3);
}

TEST(StringUtils, ArticleListsOfTheSixLanguages) {
    using List = std::vector<std::string>;
    // Each list's position is the language number that the matching cases use as `lan`. The order
    // inside a list is compared as well.
    const std::vector<List> expected = {
        {"the", "a"},
        {"la", "el", "los", "las"},
        {"the", "le", "la", "les", "un", "une", "des"},
        {"a", "o"},
        {"der", "die", "das", "ein", "eine"},
        {"il", "lo", "la", "i", "gli", "le", "l'", "un", "uno", "una", "un'"},
    };
    for (std::size_t lan = 0; lan < expected.size(); ++lan) EXPECT_EQ(game::Copies::lanArticles[lan], expected[lan]) << lan;
}

// Each language drops its own articles, and only as a word of their own.
TEST(StringUtils, AnswersLoseTheArticlesOfTheirLanguage) {
    struct Case {
        int lan;
        std::string answer;
        std::string solution;
        int percentage;
        bool solved;
    };
    // Articles go before punctuation turns into spaces. That is why "un'isola" becomes "un isola"
    // and keeps its "un": 3 edits over 8 letters give 62.5, rounded to 63. In the same way
    // "l'arbre" ends as "l arbre", 2 edits over 7, or 71. "l'albero" reaches 75 but fails, because
    // it needs two edits and not one.
    const std::vector<Case> cases = {
        {2, "Les Misérables", "miserables", 100, true},
        {2, "the Louvre", "Louvre", 100, true},              // French also drops the English "the"
        {2, "une tour", "tour", 100, true},
        {2, "l'arbre", "arbre", 71, false},                   // no "l'" in French: it stays as "l arbre"
        {3, "O Rei Leão", "rei leao", 100, true},
        {3, "as ilhas", "ilhas", 63, false},                  // only "a" and "o" are Portuguese articles here
        {4, "Die Zauberflöte", "zauberflote", 100, true},
        {4, "das Boot", "boot", 100, true},
        {4, "den Hund", "hund", 50, false},                   // "den" is not in the list
        {5, "l' albero", "albero", 100, true},                // "l'" as a word of its own goes
        {5, "l'albero", "albero", 75, false},                 // glued to the word it stays, as "l albero"
        {5, "un'isola", "isola", 63, false},
        {5, "un' isola", "isola", 100, true},
        {5, "gli Uffizi", "uffizi", 100, true},
        {5, "Il Colosseo", "colosseo", 100, true},
        {0, "la tour", "tour", 57, false},                    // another language's article counts as a word
    };
    for (const auto& c : cases) {
        const auto m = StringUtils::matchAnswer(c.answer, c.solution, game::Copies::lanArticles[static_cast<std::size_t>(c.lan)]);
        EXPECT_EQ(m.percentage, c.percentage) << c.answer;
        EXPECT_EQ(m.solved, c.solved) << c.answer;
    }
}
