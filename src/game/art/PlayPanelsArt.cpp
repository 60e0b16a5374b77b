/*
 * Draws the answer and result panels and fills each panel's clip with named children. The builders
 * take buttons already made by the caller, skip null ones, give the rest their look and add them;
 * the order of adding sets what covers what. Both answer builders place their buttons from the
 * wide layout constants, while both result builders add everything first and leave the placing to
 * arrangeSolved, which finds children by name and can be called again to switch arrangement. Names
 * are therefore the link between building and placing, and a renamed child is no longer found.
 * Backgrounds hold one drawing per layout on two frames and are left on frame 1, whichever layout
 * that frame belongs to.
 */
#include "game/art/PlayPanelsArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "game/art/ButtonArt.h"
#include "game/art/Icons.h"
#include "game/art/PlayHandsArt.h"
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
using platform::TextFieldType;

namespace {

// A white panel with a soft shadow, optionally with a band of the game's colours along its top.
void panelShape(Graphics& g, double x, double y, double w, double h, double r, bool band = false) {
    // Painted back to front: the blurred shadow, then a faint copy five units lower, then the
    // white face. Only the bottom five units of the copy stay in view, which gives the panel its
    // lower edge.
    softShadow(g, x, y, w, h, r, 6, 14, 0.2);
    roundRect(g, x, y + 5, w, h, r, pal::slateFaint);
    roundRect(g, x, y, w, h, r, pal::white);
    if (!band) return;
    const double step = (w - 2 * r) / 9;
    for (int i = 0; i < 9; ++i)
        roundRect(g, x + r + i * step, y + 8, step - 3, 5, 2.5, pal::titleColors[static_cast<std::size_t>(i)], 0.9);
}

// Builds a stopped clip with one drawing on frame 1 and another on frame 2. Both callbacks run
// once, here, before the function returns, and are not kept, so they may capture the caller's
// locals. Choosing a look later is just a change of frame, with no redrawing.
std::shared_ptr<MovieClip> twoFrames(const std::string& name, const std::function<void(Graphics&)>& first,
                                     const std::function<void(Graphics&)>& second) {
    auto clip = std::make_shared<MovieClip>(2);
    clip->setName(name);
    auto a = newShape();
    first(a->graphics());
    auto b = newShape();
    second(b->graphics());
    clip->placeChild(a, 1, 1);
    clip->placeChild(b, 2, 2);
    clip->gotoAndStop(1);
    return clip;
}

// The frame around the answer field: calm, or red after a miss.
std::shared_ptr<MovieClip> spaceClip(double w, double h) {
    return twoFrames(
        "space",
        [w, h](Graphics& g) {
            // The outline is a larger rounded rectangle under the face, not a stroke. Its radius
            // grows with its margin, 14 + 3 = 17 here and 14 + 4 = 18 on the red frame, so the
            // border keeps an even width round the corners. The face itself is the same size on
            // both frames, so the field doesn't seem to move after a miss.
            roundRect(g, -3, -3, w + 6, h + 6, 17, pal::slateFaint);
            roundRect(g, 0, 0, w, h, 14, pal::paper);
            roundRect(g, 6, 4, w - 12, 6, 3, pal::shadow, 0.05);
        },
        [w, h](Graphics& g) {
            roundRect(g, -4, -4, w + 8, h + 8, 18, pal::red);
            roundRect(g, 0, 0, w, h, 14, 0xFFF1F1);
        });
}

// The answer field itself, at `field`; its frame reaches ANSWER_INSET beyond it on either side.
std::shared_ptr<TextField> answerField(const platform::Rect& field, double size) {
    auto t = textField("inputBox", ENTRY.sized(size), field);
    t->setType(TextFieldType::Input);
    t->setSelectable(true);
    t->setMaxChars(60);
    // This prompt is the field's real text, not a separate label, so reading the field before it
    // is cleared or typed into gives these words.
    t->setText("Type answer here");
    // The text is centred on the middle of the given rectangle: for the big panel y = 8 and height
    // 56 give 36.
    centerTextOn(*t, field.y + field.height / 2);
    return t;
}

// The hint bubble: its pointer's tip at the origin, the bubble above, growing to the right.
std::shared_ptr<MovieClip> hintBubble(double size) {
    auto bubble = std::make_shared<MovieClip>(1);
    bubble->setName("hintBox");
    // The bubble can lie over the field and the buttons, so it takes no mouse input and clicks
    // reach what is under it.
    bubble->setMouseEnabled(false);
    bubble->setMouseChildren(false);
    const double h = size * 2;
    auto bg =
        glossyPanel({.width = 100, .height = h, .radius = h / 2, .face = pal::purple, .lip = pal::shade(pal::purple, 0.7)});
    bg->setName("bg");
    // The bubble's bottom edge is 12 above the tip and its left edge 34 to the left. At size 26
    // the height is 52, so it spans y from -64 to -12. The width of 100 is only a starting value,
    // while the text boxes below are 900 wide so that long hints fit on their line.
    bg->setPosition(-34, -h - 12);
    bubble->addChild(bg);
    auto tip = newShape("tip");
    // The darker triangle goes first and the purple one sits higher and narrower on it, leaving a
    // dark rim that continues the bubble's lip. Both start above y = -12, overlapping the bubble,
    // so no gap shows where they meet.
    polygon(tip->graphics(), {{-12, -16}, {12, -16}, {0, 0}}, pal::shade(pal::purple, 0.7));
    polygon(tip->graphics(), {{-10, -18}, {10, -18}, {0, -4}}, pal::purple);
    bubble->addChild(tip);
    const TextStyle style = HINT_LETTERS.sized(size).spaced(size * 0.16);
    const TextStyle shadeStyle = style.inColor(pal::slateDark);
    const platform::Rect textBox{.x = -16, .y = 0, .width = 900, .height = h};
    // A faint dark copy of the hint, drawn three units below the real text to act as its shadow.
    // The two are separate fields, so a new hint has to be written to both `box2` and `box`, or
    // the shadow shows the old letters.
    auto shade = textField("box2", shadeStyle, textBox);
    shade->setAlpha(0.25);
    shade->setText("___");
    centerTextOn(*shade, -h / 2 - 12 + 2);
    bubble->addChild(shade);
    auto box = textField("box", style, textBox);
    box->setText("___");
    centerTextOn(*box, -h / 2 - 12 - 1);
    bubble->addChild(box);
    bubble->setVisible(false);
    return bubble;
}

// The similarity badge: its pointer's tip at the origin, the bubble above.
std::shared_ptr<MovieClip> matchBadge(double size) {
    auto badge = std::make_shared<MovieClip>(1);
    badge->setName("matchBox");
    // Everything scales with the letter size: size 22 gives a badge 96.8 wide and 44 high. With
    // the 10 units left for the pointer, the badge's middle is at -44 / 2 - 10 = -32, where the
    // text is centred too.
    const double w = size * 4.4, h = size * 2;
    auto& g = badge->graphics();
    softShadow(g, -w / 2, -h - 10, w, h, h / 2, 3, 6, 0.2);
    pill(g, -w / 2, -h - 10, w, h, pal::red);
    polygon(g, {{-10, -12}, {10, -12}, {0, 0}}, pal::red);
    roundRect(g, -w / 2 + h * 0.4, -h - 6, w - h * 0.8, h * 0.3, h * 0.15, pal::white, 0.2);
    auto text = textField("percentBox", PERCENT.sized(size),
                          {.x = -w / 2, .y = 0, .width = w, .height = h});
    text->setText("0%");
    centerTextOn(*text, -h / 2 - 10);
    badge->addChild(text);
    return badge;
}

// A round button of diameter d with a white pictogram, its top-left corner at its origin.
void roundButton(MovieClip& b, const std::string& name, Color c, double d, const icon::IconFn& glyph) {
    b.setName(name);
    // The centre is given as (d / 2, d / 2) because callers position buttons by their top-left
    // corner, as they do the rectangular ones.
    button::fillRound(b, c, d / 2, glyph, d * 0.52, {.x = d / 2, .y = d / 2});
}

// The hint button: a bulb with the next hint's cost in a little badge.
void hintButton(MovieClip& b, double d) {
    roundButton(b, "bHint", pal::yellow, d, [](Graphics& g, double cx, double cy, double s) {
        icon::bulb(g, cx, cy + s * 0.04, s * 1.15, pal::white);
    });
    auto badge = newShape("costBadge");
    // The badge is placed in fractions of the diameter, so it keeps its spot on the upper right
    // rim at both sizes in use, 84 and 76. It is added after the round face, and the digit after
    // it, so each covers the one before.
    circle(badge->graphics(), d * 0.86, d * 0.14, d * 0.24, pal::shadow, 0.15);
    circle(badge->graphics(), d * 0.86, d * 0.12, d * 0.24, pal::white);
    circle(badge->graphics(), d * 0.86, d * 0.12, d * 0.2, pal::purple);
    b.addChild(badge);
    // The digit's box runs from 0.62 d and is 0.48 d wide, so its middle is at 0.86 d, the badge's
    // own centre. Change one and the other must follow.
    auto box = textField("box", DIGIT.sized(d * 0.22),
                         {.x = d * 0.62, .y = 0, .width = d * 0.48, .height = d * 0.3});
    box->setText("2");
    centerTextOn(*box, d * 0.12);
    b.addChild(box);
}

void reportButton(MovieClip& b, double d) {
    roundButton(b, "bReport", pal::pink, d,
                [](Graphics& g, double cx, double cy, double s) { icon::flag(g, cx + s * 0.04, cy, s, pal::white); });
}

void shareButton(MovieClip& b, double d) {
    roundButton(b, "bShare", pal::lightBlue, d,
                [](Graphics& g, double cx, double cy, double s) { icon::share(g, cx, cy, s, pal::white); });
    // Sharing starts hidden on every panel that has the button; its place is still set, so showing
    // it needs no new layout.
    b.setVisible(false);
}

// The small "?" sticker before the subcategory line.
void sticker(Graphics& g, double cx, double cy, double r) {
    circle(g, cx, cy + 2, r, pal::shadow, 0.12);
    circle(g, cx, cy, r, pal::purple);
    // The question mark is a stroked curve with a separate dot beneath. All offsets are multiples
    // of r, so the mark keeps its shape at any sticker size.
    curve(g, {{cx - 0.3 * r, cy - 0.28 * r}, {cx - 0.28 * r, cy - 0.62 * r}, {cx + 0.04 * r, cy - 0.62 * r},
              {cx + 0.38 * r, cy - 0.58 * r}, {cx + 0.3 * r, cy - 0.24 * r}, {cx + 0.22 * r, cy}, {cx + 0.02 * r, cy + 0.08 * r},
              {cx, cy + 0.16 * r}, {cx, cy + 0.26 * r}},
          0.2 * r, pal::white);
    circle(g, cx, cy + 0.56 * r, 0.12 * r, pal::white);
}

}  // namespace

