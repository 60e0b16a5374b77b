// tolvo-riddle-sheet: the local server's sample riddles of a language replayed
// on the game's own card and drawing player, one picture each and a contact
// sheet, to check that each drawing reads as the thing it names.
//
//   tolvo-riddle-sheet [--lan CODE] [--out DIR]
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/host/LaunchOptions.h"
#include "server/SampleRiddles.h"
#include "SnapshotScript.h"

int main(int argc, char** argv) {
    auto o = platform::LaunchOptions::parse(std::vector<std::string>(argv + 1, argv + argc));
    const std::string lan = o.option("lan", "en");
    const std::filesystem::path out = o.option("out", ".");
    std::filesystem::create_directories(out);
    std::vector<std::string> shots;
    int n = 0;
    for (const auto& r : server::SampleRiddles::all()) {
        if (r.language != lan) continue;
        auto file = out / (lan + "-sample-" + std::to_string(n++) + ".png");
        const std::string caption = r.solution + "  (" + std::to_string(r.category) + "/" + std::to_string(r.subcategory) +
                                    (r.status == "pending" ? ", pending)" : ")");
        if (snapshot::riddleShot(r.drawing, caption, file.string())) shots.push_back(file.string());
    }
    auto sheet = out / ("sample-riddles-" + lan + ".png");
    if (!snapshot::contactSheet(shots, sheet.string(), 300, 6)) return 1;
    std::printf("tolvo-riddle-sheet: wrote %s (%d riddles)\n", sheet.c_str(), n);
    return 0;
}
