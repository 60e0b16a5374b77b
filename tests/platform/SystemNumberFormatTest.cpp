/*
 * Pins down how numbers become text: separators, grouping, fraction digits, rounding, sign and
 * special values. Tables of values are run through a format and compared with the exact strings.
 * Within a table the rows share one format object, so a setting lasts from row to row until a row
 * sets it again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/system/NumberFormat.h"

using namespace platform;

namespace {

// The score format: "," decimal, "." grouping in threes, no fraction.
NumberFormat scoreFormat() {
    NumberFormat f("es-ES");
    f.setDecimalSeparator(",");
    f.setGroupingSeparator(".");
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a function
    // that has to return one.
    EXPECT_TRUE(f.setGroupingPattern("3;*"));
    f.setFractionalDigits(0);
    return f;
}

}  // namespace

TEST(NumberFormatTest, ScoreFormat) {
    auto f = scoreFormat();
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {1250000, "1.250.000"}, {0, "0"},         {999, "999"},         {1000, "1.000"},     {12345, "12.345"},
        {-1250000, "-1.250.000"}, {-0.4, "0"},    {-0.0, "0"},          {0.5, "1"},          {2.5, "3"},
        {-2.5, "-3"},           {999.5, "1.000"}, {1e15, "1.000.000.000.000.000"}, {123456789012, "123.456.789.012"},
    };
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3. The sign is decided after
    // rounding, so -0.4 is "0", and 999.5 carries over into a new group, "1.000".
    for (auto& c : cases) EXPECT_EQ(f.formatNumber(c.value), c.text) << c.value;
    // The smallest 64-bit integer has no positive counterpart in its type, so its sign cannot
    // simply be turned around before the digits are made.
    EXPECT_EQ(f.formatInt(std::numeric_limits<std::int64_t>::min()), "-9.223.372.036.854.775.808");
    EXPECT_EQ(f.formatInt(-7), "-7");
}

TEST(NumberFormatTest, FractionDigits) {
    NumberFormat f("en-US");
    // The nearest double to 1.005 lies slightly below it, so rounding the binary value would give
    // 1.00. The expected 1.01 comes from rounding the short decimal form.
    struct Case {
        int digits;
        bool trailing;
        bool leading;
        double value;
        const char* text;
    } cases[] = {
        {2, false, true, 1234.5678, "1,234.57"},
        {2, false, true, 1.5, "1.5"},       // no padding by default
        {2, true, true, 1.5, "1.50"},
        {2, true, true, 3, "3.00"},
        {2, false, true, 1.005, "1.01"},    // decimal rounding of what was written
        {2, false, true, 0.999, "1"},
        {3, false, false, 0.25, ".25"},
        {3, false, false, 0, "0"},
        {1, false, true, -0.04, "0"},       // rounds to zero: no sign
        {1, false, true, -0.05, "-0.1"},
        {0, false, true, 0.49, "0"},
        {25, false, true, 0.1, "0.1"},      // clamped to 20 digits, shortest form kept
    };
    // Sets all three options in each row, so that none carries over from the row before.
    for (auto& c : cases) {
        f.setFractionalDigits(c.digits);
        f.setTrailingZeros(c.trailing);
        f.setLeadingZero(c.leading);
        EXPECT_EQ(f.formatNumber(c.value), c.text) << c.value << " with " << c.digits;
    }
}

TEST(NumberFormatTest, GroupingPatterns) {
    NumberFormat f("en-US");
    f.setFractionalDigits(0);
    // Sizes count from the right and "*" repeats the last one: "3;2;*" turns 1234567 into
    // 12,34,567. Without "*" the remaining digits stay together, so "3;2" turns 123456789 into
    // 1234,56,789.
    struct Case {
        const char* pattern;
        double value;
        const char* text;
    } cases[] = {
        {"3;*", 1234567, "1,234,567"}, {"3;2;*", 1234567, "12,34,567"}, {"3", 1234567, "1234,567"},
        {"3;2", 123456789, "1234,56,789"}, {"1;*", 1234, "1,2,3,4"},   {"3;*", 123, "123"},
    };
    for (auto& c : cases) {
        ASSERT_TRUE(f.setGroupingPattern(c.pattern)) << c.pattern;
        EXPECT_EQ(f.formatNumber(c.value), c.text) << c.pattern;
    }
    // Overrules the pattern of the last row, which is still set.
    f.setUseGrouping(false);
    EXPECT_EQ(f.formatNumber(1234567), "1234567");
}

TEST(NumberFormatTest, MalformedPatternsAreRefusedAndTheOldOneKept) {
    NumberFormat f("en-US");
    f.setFractionalDigits(0);
    ASSERT_TRUE(f.setGroupingPattern("3;2;*"));
    // "*" has to follow a size and come last. Sizes of zero or below, blanks, empty parts and 10
    // are refused.
    for (const char* bad : {"", "*", "3;*;2", "0;*", "a", "3;;*", "3 ;*", "-3", "3;*;*", "10"})
        EXPECT_FALSE(f.setGroupingPattern(bad)) << bad;
    EXPECT_EQ(f.groupingPattern(), "3;2;*");
    EXPECT_EQ(f.formatNumber(1234567), "12,34,567");
}

TEST(NumberFormatTest, SeparatorsOfTheLocaleAndSpecialValues) {
    EXPECT_EQ(NumberFormat("es-ES").formatNumber(1234.5), "1.234,5");
    EXPECT_EQ(NumberFormat("de").formatNumber(1234.5), "1.234,5");
    EXPECT_EQ(NumberFormat("en-US").formatNumber(1234.5), "1,234.5");
    // An unknown locale gets the same separators as en-US.
    EXPECT_EQ(NumberFormat("xx-YY").formatNumber(1234.5), "1,234.5");
    NumberFormat f;
    EXPECT_EQ(f.formatNumber(std::nan("")), "NaN");
    EXPECT_EQ(f.formatNumber(INFINITY), "\u221E");
    EXPECT_EQ(f.formatNumber(-INFINITY), "-\u221E");
    // The largest doubles still come out as digits.
    EXPECT_EQ(f.formatNumber(1.7976931348623157e308).size(), 309u + 102u);
}
