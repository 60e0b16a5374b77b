// tolvo-tutorial-sheet: the built-in tutorial riddles of a language replayed on
// the game's own card and drawing player, one picture each and a contact sheet.
//
//   tolvo-tutorial-sheet [--lan CODE] [--out DIR]
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "game/TutorialTolvos.h"
#include "platform/host/LaunchOptions.h"
#include "riddle/PackedDrawing.h"
#include "SnapshotScript.h"

int main(int argc, char** argv) {
    auto o = platform::LaunchOptions::parse(std::vector<std::string>(argv + 1, argv + argc));
    const std::string lan = o.option("lan", "en");
    const std::filesystem::path out = o.option("out", ".");
    std::filesystem::create_directories(out);
    const auto& set = game::TutorialTolvos::forLanguage(lan);
    std::vector<std::string> shots;
    for (int c = 0; c < 3; ++c) {
        int pos = 0;
        for (const auto& record : set.category(c)) {
            auto plain = riddle::PackedDrawing::unpack(record.value("drawing", ""));
            if (!plain) continue;
            auto file = out / (lan + "-" + std::to_string(c) + "-" + std::to_string(pos) + ".png");
            const std::string caption = record.value("solution", "") + "  (" + std::to_string(c) + "/" + std::to_string(pos) + ")";
            if (snapshot::riddleShot(*plain, caption, file.string())) shots.push_back(file.string());
            ++pos;
        }
    }
    auto sheet = out / ("tutorial-riddles-" + lan + ".png");
    if (!snapshot::contactSheet(shots, sheet.string(), 500, 4)) return 1;
    std::printf("tolvo-tutorial-sheet: wrote %s\n", sheet.c_str());
    return 0;
}
