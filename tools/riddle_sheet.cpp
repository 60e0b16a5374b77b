// tolvo-riddle-sheet: the server's sample riddles on one picture, to check that
// each drawing reads as the thing it names. Usage: tolvo-riddle-sheet OUT.png [LANGUAGE]
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"
#include "platform/text/TextField.h"
#include "riddle/DrawingString.h"
#include "server/SampleRiddles.h"

using namespace platform;

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: tolvo-riddle-sheet OUT.png [LANGUAGE]\n", stderr);
        return 2;
    }
    const std::string language = argc > 2 ? argv[2] : "en";
    std::vector<server::SampleRiddle> riddles;
    for (auto& r : server::SampleRiddles::all())
        if (r.language == language) riddles.push_back(r);

    // A card is drawn at half size: its face is about 330 x 384 units.
    constexpr double scale = 0.5, cardW = 340 * scale, cardH = 400 * scale, cellW = 2 * cardW + 30, cellH = cardH + 50;
    constexpr int columns = 4;
    const int rows = static_cast<int>((riddles.size() + columns - 1) / columns);
    HeadlessHost host(static_cast<int>(columns * cellW + 20), static_cast<int>(rows * cellH + 20));

    for (std::size_t i = 0; i < riddles.size(); ++i) {
        const auto& r = riddles[i];
        const double x0 = 10 + static_cast<double>(i % columns) * cellW, y0 = 10 + static_cast<double>(i / columns) * cellH;
        const auto cards = riddle::DrawingString::splitCards(r.drawing);
        for (std::size_t c = 0; c < cards.size(); ++c) {
            // Two cards a row at most; a third and fourth overlap the first two, shifted.
            auto card = std::make_shared<Shape>();
            const double cx = x0 + cardW / 2 + static_cast<double>(c % 2) * cardW + static_cast<double>(c / 2) * 12,
                         cy = y0 + cardH / 2 + static_cast<double>(c / 2) * 12;
            card->setPosition(cx, cy);
            card->setScale(scale);
            auto& g = card->graphics();
            g.lineStyle(3, 0x999999);
            g.beginFill(0xFFFFFF);
            g.drawRoundRect(-170, -200, 340, 400, 40);
            g.endFill();
            for (const auto& stroke : riddle::DrawingString::readCard(cards[c]).strokes) {
                if (!stroke.draws) continue;
                g.lineStyle(6, stroke.color);
                bool first = true;
                for (const auto& p : stroke.points) {
                    if (!p.valid) continue;
                    if (first) g.moveTo(p.x, p.y); else g.lineTo(p.x, p.y);
                    first = false;
                }
            }
            host.stage().addChild(card);
        }
        auto label = std::make_shared<TextField>();
        label->setText(std::to_string(r.category) + "/" + std::to_string(r.subcategory) + " " + r.solution +
                       (r.status == "pending" ? " (pending)" : ""));
        label->setWidth(cellW - 10);
        label->setHeight(30);
        label->setPosition(x0, y0 + cardH + 8);
        host.stage().addChild(label);
    }
    host.runFrames(1);
    if (!host.snapshot(argv[1])) {
        std::fprintf(stderr, "tolvo-riddle-sheet: could not write %s\n", argv[1]);
        return 1;
    }
    std::printf("tolvo-riddle-sheet: wrote %s (%zu riddles)\n", argv[1], riddles.size());
    return 0;
}
