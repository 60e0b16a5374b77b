/*
 * Draws the own riddles screen and its list rows from shapes, text fields and clips, and gives the
 * parts the instance names they are looked up by. Buttons, the replay and the scroll bar come from
 * the `make` callback; here they are named and placed, and the buttons get their captions.
 * buildMyTolvo adds its parts from back to front on two frames and stops on the first. buildRow
 * fills one row clip per call and takes its columns from the same constants as the headings, so
 * numbers and titles line up.
 */
#include "game/art/MyTolvoArt.h"

#include <cmath>

#include "game/art/ButtonArt.h"
#include "game/art/Icons.h"
#include "game/art/Type.h"
#include "platform/display/Sprite.h"

namespace game::art::mytolvo {

namespace pal = palette;
using platform::MovieClip;
using platform::Sprite;
using platform::TextAlign;

namespace {

constexpr double ROW_H = 52;
constexpr double SERVED_X = 446, SOLVED_X = 566, COLUMN_W = 110;

// Nine dots stand 40 degrees apart, and each frame turns the ring back by 30, so twelve frames
// make a full 360 and the loop has no jump. Dot 0 leads at full opacity and radius 11; dot 8
// trails at about 0.33 and 7.7.
std::shared_ptr<MovieClip> spinner() {
    constexpr int FRAMES = 12;
    auto clip = std::make_shared<MovieClip>(FRAMES);
    clip->setName("preloader");
    for (int f = 1; f <= FRAMES; ++f) {
        auto s = newShape();
        for (int i = 0; i < 9; ++i) {
            const double a = (i * 40.0 - (f - 1) * 30.0) * M_PI / 180;
            const double fade = 0.25 + 0.75 * ((9 - i) / 9.0);
            circle(s->graphics(), 46 * std::sin(a), -46 * std::cos(a), 6 + 5 * fade,
                   pal::titleColors[std::size_t(i)], fade);
        }
        clip->placeChild(s, f, f);
    }
    clip->setMouseEnabled(false);
    clip->setMouseChildren(false);
    return clip;
}

// A message panel with the text `field` and, below it, the captioned button `buttonName`.
std::shared_ptr<Sprite> panel(const std::string& name, const std::string& field, Color ink, const screens::Make& make,
                              const std::string& buttonName, Color buttonColor) {
    auto p = std::make_shared<Sprite>();
    p->setName(name);
    auto& g = p->graphics();
    roundRect(g, -300, -120, 600, 250, 28, pal::paper);
    auto text = textField(field, PANEL_TEXT.sized(24).inColor(ink), -280, -96, 560, 110, true);
    p->addChild(text);
    auto b = make(buttonName);
    b->setName(buttonName);
    button::fillCaption(*b, buttonName, buttonColor);
    b->setY(70);
    p->addChild(b);
    return p;
}

}  // namespace

void buildRow(MovieClip& row, const screens::Make& make) {
    auto& g = row.graphics();
    roundRect(g, 0, 2, LIST_WIDTH - 24, ROW_H, ROW_H / 2, pal::paper);
    // The name box runs from 18 to 434, which leaves 12 units before the served column at 446.
    auto name = textField("tolvoName", LIST_NAME.sized(ROW_TYPE), 18, 8, SERVED_X - 30, 40);
    auto served = textField("servedBox", LIST_COUNT.sized(ROW_TYPE), SERVED_X, 8, COLUMN_W, 40);
    auto solved = textField("solvedBox", LIST_COUNT.sized(ROW_TYPE).inColor(pal::green), SOLVED_X, 8, COLUMN_W, 40);
    for (auto& f : {name, served, solved}) {
        f->setMouseEnabled(false);
        row.addChild(f);
    }
    auto view = make("bView");
    view->setName("bView");
    button::fillCaption(*view, "bView", pal::lightGreen, 90, 40);
    view->setPosition(SOLVED_X + COLUMN_W + 46, 2 + ROW_H / 2);
    row.addChild(view);
}

void buildMyTolvo(MovieClip& screen, const screens::Make& make) {
    screens::buildFrame(screen, "myTolvoTitle", {880, 680}, {700, 900}, make);

    auto holder = std::make_shared<Sprite>();
    holder->setName("myTolvoListHolder");
    for (auto [name, x] : {std::pair{"servedTitle", SERVED_X}, std::pair{"solvedTitle", SOLVED_X}}) {
        // Each heading is 40 wider than its column and starts 20 earlier, so both share one
        // middle: 426 + 75 and 446 + 55 are both 501.
        auto t = textField(name, COLUMN_HEAD, x - 20, -30, COLUMN_W + 40, 24);
        t->setMouseEnabled(false);
        holder->addChild(t);
    }
    auto list = std::make_shared<Sprite>();
    list->setName("myTolvoListClip");
    // Has to go in before any row, because the list's first child is expected to be `bg`.
    auto bg = newShape("bg");
    bg->graphics().beginFill(pal::white, 1);
    bg->graphics().drawRect(0, 0, LIST_WIDTH, 100);
    bg->graphics().endFill();
    list->addChild(bg);
    holder->addChild(list);
    // Same rectangle and origin as `bg`, so the two cover the same area until one of them is
    // resized.
    auto mask = newShape("maskScroll");
    mask->graphics().beginFill(pal::white, 1);
    mask->graphics().drawRect(0, 0, LIST_WIDTH, 100);
    mask->graphics().endFill();
    holder->addChild(mask);
    auto bar = make("sBar");
    bar->setName("sBar");
    // Rows end at 788 (LIST_WIDTH - 24), so a bar at 804 stands clear of them.
    bar->setPosition(LIST_WIDTH - 8, 0);
    holder->addChild(bar);
    screen.placeChild(holder, 1, 2);

    auto caption = textField("myTolvoName", HEADING, 0, 0, 690, 44);
    screen.placeChild(caption, 1, 2);

    auto replay = make("drawTolvo");
    replay->setName("drawTolvo");
    screens::placeTwice(screen, replay, {0, 50}, {0, 60});

    auto loading = spinner();
    screens::placeTwice(screen, loading, {0, 50}, {0, 40});

    auto none = panel("noMyTolvo", "labelBox", pal::slate, make, "bCreate", pal::orange);
    screens::placeTwice(screen, none, {0, 40}, {0, 20});
    auto error = panel("errorMyTolvo", "box", pal::red, make, "bRetry", pal::blue);
    screens::placeTwice(screen, error, {0, 40}, {0, 20});

    for (auto [name, color] : {std::pair{"bBack", pal::blue}, std::pair{"bShare", pal::pink}}) {
        auto b = make(name);
        b->setName(name);
        button::fillCaption(*b, name, color, 200);
        screen.placeChild(b, 1, 2);
    }
    // Without the stop the clip would play on and flip between its two frames.
    screen.gotoAndStop(1);
}

}  // namespace game::art::mytolvo
