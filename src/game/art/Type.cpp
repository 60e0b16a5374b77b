/*
 * Turns the game's text styles into platform formats and creates, fits, measures and centres text
 * fields with them. All styling passes through format, so the font family is chosen in one place.
 * Fitting and centring work from the field's measured text, so the text has to be there before
 * centerTextOn is called.
 */
#include "game/art/Type.h"

#include "platform/text/Fonts.h"

namespace game::art {

using platform::TextField;
using platform::TextFormat;

TextFormat format(const TextStyle& s) {
    TextFormat f;
    f.font = std::string(platform::Fonts::DEFAULT_FAMILY);
    f.size = s.size;
    f.color = s.color;
    f.bold = s.bold;
    f.italic = false;
    f.align = s.align;
    f.letterSpacing = s.letterSpacing;
    return f;
}

std::shared_ptr<TextField> textField(const std::string& name, const TextStyle& style, double x, double y, double w,
                                     double h, bool multiline) {
    auto t = std::make_shared<TextField>();
    t->setName(name);
    t->setSelectable(false);
    t->setMultiline(multiline);
    // Wrapping follows multiline, so a single-line field keeps long text on one line.
    t->setWordWrap(multiline);
    t->setDefaultTextFormat(format(style));
    t->setBoxSize(w, h);
    t->setPosition(x, y);
    return t;
}

std::shared_ptr<TextField> textField(const std::string& name, const TextStyle& style, const platform::Rect& box,
                                     bool multiline) {
    return textField(name, style, box.x, box.y, box.width, box.height, multiline);
}

void setFittedText(TextField& field, std::string_view text, double maxSize, double minSize) {
    TextFormat f = field.defaultTextFormat();
    double size = maxSize;
    f.size = size;
    field.setDefaultTextFormat(f);
    field.setText(text);
    double room = field.boxWidth() - 2 * TextField::GUTTER;
    // Stops at minSize even if the text is still too wide. Steps are 1 with the last one cut
    // short: from 20 with a minimum of 18.5 it tries 20, 19 and 18.5.
    while (size > minSize && field.textWidth() > room) {
        size = std::max(minSize, size - 1);
        f.size = size;
        field.setDefaultTextFormat(f);
        // Set again so the text takes the new default format before the next measurement.
        field.setText(text);
    }
}

double measure(std::string_view text, const TextStyle& style) {
    TextField t;
    t.setDefaultTextFormat(format(style));
    t.setText(text);
    return t.textWidth();
}

void centerTextOn(TextField& field, double cy) {
    // The text starts one gutter below the field's top, hence the extra term. Changing the text or
    // its size afterwards calls for centring again.
    field.setY(cy - field.textHeight() / 2 - TextField::GUTTER);
}

}  // namespace game::art
