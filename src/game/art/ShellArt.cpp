/*
 * Draws what surrounds the game's screens: the main clip's layers, the award banner, the loading
 * bar and the two splash screens. buildMain stacks the layers in a fixed order and takes the
 * splashes ready-made from its caller. The studio and publisher marks are separate functions, so
 * the splashes can add words to them while the about screen uses them plain.
 */
#include "game/art/ShellArt.h"

#include "game/art/Icons.h"
#include "game/art/Shapes.h"
#include "game/art/Type.h"

namespace game::art::shell {

namespace pal = palette;
using platform::GradientStop;
using platform::Sprite;

// Resizable keeps the drawing function and runs it again for a new size, so the colours are
// captured by value. The inner w and h hide the outer ones on purpose of that redraw: they are the
// current box, not the first.
std::shared_ptr<Resizable> panel(double w, double h, Color face, Color lip) {
    return std::make_shared<Resizable>(w, h, [face, lip](Graphics& g, double w, double h) {
        // Everything inside w x h, so the panel measures exactly the size it was given.
        raisedPanel(g, 0, 0, w, h, CARD_RADIUS, face, lip);
    });
}

namespace {

std::shared_ptr<Sprite> backdrop(Color inner, Color outer) {
    auto s = std::make_shared<Sprite>();
    s->setName("backdrop");
    auto& g = s->graphics();
    // The radius reaches the corners exactly: half the area is 512 x 384, whose diagonal is 640,
    // so the outer colour is met just there.
    g.beginRadialGradient(0, 0, 640, {GradientStop{0, inner, 1}, GradientStop{1, outer, 1}});
    g.drawRect(-512, -384, 1024, 768);
    g.endFill();
    return s;
}

std::shared_ptr<Sprite> loaderBar() {
    auto loader = std::make_shared<Sprite>();
    loader->setName("loader");
    pill(loader->graphics(), 0, -6, LOADER_WIDTH, 12, pal::white, 0.55);
    auto progress = std::make_shared<Sprite>();
    progress->setName("progress");
    // Drawn at full length with square ends because it is scaled in x to show progress, which
    // would squash round ones; the pill-shaped mask supplies the rounding. A scale of 0.25 shows a
    // quarter of LOADER_WIDTH, and the bar starts at 0.
    roundRect(progress->graphics(), 0, -6, LOADER_WIDTH, 12, 0, pal::skyDeep);
    roundRect(progress->graphics(), 0, -6, LOADER_WIDTH, 4, 0, pal::white, 0.3);
    auto mask = newShape();
    pill(mask->graphics(), 0, -6, LOADER_WIDTH, 12, pal::white);
    progress->setMask(mask);
    progress->setScaleX(0);
    loader->addChild(progress);
    loader->setX(LOADER_X);
    loader->setMouseEnabled(false);
    loader->setMouseChildren(false);
    return loader;
}

std::shared_ptr<Sprite> awards() {
    auto layer = std::make_shared<Sprite>();
    layer->setName("awardsLayer");
    // The background is a Resizable, so it can be widened for a long trophy name without
    // distorting its corners. The two text fields size themselves to their text, but nothing here
    // makes the panel follow them.
    auto bg = panel(260, 116, pal::white, pal::slateFaint);
    bg->setName("bg");
    layer->addChild(bg);
    auto badge = newShape("badge");
    circle(badge->graphics(), 33, 26, 17, pal::yellow);
    icon::trophy(badge->graphics(), 33, 26, 20, pal::white);
    star(badge->graphics(), 58, 18, 6, 2.5, 5, pal::orange);
    star(badge->graphics(), 68, 32, 4, 1.8, 5, pal::pink);
    layer->addChild(badge);
    auto title = textField("trophyTitle", BANNER_KICKER, 17, 46, 200, 24);
    title->setAutoSize(platform::TextFieldAutoSize::Left);
    layer->addChild(title);
    auto name = textField("trophyName", BANNER_NAME, 17, 68, 200, 28);
    name->setAutoSize(platform::TextFieldAutoSize::Left);
    layer->addChild(name);
    layer->setX(12);
    layer->setMouseEnabled(false);
    layer->setMouseChildren(false);
    return layer;
}

std::shared_ptr<Sprite> holder(const char* name) {
    auto s = std::make_shared<Sprite>();
    s->setName(name);
    return s;
}

}  // namespace

// Later children lie on top: the splashes cover contents, header and banner, and the loading bar
// stays visible above the splashes. Both splashes must be non-null, and their names are
// overwritten here.
void buildMain(platform::Container& main, const std::shared_ptr<platform::DisplayObject>& studioSplash,
               const std::shared_ptr<platform::DisplayObject>& publisherSplash) {
    main.addChild(holder("contentsHolder"));
    main.addChild(holder("headerHolder"));
    main.addChild(awards());
    studioSplash->setName("splashScreen");
    main.addChild(studioSplash);
    publisherSplash->setName("publisherSplash");
    main.addChild(publisherSplash);
    main.addChild(loaderBar());
}

std::shared_ptr<Sprite> studioMark() {
    auto logo = std::make_shared<Sprite>();
    auto& g = logo->graphics();
    // Three paint dots and a brush swoosh over the name.
    circle(g, -36, -36, 24, pal::blue);
    circle(g, 0, -48, 24, pal::pink, 0.92);
    circle(g, 36, -36, 24, pal::yellow, 0.92);
    curve(g, {{-96, -4}, {0, 20}, {96, -4}}, 8, pal::slate);
    auto word = textField("word", SPLASH_WORD, -180, 0, 360, 66);
    word->setText("brislan");
    logo->addChild(word);
    return logo;
}

void buildStudioSplash(platform::Container& splash) {
    splash.addChild(backdrop(pal::white, pal::skyLight));
    auto logo = studioMark();
    logo->setName("logo");
    auto sub = textField("studio", SPLASH_STUDIO, -180, 70, 360, 30);
    sub->setText("STUDIO");
    // Added to the logo and not to the splash, so the line moves and scales with the mark.
    logo->addChild(sub);
    splash.addChild(logo);
    // The pointer then sees the splash as one target, not its backdrop or logo.
    splash.setMouseChildren(false);
}

// The ring colour depends on the ground: white on the dark splash, slate on the about card. The
// drawing is centred 40 above the origin, which leaves room for a word below it.
std::shared_ptr<Sprite> publisherMark(Color ringColor) {
    auto mark = std::make_shared<Sprite>();
    auto& g = mark->graphics();
    ring(g, 0, -40, 64, 8, ringColor);
    star(g, 0, -40, 40, 17, 5, pal::yellow);
    circle(g, 0, -40, 8, pal::orange);
    return mark;
}

void buildPublisherSplash(platform::Container& splash) {
    splash.addChild(backdrop(0x2E4562, pal::slateDark));
    auto logo = publisherMark(pal::white);
    logo->setName("logo");
    auto word = textField("word", PUBLISHER_WORD, -200, 40, 400, 40);
    word->setText("PRESENTS");
    logo->addChild(word);
    splash.addChild(logo);
    splash.setMouseChildren(false);
}

}  // namespace game::art::shell