// --- answer panels ---

void buildSolveBoxBig(MovieClip& box, const AnswerButtons& buttons) {
    const BigAnswerLayout& l = BIG_ANSWER_WIDE;
    box.setTotalFrames(1);
    // Background-local shapes: the field's frame starts ANSWER_INSET before the field, the
    // panel's edge 8 before the frame, in both layouts.
    const double frameX = l.inputX - ANSWER_INSET - l.backgroundX;
    auto background = twoFrames(
        "background",
        [frameX](Graphics& g) {
            // The width subtracts frameX so that the right edge stays fixed: (frameX - 8) + (758 -
            // frameX) = 750 in the background's units. With frameX = -367 - 12 + 375 = -4 the
            // panel starts at -12 and is 762 wide. The compact frame works the same way and ends
            // at 690.
            panelShape(g, frameX - 8, -50, 758 - frameX, 168, 28);
            sticker(g, 86, -24, 16);
        },
        // The compact layout puts the hint button where the sticker would be.
        [frameX](Graphics& g) { panelShape(g, frameX - 8, -102, 698 - frameX, 272, 28); });
    background->setPosition(l.backgroundX, 0);
    auto space = spaceClip(466, 56);
    // The frame is a child of the background, so it moves with it. Its left edge lands at -375 - 4
    // = -379 in the panel, exactly ANSWER_INSET before the field at -367. The field itself is a
    // child of the panel and must be moved separately when the layout changes.
    space->setPosition(frameX, 8);
    background->addChild(space);
    box.addChild(background);

    auto category = textField("categoryBox", CATEGORY,
                              {.x = l.categoryX, .y = -40, .width = 360, .height = 30});
    category->setText("");
    box.addChild(category);
    box.addChild(answerField({.x = l.inputX, .y = 8, .width = 466 - 2 * ANSWER_INSET, .height = 56}, 26));

    if (auto& ok = buttons.ok) {
        button::fillPill(*ok, "bOk", {.color = pal::green, .width = 86, .height = 56, .fontSize = 24});
        ok->setPosition(l.okX, 8);
        box.addChild(ok);
    }
    if (auto& pass = buttons.pass) {
        button::fillPill(*pass, "bPass", {.color = pal::orange, .width = 86, .height = 56, .fontSize = 18});
        pass->setPosition(l.passX, 8);
        box.addChild(pass);
    }
    if (auto& report = buttons.report) {
        reportButton(*report, 36);
        report->setPosition(l.report.x, l.report.y);
        box.addChild(report);
    }
    if (auto& share = buttons.share) {
        shareButton(*share, 36);
        // A 36-wide button placed 46 to the left leaves a gap of 10 before the report button: 290
        // to 326, then 336.
        share->setPosition(l.report.x - 46, l.report.y);
        box.addChild(share);
    }
    // The mascot rises from behind the hint button.
    auto hand = failureHand();
    hand->setScale(0.62);
    hand->setVisible(false);
    box.addChild(hand);
    if (auto& hint = buttons.hint) {
        hintButton(*hint, 84);
        hint->setPosition(l.hint.x, l.hint.y);
        box.addChild(hint);
    }
    auto pointing = pointingHand();
    // 36 is the middle of the answer field, 8 + 56 / 2. The hand is added after the field and the
    // hint button, so it passes in front of them.
    pointing->setPosition(l.pointingHandX, 36);
    box.addChild(pointing);

    // The bubble and the badge come last so that nothing in the panel covers them. Their origins
    // are their pointer tips, so positioning either one means giving it the point it should point
    // at.
    box.addChild(hintBubble(26));
    box.addChild(matchBadge(22));
}

