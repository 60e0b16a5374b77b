/*
 * Builds the display trees of the create section: the header bar, the step 1 form, the step 2
 * drawing surface with its notes, panels and swatches, and the step 3 publish screen. Parts are
 * found again by child name, so the name strings are a contract between the code that builds a
 * tree and the code that uses it. Step 1 is built empty and then sized by a separate arranging
 * pass that can run again whenever the layout changes. Several other clips hold two arrangements
 * as frames 1 and 2, with keyframes re-posing the children they share. Children are added back to
 * front, so the order of the calls is the stacking order.
 */
#include "game/art/CreateArt.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "game/art/ButtonArt.h"
#include "game/art/CardArt.h"
#include "game/art/Icons.h"
#include "game/art/Type.h"
#include "platform/text/TextField.h"

namespace game::art::create {

namespace pal = palette;
using platform::DisplayObject;
using platform::MovieClip;
using platform::Sprite;
using platform::TextAlign;
using platform::TextField;
using platform::TextFieldType;

namespace {

// The panel is drawn into the sprite's own graphics, so arrangeStep1 can clear the sprite and
// redraw it at another size without replacing the child.
std::shared_ptr<Sprite> panelShape(const std::string& name, double x, double y, double w, double h,
                                   Color fill = pal::white) {
    auto s = std::make_shared<Sprite>();
    s->setName(name);
    cardPanel(s->graphics(), x, y, w, h, CARD_RADIUS, fill);
    return s;
}

// A null part is skipped, which lets a caller leave out a button or drop-down. The part lands on
// top of what `into` already holds.
void place(platform::Container& into, const std::shared_ptr<DisplayObject>& o, double x, double y) {
    if (!o) return;
    o->setPosition(x, y);
    into.addChild(o);
}

struct ButtonStyle {
    const char* name;
    Color color;
    double minWidth;
    double height;
};

// buttonLook searches these rows from the top and takes the first match, so a second row with the
// same name would have no effect.
constexpr std::array buttonStyles = {
    ButtonStyle{"bDraw", pal::green, 240, 64},    ButtonStyle{"bAdd", pal::green, 150, 56},
    ButtonStyle{"bUndo", pal::orange, 150, 56},   ButtonStyle{"bDone", pal::green, 120, 84},
    ButtonStyle{"bCard", pal::blue, 200, 52},     ButtonStyle{"bFinish", pal::green, 160, 52},
    ButtonStyle{"bAccept", pal::green, 150, 52},  ButtonStyle{"bCancel", pal::red, 150, 52},
    ButtonStyle{"bShare", pal::blue, 170, 52},    ButtonStyle{"bNew", pal::green, 190, 52},
    ButtonStyle{"bRetry", pal::orange, 170, 52},  ButtonStyle{"bChange", pal::orange, 120, 46},
};

}  // namespace

// `name` picks both the caption and the row of the table. "bUndo" gives an orange pill at least
// 150 wide and 56 high, while a name without a row gets a blue one with fillCaption's default
// sizes. The return inside the loop keeps that fallback from being drawn over a match.
void buttonLook(MovieClip& b, const std::string& name) {
    b.setName(name);
    for (const auto& s : buttonStyles)
        if (name == s.name) return button::fillCaption(b, name, s.color, s.minWidth, s.height);
    button::fillCaption(b, name, pal::blue);
}

// --- create header ---

void buildHeaderCreate(MovieClip& bar) {
    const double h = HEADER_BOX_HEIGHT;
    // Both rectangles start CARD_RADIUS left of the origin and end at w, so the rounded left
    // corners fall at negative x and only the right end looks rounded. The orange face is 5
    // shorter than the darker shape beneath it, which leaves a lip along the bottom.
    auto bg1 = std::make_shared<ResizableShape>(300, h, [](Graphics& g, double w, double hh) {
        roundRect(g, -CARD_RADIUS, 0, w + CARD_RADIUS, hh, CARD_RADIUS, pal::shade(pal::orange, 0.85));
        roundRect(g, -CARD_RADIUS, 0, w + CARD_RADIUS, hh - 5, CARD_RADIUS, pal::orange);
        // The pencil of the create section at the bar's start.
        icon::pencil(g, 44, hh / 2 - 2, 40, pal::white, pal::slate);
    });
    bg1->setName("bg1");
    // The mirror image of bg1: this one starts at 0 and runs CARD_RADIUS past w, so its rounded
    // right corners fall beyond the given width.
    auto bg2 = std::make_shared<ResizableShape>(300, h, [](Graphics& g, double w, double hh) {
        roundRect(g, 0, 0, w + CARD_RADIUS, hh, CARD_RADIUS, pal::slateFaint);
        roundRect(g, 0, 0, w + CARD_RADIUS, hh - 5, CARD_RADIUS, pal::white);
    });
    bg2->setName("bg2");
    bar.addChild(bg1);
    bar.addChild(bg2);
    auto category = textField("categoryBox", BAR_TITLE, HEADER_TEXT_LEFT, 0, 2000,
                              40);
    category->setAutoSize(platform::TextFieldAutoSize::Left);
    // The face without its lip is h - 5 high, so its middle is at h / 2 - 2.5. Hence the 3 taken
    // off here and for the title, which keeps both on one line.
    centerTextOn(*category, h / 2 - 3);
    auto title = textField("titleBox", BAR_TITLE.inColor(pal::slate), HEADER_TEXT_LEFT, 0, 2000, 40);
    title->setAutoSize(platform::TextFieldAutoSize::Left);
    centerTextOn(*title, h / 2 - 3);
    bar.addChild(category);
    bar.addChild(title);
}

// --- step 1 ---

namespace {

// Where step 1's parts stand: side by side on a wide screen, one above the
// other on a narrow one (where the whole step is then drawn larger).
struct Step1Layout {
    // All positions are in the step's own units, with the panel centred on the origin. Index 0 of
    // `column` is the category and 1 the subcategory. `bDraw` is a point and not a box because the
    // pill is centred on its own origin.
    platform::Rect panel, title, input;
    platform::Rect column[2];
    platform::Point bDraw;
};

// The two layouts are static, so the returned reference stays valid. When changing one, keep the
// parts clear of each other: in the wide layout the columns end at y 84, and the 64-high draw
// button at 160 spans 128 to 192, inside a panel that ends at 235.
const Step1Layout& step1Layout(bool stacked) {
    static const Step1Layout wide{{-370, -235, 740, 470},
                                  {-350, -212, 700, 46},
                                  {-324, -158, 648, 70},
                                  {platform::Rect{-330, -62, 320, 146}, platform::Rect{10, -62, 320, 146}},
                                  {0, 160}};
    static const Step1Layout tall{{-180, -265, 360, 530},
                                  {-170, -249, 340, 46},
                                  {-164, -191, 328, 70},
                                  {platform::Rect{-170, -105, 340, 120}, platform::Rect{-170, 27, 340, 120}},
                                  {0, 205}};
    return stacked ? tall : wide;
}

// These three arrays share their index with Step1Layout::column and with `combos` in buildStep1,
// so they must be reordered together.
constexpr const char* STEP1_BGS[2] = {"create1CategoryBg", "create1SubcategoryBg"};
constexpr const char* STEP1_LABELS[2] = {"create1Category", "create1Subcategory"};
constexpr const char* STEP1_COMBOS[2] = {"categoryCombo", "subcategoryCombo"};

}  // namespace

// Everything is added with zero sizes and positions; only the names and the stacking order are
// settled here. The drop-downs and the button are not named here, so they must arrive as
// "categoryCombo", "subcategoryCombo" and "bDraw", or arrangeStep1 will not find them and they
// stay at the origin.
void buildStep1(MovieClip& step, const Step1Parts& parts) {
    step.addChild(panelShape("panel", 0, 0, 0, 0));
    step.addChild(textField("create1Title", TITLE, 0, 0, 0, 46));
    auto field = std::make_shared<Sprite>();
    field->setName("inputBg");
    step.addChild(field);
    auto input = textField("inputBox", PANEL_TEXT, 0, 0, 0, 54);
    input->setType(TextFieldType::Input);
    input->setSelectable(true);
    input->setMaxChars(60);
    input->setText("Write the solution here");
    step.addChild(input);
    const std::shared_ptr<DisplayObject> combos[2] = {parts.categoryCombo, parts.subcategoryCombo};
    for (int i = 0; i < 2; ++i) {
        auto bg = std::make_shared<Sprite>();
        bg->setName(STEP1_BGS[i]);
        step.addChild(bg);
        step.addChild(textField(STEP1_LABELS[i], STEP_LABEL, 0, 0, 0, 30));
        place(step, combos[i], 0, 0);
    }
    place(step, parts.bDraw, 0, 0);
    // Must come last, since it looks the children up by name and passes over those that are not
    // there yet.
    arrangeStep1(step, false);
}

// Safe to repeat on a built step: it creates no children, and it redraws or moves those it finds.
// A missing child is skipped.
void arrangeStep1(MovieClip& step, bool stacked) {
    const Step1Layout& l = step1Layout(stacked);
    if (auto* panel = step.child<Sprite>("panel")) {
        // Without the clear, the 740-wide panel would still show on both sides of the 360-wide one
        // after a switch to the stacked layout.
        panel->graphics().clear();
        cardPanel(panel->graphics(), l.panel.x, l.panel.y, l.panel.width, l.panel.height, CARD_RADIUS, pal::white);
    }
    if (auto* title = step.child<platform::TextField>("create1Title")) {
        title->setBoxSize(l.title.width, l.title.height);
        title->setPosition(l.title.x, l.title.y);
    }
    if (auto* field = step.child<Sprite>("inputBg")) {
        auto& g = field->graphics();
        g.clear();
        const auto& r = l.input;
        roundRect(g, r.x, r.y, r.width, r.height, 16, pal::slateFaint);
        roundRect(g, r.x + 4, r.y + 4, r.width - 8, r.height - 8, 14, pal::paper);
    }
    if (auto* input = step.child<platform::TextField>("inputBox")) {
        // Leaves a margin of 16 on each side of the field: in the wide layout the text is 616 wide
        // from x -308. The y is left to centerInput.
        input->setBoxSize(l.input.width - 32, 54);
        input->setX(l.input.x + 16);
        // Runs after the field is redrawn because it measures the field's bounds. Measured
        // earlier, it would use the old middle: -123 when wide, -156 when stacked.
        centerInput(step);
    }
    // The label takes c.y + 10 to c.y + 40 and the drop-down starts at c.y + 54. In the wide
    // layout that puts both drop-downs at y -8.
    for (int i = 0; i < 2; ++i) {
        const auto& c = l.column[i];
        if (auto* bg = step.child<Sprite>(STEP1_BGS[i])) {
            bg->graphics().clear();
            roundRect(bg->graphics(), c.x, c.y, c.width, c.height, CARD_RADIUS, pal::skyLight);
        }
        if (auto* label = step.child<platform::TextField>(STEP1_LABELS[i])) {
            label->setBoxSize(c.width - 20, 30);
            label->setPosition(c.x + 10, c.y + 10);
        }
        // The drop-down under its label, centred in the column.
        if (auto* combo = step.getChildByName(STEP1_COMBOS[i])) combo->setPosition(c.x + (c.width - COMBO_WIDTH) / 2, c.y + 54);
    }
    if (auto* draw = step.getChildByName("bDraw")) draw->setPosition(l.bDraw.x, l.bDraw.y);
}

// Lines the text up with the middle of `inputBg`, or with y 0 if there is no field. The bounds are
// taken in the step's coordinates, the same ones the input is positioned in.
void centerInput(MovieClip& step) {
    auto* input = step.child<platform::TextField>("inputBox");
    if (!input) return;
    double middle = 0;
    if (auto* field = step.getChildByName("inputBg")) {
        const auto b = field->getBounds(&step);
        middle = b.y + b.height / 2;
    }
    centerTextOn(*input, middle);
}

platform::Rect step1Panel(bool stacked) { return step1Layout(stacked).panel; }

// --- step 2 ---

std::shared_ptr<MovieClip> drawingSurface() {
    auto card = cardart::oneCard();
    // Replaces the name "OneCard" that cardart::oneCard gave the clip.
    card->setName("cardToDraw");
    // The finished strokes and, above them, the one being drawn, both kept to the face.
    auto ink = std::make_shared<Sprite>();
    ink->setName("ink");
    // The ink covers the face, so it is closed to the mouse and leaves presses to the card
    // beneath.
    ink->setMouseEnabled(false);
    ink->setMouseChildren(false);
    for (const char* name : {"creatingGraphics", "liveStroke"}) {
        auto layer = std::make_shared<Sprite>();
        layer->setName(name);
        ink->addChild(layer);
    }
    auto msk = cardart::basicCard();
    msk->setName("msk");
    card->addChild(ink);
    // The mask is a child of the same card with its origin at the centre, so it follows the card
    // when that is moved or scaled.
    card->addChild(msk);
    // Only the ink is masked; the card's border lies outside the mask's shape and has to stay
    // visible.
    ink->setMask(msk);
    return card;
}

std::shared_ptr<MovieClip> drawHerePrompt() {
    auto clip = std::make_shared<MovieClip>(1);
    clip->setName("drawHere");
    auto hint = newShape("pencil");
    icon::pencil(hint->graphics(), 0, -40, 90, pal::slateFaint, pal::slateSoft);
    clip->addChild(hint);
    auto t = textField("create2DrawHere", DRAW_HERE, -160, 20, 320, 56);
    clip->addChild(t);
    return clip;
}

namespace {

// A note in two arrangements: a narrow tag above the pile (frame 1) or a
// wider one along the bottom band (frame 2); `txt` is re-posed per frame.
std::shared_ptr<MovieClip> note(const std::string& name, Color fill, Color ink, double w1, double h1, double w2,
                                double h2, double size) {
    auto clip = std::make_shared<MovieClip>(2);
    clip->setName(name);
    auto land = newShape("tag1");
    roundRect(land->graphics(), 0, 0, w1, h1, 14, fill);
    auto port = newShape("tag2");
    roundRect(port->graphics(), 0, 0, w2, h2, 14, fill);
    clip->placeChild(land, 1, 1);
    clip->placeChild(port, 2, 2);
    // The text box is sized once, for frame 1, with a margin of 6 all round, so w1 must be more
    // than 12.
    auto txt = textField("txt", PANEL_TEXT.sized(size).inColor(ink), 6, 6, w1 - 12, h1 - 12, true);
    clip->placeChild(txt, 1, 2);
    clip->addKeyframe(txt.get(), 1, {.x = 6, .y = 6, .scaleX = 1, .scaleY = 1});
    // Both axes use the ratio of the widths, so the letters are not distorted. With w1 112 and w2
    // 212 the text doubles in size; its height then follows w2 and not h2, so h2 must leave room
    // for it.
    clip->addKeyframe(txt.get(), 2, {.x = 6, .y = 6, .scaleX = (w2 - 12) / (w1 - 12), .scaleY = (w2 - 12) / (w1 - 12)});
    clip->gotoAndStop(1);
    return clip;
}

}  // namespace

std::shared_ptr<MovieClip> maxCardsNote() {
    // Both frames get the same size, so the text scale is 1 and the note looks alike in either.
    return note("maxCardsTxt", pal::white, pal::slateSoft, NOTE_WIDTH, NOTE_HEIGHT, NOTE_WIDTH, NOTE_HEIGHT, 15);
}

std::shared_ptr<MovieClip> maxCardsReachedNote() {
    // Centred on its origin: the step centres its text vertically on it.
    auto clip = std::make_shared<MovieClip>(2);
    clip->setName("maxCardsReachedTxt");
    auto land = newShape("tag1");
    cardPanel(land->graphics(), -170, -70, 340, 140, CARD_RADIUS, pal::yellow);
    auto port = newShape("tag2");
    cardPanel(port->graphics(), -200, -60, 400, 120, CARD_RADIUS, pal::yellow);
    clip->placeChild(land, 1, 1);
    clip->placeChild(port, 2, 2);
    auto txt = textField("txt", PANEL_TEXT, -150, -30, 300, 60, true);
    clip->placeChild(txt, 1, 2);
    clip->addKeyframe(txt.get(), 1, {.x = -150});
    clip->addKeyframe(txt.get(), 2, {.x = -180});
    clip->gotoAndStop(1);
    return clip;
}

std::shared_ptr<MovieClip> afterCardPanel(const std::shared_ptr<DisplayObject>& bCard,
                                          const std::shared_ptr<DisplayObject>& bFinish) {
    auto clip = std::make_shared<MovieClip>(1);
    clip->setName("afterCard");
    // The two buttons stand a clear finger's gap apart, so a tap meant for one
    // never lands on the other.
    clip->addChild(panelShape("panel", -230, -120, 460, 280));
    auto box = textField("box", PANEL_TEXT, -210, -100, 420, 100, true);
    clip->addChild(box);
    place(*clip, bCard, 0, 30);
    // With the 52-high pills of the style table, bCard spans y 4 to 56 and bFinish 90 to 142: a
    // gap of 34, below a text box that ends at 0.
    place(*clip, bFinish, 0, 116);
    return clip;
}

std::shared_ptr<ResizableShape> band() {
    // Across the band 100 units lie on one side of its line and the rest on
    // the other, so turned a quarter it stands under the pile's column.
    auto b = std::make_shared<ResizableShape>(100, 170, [](Graphics& g, double w, double h) {
        // A solid panel with its lip on the side facing the surface, so the band
        // reads as the pile's tray even before a card lies on it.
        const double top = 70 - h;
        // The bottom edge stays at y 70 whatever the height, and growth goes upward: h 170 starts
        // at -100, h 200 at -130.
        roundRect(g, 0, top, w, h, CARD_RADIUS, pal::slateFaint);
        roundRect(g, 0, top, w, h - 5, CARD_RADIUS, pal::white, 0.92);
    });
    // The header's orange bar is also called "bg1", so look this one up from its own parent.
    b->setName("bg1");
    b->setMouseEnabled(false);
    return b;
}

void drawCover(Graphics& g, double w, double h) {
    // Without the clear, each redraw would darken the cover: two layers of 0.7 already add up to
    // 0.91.
    g.clear();
    g.beginFill(0x000000, 0.7);
    g.drawRect(0, 0, w, h);
    g.endFill();
}

namespace {

// Frame 1 is the plain swatch and frame 2 the chosen one, so selecting is a change of frame with
// no redrawing.
std::shared_ptr<MovieClip> swatchBorder() {
    auto border = std::make_shared<MovieClip>(2);
    border->setName("swatchBorder");
    const double r = SWATCH_SIZE / 2;
    auto off = newShape();
    ring(off->graphics(), 0, 0, r, 3, pal::slateFaint);
    auto on = newShape();
    ring(on->graphics(), 0, 0, r + 4, 7, pal::slate);
    ring(on->graphics(), 0, 0, r - 2, 3, pal::white);
    border->placeChild(off, 1, 1);
    border->placeChild(on, 2, 2);
    border->gotoAndStop(1);
    border->setMouseEnabled(false);
    return border;
}

std::shared_ptr<Sprite> swatchFace() {
    auto face = std::make_shared<Sprite>();
    face->setName("bgSwatch");
    circle(face->graphics(), 0, 0, SWATCH_SIZE / 2, pal::white);
    return face;
}

}  // namespace

// The face goes in first because the white ring of the border's frame 2 has a radius smaller than
// the face's and would be hidden beneath it.
void swatchLook(MovieClip& swatch) {
    swatch.addChild(swatchFace());
    swatch.addChild(swatchBorder());
}

std::shared_ptr<MovieClip> paletteButton() {
    auto b = std::make_shared<MovieClip>(1);
    b->setName("bSwatches");
    auto back = newShape("plate");
    circle(back->graphics(), 0, 4, SWATCH_SIZE / 2 + 12, pal::shadow, 0.18);
    circle(back->graphics(), 0, 0, SWATCH_SIZE / 2 + 12, pal::white);
    b->addChild(back);
    // Gives the button the same "bgSwatch" and "swatchBorder" children as a swatch, so the same
    // code can pose both. The plate went in before them and reaches 12 beyond the face.
    swatchLook(*b);
    b->setButtonMode(true);
    return b;
}

std::shared_ptr<MovieClip> removeButton() {
    auto b = std::make_shared<MovieClip>(1);
    b->setName("RemoveButton");
    chunkyCircle(b->graphics(), 0, 0, 30, pal::red, ButtonState::Up);
    auto x = newShape("icon");
    icon::close(x->graphics(), 0, -1, 30, pal::white);
    b->addChild(x);
    b->setButtonMode(true);
    // Presses on the cross then count as presses on the button itself, so a listener sees the
    // button as the target.
    b->setMouseChildren(false);
    return b;
}

// Drawn at full size in card units, so a recorded drawing can be replayed into "creatingGraphics"
// without converting its points; a smaller card comes from scaling the clip. Unlike
// drawingSurface, it has no mask.
void miniCardLook(MovieClip& card) {
    auto bg = std::make_shared<Sprite>();
    bg->setName("bg");
    cardPanel(bg->graphics(), cardart::LEFT, cardart::TOP, cardart::WIDTH, cardart::HEIGHT, cardart::CORNER);
    card.addChild(bg);
    auto drawing = std::make_shared<Sprite>();
    drawing->setName("creatingGraphics");
    drawing->setMouseEnabled(false);
    card.addChild(drawing);
}

// --- step 3 ---

namespace {

// Frame 1 (normal) and frame 2 (small screens) of one publish panel.
std::shared_ptr<MovieClip> publishPanel(const std::string& name,
                                        const std::vector<std::shared_ptr<DisplayObject>>& buttons) {
    auto panel = std::make_shared<MovieClip>(2);
    panel->setName(name);
    auto normal = newShape("frame1");
    cardPanel(normal->graphics(), -330, 0, 660, 176, CARD_RADIUS, pal::paper);
    auto small = newShape("frame2");
    cardPanel(small->graphics(), -450, 0, 900, 236, CARD_RADIUS, pal::paper);
    panel->placeChild(normal, 1, 1);
    panel->placeChild(small, 2, 2);
    auto box = textField("box", PANEL_TEXT.sized(21), -310, 10, 620, 76, true);
    panel->placeChild(box, 1, 2);
    panel->addKeyframe(box.get(), 1, {.x = -310, .y = 10, .scaleX = 1, .scaleY = 1});
    // At 1.4 the 620-wide box becomes 868 wide, from -434 to 434, within the 900-wide panel.
    panel->addKeyframe(box.get(), 2, {.x = -434, .y = 8, .scaleX = 1.4, .scaleY = 1.4});
    const double n = static_cast<double>(buttons.size());
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const auto& b = buttons[i];
        if (!b) continue;
        // Spreads the buttons evenly about the middle: two get k -0.5 and 0.5, so x is -120 and
        // 120 on frame 1 and -170 and 170 on frame 2; a single one gets 0. A null button still
        // counts in n, so its place stays empty and the other does not move to the middle.
        const double k = n > 1 ? double(i) - (n - 1) / 2 : 0;
        panel->placeChild(b, 1, 2);
        panel->addKeyframe(b.get(), 1, {.x = 120 * 2 * k, .y = 130, .scaleX = 1, .scaleY = 1});
        panel->addKeyframe(b.get(), 2, {.x = 170 * 2 * k, .y = 178, .scaleX = 1.45, .scaleY = 1.45});
    }
    panel->gotoAndStop(1);
    return panel;
}

// A ring of dots turning round, one step per frame.
std::shared_ptr<MovieClip> preloader() {
    constexpr int frames = 12;
    auto clip = std::make_shared<MovieClip>(frames);
    clip->setName("preloader");
    for (int f = 1; f <= frames; ++f) {
        auto s = newShape();
        for (int i = 0; i < frames; ++i) {
            const double a = 2 * M_PI * i / frames;
            // Adding `frames` keeps the remainder from going negative: on frame 12 dot 0 gives 1,
            // where -11 would push the opacity above 1. The dot with age 0 is fully opaque: dot 0
            // on frame 1, dot 1 on frame 2, one place clockwise each time.
            const int age = (i - f + 1 + frames) % frames;
            circle(s->graphics(), 26 * std::sin(a), -26 * std::cos(a), 6, pal::orange, 1 - age / double(frames));
        }
        clip->placeChild(s, f, f);
    }
    clip->setMouseEnabled(false);
    // Starts at once and keeps running, unlike the two-frame clips here, which are stopped on
    // frame 1.
    clip->gotoAndPlay(1);
    return clip;
}

}  // namespace

