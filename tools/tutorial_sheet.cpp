// tolvo-tutorial-sheet: the built-in tutorial riddles of a language replayed on
// the game's own card and drawing player, one picture each and a contact sheet.
//
//   tolvo-tutorial-sheet [--lan CODE] [--out DIR]
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/TutorialTolvos.h"
#include "game/art/Type.h"
#include "game/sections/play/DrawTolvo.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/LaunchOptions.h"
#include "platform/text/TextField.h"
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
            // Logical units at density 1: the card fills most of the picture.
            platform::HeadlessHost host(400, 500, 120);
            auto player = std::make_shared<game::DrawTolvo>();
            host.stage().addChild(player);
            player->setPosition(200, 220);
            player->setVerticalSpace(430);
            player->init(*plain);
            host.advance(90000);
            // The player fans its cards around its origin: centre the one card.
            if (auto* card = player->card(0)) {
                auto b = card->getBounds(&host.stage());
                player->setPosition(player->x() + 200 - (b.x + b.width / 2), player->y() + 215 - (b.y + b.height / 2));
            }
            auto caption = game::art::textField("caption", game::art::LABEL, 0, 458, 400, 34);
            caption->setText(record.value("solution", "") + "  (" + std::to_string(c) + "/" + std::to_string(pos) + ")");
            platform::TextFormat centred;
            centred.align = platform::TextAlign::Center;
            caption->setTextFormat(centred);
            host.stage().addChild(caption);
            auto file = out / (lan + "-" + std::to_string(c) + "-" + std::to_string(pos) + ".png");
            if (host.snapshot(file)) shots.push_back(file.string());
            host.stage().removeChildren();
            ++pos;
        }
    }
    auto sheet = out / ("tutorial-riddles-" + lan + ".png");
    if (!snapshot::contactSheet(shots, sheet.string(), 500, 4)) return 1;
    std::printf("tolvo-tutorial-sheet: wrote %s\n", sheet.c_str());
    return 0;
}
