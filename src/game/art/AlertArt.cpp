/*
 * Builds the alert as a fresh display tree on each call: a veil measured in stage pixels, and
 * above it a card laid out in units and scaled to pixels at the end. A running y moves down the
 * card past title, message and button row, and where it stops gives the card's height. No
 * listeners are attached here; the buttons are told apart by the index in their names.
 */
#include "game/art/AlertArt.h"

#include <algorithm>
#include <string>

#include "game/art/ButtonArt.h"
#include "game/art/Shapes.h"
#include "game/art/Type.h"

namespace game::art::alert {

namespace pal = palette;
using platform::Sprite;
using platform::TextAlign;

namespace {

constexpr double CARD_WIDTH = 520, MARGIN = 20, PAD = 28, GAP = 18;
constexpr double BUTTON_WIDTH = 170, BUTTON_GAP = 20;
constexpr TextStyle TITLE_STYLE{28, pal::slate, true, TextAlign::Center, 0.5};
constexpr TextStyle MESSAGE_STYLE{22, pal::slate, false, TextAlign::Center, 0};

// The origin is the middle of the pill's top edge, so build places it by centre x and row top.
std::shared_ptr<Sprite> pillButton(const std::string& name, const std::string& label, double w, Color c) {
    const double h = button::PILL_HEIGHT;
    auto b = std::make_shared<Sprite>();
    b->setName(name);
    b->setButtonMode(true);
    b->setUseHandCursor(true);
    b->setMouseChildren(false);
    b->addChild(button::pillBase(-w / 2, 0, w, h, c));
    auto caption = textField("caption", CAPTION, -w / 2 + 12, 0, w - 24, h);
    setFittedText(*caption, label, CAPTION.size, CAPTION.size * 0.55);
    centerTextOn(*caption, h / 2);
    b->addChild(caption);
    return b;
}

}  // namespace

std::shared_ptr<Sprite> build(const platform::StageAlert::Notice& notice, double stageWidth, double stageHeight,
                              double scale) {
    // The stage size is divided by scale below, so zero or a negative value falls back to 1.
    scale = scale > 0 ? scale : 1;
    auto layer = std::make_shared<Sprite>();
    auto veil = std::make_shared<Sprite>();
    veil->setName("veil");
    veil->graphics().beginFill(pal::slateDark, 0.4);
    veil->graphics().drawRect(0, 0, stageWidth, stageHeight);
    veil->graphics().endFill();
    layer->addChild(veil);

    // The card, in units: as wide as the screen allows, as tall as its text.
    const double screenW = stageWidth / scale, screenH = stageHeight / scale;
    const double w = std::max(200.0, std::min(CARD_WIDTH, screenW - 2 * MARGIN));
    auto card = std::make_shared<Sprite>();
    card->setName("card");
    double y = PAD;
    if (!notice.title.empty()) {
        auto title = textField("title", TITLE_STYLE, PAD, y, w - 2 * PAD, 40);
        setFittedText(*title, notice.title, TITLE_STYLE.size, 16);
        card->addChild(title);
        y += 40 + GAP / 2;
    }
    auto message = textField("message", MESSAGE_STYLE, PAD, y, w - 2 * PAD, 40, true);
    message->setWordWrap(true);
    message->setText(notice.message);
    // Measured after the width, wrapping and text are set, since the number of lines depends on
    // all three.
    message->setHeight(message->textHeight() + 6);
    card->addChild(message);
    y += message->height() + GAP;

    // At least 1, so that no buttons means neither a division by zero nor an unsigned n - 1
    // wrapping round.
    const auto n = std::max<std::size_t>(1, notice.buttons.size());
    const double each = std::min(BUTTON_WIDTH, (w - 2 * PAD - BUTTON_GAP * double(n - 1)) / double(n));
    // Centre of the first pill. With w 520 and two buttons, each is 170 wide and the centres fall
    // at 165 and 355, even about 260.
    double x = w / 2 - (each * double(n) + BUTTON_GAP * double(n - 1)) / 2 + each / 2;
    const Color colors[] = {pal::blue, pal::pink, pal::green};
    for (std::size_t i = 0; i < notice.buttons.size(); ++i) {
        auto b = pillButton(platform::StageAlert::BUTTON_PREFIX + std::to_string(i), notice.buttons[i], each,
                            colors[i % std::size(colors)]);
        b->setPosition(x, y);
        card->addChild(b);
        x += each + BUTTON_GAP;
    }
    const double h = y + button::PILL_HEIGHT + PAD;
    card->graphics().clear();
    cardPanel(card->graphics(), 0, 0, w, h);

    // Shrunk to fit a screen too short for it, and centred.
    const double fit = std::min(1.0, (screenH - 2 * MARGIN) / h);
    // A 550-unit card on a 480-unit screen gets 440 / 550 = 0.8; the floor of 0.3 also keeps the
    // scale positive on a tiny stage.
    card->setScale(scale * std::max(0.3, fit));
    card->setPosition((stageWidth - w * card->scaleX()) / 2, (stageHeight - h * card->scaleY()) / 2);
    layer->addChild(card);
    return layer;
}

}  // namespace game::art::alert
