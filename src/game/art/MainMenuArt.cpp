/*
 * Assembles the main menu: three large cards, the wordmark and the hand in a two-frame block, plus
 * a footer with two alternative panels. buildOptions() dresses the card clips it is given through
 * fillCard(), then poses everything once for the wide layout on frame 1 and once for the tall one
 * on frame 2. The hand arrives ready drawn and is just named and placed. buildFooter() creates its
 * own children and adds them to the menu hidden.
 */
#include "game/art/MainMenuArt.h"

#include "game/art/ButtonArt.h"
#include "game/art/Icons.h"
#include "game/art/LogoArt.h"
#include "game/art/Type.h"

namespace game::art::mainmenu {

namespace pal = palette;
using platform::MovieClip;
using platform::Sprite;
using Pose = MovieClip::Pose;

namespace {

constexpr double CARD_W = 220;
constexpr double CARD_H = 236;
constexpr double CARD_R = 28;

// The icon function is called once, during this call, and draws straight into the badge's
// graphics, so later changes of colour need a redraw. The title field is created without text.
void fillCard(MovieClip& b, const char* name, Color c, const button::IconFn& icon) {
    b.setName(name);
    b.addChild(button::cardBase(CARD_W, CARD_H, CARD_R, 3, 0.25, 4, 0.22));
    auto badge = newShape("badge");
    auto& g = badge->graphics();
    const double cy = -34;
    circle(g, 0, cy + 6, 62, pal::shadow, 0.1);
    circle(g, 0, cy, 62, palette::shade(c, 1.55));
    // This disc sits 5 units lower than the face drawn over it, so only a crescent shows beneath,
    // like a thick edge.
    circle(g, 0, cy + 5, 52, palette::shade(c, 0.75));
    circle(g, 0, cy, 52, c);
    ellipse(g, -8, cy - 30, 30, 12, pal::white, 0.25);
    icon(g, 0, cy, 60);
    b.addChild(badge);
    auto title = textField("title", MENU_TITLE, -CARD_W / 2 + 8,
                           52, CARD_W - 16, 52);
    b.addChild(title);
}

// Fully transparent and deaf to the mouse: it adds a size centred on the origin, not a picture.
std::shared_ptr<platform::Shape> refRect(double w, double h) {
    auto r = newShape("ref");
    r->graphics().beginFill(pal::white, 0);
    r->graphics().drawRect(-w / 2, -h / 2, w, h);
    r->graphics().endFill();
    r->setMouseEnabled(false);
    return r;
}

// The footer keeps to the right of the screen's middle, clear of the studio mark.
constexpr double FOOT_X = -192, FOOT_W = 186, FOOT_Y = -62, FOOT_H = 54;

// Drawn to the left of and above its origin, from x -192 to -6 and y -62 to -8, so the origin
// belongs at the lower right of the place it fills.
std::shared_ptr<Sprite> footerLine(const char* name) {
    auto s = std::make_shared<Sprite>();
    s->setName(name);
    auto& g = s->graphics();
    softShadow(g, FOOT_X, FOOT_Y, FOOT_W, FOOT_H, 22, 3, 6, 0.14);
    roundRect(g, FOOT_X, FOOT_Y, FOOT_W, FOOT_H, 22, pal::white, 0.94);
    return s;
}

}  // namespace

// The fit is worked out from the text the field holds at that moment, so call this again after the
// text changes. It starts from MENU_TITLE's size and suits fields made in that style.
void fitTitle(platform::TextField& title) { setFittedText(title, title.text(), MENU_TITLE.size, 18); }

void buildOptions(MovieClip& block, const OptionsParts& parts) {
    block.setTotalFrames(2);
    auto& play = parts.play;
    auto& create = parts.create;
    auto& mine = parts.mine;
    auto& hand = parts.hand;
    fillCard(*play, "bPlay", pal::lightGreen,
             [](Graphics& g, double x, double y, double s) { icon::play(g, x + 4, y, s * 0.9, pal::white); });
    fillCard(*create, "bCreate", pal::orange, [](Graphics& g, double x, double y, double s) {
        icon::pencil(g, x, y, s, pal::white, palette::shade(pal::orange, 0.75));
    });
    fillCard(*mine, "bMyTolvos", pal::pink,
             [](Graphics& g, double x, double y, double s) { icon::cards(g, x, y, s, pal::white, pal::pink); });
    hand->setName("hand");
    auto title = logo::wordmark();
    title->setName("title");
    title->setMouseEnabled(false);
    title->setMouseChildren(false);

    // Each layout has its own reference rectangle, present on its frame alone: 900 x 470 for wide,
    // 460 x 720 for tall.
    auto refWide = refRect(900, 470);
    auto refTall = refRect(460, 720);
    block.placeChild(refWide, 1, 1);
    block.placeChild(refTall, 2, 2);
    // The other children span both frames, so switching layout moves the same objects and does not
    // replace them. The hand is placed last, in front of the cards.
    block.placeChild(title, 1, 2);
    block.placeChild(play, 1, 2);
    block.placeChild(create, 1, 2);
    block.placeChild(mine, 1, 2);
    block.placeChild(hand, 1, 2);

    // Wide: the word over a row of three cards, the hand waving at the left.
    block.addKeyframe(title.get(), 1, Pose{.x = 0, .y = -168, .scaleX = 0.74, .scaleY = 0.74});
    // Cards 220 wide at a spacing of 250 leave gaps of 30, and the row reaches from -360 to 360.
    // The hand at -404 stands outside its left end.
    block.addKeyframe(play.get(), 1, Pose{.x = -250, .y = 70, .scaleX = 1, .scaleY = 1});
    block.addKeyframe(create.get(), 1, Pose{.x = 0, .y = 70, .scaleX = 1, .scaleY = 1});
    block.addKeyframe(mine.get(), 1, Pose{.x = 250, .y = 70, .scaleX = 1, .scaleY = 1});
    block.addKeyframe(hand.get(), 1, Pose{.x = -404, .y = 196, .scaleX = 0.78, .scaleY = 0.78, .rotation = 8});
    // Tall: the word, Play on its own, the other two side by side below.
    block.addKeyframe(title.get(), 2, Pose{.x = 0, .y = -296, .scaleX = 0.72, .scaleY = 0.72});
    block.addKeyframe(play.get(), 2, Pose{.x = 0, .y = -96, .scaleX = 1, .scaleY = 1});
    // At 0.92 a card is about 202 wide, so centres 232 apart keep a gap near 30. The gap below
    // Play is much the same: its lower edge is at 22 and these start at about 51.
    block.addKeyframe(create.get(), 2, Pose{.x = -116, .y = 160, .scaleX = 0.92, .scaleY = 0.92});
    block.addKeyframe(mine.get(), 2, Pose{.x = 116, .y = 160, .scaleX = 0.92, .scaleY = 0.92});
    block.addKeyframe(hand.get(), 2, Pose{.x = 176, .y = 6, .scaleX = 0.66, .scaleY = 0.66, .rotation = -10});
}

// Both panels fill the same rectangle, with `tolvoInfo` added later and so on top. Show one at a
// time, or it will cover `serverError`.
void buildFooter(platform::Container& menu) {
    auto footer = std::make_shared<Sprite>();
    footer->setName("footer");
    auto error = footerLine("serverError");
    auto label = textField("label", FOOT_LABEL, FOOT_X + 8, FOOT_Y + 8,
                           FOOT_W - 16, FOOT_H - 12, true);
    error->addChild(label);
    footer->addChild(error);
    auto info = footerLine("tolvoInfo");
    auto total = textField("totalBox", FOOT_COUNT, FOOT_X + 6, FOOT_Y + 4,
                           FOOT_W - 12, 30);
    info->addChild(total);
    auto caption = textField("mainAvailable", FOOT_LABEL.inColor(pal::slateSoft),
                             FOOT_X + 6, FOOT_Y + 31, FOOT_W - 12, 20);
    info->addChild(caption);
    footer->addChild(info);
    // Neither panel shows until its visibility is switched on by name. Mouse input is off for the
    // whole footer, so nothing in it reacts to clicks.
    error->setVisible(false);
    info->setVisible(false);
    footer->setMouseEnabled(false);
    footer->setMouseChildren(false);
    menu.addChild(footer);
}

}  // namespace game::art::mainmenu
