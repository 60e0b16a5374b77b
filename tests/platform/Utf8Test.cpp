/*
 * Runs tables of byte strings through the utf8 functions and compares the results with hand-worked
 * expectations. The same malformed shapes (overlong forms, surrogates, cut sequences, stray bytes)
 * come back in several tests because the functions treat them differently: decode and sanitize
 * substitute U+FFFD, repair substitutes or drops as asked, and isValid only refuses. A change to
 * how one function groups bad bytes should therefore be checked against the tables of the others.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Utf8.h"

using namespace platform;

// How many replacements come out depends on the lead byte. E0 80 AF has a three-byte lead, so the
// whole overlong form becomes one 0xFFFD, while C0 can never begin a sequence, so C0 and AF count
// separately and give two. A cut sequence takes only the bytes it has: in E2 82 z the z survives.
TEST(Utf8Test, MalformedSequencesReadAsOneReplacementEach) {
    struct Case {
        const char* name;
        std::string in;
        std::u32string out;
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
        // This holds for the malformed rows as well, since 0xFFFD encodes as EF BF BD, which is
        // itself well formed and decodes back to 0xFFFD.
        EXPECT_EQ(utf8::decode(round), c.out) << c.name;
    }
}

TEST(Utf8Test, SanitizeKeepsPlainTextAndDropsControls) {
    using namespace std::string_literals;
    struct Case {
        const char* name;
        // A hex escape swallows the hex digits after it, so literals are split before a following
        // c or d. The s suffix covers the joined literal and keeps its length; without it the
        // string would stop at \0.
        std::string in;
        // When true, CR LF and a lone CR each become one \n, so CR CR LF gives two. When false,
        // breaks vanish without a space in their place, U+2028 (E2 80 A8) included.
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

TEST(Utf8Test, OffsetsPointAtEveryCodePoint) {
    EXPECT_EQ(utf8::offsets(""), (std::vector<std::size_t>{0}));
    // Characters of 1, 2, 4 and 1 bytes start at 0, 1, 3 and 7; the final 8 is the end of the
    // text, which is why empty text still yields one entry.
    EXPECT_EQ(utf8::offsets("a\xC3\xA9\xF0\x9F\x98\x80z"), (std::vector<std::size_t>{0, 1, 3, 7, 8}));
}

TEST(Utf8Test, ValidTextPassesAndBrokenBytesAreDropped) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"plain", "plain"},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xA8", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xA8"},
        {std::string("a\0b", 3), "ab"},
        {"\x80x", "x"},                       // stray continuation byte
        {"\xC0\xAF", ""},                     // overlong "/"
        {"\xED\xA0\x80z", "z"},               // UTF-16 surrogate
        {"\xF4\x90\x80\x80", ""},             // beyond U+10FFFF
        {"\xC3(", "("},                       // lead byte without its continuation
        {"ok\xE2\x82", "ok"},                 // cut at the end
        {"\xFE\xFF", ""},
    };
    for (auto& c : cases) EXPECT_EQ(utf8::repair(c.in, utf8::Malformed::Drop, utf8::Nul::Drop), c.out);

    std::string out;
    // The last three values, NUL, a surrogate and one past U+10FFFF, must leave the string
    // untouched, so only the first four show up in the result.
    for (std::uint32_t cp : {0x41u, 0xE9u, 0x20ACu, 0x1F3A8u, 0u, 0xD800u, 0x110000u})
        utf8::append(out, cp, utf8::Malformed::Drop, utf8::Nul::Drop);
    EXPECT_EQ(out, "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xA8");
}

TEST(Utf8Test, RepairReplacesEachBadByteAndKeepsNulWhenAsked) {
    struct Case {
        const char* name;
        std::string in, replaced, dropped;
    } cases[] = {
        {"valid", "caf\xC3\xA9", "caf\xC3\xA9", "caf\xC3\xA9"},
        {"nul kept", std::string("a\0b", 3), std::string("a\0b", 3), std::string("a\0b", 3)},
        {"stray byte", "a\xFFz", "a\xEF\xBF\xBDz", "az"},
        {"overlong, byte by byte", "\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD", ""},
        {"lead without continuation", "\xC3(", "\xEF\xBF\xBD(", "("},
        // Dropping ends the text at a sequence the end cuts short; replacing goes on.
        {"cut short by the end", "x\xF0\x61", "x\xEF\xBF\xBD\x61", "x"},
    };
    for (const auto& c : cases) {
        // With no third argument NUL is kept, unlike in the test above, which passes Nul::Drop.
        EXPECT_EQ(utf8::repair(c.in, utf8::Malformed::Replace), c.replaced) << c.name;
        EXPECT_EQ(utf8::repair(c.in, utf8::Malformed::Drop), c.dropped) << c.name;
        EXPECT_TRUE(utf8::isValid(utf8::repair(c.in, utf8::Malformed::Replace))) << c.name;
    }
}

TEST(Utf8Test, ValidityRejectsEveryMalformedForm) {
    // U+FFFF and U+10FFFF are the upper edges of the three- and four-byte forms and must pass.
    const std::string valid[] = {"", "plain", "caf\xC3\xA9", "\xEF\xBF\xBF", "\xF4\x8F\xBF\xBF", std::string("a\0b", 3)};
    for (const auto& s : valid) EXPECT_TRUE(utf8::isValid(s)) << s;
    const std::string malformed[] = {"\x80", "\xC3", "\xC3(", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80",
                                     "\xF4\x90\x80\x80", "\xF8\x88\x80\x80\x80", "ok\xE2\x82"};
    for (const auto& s : malformed) EXPECT_FALSE(utf8::isValid(s)) << s;
    // Past runs of plain ASCII too, read eight bytes at a time.
    const std::string run = "0A-12,40:-11,40B102A3,5";
    for (const auto& s : valid) EXPECT_TRUE(utf8::isValid(run + s + run + s)) << s;
    for (const auto& s : malformed) {
        // The run is 23 bytes long, so the sequence starts on the last byte of an eight-byte group
        // here and at offset 46 in the next check. Here a cut sequence is followed by ASCII; there
        // it meets the end of the text.
        EXPECT_FALSE(utf8::isValid(run + s + run)) << s;
        EXPECT_FALSE(utf8::isValid(run + run + s)) << s;
    }
}
