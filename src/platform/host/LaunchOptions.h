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
// --back-key / --no-back-key. The program's own options ("--gateway URL",
// "--host=H") are kept for it in extra(). Mistakes are listed in errors and
// the option is left out; whether to start anyway is the program's choice.
struct LaunchOptions {
    static constexpr int MAX_FRAMES = 1'000'000;

    // An option of the program's own: its name without dashes, whether a value
    // follows it, and its line of the usage ("--gateway URL   the game server").
    struct ProgramOption {
        std::string name;
        bool takesValue = true;
        std::string usage;
    };

    ScreenOverride screen;
    std::optional<std::string> preset;
    bool headless = false;
    int frames = 0;  // 0: until quit (a window) / a default count (headless)
    std::optional<std::filesystem::path> snapshot;
    std::optional<bool> backKey;
    bool help = false;
    std::map<std::string, std::string> extra;  // name without dashes -> value ("" for a flag)
    std::vector<std::string> positional;
    std::vector<std::string> errors;

    // An extra option's value, or `fallback`.
    std::string option(std::string_view name, std::string fallback = {}) const;
    bool hasOption(std::string_view name) const;

    // Any other option is kept in extra(), a value following unless the next is an option.
    static LaunchOptions parse(const std::vector<std::string>& args);
    static LaunchOptions parse(int argc, const char* const* argv);
    // Only the `program` options are kept; any other is an error (naming a
    // close one when there is), and so is one of them without its value.
    static LaunchOptions parse(const std::vector<std::string>& args, const std::vector<ProgramOption>& program);
    // The platform's options, then the program's.
    static std::string usage(const std::vector<ProgramOption>& program = {});

private:
    static LaunchOptions parseWith(const std::vector<std::string>& args, const std::vector<ProgramOption>* program);
};

}  // namespace platform
