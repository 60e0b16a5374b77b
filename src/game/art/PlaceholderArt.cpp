/*
 * Builds one centred card for a section, with its colour and pictogram chosen by the section's
 * name. lookOf returns both as a Look, and buildSection draws the card and badge, then adds the
 * title and whichever optional controls were passed. The title is left empty for the caller to
 * fill.
 */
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
    // A plain function pointer, so icons with a different parameter list need a wrapper such as
    // cardsIcon.
    void (*draw)(Graphics&, double, double, double, Color);
};

// The second colour repeats the badge colour from lookOf, so the icon's details look cut out;
// change the two together. gearIcon follows the same rule.
void cardsIcon(Graphics& g, double cx, double cy, double s, Color c) { icon::cards(g, cx, cy, s, c, pal::red); }
void gearIcon(Graphics& g, double cx, double cy, double s, Color c) { icon::gear(g, cx, cy, s, c, pal::purple); }

Look lookOf(const std::string& section) {
    if (section == "myTolvo" || section == "shareTolvo") return {pal::red, cardsIcon};
    if (section == "trophies") return {0xF5B800, icon::trophy};
    if (section == "stats") return {pal::pink, icon::stats};
    if (section == "userOptions") return {pal::purple, gearIcon};
    // Names without an entry get this look, so an unknown section still has a complete card.
    return {pal::lightBlue, icon::info};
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
    // Centred at y -161 with radius 58, the disc rises 54 units above the card's top edge, and the
    // coloured disc inside leaves a white rim of 8.
    circle(g, 0, -CARD_H / 2 + 4, 58, pal::white);
    circle(g, 0, -CARD_H / 2 + 4, 50, look.color);
    look.draw(g, 0, -CARD_H / 2 + 4, 54, pal::white);

    auto title = textField("title", {40, pal::slate, true, platform::TextAlign::Center, 0.5}, -CARD_W / 2 + 20, -40,
                           CARD_W - 40, 56);
    panel->addChild(title);
    // The switch and the dots take the same area below the title, so only one of them appears.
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
        // Sits 16 units in from the top right corner, at (244, -149), and is added last so it lies
        // above the panel's other content.
        close->setPosition(CARD_W / 2 - 16, -CARD_H / 2 + 16);
        panel->addChild(close);
    }
    section.addChild(panel);
}


}  // namespace game::art::placeholder
