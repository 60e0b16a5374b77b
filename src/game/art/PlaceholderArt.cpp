#include "game/art/PlaceholderArt.h"

#include "game/art/ButtonArt.h"
#include "game/art/Icons.h"
#include "game/art/Type.h"

namespace game::art::placeholder {

namespace pal = palette;
using platform::Sprite;

namespace {

constexpr double CARD_W = 520;
constexpr double CARD_H = 330;

struct Look {
    Color color;
    void (*draw)(Graphics&, double, double, double, Color);
};

void cardsIcon(Graphics& g, double cx, double cy, double s, Color c) { icon::cards(g, cx, cy, s, c, pal::red); }
void gearIcon(Graphics& g, double cx, double cy, double s, Color c) { icon::gear(g, cx, cy, s, c, pal::purple); }
void pencilIcon(Graphics& g, double cx, double cy, double s, Color c) { icon::pencil(g, cx, cy, s, c, pal::orange); }

Look lookOf(const std::string& section) {
    if (section == "createProcess") return {pal::orange, pencilIcon};
    if (section == "myTolvo" || section == "shareTolvo") return {pal::red, cardsIcon};
    if (section == "trophies") return {0xF5B800, icon::trophy};
    if (section == "stats") return {pal::pink, icon::stats};
    if (section == "userOptions") return {pal::purple, gearIcon};
    return {pal::lightBlue, icon::info};
}

std::shared_ptr<Sprite> strip(Color accent) {
    auto bg = std::make_shared<Sprite>();
    bg->setName("background");
    auto& g = bg->graphics();
    softShadow(g, 0, 0, 1000, BAR_HEIGHT, 0, 4, 8, 0.14);
    roundRect(g, 0, 0, 1000, BAR_HEIGHT, 0, pal::white, 0.96);
    roundRect(g, 0, BAR_HEIGHT - 4, 1000, 4, 0, accent, 0.9);
    return bg;
}

}  // namespace

void buildSection(platform::Container& section, const std::string& sectionName,
                  const std::shared_ptr<platform::MovieClip>& close,
                  const std::shared_ptr<platform::DisplayObject>& soundSwitch) {
    Look look = lookOf(sectionName);
    auto panel = std::make_shared<Sprite>();
    panel->setName("panel");
    cardPanel(panel->graphics(), -CARD_W / 2, -CARD_H / 2, CARD_W, CARD_H, 28);
    auto& g = panel->graphics();
    circle(g, 0, -CARD_H / 2 + 8, 58, pal::shadow, 0.12);
    circle(g, 0, -CARD_H / 2 + 4, 58, pal::white);
    circle(g, 0, -CARD_H / 2 + 4, 50, look.color);
    look.draw(g, 0, -CARD_H / 2 + 4, 54, pal::white);

    auto title = textField("title", {40, pal::slate, true, platform::TextAlign::Center, 0.5}, -CARD_W / 2 + 20, -40,
                           CARD_W - 40, 56);
    panel->addChild(title);
    if (soundSwitch) {
        soundSwitch->setName("btnAudio");
        soundSwitch->setPosition(0, 80);
        panel->addChild(soundSwitch);
    } else {
        // Dots of the nine colours: something is on its way here.
        for (int i = 0; i < 9; ++i)
            circle(g, (i - 4) * 26, 70, 8, pal::titleColors[static_cast<std::size_t>(i)]);
    }
    if (close) {
        close->setName("bClose");
        button::fillRound(*close, pal::pink, 26,
                          [](Graphics& gg, double cx, double cy, double s) { icon::close(gg, cx, cy, s, pal::white); });
        close->setPosition(CARD_W / 2 - 16, -CARD_H / 2 + 16);
        panel->addChild(close);
    }
    section.addChild(panel);
}

void buildCreateBar(platform::Container& bar, const std::shared_ptr<platform::MovieClip>& change) {
    bar.addChild(strip(pal::orange));
    auto label = textField("label", {20, pal::slate, true, platform::TextAlign::Left, 0.3}, 16, 0, 300, 30);
    label->setAutoSize(platform::TextFieldAutoSize::Left);
    bar.addChild(label);
    change->setName("bChange");
    button::fillCaption(*change, "bChange", pal::orange, 120, 40);
    change->setY(BAR_HEIGHT / 2 - 3);
    bar.addChild(change);
}

}  // namespace game::art::placeholder