// Fills the small answer panel with the controls placed for the wide layout, in one row: field,
// OK, hint, pass, share, report. Unlike on the big panel, the report button is a pill with a
// caption and there are no mascot or pointing hands.
void buildSolveBoxSmall(MovieClip& box, const AnswerButtons& buttons) {
    const SmallAnswerLayout& l = SMALL_ANSWER_WIDE;
    box.setTotalFrames(2);
    // The frame order is the reverse of the big panel's: frame 1 is the compact background, 532 by
    // 262 with room for a second row, and frame 2 the wide one, 974 by 150. This matches
    // backgroundFrame in the two small layouts, which is the value to use when choosing the frame.
    auto background = twoFrames(
        "background", [](Graphics& g) { panelShape(g, -266, -100, 532, 262, 30); },
        [](Graphics& g) { panelShape(g, -266, -100, 974, 150, 30); });
    auto space = spaceClip(360, 70);
    space->setPosition(-251, -34);
    background->addChild(space);
    box.addChild(background);

    auto category = textField("categoryBox", CATEGORY.sized(22),
                              {.x = -212, .y = -90, .width = 380, .height = 36});
    category->setText("");
    box.addChild(category);
    auto mark = newShape("sticker");
    sticker(mark->graphics(), -234, -71, 15);
    box.addChild(mark);
    box.addChild(
        answerField({.x = -251 + ANSWER_INSET, .y = -34, .width = 360 - 2 * ANSWER_INSET, .height = 70}, 30));

    if (auto& ok = buttons.ok) {
        button::fillPill(*ok, "bOk", {.color = pal::green, .width = 120, .height = 70, .fontSize = 28});
        ok->setPosition(125, -34);
        box.addChild(ok);
    }
    if (auto& hint = buttons.hint) {
        hintButton(*hint, 76);
        // The round button is 76 high beside pills of 70, so it is raised by half the difference,
        // 3, to share their midline: -37 + 38 and -34 + 35 are both 1.
        hint->setPosition(l.hint.x, l.hint.y - 3);
        box.addChild(hint);
    }
    if (auto& pass = buttons.pass) {
        button::fillPill(*pass, "bPass", {.color = pal::orange, .width = 100, .height = 70, .fontSize = 22});
        pass->setPosition(l.pass.x, l.pass.y);
        box.addChild(pass);
    }
    if (auto& report = buttons.report) {
        button::fillPill(*report, "bReport", {.color = pal::pink, .width = 100, .height = 70, .fontSize = 18});
        report->setPosition(l.report.x, l.report.y);
        box.addChild(report);
    }
    if (auto& share = buttons.share) {
        shareButton(*share, 70);
        // Fits between its neighbours in the wide row: pass ends at 374 + 100 = 474, share covers
        // 490 to 560 and report starts at 592.
        share->setPosition(490, -34);
        box.addChild(share);
    }

    box.addChild(hintBubble(28));
    box.addChild(matchBadge(24));
}

