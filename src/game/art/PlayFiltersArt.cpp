/*
 * Builds the filter bar: two resizable backings, the category and safe indicators on top, and the
 * pop-up with one toggle row for each indicator. Indicators and rows use the same names, `f0` to
 * `f2` and `fSafe`, under different parents, so one index or name finds both. Their ticks are
 * separate shapes called `ticker` lying over an "off" look, and setTick switches either kind by
 * showing or hiding that shape. Nothing here keeps the filter state; it has to be passed to
 * setTick for the indicator and for the row.
 */
#include "game/art/PlayFiltersArt.h"

#include <algorithm>

#include "game/art/HeaderArt.h"
#include "game/art/Icons.h"
#include "game/art/PlayArt.h"
#include "game/art/Type.h"
#include "platform/display/Sprite.h"
#include "platform/text/TextField.h"

namespace game::art::play {

namespace pal = palette;
using platform::MovieClip;
using platform::Shape;
using platform::Sprite;
using platform::TextAlign;
using platform::TextField;

namespace {

// The chip's radius is also the x of its middle, as a chip is drawn from its top left corner.
// Tying it to FILTER_POINTER_X keeps the pop-up's pointer under the first chip.
constexpr double CHIP_R = FILTER_POINTER_X;
constexpr double SAFE_X = 430;
constexpr double POPUP_W = FILTER_POPUP_WIDTH;
constexpr double ROW_H = 62;
// The middle of the part below the header, with 4 units at the bottom left out: 12 + (58 - 12 - 4)
// / 2 = 33.
constexpr double FILTER_MIDDLE = FILTER_BAR_HIDDEN + (FILTER_BAR_HEIGHT - FILTER_BAR_HIDDEN - 4) / 2;

// The tick over an indicator or in a check box; when hidden, an "off" mark shows beneath.
std::shared_ptr<Shape> tick(double cx, double cy, double r) {
    auto t = newShape("ticker");
    circle(t->graphics(), cx, cy, r + 2, pal::white);
    circle(t->graphics(), cx, cy, r, pal::green);
    icon::check(t->graphics(), cx, cy, r * 1.5, pal::white);
    return t;
}

// Uses the same centre and radii as the tick, so a visible tick hides it completely. Change the
// sizes in both.
void offMark(Graphics& g, double cx, double cy, double r) {
    circle(g, cx, cy, r + 2, pal::white);
    circle(g, cx, cy, r, pal::slateFaint);
    icon::close(g, cx, cy, r * 1.3, pal::white);
}

std::shared_ptr<MovieClip> indicator(const std::string& name, Color c, const icon::IconFn& glyph) {
    auto chip = std::make_shared<MovieClip>(1);
    chip->setName(name);
    auto& g = chip->graphics();
    circle(g, CHIP_R, CHIP_R + 2, CHIP_R, pal::shadow, 0.12);
    circle(g, CHIP_R, CHIP_R, CHIP_R, c);
    glyph(g, CHIP_R, CHIP_R, CHIP_R * 1.2);
    // The mark goes into the chip's own graphics, which are drawn beneath its children, so it
    // appears as soon as the tick child is hidden. At 32.4 on both axes it sits on the chip's
    // lower right rim.
    offMark(g, CHIP_R * 1.8, CHIP_R * 1.8, 8);
    chip->addChild(tick(CHIP_R * 1.8, CHIP_R * 1.8, 8));
    return chip;
}

// One toggle row of the pop-up: [check box] [icon] [text], tappable over its areaClick.
std::shared_ptr<MovieClip> row(const std::string& name, double y) {
    auto r = std::make_shared<MovieClip>(1);
    r->setName(name);
    r->setY(y);
    auto area = std::make_shared<Sprite>();
    area->setName("areaClick");
    area->graphics().noLine();
    // An invisible fill still gives the sprite an area to hit, which an empty sprite would not
    // have.
    area->graphics().beginFill(pal::white, 0);
    area->graphics().drawRect(0, 0, 100, ROW_H);
    area->graphics().endFill();
    r->addChild(area);
    auto box = std::make_shared<MovieClip>(1);
    box->setName("checkBox");
    auto& g = box->graphics();
    roundRect(g, -2, -2, 40, 40, 12, pal::slateFaint);
    roundRect(g, 0, 0, 36, 36, 10, pal::white);
    // Covers the white inside of the box exactly and leaves the grey rim of 2, so hiding it turns
    // the row back into an empty check box.
    auto t = newShape("ticker");
    roundRect(t->graphics(), 0, 0, 36, 36, 10, pal::green);
    icon::check(t->graphics(), 18, 18, 28, pal::white);
    box->addChild(t);
    box->setPosition(14, (ROW_H - 36) / 2);
    r->addChild(box);
    // A box of one line, centred in the row: it takes the row's taps and stays inside it.
    auto text = textField("box", FILTER_ROW, {.x = 104, .y = 0, .width = 220, .height = 30});
    text->setText("");
    centerTextOn(*text, ROW_H / 2);
    r->addChild(text);
    return r;
}

}  // namespace

void setTick(platform::DisplayObject* o, bool on) {
    auto* c = dynamic_cast<platform::Container*>(o);
    if (!c) return;
    // Indicators have the tick as a direct child, rows have it inside `checkBox`. The direct child
    // is tried first; an object with neither, a null or a non-container is left as it is.
    if (auto* direct = c->getChildByName("ticker")) {
        direct->setVisible(on);
        return;
    }
    if (auto* box = c->child<platform::Container>("checkBox"))
        if (auto* t = box->getChildByName("ticker")) t->setVisible(on);
}

void buildFilters(MovieClip& bar) {
    auto title =
        glossyPanel({.width = 400, .height = FILTER_BAR_HEIGHT, .radius = 14, .face = pal::white, .lip = pal::slateFaint});
    title->setName("filterTitle");
    bar.addChild(title);
    auto right = glossyPanel({.width = 400,
                              .height = FILTER_BAR_HEIGHT,
                              .radius = 14,
                              .face = pal::skyLight,
                              .lip = pal::shade(pal::skyLight, 0.86)});
    right->setName("filterBackground");
    // The left backing is 400 wide, so 404 leaves a gap of 4 at the starting widths. Whoever
    // resizes the left one has to move this one too.
    right->setX(404);
    bar.addChild(right);

    auto options = std::make_shared<MovieClip>(1);
    options->setName("filterOptions");
    auto label = textField("filterTolvos", FILTER_LABEL, {.x = 0, .y = 0, .width = 260, .height = 30});
    label->setText("CATEGORIES:");
    centerTextOn(*label, FILTER_MIDDLE);
    options->addChild(label);
    for (int i = 0; i < 3; ++i) {
        auto chip = indicator(numbered("f", i), icon::categoryColor(i), [i](Graphics& g, double cx, double cy, double s) {
            icon::category(i, g, cx, cy, s, pal::white);
        });
        // Chips start at 150, 210 and 270. Their y of 15 puts their middles on 33, level with the
        // label.
        chip->setPosition(150 + 60 * i, FILTER_MIDDLE - CHIP_R);
        options->addChild(chip);
    }
    auto safe = indicator("fSafe", pal::green,
                          [](Graphics& g, double cx, double cy, double s) { icon::shield(g, cx, cy, s, pal::white); });
    safe->setPosition(SAFE_X, FILTER_MIDDLE - CHIP_R);
    options->addChild(safe);

    // Added after the label and the indicators but before the pop-up, so it dims the first two and
    // leaves the pop-up bright.
    auto cover = std::make_shared<Sprite>();
    cover->setName("tapa");
    cover->graphics().noLine();
    cover->graphics().beginFill(pal::slateDark, 0.3);
    cover->graphics().drawRect(0, 0, 100, 100);
    cover->graphics().endFill();
    options->addChild(cover);

    auto popup = std::make_shared<MovieClip>(1);
    popup->setName("filterPopup");
    const double rows = 4;
    // Comes to 286, so the panel spans 10 to 296. The category rows start at 22, 84 and 146, the
    // line lies at 212, and the safe row runs from 218 to 280. Another row means changing `rows`
    // and these offsets together.
    const double h = 24 + rows * ROW_H + 14;
    auto& g = popup->graphics();
    softShadow(g, 0, 10, POPUP_W, h, 26, 6, 14, 0.22);
    roundRect(g, 0, 10, POPUP_W, h, 26, pal::white);
    // The pointer up to the first indicator; the layout moves it when the pop-up has to move.
    auto pointer = newShape("pointer");
    // The base at 12 reaches 2 units into the panel, whose top is at 10, so no seam shows between
    // them.
    polygon(pointer->graphics(), {{-14, 12}, {14, 12}, {0, -4}}, pal::white);
    pointer->setX(CHIP_R);
    popup->addChild(pointer);
    // The safe row stands apart from the categories.
    roundRect(g, 16, 22 + 3 * ROW_H + 4, POPUP_W - 32, 2, 1, pal::slateFaint);
    for (int i = 0; i < 3; ++i) {
        auto r = row(numbered("f", i), 22 + i * ROW_H);
        popup->addChild(r);
        // The category icons are children of the pop-up, not of their rows, so moving or hiding a
        // row leaves its icon behind unless that is changed too. The safe row's shield is inside
        // its row and follows it.
        auto ic = newShape(numbered("i", i));
        circle(ic->graphics(), 0, 0, 17, icon::categoryColor(i));
        icon::category(i, ic->graphics(), 0, 0, 20, pal::white);
        ic->setPosition(78, 22 + i * ROW_H + ROW_H / 2);
        popup->addChild(ic);
    }
    auto safeRow = row("fSafe", 22 + 3 * ROW_H + 10);
    auto shield = newShape("shield");
    circle(shield->graphics(), 78, ROW_H / 2, 17, pal::green);
    icon::shield(shield->graphics(), 78, ROW_H / 2, 20, pal::white);
    safeRow->addChild(shield);
    popup->addChild(safeRow);
    // Comes to BAR_HEIGHT + 48: the 46 units of the bar that show below the header, plus 2.
    popup->setY(header::BAR_HEIGHT + FILTER_BAR_HEIGHT - FILTER_BAR_HIDDEN + 2);
    options->addChild(popup);

    bar.addChild(options);
}

}  // namespace game::art::play
