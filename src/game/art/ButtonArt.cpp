/*
 * Fills button clips handed in by the caller, all built on a "base" clip drawn from vector shapes.
 * Frames mean two different things here: inside a three-state base they are the pointer states,
 * while on the outer clip they are the languages, or on and off for the audio switch. The
 * captioned buttons put one base under all language frames and a caption pair on each, so changing
 * language is a move to frame index + 1.
 */
#include "game/art/ButtonArt.h"

#include <algorithm>

#include "game/Constants.h"
#include "game/art/Captions.h"
#include "game/art/Icons.h"
#include "game/art/Type.h"

namespace game::art::button {

namespace pal = palette;
using platform::MovieClip;

namespace {

// Calls draw once per state straight away, each into its own shape living on a single frame. The
// order of the states array must match the labels: frame 1 is _up, 2 is _over, 3 is _down.
std::shared_ptr<MovieClip> threeStates(const std::function<void(Graphics&, ButtonState)>& draw) {
    auto base = std::make_shared<MovieClip>(3);
    base->setName("base");
    const ButtonState states[] = {ButtonState::Up, ButtonState::Over, ButtonState::Down};
    for (int f = 1; f <= 3; ++f) {
        auto s = newShape();
        draw(s->graphics(), states[f - 1]);
        base->placeChild(s, f, f);
    }
    base->addLabel("_up", 1);
    base->addLabel("_over", 2);
    base->addLabel("_down", 3);
    base->gotoAndStop(1);
    return base;
}

}  // namespace

std::shared_ptr<MovieClip> pillBase(double x, double y, double w, double h, Color c) {
    return threeStates([=](Graphics& g, ButtonState s) { chunkyPill(g, x, y, w, h, c, s); });
}

std::shared_ptr<MovieClip> circleBase(double cx, double cy, double r, Color c) {
    return threeStates([=](Graphics& g, ButtonState s) { chunkyCircle(g, cx, cy, r, c, s); });
}

// A card centred on the origin that moves with the pointer: over raises it by lift and lays a sky
// tint on top, down lowers it by sink and swaps the panel for a flat fill with its own shadow.
std::shared_ptr<MovieClip> cardBase(double w, double h, double r, double lift, double overTint, double sink,
                                    double downShadow) {
    return threeStates([=](Graphics& g, ButtonState s) {
        const double x = -w / 2, y = -h / 2;
        switch (s) {
            case ButtonState::Up: cardPanel(g, x, y, w, h, r); break;
            case ButtonState::Over:
                cardPanel(g, x, y - lift, w, h, r);
                roundRect(g, x, y - lift, w, h, r, pal::sky, overTint);
                break;
            case ButtonState::Down:
                softShadow(g, x, y + sink, w, h, r, 1, 4, downShadow);
                roundRect(g, x, y + sink, w, h, r, pal::skyLight);
                break;
        }
    });
}

// Sizes the pill to its text, centred on the origin. The widest caption of all languages sets one
// width, so the button keeps its size when the language changes. With height 60, widest 200 and
// minWidth 150, the width is 200 + 54 = 254 and the font size 25.2.
void fillCaption(MovieClip& b, const std::string& name, Color c, double minWidth, double height) {
    const TextStyle style = BUTTON_CAPTION.sized(height * 0.42);
    double widest = 0;
    for (int lan = 0; lan < Constants::LANGUAGE_COUNT; ++lan)
        widest = std::max(widest, measure(Captions::text(name, lan), style));
    double w = std::max(minWidth, widest + height * 0.9);

    b.setTotalFrames(Constants::LANGUAGE_COUNT);
    // Placed on every frame first, so the captions lie above it.
    b.placeChild(pillBase(-w / 2, -height / 2, w, height, c), 1, Constants::LANGUAGE_COUNT);
    for (int lan = 0; lan < Constants::LANGUAGE_COUNT; ++lan) {
        auto text = Captions::text(name, lan);
        // A dark, faint copy of the caption, 2 units lower and placed first, so it shows as a
        // shadow beneath the real one.
        auto shade = textField("captionShade", style.inColor(pal::slateDark),
                               -w / 2, 0, w, height);
        shade->setText(text);
        centerTextOn(*shade, 2);
        shade->setAlpha(0.22);
        auto t = textField("caption", style, -w / 2, 0, w, height);
        t->setText(text);
        centerTextOn(*t, 0);
        b.placeChild(shade, lan + 1, lan + 1);
        b.placeChild(t, lan + 1, lan + 1);
    }
    b.gotoAndStop(1);
}

// The icon goes in after the base to lie above it, and without a given size it takes 1.05 of the
// radius: 42 for a radius of 40.
void fillRound(MovieClip& b, Color c, double radius, const IconFn& icon, std::optional<double> iconSize, Point centre) {
    b.addChild(circleBase(centre.x, centre.y, radius, c));
    auto glyph = newShape("icon");
    icon(glyph->graphics(), centre.x, centre.y, iconSize.value_or(radius * 1.05));
    b.addChild(glyph);
}

// Unlike fillCaption, the width is fixed by the look and the text is fitted to it, with 55% of the
// font size as the lower limit. The origin is the pill's top left corner, so captions centre on h
// / 2 rather than 0.
void fillPill(MovieClip& b, const std::string& name, const PillLook& look) {
    const double w = look.width, h = look.height, size = look.fontSize;
    const TextStyle style = BUTTON_CAPTION.sized(size);
    const TextStyle shadeStyle = style.inColor(pal::slateDark);
    b.setName(name);
    b.setTotalFrames(Constants::LANGUAGE_COUNT);
    // Placed on every frame first, so the captions of each frame lie above it.
    b.placeChild(pillBase(0, 0, w, h, look.color), 1, Constants::LANGUAGE_COUNT);
    // Side padding grows with the height up to 18, reached at height 45. A 200 by 60 pill leaves
    // 164 for the text.
    const double pad = std::min(h * 0.4, 18.0);
    const platform::Rect box{.x = pad, .y = 0, .width = w - 2 * pad, .height = h};
    for (int lan = 0; lan < Constants::LANGUAGE_COUNT; ++lan) {
        auto text = Captions::text(name, lan);
        auto shade = textField("captionShade", shadeStyle, box);
        // Fitted with the same box and limits as the caption below, so that shadow and caption
        // come out the same size.
        setFittedText(*shade, text, size, size * 0.55);
        centerTextOn(*shade, h / 2 + 2);
        shade->setAlpha(0.22);
        auto t = textField("caption", style, box);
        setFittedText(*t, text, size, size * 0.55);
        centerTextOn(*t, h / 2);
        b.placeChild(shade, lan + 1, lan + 1);
        b.placeChild(t, lan + 1, lan + 1);
    }
    b.gotoAndStop(1);
}

// Frame 1 is sound on, frame 2 sound off. The green base stays on both frames, and the off icon
// brings its own grey disc of the same radius to cover it. Both icons ignore the mouse, which
// leaves the base as the part that takes the pointer.
void fillAudioSwitch(MovieClip& b) {
    const double r = 34;
    b.setTotalFrames(2);
    auto base = std::make_shared<MovieClip>(1);
    base->setName("base");
    chunkyCircle(base->graphics(), 0, 0, r, pal::lightGreen, ButtonState::Up);
    b.placeChild(base, 1, 2);
    auto on = newShape("iconOn");
    icon::speaker(on->graphics(), 2, 0, r * 1.05, pal::white, true);
    on->setMouseEnabled(false);
    auto off = newShape("iconOff");
    chunkyCircle(off->graphics(), 0, 0, r, pal::slateSoft, ButtonState::Up);
    icon::speaker(off->graphics(), 2, 0, r * 1.05, pal::white, false);
    off->setMouseEnabled(false);
    b.placeChild(on, 1, 1);
    b.placeChild(off, 2, 2);
    b.gotoAndStop(1);
}

}  // namespace game::art::button
