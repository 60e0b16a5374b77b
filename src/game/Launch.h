#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/host/LaunchOptions.h"

namespace platform {
class Stage;
}

namespace game {

// What the program does around the game: its command line, the settings it
// takes from it, and quitting in order.
struct Launch {
    // The game's own options, beside the platform's.
    static const std::vector<platform::LaunchOptions::ProgramOption>& options();
    // The command line read with the game's options; a value of theirs that
    // cannot work (a gateway that is no web address) and a stray argument are errors too.
    static platform::LaunchOptions parse(const std::vector<std::string>& args);

    // The end of a run before the game starts: 0 after --help (the usage in
    // `out`), 2 after mistakes (each one and the usage in `err`); nullopt to play.
    static std::optional<int> exitBefore(const platform::LaunchOptions& o, std::string& out, std::string& err);

    // The game server and the about screen's addresses the options name.
    static void applySettings(const platform::LaunchOptions& o);

    // Quitting in order: the game leaves the stage, then the model writes what is
    // pending, both while the host's runtime still stands.
    static void endGame(platform::Stage& stage);
};

}  // namespace game
