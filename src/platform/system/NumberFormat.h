#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Formats numbers for the screen with configurable separators and grouping.
// Rounding is decimal, halves away from zero, on the shortest text that reads
// back as the same double (so 1.005 with two digits gives 1.01).
class NumberFormat {
public:
    // Separators of the locale's language ("es-ES": "," and "."); unknown
    // locales get "." and ",". Two fraction digits at most, grouping "3;*".
    explicit NumberFormat(std::string_view locale = "en-US");

    const std::string& decimalSeparator() const { return decimal_; }
    void setDecimalSeparator(std::string s) { decimal_ = std::move(s); }
    const std::string& groupingSeparator() const { return grouping_; }
    void setGroupingSeparator(std::string s) { grouping_ = std::move(s); }

    // Group sizes from the decimal point leftwards, ';'-separated; a final
    // "*" repeats the size before it: "3;*" (1.250.000), "3;2;*"
    // (12,34,567), "3" (1234,567). Malformed patterns are refused (false)
    // and the current one is kept.
    const std::string& groupingPattern() const { return patternText_; }
    bool setGroupingPattern(std::string_view pattern);

    // The most digits shown after the decimal separator (0..20).
    int fractionalDigits() const { return fractionDigits_; }
    void setFractionalDigits(int n);
    // Pads the fraction with zeros up to fractionalDigits.
    bool trailingZeros() const { return trailingZeros_; }
    void setTrailingZeros(bool on) { trailingZeros_ = on; }
    bool useGrouping() const { return useGrouping_; }
    void setUseGrouping(bool on) { useGrouping_ = on; }
    // "0,5" with it, ",5" without.
    bool leadingZero() const { return leadingZero_; }
    void setLeadingZero(bool on) { leadingZero_ = on; }
    const std::string& negativeSymbol() const { return negative_; }
    void setNegativeSymbol(std::string s) { negative_ = std::move(s); }

    // "NaN" for NaN, "∞" / "-∞" for the infinities.
    std::string formatNumber(double value) const;
    std::string formatInt(std::int64_t value) const;

private:
    std::string assemble(bool negative, std::string intDigits, std::string fraction) const;
    std::string group(const std::string& digits) const;

    std::string decimal_ = ".";
    std::string grouping_ = ",";
    std::string negative_ = "-";
    std::string patternText_ = "3;*";
    std::vector<int> groups_{3};
    bool repeatLast_ = true;
    int fractionDigits_ = 2;
    bool trailingZeros_ = false;
    bool useGrouping_ = true;
    bool leadingZero_ = true;
};

}  // namespace platform
