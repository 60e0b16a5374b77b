#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system/ScreenMetrics.h"

namespace platform {

// The program's command line. Screen: --preset NAME, --size WxH, --dpi N
// (an explicit size or density wins over the preset's, in any order).
// Runs: --headless (no window), --frames N, --snapshot FILE. Device:
// --back-key / --no-back-key. Console: --trace (the debug trace; quiet
// without it). Anything else ("--gateway URL", "--host=H")
// is kept for the game in extra(). Mistakes are listed in errors and the
// option is left out; the program still starts.
struct LaunchOptions {
    static constexpr int MAX_FRAMES = 1'000'000;

    ScreenOverride screen;
    std::optional<std::string> preset;
    bool headless = false;
    int frames = 0;  // 0: until quit (a window) / a default count (headless)
    std::optional<std::filesystem::path> snapshot;
    std::optional<bool> backKey;
    bool help = false;
    bool trace = false;
    std::map<std::string, std::string> extra;  // name without dashes -> value ("" for a flag)
    std::vector<std::string> positional;
    std::vector<std::string> errors;

    // An extra option's value, or `fallback`.
    std::string option(std::string_view name, std::string fallback = {}) const;
    bool hasOption(std::string_view name) const;

    static LaunchOptions parse(const std::vector<std::string>& args);
    static LaunchOptions parse(int argc, const char* const* argv);
    static std::string usage();
};

}  // namespace platform
