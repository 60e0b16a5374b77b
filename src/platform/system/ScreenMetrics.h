#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Values forced from outside (command line, tests); unset members are left
// to the host.
struct ScreenOverride {
    std::optional<int> width;
    std::optional<int> height;
    std::optional<double> dpi;

    // Later values win member by member.
    ScreenOverride mergedWith(const ScreenOverride& later) const;
    bool operator==(const ScreenOverride&) const = default;
};

// The device screen the game lays itself out for: its pixel size and
// density. The host reports what it knows; forced values win; a density the
// host cannot tell (SDL's dummy driver, odd reports) becomes DEFAULT_DPI.
class ScreenMetrics {
public:
    static constexpr double DEFAULT_DPI = 160;
    // Densities outside this range are treated as unknown.
    static constexpr double MIN_DPI = 20;
    static constexpr double MAX_DPI = 2000;
    static constexpr int MAX_PIXELS = 16384;

    static ScreenMetrics& main();

    // Host side: the screen's pixel size and, when it can tell, its density.
    void setHostScreen(int width, int height, std::optional<double> dpi);
    // Forced values, kept until reset().
    void force(const ScreenOverride& o);
    const ScreenOverride& forced() const { return forced_; }
    // Back to an 800 x 600 screen of unknown density, nothing forced.
    void reset();

    int resolutionX() const;
    int resolutionY() const;
    double dpi() const;
    // False when the density is the default stand-in.
    bool dpiKnown() const;
    double diagonalInches() const;

    // Named sizes for running every layout on a desktop:
    // "small-phone" 480x800@240, "large-phone" 720x1280@320, "tablet" 1280x800@160.
    static std::optional<ScreenOverride> preset(std::string_view name);
    static std::vector<std::string> presetNames();
    // "1280x800" (also "1280X800"); nullopt when malformed or out of range.
    static std::optional<ScreenOverride> parseSize(std::string_view text);
    static std::optional<double> parseDpi(std::string_view text);

private:
    int hostWidth_ = 800;
    int hostHeight_ = 600;
    std::optional<double> hostDpi_;
    ScreenOverride forced_;
};

}  // namespace platform
