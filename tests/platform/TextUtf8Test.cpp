/*
 * Checks the UTF-8 helpers for text: decoding with replacement of malformed input, cleaning of
 * typed or set text, and the table of byte offsets for code points.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/Utf8.h"

using namespace platform;

TEST(TextUtf8Test, MalformedSequencesReadAsOneReplacementEach) {
    // A bad sequence counts once for its lead and the continuation bytes that belong to it, so E0
    // 80 AF gives one replacement. C0 and FF cannot lead a sequence, so they stand alone and the
    // next byte is judged afresh: C0 AF gives two.
    struct Case {
        const char* name;
        std::string in;
        std::vector<char32_t> out;
    } cases[] = {
        {"ascii", "ab", {'a', 'b'}},
        {"two-byte", "\xC3\xA9", {0xE9}},
        {"four-byte", "\xF0\x9F\x98\x80", {0x1F600}},
        {"stray continuation", "a\x80z", {'a', 0xFFFD, 'z'}},
        {"overlong slash", "\xC0\xAF", {0xFFFD, 0xFFFD}},
        {"overlong three-byte", "\xE0\x80\xAF", {0xFFFD}},
        {"truncated at end", "a\xE2\x82", {'a', 0xFFFD}},
        {"truncated before ascii", "\xE2\x82z", {0xFFFD, 'z'}},
        {"surrogate", "\xED\xA0\x80", {0xFFFD}},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", {0xFFFD}},
        {"invalid lead", "\xFF\xFE", {0xFFFD, 0xFFFD}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8::decode(c.in), c.out) << c.name;
        // Whatever came in, what goes out decodes to the same code points.
        std::string round = utf8::encode(utf8::decode(c.in));
        EXPECT_EQ(utf8::decode(round), c.out) << c.name;
    }
}

TEST(TextUtf8Test, SanitizeKeepsPlainTextAndDropsControls) {
    using namespace std::string_literals;
    // CR LF is one break and a lone CR another, so CR CR LF gives two. C2 85 is the control
    // U+0085; E2 80 A8 is the line separator U+2028, dropped as a break in single-line text.
    struct Case {
        const char* name;
        std::string in;
        bool keepBreaks;
        std::string out;
    } cases[] = {
        {"markup stays literal", "<b>&amp;</b>", true, "<b>&amp;</b>"},
        {"crlf", "a\r\nb", true, "a\nb"},
        {"lone cr", "a\rb", true, "a\nb"},
        {"cr cr lf", "a\r\r\nb", true, "a\n\nb"},
        {"nul and bell", "a\0b\x07"s "c", true, "abc"},
        {"tab kept", "a\tb", true, "a\tb"},
        {"delete and C1", "a\x7F\xC2\x85z", true, "az"},
        {"single line drops breaks", "a\nb\r\nc\xE2\x80\xA8" "d", false, "abcd"},
        {"malformed replaced", "a\xFFz", true, "a\xEF\xBF\xBDz"},
    };
    for (const auto& c : cases) EXPECT_EQ(utf8::sanitize(c.in, c.keepBreaks), c.out) << c.name;
}

TEST(TextUtf8Test, OffsetsPointAtEveryCodePoint) {
    EXPECT_EQ(utf8::offsets(""), (std::vector<std::size_t>{0}));
    // The code points take 1, 2, 4 and 1 bytes. The final 8 is the total length, so a code point's
    // bytes end where the next entry begins.
    EXPECT_EQ(utf8::offsets("a\xC3\xA9\xF0\x9F\x98\x80z"), (std::vector<std::size_t>{0, 1, 3, 7, 8}));
}