void buildStep3(MovieClip& step, const Step3Parts& parts) {
    // The two frames must exist before children are placed on them.
    step.setTotalFrames(2);
    // `background` has its top edge on its origin: the title goes to its y.
    auto bg = std::make_shared<Sprite>();
    bg->setName("background");
    cardPanel(bg->graphics(), -470, 0, 940, 590, CARD_RADIUS, pal::white);
    step.placeChild(bg, 1, 2);
    step.addKeyframe(bg.get(), 1, {.y = -285, .scaleY = 1});
    // Stretches the 590-high panel to 640, so it spans -320 to 320; on frame 1 it spans -285 to
    // 305.
    step.addKeyframe(bg.get(), 2, {.y = -320, .scaleY = 640.0 / 590});

    auto titleBg = std::make_shared<ResizableShape>(TITLE_MAX_WIDTH, 58, [](Graphics& g, double w, double h) {
        roundRect(g, -w / 2, 0, w, h, h / 2, pal::orange);
        // The highlight is inset by h / 3 at each end. For h 58 a title narrower than about 39
        // would make its width negative, so it stops at 0.
        roundRect(g, -w / 2 + h / 3, 5, std::max(0.0, w - h / 1.5), h * 0.3, h * 0.15, pal::white, 0.2);
    });
    titleBg->setName("titleBoxBg");
    step.placeChild(titleBg, 1, 2);
    auto title = textField("titleBox", PANEL_TEXT.inColor(pal::white), -TITLE_MAX_WIDTH / 2, 0,
                           TITLE_MAX_WIDTH, 40);
    step.placeChild(title, 1, 2);

    auto cards = std::make_shared<Sprite>();
    cards->setName("cards");
    step.placeChild(cards, 1, 2);
    step.addKeyframe(cards.get(), 1, {.y = -62});
    step.addKeyframe(cards.get(), 2, {.y = -100});

    // All four panels share one position and none is hidden here, so the step's user has to choose
    // which one shows.
    auto panels = std::make_shared<Sprite>();
    panels->setName("panels");
    panels->addChild(publishPanel("tolvoConfirm", {parts.bAccept, parts.bCancel}));
    auto saving = publishPanel("tolvoSaving", {});
    auto spin = preloader();
    // The saving panel has no buttons, so the spinner takes the place of their row.
    saving->placeChild(spin, 1, 2);
    saving->addKeyframe(spin.get(), 1, {.y = 128, .scaleX = 1, .scaleY = 1});
    saving->addKeyframe(spin.get(), 2, {.y = 170, .scaleX = 1.4, .scaleY = 1.4});
    panels->addChild(saving);
    panels->addChild(publishPanel("tolvoPublished", {parts.bShare, parts.bNew}));
    panels->addChild(publishPanel("tolvoError", {parts.bRetry}));
    step.placeChild(panels, 1, 2);
    step.addKeyframe(panels.get(), 1, {.y = 104});
    // The 236-high frame 2 panel then ends at 302, inside the background's 320; on frame 1, 104 +
    // 176 ends at 280, inside 305.
    step.addKeyframe(panels.get(), 2, {.y = 66});
    step.gotoAndStop(1);
}

}  // namespace game::art::create