// --- result panels ---

namespace {

// Creates the score, time bonus and hint items, all still at the origin. placeItem and placeBar
// move them later by the names given here, so icons are drawn centred on their own origin to let
// one point place a whole item.
std::shared_ptr<Sprite> scoresClip() {
    auto scores = std::make_shared<Sprite>();
    scores->setName("scores");
    auto starIcon = newShape("starIcon");
    circle(starIcon->graphics(), 0, 0, 22, pal::yellow);
    star(starIcon->graphics(), 0, 1, 15, 7, 5, pal::white);
    scores->addChild(starIcon);
    auto score = textField("cScore", SCORE_VALUE, {.width = 220, .height = 40});
    score->setText("+50 (x1)");
    scores->addChild(score);

    auto clock = newShape("clockIcon");
    circle(clock->graphics(), 0, 0, 22, pal::lightBlue);
    icon::clock(clock->graphics(), 0, 1, 30, pal::white, pal::lightBlue);
    scores->addChild(clock);
    auto bonus = textField("cBonus", SCORE_VALUE, {.width = 110, .height = 40});
    bonus->setText("+0");
    scores->addChild(bonus);

    auto bulb = newShape("bulbIcon");
    circle(bulb->graphics(), 0, 0, 22, pal::purple);
    icon::bulb(bulb->graphics(), 0, 1, 32, pal::white);
    scores->addChild(bulb);
    auto track = newShape("hintTrack");
    // The track is the full bar with a margin of 4 on all sides: 150 + 8 wide and 18 + 8 high,
    // starting at -4. Bar and track can therefore be given the same position.
    pill(track->graphics(), -4, -4, HINT_BAR_WIDTH + 8, 26, pal::slateFaint);
    scores->addChild(track);
    auto bar = newShape("hintBar");
    pill(bar->graphics(), 0, 0, HINT_BAR_WIDTH, 18, pal::purple);
    roundRect(bar->graphics(), 6, 3, HINT_BAR_WIDTH - 12, 5, 2.5, pal::white, 0.3);
    // The bar is drawn from x = 0, so scaling it horizontally keeps its left end in place and
    // fills the track to the right. At 0.1 it shows 15 of its 150 units; 1 is full.
    bar->setScaleX(0.1);
    scores->addChild(bar);
    const TextStyle hintsStyle = SCORE_VALUE.inColor(pal::purple);
    auto hints = textField("cHints", hintsStyle, {.width = 70, .height = 40});
    hints->setText("");
    scores->addChild(hints);
    return scores;
}

// Puts a scores item (icon, then its text or bar) with the icon centred on (x, y).
void placeItem(Sprite& scores, const char* iconName, const char* valueName, double x, double y) {
    if (auto* i = scores.getChildByName(iconName)) i->setPosition(x, y);
    if (auto* t = scores.child<TextField>(valueName)) {
        // The icon's disc has a radius of 22, so starting the text 30 from its centre leaves a gap
        // of 8.
        t->setX(x + 30);
        centerTextOn(*t, y);
    }
}

// Places the hint item, which has a track, a bar and a count after its icon, around the icon's
// centre. The bar is 18 high, hence y - 9. It ends at x + 34 + 150 = x + 184 and the track at x +
// 188, so the count at x + 194 clears both.
void placeBar(Sprite& scores, double x, double y) {
    if (auto* i = scores.getChildByName("bulbIcon")) i->setPosition(x, y);
    if (auto* t = scores.getChildByName("hintTrack")) t->setPosition(x + 34, y - 9);
    if (auto* b = scores.getChildByName("hintBar")) b->setPosition(x + 34, y - 9);
    if (auto* t = scores.child<TextField>("cHints")) {
        t->setX(x + 44 + HINT_BAR_WIDTH);
        centerTextOn(*t, y);
    }
}

// Draws the confetti once into a single clip that ignores the mouse. The pieces lie beyond the
// wide panel's half width of 430 or above its top edge at 0, because the panel is later added in
// front and would cover them.
std::shared_ptr<MovieClip> colorsDecoration() {
    auto colors = std::make_shared<MovieClip>(1);
    colors->setName("colors");
    colors->setMouseEnabled(false);
    auto& g = colors->graphics();
    // Paper confetti of the nine colours, scattered past the panel's sides and top.
    struct Bit {
        // Centre, size and turn in degrees. Size is a half width for rectangles, so 18 gives a
        // piece 36 by 16.2, while a disc's radius is 0.6 of it. Shape 0 is a rectangle, 1 a disc
        // and any other value a triangle; a disc ignores the angle.
        double x, y, size, angle;
        int shape;
    };
    const Bit bits[] = {{-500, 40, 18, 20, 0},  {-470, 120, 12, -30, 1}, {-520, 190, 14, 45, 2}, {-455, 250, 10, 10, 0},
                        {500, 30, 16, -15, 1},  {470, 110, 13, 35, 0},   {520, 180, 18, 60, 2},  {460, 245, 11, -40, 1},
                        {-300, -40, 12, 15, 2}, {-180, -58, 10, -20, 0}, {190, -52, 13, 30, 1},  {320, -36, 11, 5, 2},
                        {-400, -20, 9, 50, 1},  {410, -14, 10, -60, 0}};
    int k = 0;
    for (const auto& b : bits) {
        // Colours follow the order of the table and wrap after nine, so the tenth piece gets the
        // first colour again. Inserting a piece shifts the colours of those after it.
        const Color c = pal::titleColors[static_cast<std::size_t>(k++ % 9)];
        const double a = b.angle * M_PI / 180, ca = std::cos(a), sa = std::sin(a);
        // Turns a corner given relative to the piece's centre, then moves it to that centre.
        auto rot = [&](double x, double y) { return Point{b.x + x * ca - y * sa, b.y + x * sa + y * ca}; };
        if (b.shape == 0) {
            polygon(g, {rot(-b.size, -b.size * 0.45), rot(b.size, -b.size * 0.45), rot(b.size, b.size * 0.45), rot(-b.size, b.size * 0.45)}, c, 0.9);
        } else if (b.shape == 1) {
            circle(g, b.x, b.y, b.size * 0.6, c, 0.9);
        } else {
            polygon(g, {rot(0, -b.size), rot(b.size * 0.9, b.size * 0.6), rot(-b.size * 0.9, b.size * 0.6)}, c, 0.9);
        }
    }
    return colors;
}

// Adds the children both result panels share, from back to front. Scores and buttons get no
// position here, so arrangeSolved has to run afterwards. `big` affects only the compact
// background, since the wide one is 860 by 232 for both panels.
void buildSolvedParts(MovieClip& panel, const ResultButtons& buttons, bool big) {
    const double wideW = 860, wideH = 232;
    const double compactW = big ? 660 : 500, compactH = big ? 306 : 350;
    auto bg = twoFrames(
        "tolvobg", [=](Graphics& g) { panelShape(g, -compactW / 2, 0, compactW, compactH, 32); },
        [=](Graphics& g) { panelShape(g, -wideW / 2, 0, wideW, wideH, 32); });
    panel.addChild(bg);

    auto backing = glossyPanel({.width = 300,
                                .height = 62,
                                .radius = 31,
                                .face = pal::green,
                                .lip = pal::shade(pal::green, 0.7),
                                .centred = true});
    backing->setName("solvedBg");
    backing->setY(-31);
    panel.addChild(backing);
    auto title = textField("solvedTitle", PANEL_TITLE,
                           {.x = -350, .y = 0, .width = 700, .height = 50});
    title->setText("GOOD TOLVO!");
    // The panel's top edge is at y = 0, so a title centred at -2 sits across that edge on its
    // green backing.
    centerTextOn(*title, -2);
    panel.addChild(title);

    auto answer = textField("answerBox", BIG_ANSWER,
                            {.x = -400, .y = 40, .width = 800, .height = 64});
    answer->setText("");
    panel.addChild(answer);
    panel.addChild(scoresClip());

    if (auto& next = buttons.next) {
        button::fillPill(*next, "bNext", {.color = pal::green, .width = 180, .height = 60, .fontSize = 26});
        panel.addChild(next);
    }
    if (auto& report = buttons.report) {
        reportButton(*report, 46);
        panel.addChild(report);
    }
    if (auto& share = buttons.share) {
        shareButton(*share, 46);
        panel.addChild(share);
    }
}

}  // namespace

