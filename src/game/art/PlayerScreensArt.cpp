/*
 * Draws the card-based player screens as two-frame clips, with positions measured from the clip's
 * origin and cardTop. Each screen builder first calls buildFrame, which makes the two frames and
 * lays down the card, title, colour dots and close button, then adds its own rows or controls.
 * Cards and stripes get one shape per frame, while fields, icons and buttons are mostly single
 * objects given two positions by placeTwice. Buttons come from the caller's Make and, apart from
 * the audio one, get their look here. The builders leave the clip stopped on frame 1.
 */
#include "game/art/PlayerScreensArt.h"

#include <algorithm>

#include "game/art/ButtonArt.h"
#include "game/art/Icons.h"
#include "game/art/ShellArt.h"
#include "game/art/Type.h"
#include "platform/display/Sprite.h"

namespace game::art::screens {

namespace pal = palette;
using platform::MovieClip;
using platform::Sprite;
using platform::TextAlign;
using Pose = MovieClip::Pose;

namespace {

// Also decides where the colour dots go: 22 + 54 + 4 = 80 below the card's top edge.
constexpr double TITLE_H = 54;

std::string numbered(const std::string& prefix, int n) { return prefix + std::to_string(n); }
constexpr double CLOSE_R = 26;

// Centred on x = 0 and hung from cardTop(h): a height of 560 runs from -250 to 310.
std::shared_ptr<platform::Shape> card(double w, double h) {
    auto bg = newShape("background");
    cardPanel(bg->graphics(), -w / 2, cardTop(h), w, h, 30);
    return bg;
}

// Rows of a table: a pale stripe under every other one.
void stripes(Graphics& g, double x, double y0, double w, double h, double pitch, int n) {
    // Starts at row 0, so 9 rows get five stripes (0, 2, 4, 6, 8). The radius of h / 2 rounds the
    // ends to half circles.
    for (int i = 0; i < n; i += 2) roundRect(g, x, y0 + i * pitch, w, h, h / 2, pal::paper);
}

// Label and value fields of a table row, landscape and portrait.
struct RowLayout {
    double labelX, labelW, valueX, valueW, y0, pitch;
};

// One field serves both layouts and has one width, so it takes the narrower of the two columns:
// the statistics labels, 560 and 420 wide, become 420 in both.
void placeRows(MovieClip& screen, const std::string& labelPrefix, const std::string& valuePrefix, int n,
               RowLayout wide, RowLayout tall, double labelSize, double rowH) {
    const double labelW = std::min(wide.labelW, tall.labelW);
    const double valueW = std::min(wide.valueW, tall.valueW);
    for (int i = 0; i < n; ++i) {
        auto label = textField(numbered(labelPrefix, i), ROW_LABEL.sized(labelSize), 0,
                               0, labelW, rowH);
        placeTwice(screen, label, {wide.labelX, wide.y0 + i * wide.pitch + 8},
                   {tall.labelX, tall.y0 + i * tall.pitch + 8});
        // An empty value prefix means a table without a value column; its valueX and valueW are
        // then never used for a field.
        if (valuePrefix.empty()) continue;
        auto value = textField(numbered(valuePrefix, i), ROW_VALUE.sized(labelSize + 4),
                               0, 0, valueW, rowH);
        // Shifted right by whatever width was lost to the narrower layout, so the field still ends
        // at the column's right edge. The value type is 4 larger than the label's, and the field
        // sits 2 higher.
        placeTwice(screen, value, {wide.valueX + wide.valueW - valueW, wide.y0 + i * wide.pitch + 6},
                   {tall.valueX + tall.valueW - valueW, tall.y0 + i * tall.pitch + 6});
    }
}

// Stripes of both layouts, one shape per frame.
void placeStripes(MovieClip& screen, double wideX, double wideW, double wideY0, double widePitch, double tallX,
                  double tallW, double tallY0, double tallPitch, int n) {
    auto a = newShape();
    // A stripe is a little shorter than its pitch, which keeps rows apart: a landscape pitch of 54
    // gives 48, a portrait pitch of 88 gives 80.
    stripes(a->graphics(), wideX, wideY0, wideW, widePitch - 6, widePitch, n);
    auto b = newShape();
    stripes(b->graphics(), tallX, tallY0, tallW, tallPitch - 8, tallPitch, n);
    a->setMouseEnabled(false);
    b->setMouseEnabled(false);
    screen.placeChild(a, 1, 1);
    screen.placeChild(b, 2, 2);
}

// The two frames here are states, not layouts: the clip has its own playhead and starts on the
// open ring. The same object is placed in both layouts, so its state does not have to be set
// twice.
std::shared_ptr<MovieClip> tick(const std::string& name) {
    auto t = std::make_shared<MovieClip>(2);
    t->setName(name);
    auto open = newShape();
    ring(open->graphics(), 0, 0, 17, 4, pal::slateFaint);
    auto done = newShape();
    circle(done->graphics(), 0, 2, 19, palette::shade(pal::lightGreen, 0.7));
    circle(done->graphics(), 0, 0, 19, pal::lightGreen);
    icon::check(done->graphics(), 0, 0, 30, pal::white);
    t->placeChild(open, 1, 1);
    t->placeChild(done, 2, 2);
    t->gotoAndStop(1);
    t->setMouseEnabled(false);
    return t;
}

}  // namespace

// The sign d mirrors the x offsets around cx. With s = 100 a right chevron runs from -12 to its
// tip at 18, and a left one from 12 to -18.
void chevron(Graphics& g, double cx, double cy, double s, Color c, bool right) {
    const double d = right ? 1 : -1;
    stroke(g, {{cx - d * 0.12 * s, cy - 0.3 * s}, {cx + d * 0.18 * s, cy}, {cx - d * 0.12 * s, cy + 0.3 * s}}, s * 0.17,
           c);
}

// The child spans both frames as one object, so text or state given to it holds in either layout.
// It is placed before its keyframes, which refer to it by raw pointer.
void placeTwice(MovieClip& screen, const std::shared_ptr<platform::DisplayObject>& child, Point wide, Point tall) {
    screen.placeChild(child, 1, 2);
    screen.addKeyframe(child.get(), 1, Pose{.x = wide.x, .y = wide.y});
    screen.addKeyframe(child.get(), 2, Pose{.x = tall.x, .y = tall.y});
}

// Call this before placing anything else: it gives the clip the second frame that the portrait
// parts need and puts the card in before the parts that lie on it.
void buildFrame(MovieClip& screen, const std::string& titleName, CardSize wide, CardSize tall, const Make& make) {
    screen.setTotalFrames(2);
    screen.placeChild(card(wide.w, wide.h), 1, 1);
    screen.placeChild(card(tall.w, tall.h), 2, 2);
    // Keeps the centred title clear of the close button, which reaches 18 + 2 * 26 = 70 in from
    // the edge; 72 is left free on both sides. A narrowest card of 660 gives a title 516 wide.
    const double titleW = std::min(wide.w, tall.w) - 2 * (CLOSE_R * 2 + 20);
    auto title = textField(titleName, SCREEN_TITLE, 0, 0, titleW, TITLE_H);
    placeTwice(screen, title, {-titleW / 2, cardTop(wide.h) + 22}, {-titleW / 2, cardTop(tall.h) + 22});
    // A row of the nine colours under the title, as on the cards of the main menu.
    auto dots = newShape();
    // Subtracting 4 centres the nine dots: their x runs from -72 to 72.
    for (int i = 0; i < 9; ++i) circle(dots->graphics(), (i - 4) * 18, 0, 5, pal::titleColors[std::size_t(i)]);
    dots->setMouseEnabled(false);
    placeTwice(screen, dots, {0, cardTop(wide.h) + 22 + TITLE_H + 4}, {0, cardTop(tall.h) + 22 + TITLE_H + 4});
    auto close = make("bClose");
    close->setName("bClose");
    button::fillRound(*close, pal::pink, CLOSE_R,
                      [](Graphics& g, double cx, double cy, double s) { icon::close(g, cx, cy, s, pal::white); });
    placeTwice(screen, close, {wide.w / 2 - CLOSE_R - 18, cardTop(wide.h) + CLOSE_R + 18},
               {tall.w / 2 - CLOSE_R - 18, cardTop(tall.h) + CLOSE_R + 18});
    screen.gotoAndStop(1);
}

void buildStats(MovieClip& screen, const Make& make) {
    const CardSize wide{860, 560}, tall{660, 880};
    buildFrame(screen, "statsTitle", wide, tall, make);
    // The table starts below title and dots. In landscape that is -250 + 110 = -140, and eight
    // rows of 54 end at 292, inside the card's bottom edge at 310.
    const double wy = cardTop(wide.h) + 110, ty = cardTop(tall.h) + 120;
    placeStripes(screen, -400, 800, wy, 54, -300, 600, ty, 88, 8);
    placeRows(screen, "stat", "val", 8, {-384, 560, 184, 200, wy, 54}, {-284, 420, 84, 200, ty + 10, 88}, 22, 40);
    screen.gotoAndStop(1);
}

void buildTrophies(MovieClip& screen, const Make& make) {
    const CardSize wide{860, 600}, tall{660, 900};
    buildFrame(screen, "trophiesTitle", wide, tall, make);
    const double wy = cardTop(wide.h) + 110, ty = cardTop(tall.h) + 120;
    placeStripes(screen, -400, 800, wy, 52, -300, 600, ty, 84, 9);
    for (int i = 0; i < 9; ++i) {
        auto t = tick(numbered("check", i));
        // 23 and 38 are half the stripe heights (52 - 6 = 46 and 84 - 8 = 76), so tick and cup sit
        // on the row's middle line. Change them together with the pitch.
        placeTwice(screen, t, {-366, wy + i * 52 + 23}, {-262, ty + i * 84 + 38});
        auto cup = newShape();
        icon::trophy(cup->graphics(), 0, 0, 30, pal::yellow);
        cup->setMouseEnabled(false);
        placeTwice(screen, cup, {-320, wy + i * 52 + 23}, {-216, ty + i * 84 + 38});
    }
    placeRows(screen, "trophy", "", 9, {-290, 680, 0, 0, wy, 52}, {-186, 470, 0, 0, ty + 16, 84}, 22, 40);
    screen.gotoAndStop(1);
}

// Both layouts get the same card size and the same positions, yet parts are still placed on both
// frames, because the frame is switched for this screen as for the others.
void buildUserOptions(MovieClip& screen, const Make& make) {
    const CardSize size{620, 460};
    buildFrame(screen, "userOptionsTitle", size, size, make);
    const double top = cardTop(size.h);
    placeStripes(screen, -290, 580, top + 110, 106, -290, 580, top + 110, 106, 3);
    for (int i = 0; i < 3; ++i) {
        auto label = textField(numbered("userOptions", i), ROW_LABEL, 0, 0,
                               300, 40);
        placeTwice(screen, label, {-270, top + 110 + i * 106 + 30}, {-270, top + 110 + i * 106 + 30});
    }
    const double cx = 150;
    auto audio = make("btnAudio");
    audio->setName("btnAudio");
    // Controls sit on the landscape stripes' middle lines: rows start at top + 110, are 106 apart
    // and 100 high, giving 160, 266 and 372.
    placeTwice(screen, audio, {cx, top + 160}, {cx, top + 160});
    auto reset = make("bReset");
    reset->setName("bReset");
    button::fillCaption(*reset, "bReset", pal::red, 160, 52);
    placeTwice(screen, reset, {cx, top + 266}, {cx, top + 266});
    for (bool right : {false, true}) {
        auto arrow = make(right ? "bRight" : "bLeft");
        arrow->setName(right ? "bRight" : "bLeft");
        // The direction is captured by value, so each arrow's drawing function keeps its own copy
        // after the loop moves on.
        button::fillRound(*arrow, pal::blue, 26,
                          [right](Graphics& g, double x, double y, double s) { chevron(g, x, y, s, pal::white, right); });
        // The arrows stand at x 74 and 226. With a radius of 26 they end 5 short of the number
        // field, which runs from 105 to 195.
        placeTwice(screen, arrow, {cx + (right ? 76 : -76), top + 372}, {cx + (right ? 76 : -76), top + 372});
    }
    auto number = textField("bgNumber", NUMBER, 0, 0, 90, 44);
    placeTwice(screen, number, {cx - 45, top + 350}, {cx - 45, top + 350});
    screen.gotoAndStop(1);
}

void buildInfo(MovieClip& screen, const Make& make) {
    const CardSize wide{860, 580}, tall{660, 900};
    buildFrame(screen, "infoTitle", wide, tall, make);
    const double wt = cardTop(wide.h), tt = cardTop(tall.h);

    // The texts have a clip of their own with the same two layout frames. It is placed on the
    // screen without an offset, so wt and tt serve inside it unchanged.
    auto text = std::make_shared<MovieClip>(2);
    text->setName("gameInfoText");
    text->setMouseEnabled(false);
    text->setMouseChildren(false);
    auto about = textField("tAbout", ABOUT_TITLE, 0, 0, 400, 60);
    auto developed = textField("tDeveloped", CREDIT, 0, 0, 360, 34);
    auto published = textField("tPublished", CREDIT, 0, 0, 360, 34);
    auto thanks = textField("tThanks", THANKS, 0, 0, 560, 110, true);
    thanks->setText("every player who drew the first riddles, our friends and families, and you for playing.");
    auto pose = [&](const std::shared_ptr<platform::TextField>& f, Point w, Point t) {
        text->placeChild(f, 1, 2);
        text->addKeyframe(f.get(), 1, Pose{.x = w.x, .y = w.y});
        text->addKeyframe(f.get(), 2, Pose{.x = t.x, .y = t.y});
    };
    pose(about, {-200, wt + 104}, {-200, tt + 104});
    // The two credits stand side by side in landscape (-380 to -20 and 20 to 380) and one below
    // the other in portrait, both centred on x = 0.
    pose(developed, {-380, wt + 172}, {-180, tt + 176});
    pose(published, {20, wt + 172}, {-180, tt + 396});
    pose(thanks, {-280, wt + 420}, {-280, tt + 640});
    text->gotoAndStop(1);
    screen.placeChild(text, 1, 2);

    // The two marks, each under a tappable area.
    auto studio = shell::studioMark();
    studio->setScale(0.72);
    studio->setMouseEnabled(false);
    // This mark holds its word as a child field, so the children must be switched off too; the
    // publisher's mark below is drawn without children.
    studio->setMouseChildren(false);
    placeTwice(screen, studio, {-200, wt + 300}, {0, tt + 306});
    auto publisher = shell::publisherMark(pal::slate);
    publisher->setScale(0.9);
    publisher->setMouseEnabled(false);
    // The mark's ring is centred 40 above its origin, 36 after scaling. In portrait 548 - 36 =
    // 512, exactly the middle of its link area.
    placeTwice(screen, publisher, {200, wt + 330}, {0, tt + 548});
    for (int i = 1; i <= 2; ++i) {
        auto link = std::make_shared<Sprite>();
        link->setName(numbered("link", i));
        auto& g = link->graphics();
        // A fill with alpha 0 gives the sprite an area to tap without covering the mark beneath
        // it.
        g.beginFill(pal::white, 0);
        g.drawRect(-170, -70, 340, 140);
        g.endFill();
        link->setButtonMode(true);
        link->setUseHandCursor(true);
        if (i == 1)
            placeTwice(screen, link, {-200, wt + 292}, {0, tt + 296});
        else
            placeTwice(screen, link, {200, wt + 292}, {0, tt + 512});
    }
    screen.gotoAndStop(1);
}

}  // namespace game::art::screens
