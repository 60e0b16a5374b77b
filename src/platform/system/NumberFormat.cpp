/*
 * Turns numbers into text by working on decimal digit strings, so rounding and grouping never do
 * arithmetic on the double. formatNumber() and formatInt() split the value into a sign, integer
 * digits and fraction digits, and assemble() joins them, calling group() for the separators.
 */
#include "platform/system/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace platform {

namespace {
// Adds one to a string of decimal digits; true when it carries out of the top ("99" -> "00").
bool incrementDigits(std::string& digits) {
    // Nines turn to zeros from the right until a digit can take the one: "199" becomes "200". An
    // empty string returns true, which lets a fraction of no digits pass the carry on to the
    // integer part.
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return false;
        }
        *it = '0';
    }
    return true;
}
}  // namespace

NumberFormat::NumberFormat(std::string_view locale) {
    auto lang = locale.substr(0, std::min(locale.find_first_of("-_"), locale.size()));
    // The comparison is case-sensitive, and a language not listed keeps the defaults from the
    // member initialisers.
    if (lang == "es" || lang == "de" || lang == "it" || lang == "pt") {
        decimal_.assign(1, ',');
        grouping_.assign(1, '.');
    } else if (lang == "fr") {
        decimal_.assign(1, ',');
        // A narrow no-break space, several bytes in UTF-8, which is why separators are strings and
        // not single characters.
        grouping_ = "\u202F";
    }
}

bool NumberFormat::setGroupingPattern(std::string_view pattern) {
    std::vector<int> sizes;
    bool repeat = false;
    std::size_t start = 0;
    // The <= gives an empty last part for "" and for "3;", and the check below refuses it.
    while (start <= pattern.size()) {
        auto end = std::min(pattern.find(';', start), pattern.size());
        auto part = pattern.substr(start, end - start);
        if (repeat) return false;  // "*" must come last
        if (part == "*") {
            if (sizes.empty()) return false;
            repeat = true;
        } else {
            int n = 0;
            auto [p, ec] = std::from_chars(part.data(), part.data() + part.size(), n);
            // Text after the number, as in "3x", is refused too. A size of at least 1 also keeps
            // group() moving forward.
            if (part.empty() || ec != std::errc{} || p != part.data() + part.size() || n < 1 || n > 9) return false;
            sizes.push_back(n);
        }
        start = end + 1;
    }
    groups_ = std::move(sizes);
    repeatLast_ = repeat;
    patternText_ = std::string(pattern);
    return true;
}

void NumberFormat::setFractionalDigits(int n) { fractionDigits_ = std::clamp(n, 0, 20); }

std::string NumberFormat::group(const std::string& digits) const {
    if (!useGrouping_ || groups_.empty()) return digits;
    // Cut from the right: group sizes in pattern order, the last one repeating if asked.
    std::vector<std::string> parts;
    std::size_t end = digits.size();
    std::size_t gi = 0;
    while (end > 0) {
        if (gi >= groups_.size() && !repeatLast_) {
            parts.push_back(digits.substr(0, end));
            break;
        }
        // Past the last size the index stays on it. "1234567" with "3;2;*" is cut into "567", "34"
        // and "12", giving 12,34,567.
        auto size = static_cast<std::size_t>(groups_[std::min(gi, groups_.size() - 1)]);
        if (size >= end) {
            parts.push_back(digits.substr(0, end));
            break;
        }
        parts.push_back(digits.substr(end - size, size));
        end -= size;
        ++gi;
    }
    std::string out;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
        if (!out.empty()) out += grouping_;
        out += *it;
    }
    return out;
}

std::string NumberFormat::assemble(bool negative, std::string intDigits, std::string fraction) const {
    // Integers arrive with an empty fraction, so with trailing zeros on and two digits, 5 becomes
    // "5.00".
    if (!trailingZeros_)
        while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    else
        fraction.resize(static_cast<std::size_t>(fractionDigits_), '0');
    // A value that rounds to zero shows no sign.
    bool zero = std::all_of(intDigits.begin(), intDigits.end(), [](char c) { return c == '0'; }) &&
                std::all_of(fraction.begin(), fraction.end(), [](char c) { return c == '0'; });
    std::string out = negative && !zero ? negative_ : "";
    // The fraction must be non-empty, or zero itself would come out as an empty string.
    bool dropZero = intDigits == "0" && !leadingZero_ && !fraction.empty();  // ",5"
    if (!dropZero) out += group(intDigits);
    if (!fraction.empty()) out += decimal_ + fraction;
    return out;
}

std::string NumberFormat::formatInt(std::int64_t value) const {
    bool neg = value < 0;
    // Negated as unsigned, because the lowest int64 value has no positive counterpart and negating
    // it as signed would overflow.
    auto mag = neg ? std::uint64_t(0) - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    return assemble(neg, std::to_string(mag), "");
}

std::string NumberFormat::formatNumber(double value) const {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? negative_ + "\u221E" : "\u221E";
    bool neg = std::signbit(value);
    // Room for the longest fixed texts: 309 digits for the largest double, somewhat over 320
    // characters for the tiniest.
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed);
    std::string text(buf, res.ptr);
    auto dot = text.find('.');
    std::string intDigits = text.substr(0, dot);
    std::string frac = dot == std::string::npos ? "" : text.substr(dot + 1);

    auto keep = static_cast<std::size_t>(fractionDigits_);
    if (frac.size() > keep) {
        // The first dropped digit alone decides. With two digits kept, 9.996 has '6' there: "99"
        // becomes "00" and carries, "9" becomes "0" and carries, and the inserted '1' makes "10".
        bool up = frac[keep] >= '5';
        frac.resize(keep);
        // Carry through the kept fraction, then the integer digits.
        if (up && incrementDigits(frac) && incrementDigits(intDigits)) intDigits.insert(intDigits.begin(), '1');
    }
    return assemble(neg, intDigits, frac);
}

}  // namespace platform