// The confetti and the hand are added before the shared parts so that the panel's background
// covers their lower or inner portions. Arranging comes last because it looks the children up by
// name.
void buildSolvedBig(MovieClip& panel, const ResultButtons& buttons) {
    panel.addChild(colorsDecoration());
    auto hand = successHand();
    hand->setScale(0.7);
    // It peeks over the panel's top edge from behind it.
    panel.addChild(hand);
    buildSolvedParts(panel, buttons, true);
    arrangeSolved(panel, false, true);
}

// The small panel has neither confetti nor mascot; arrangeSolved allows for the absent hand.
void buildSolvedSmall(MovieClip& panel, const ResultButtons& buttons) {
    buildSolvedParts(panel, buttons, false);
    arrangeSolved(panel, false, false);
}

void arrangeSolved(MovieClip& panel, bool compact, bool big) {
    auto* scores = panel.child<Sprite>("scores");
    auto* answer = panel.child<TextField>("answerBox");
    auto* next = panel.getChildByName("bNext");
    auto* report = panel.getChildByName("bReport");
    auto* share = panel.getChildByName("bShare");
    auto* hand = panel.getChildByName("hand");
    // It is all or nothing: without the scores, the answer or any one of the three buttons,
    // nothing is moved. So although the builders accept null buttons, a result panel needs all
    // three to be laid out. Only the hand is optional.
    if (!scores || !answer || !next || !report || !share) return;
    // Both panels share this wide arrangement, with score, bonus and hint bar in one row. The
    // score text covers -330 to -110 and the clock's disc starts at -102, so a wider score field
    // would run into it.
    if (!compact) {
        answer->setBoxSize(780, 64);
        answer->setX(-390);
        scores->setPosition(0, 136);
        placeItem(*scores, "starIcon", "cScore", -360, 0);
        placeItem(*scores, "clockIcon", "cBonus", -80, 0);
        placeBar(*scores, 100, 0);
        next->setPosition(220, 166);
        report->setPosition(-404, 172);
        share->setPosition(-350, 172);
        if (hand) hand->setPosition(-330, 14);
        return;
    }
    // Half the compact background's width, 660 or 500 in buildSolvedParts, and it must change with
    // it. The answer gets a margin of 20 on each side: for the big panel it is 620 wide from -310.
    const double half = big ? 330 : 250;
    answer->setBoxSize(2 * half - 40, 64);
    answer->setX(-half + 20);
    scores->setPosition(0, 130);
    if (big) {
        placeItem(*scores, "starIcon", "cScore", -270, 0);
        placeItem(*scores, "clockIcon", "cBonus", 40, 0);
        // The narrower panel has no room for three items in a row, so the hint bar drops 60 below
        // the other two, to 130 + 60 = 190 in the panel.
        placeBar(*scores, -120, 60);
        // The button is 180 wide, so this leaves 210 - 180 = 30 to the right edge; on the small
        // panel 200 leaves 20. Its bottom, 232 + 60 = 292, stays inside the height of 306.
        next->setPosition(half - 210, 232);
        report->setPosition(-half + 24, 238);
    } else {
        placeItem(*scores, "starIcon", "cScore", -200, 0);
        placeItem(*scores, "clockIcon", "cBonus", 80, 0);
        placeBar(*scores, -120, 60);
        next->setPosition(half - 200, 272);
        report->setPosition(-half + 24, 278);
    }
    // Placed from the report button, so it has to come after both branches. The buttons are 46
    // wide, which leaves a gap of 10.
    share->setPosition(report->x() + 56, report->y());
    if (hand) hand->setPosition(-half + 80, 14);
}

}  // namespace game::art::play
