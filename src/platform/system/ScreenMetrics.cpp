/*
 * Answers what size and density the screen has, from two layers: values reported by the host and
 * values forced over them. Both setters filter out implausible numbers, so the getters can use
 * what is stored without checking it again. Presets and the parsers produce values for a caller to
 * pass to force().
 */
#include "platform/system/ScreenMetrics.h"

#include <charconv>
#include <cmath>

namespace platform {

namespace {

bool plausibleDpi(double d) { return std::isfinite(d) && d >= ScreenMetrics::MIN_DPI && d <= ScreenMetrics::MAX_DPI; }
bool plausibleSide(int n) { return n >= 1 && n <= ScreenMetrics::MAX_PIXELS; }

std::optional<int> parseSide(std::string_view s) {
    int n = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    // The whole text must be consumed, so "800px" and "800x600x2" are refused; from_chars also
    // takes no leading space or plus sign.
    if (s.empty() || ec != std::errc{} || p != s.data() + s.size() || !plausibleSide(n)) return std::nullopt;
    return n;
}

struct Preset {
    const char* name;
    int width, height;
    double dpi;
};
constexpr Preset kPresets[] = {
    {"small-phone", 480, 800, 240},
    {"large-phone", 720, 1280, 320},
    {"tablet", 1280, 800, 160},
};

}  // namespace

ScreenOverride ScreenOverride::mergedWith(const ScreenOverride& later) const {
    ScreenOverride r = *this;
    if (later.width) r.width = later.width;
    if (later.height) r.height = later.height;
    if (later.dpi) r.dpi = later.dpi;
    return r;
}

ScreenMetrics& ScreenMetrics::main() {
    static ScreenMetrics m;
    return m;
}

void ScreenMetrics::setHostScreen(int width, int height, std::optional<double> dpi) {
    // An implausible side keeps the earlier value, whereas a missing or implausible density below
    // clears the earlier one.
    if (plausibleSide(width)) hostWidth_ = width;
    if (plausibleSide(height)) hostHeight_ = height;
    hostDpi_ = dpi && plausibleDpi(*dpi) ? dpi : std::nullopt;
}

void ScreenMetrics::force(const ScreenOverride& o) {
    ScreenOverride clean;
    if (o.width && plausibleSide(*o.width)) clean.width = o.width;
    if (o.height && plausibleSide(*o.height)) clean.height = o.height;
    if (o.dpi && plausibleDpi(*o.dpi)) clean.dpi = o.dpi;
    // Forced values add up over calls: a member left unset or filtered out keeps what was forced
    // before.
    forced_ = forced_.mergedWith(clean);
}

// Assigning a fresh object brings back the defaults given in the class and drops the forced values
// with them.
void ScreenMetrics::reset() { *this = ScreenMetrics(); }

int ScreenMetrics::resolutionX() const { return forced_.width.value_or(hostWidth_); }
int ScreenMetrics::resolutionY() const { return forced_.height.value_or(hostHeight_); }
double ScreenMetrics::dpi() const {
    if (forced_.dpi) return *forced_.dpi;
    return hostDpi_.value_or(DEFAULT_DPI);
}
bool ScreenMetrics::dpiKnown() const { return forced_.dpi || hostDpi_; }

double ScreenMetrics::diagonalInches() const {
    double x = resolutionX(), y = resolutionY();
    // dpi() is at least MIN_DPI, so the division is defined. The default 800 x 600 at 160 gives
    // 1000 / 160 = 6.25 inches.
    return std::sqrt(x * x + y * y) / dpi();
}

std::optional<ScreenOverride> ScreenMetrics::preset(std::string_view name) {
    for (auto& p : kPresets)
        if (name == p.name) return ScreenOverride{p.width, p.height, p.dpi};
    return std::nullopt;
}

std::vector<std::string> ScreenMetrics::presetNames() {
    std::vector<std::string> names;
    for (auto& p : kPresets) names.emplace_back(p.name);
    return names;
}

std::optional<ScreenOverride> ScreenMetrics::parseSize(std::string_view text) {
    auto x = text.find_first_of("xX");
    if (x == std::string_view::npos) return std::nullopt;
    auto w = parseSide(text.substr(0, x));
    auto h = parseSide(text.substr(x + 1));
    if (!w || !h) return std::nullopt;
    // The density stays unset, so merging "1024x768" over the tablet preset keeps its 160.
    return ScreenOverride{w, h, std::nullopt};
}

std::optional<double> ScreenMetrics::parseDpi(std::string_view text) {
    double d = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
    // from_chars also accepts "inf" and "nan"; the range check turns them away.
    if (text.empty() || ec != std::errc{} || p != text.data() + text.size() || !plausibleDpi(d)) return std::nullopt;
    return d;
}

}  // namespace platform
