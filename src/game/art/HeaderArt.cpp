/*
 * Builds the parts of the header: the stretchable white bar, its decoration, the three-state
 * buffering light, the score box, the round menu buttons and the cover behind the menu.
 * buildHeader() and buildInfo() add children to a container handed in, while fillRoundButton()
 * dresses an existing clip according to its name. A table supplies colour and icon for most names;
 * the language button has its own routine because it carries a live flag clip. Children get fixed
 * names, so other code can look them up.
 */
#include "game/art/HeaderArt.h"

#include "game/art/ButtonArt.h"
#include "game/art/Icons.h"
#include "game/art/LanguageArt.h"
#include "game/art/Type.h"

namespace game::art::header {

namespace pal = palette;
using platform::MovieClip;
using platform::Sprite;

namespace {

constexpr double R = 23;   // round buttons' radius
// With radius 23 this leaves 3 units free at the left, while CY equals the radius and puts the top
// edge at 0.
constexpr double CX = 26;  // their centre, from their top-left
constexpr double CY = 23;

struct Look {
    const char* name;
    Color color;
    button::IconFn icon;
};

// Built once on first use and shared by later calls. The gear and cards icons are also given their
// button's own colour, so a change of colour has to be made in both places of the entry.
const std::vector<Look>& looks() {
    using G = Graphics;
    static const std::vector<Look> all = {
        {"btMas", pal::blue, [](G& g, double x, double y, double s) { icon::menu(g, x, y, s, pal::white); }},
        {"btMainMenu", pal::lightGreen, [](G& g, double x, double y, double s) { icon::home(g, x, y, s, pal::white); }},
        {"btStats", pal::orange, [](G& g, double x, double y, double s) { icon::stats(g, x, y, s, pal::white); }},
        {"btTrophies", 0xF5B800, [](G& g, double x, double y, double s) { icon::trophy(g, x, y, s, pal::white); }},
        {"btUserOptions", pal::purple,
         [](G& g, double x, double y, double s) { icon::gear(g, x, y, s, pal::white, pal::purple); }},
        {"btInfo", pal::lightBlue, [](G& g, double x, double y, double s) { icon::info(g, x, y, s, pal::white); }},
        {"btLeaderboards", pal::pink, [](G& g, double x, double y, double s) { icon::podium(g, x, y, s, pal::white); }},
        {"btMyTolvo", pal::red,
         [](G& g, double x, double y, double s) { icon::cards(g, x, y, s, pal::white, pal::red); }},
    };
    return all;
}

void fillLanguageButton(MovieClip& b) {
    b.addChild(button::circleBase(CX, CY, R, pal::white));
    // A radius of 19 leaves a 4-unit white rim of the base showing. The flag is centred on its own
    // origin, so it is moved to the button's centre.
    auto f = language::flag(R - 4);
    f->setPosition(CX, CY);
    b.addChild(f);
    auto gloss = newShape("gloss");
    ring(gloss->graphics(), CX, CY, R - 3, 2, pal::slate, 0.15);
    ellipse(gloss->graphics(), CX - 5, CY - 11, 10, 4, pal::white, 0.35);
    b.addChild(gloss);
}

// Each picture occupies a single frame, so going to a LIGHT_ frame swaps the whole picture. The
// clip is stopped on idle, and mouse input is off for it and its children.
std::shared_ptr<MovieClip> light() {
    auto clip = std::make_shared<MovieClip>(3);
    clip->setName("bufferStatus");
    const double cx = 22, cy = 20, s = 38;
    auto idle = newShape();
    icon::cloud(idle->graphics(), cx, cy, s, pal::slateFaint);
    icon::check(idle->graphics(), cx + 2, cy + 5, 15, pal::white);
    auto loading = newShape();
    icon::cloud(loading->graphics(), cx, cy, s, pal::lightBlue);
    icon::arrowDown(loading->graphics(), cx + 2, cy + 4, 17, pal::white);
    auto error = newShape();
    icon::cloud(error->graphics(), cx, cy, s, pal::red);
    icon::bang(error->graphics(), cx + 2, cy + 4, 17, pal::white);
    clip->placeChild(idle, LIGHT_IDLE, LIGHT_IDLE);
    clip->placeChild(loading, LIGHT_LOADING, LIGHT_LOADING);
    clip->placeChild(error, LIGHT_ERROR, LIGHT_ERROR);
    clip->gotoAndStop(LIGHT_IDLE);
    clip->setPosition(66, 9);
    clip->setMouseEnabled(false);
    clip->setMouseChildren(false);
    return clip;
}

}  // namespace

// The name is the key to the look, and matching is exact. A name that is neither btLanguage nor in
// the table still gets a button: a blue one with an empty icon.
void fillRoundButton(MovieClip& b, const std::string& name) {
    b.setName(name);
    if (name == "btLanguage") return fillLanguageButton(b);
    for (auto& l : looks())
        if (name == l.name) return button::fillRound(b, l.color, R, l.icon, R, {CX, CY});
    button::fillRound(b, pal::blue, R, [](Graphics&, double, double, double) {}, R, {CX, CY});
}

void buildHeader(platform::Container& header) {
    // Its width is the white bar's; the shadow below it is not counted.
    auto bg = std::make_shared<Resizable>(1000, BAR_HEIGHT, [](Graphics& g, double w, double h) {
        softShadow(g, 0, 0, w, h, 0, 3, 10, 0.18);
        roundRect(g, 0, 0, w, h, 0, pal::white);
        // A rainbow seam along the lower edge.
        const double seg = w / pal::titleColors.size();
        for (std::size_t i = 0; i < pal::titleColors.size(); ++i)
            roundRect(g, i * seg, h - 4, seg + 0.5, 4, 0, pal::titleColors[i]);
    });
    bg->setName("background");
    header.addChild(bg);

    auto deco = std::make_shared<Sprite>();
    deco->setName("headerDecoration");
    auto& d = deco->graphics();
    roundRect(d, 3, 3, 58, 52, 16, pal::skyLight);
    star(d, 56, 10, 6, 2.4, 4, pal::yellow);
    star(d, 60, 48, 4, 1.6, 4, pal::pink);
    header.addChild(deco);

    header.addChild(light());
}

// At 100 units a side, scale 1 means 100 units: covering a width of 800 takes a scaleX of 8.
std::shared_ptr<Sprite> cover() {
    auto tapa = std::make_shared<Sprite>();
    tapa->setName("tapa");
    tapa->graphics().beginFill(pal::slateDark, 0.28);
    tapa->graphics().drawRect(0, 0, 100, 100);
    tapa->graphics().endFill();
    return tapa;
}

// Two counters share one pill, split by the bar at x = 222. The star disc covers 5 to 39 and its
// text starts at 44; the bulb disc covers 229 to 263 and its text runs from 268 to 360, inside the
// width of 365.
void buildInfo(platform::Container& info) {
    auto box = newShape("box");
    auto& g = box->graphics();
    pill(g, 0, 0, INFO_WIDTH, 44, pal::skyLight);
    pill(g, 2, 2, INFO_WIDTH - 4, 40, pal::white, 0.55);
    roundRect(g, 222, 9, 3, 26, 1.5, pal::slateFaint);
    circle(g, 22, 22, 17, pal::yellow);
    star(g, 22, 23, 11, 4.8, 5, pal::white);
    circle(g, 246, 22, 17, pal::orange);
    icon::bulb(g, 246, 22, 22, pal::white);
    info.addChild(box);
    auto score = textField("cScore", COUNTER, 44, 7, 174, 34);
    info.addChild(score);
    auto hints = textField("cHintPoints", COUNTER, 268, 7, 92, 34);
    info.addChild(hints);
    // Centres the 44-high pill on the 60-high bar: (60 - 44) / 2 = 8.
    info.setY(8);
}

}  // namespace game::art::header
