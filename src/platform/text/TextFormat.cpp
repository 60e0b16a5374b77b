/*
 * Implements a text style whose fields are each optional: one style can be laid over another,
 * filled up to a complete one, or cut down to what two share. resolved() starts from defaults(),
 * merges the caller's fields on top and then checks the result, so its dereferences rely on
 * defaults() having set every field.
 */
#include "platform/text/TextFormat.h"

#include <algorithm>
#include <cmath>

#include "platform/text/Fonts.h"

namespace platform {

namespace {

template <class T>
void take(std::optional<T>& into, const std::optional<T>& from) {
    if (from) into = from;
}

template <class T>
std::optional<T> agree(const std::optional<T>& a, const std::optional<T>& b) {
    // Two unset fields compare equal as well; returning a then hands back unset, which is the
    // right answer.
    return a == b ? a : std::nullopt;
}

double clampFinite(double v, double lo, double hi, double fallback) {
    // Must come before the clamp, since std::clamp lets NaN through. Infinity takes the fallback
    // too, not the nearest limit.
    if (!std::isfinite(v)) return fallback;
    return std::clamp(v, lo, hi);
}

}  // namespace

TextFormat& TextFormat::merge(const TextFormat& o) {
    take(font, o.font);
    take(size, o.size);
    take(color, o.color);
    take(bold, o.bold);
    take(italic, o.italic);
    take(underline, o.underline);
    take(align, o.align);
    take(leading, o.leading);
    take(letterSpacing, o.letterSpacing);
    return *this;
}

TextFormat TextFormat::defaults() {
    TextFormat f;
    f.font = Fonts::DEFAULT_FAMILY;
    f.size = 12;
    f.color = 0x000000;
    f.bold = false;
    f.italic = false;
    f.underline = false;
    f.align = TextAlign::Left;
    f.leading = 0;
    f.letterSpacing = 0;
    return f;
}

TextFormat TextFormat::resolved() const {
    TextFormat f = defaults();
    f.merge(*this);
    if (f.font->empty()) f.font = Fonts::DEFAULT_FAMILY;
    // Huge sizes would make Pango and Cairo build enormous glyph caches.
    f.size = clampFinite(*f.size, 1, 1000, 12);
    // Keeps the low 24 bits, so 0xFF112233 becomes 0x112233.
    f.color = *f.color & 0xFFFFFFu;
    f.leading = clampFinite(*f.leading, -1000, 1000, 0);
    f.letterSpacing = clampFinite(*f.letterSpacing, -1000, 1000, 0);
    // A cast can put a value outside the four enumerators into the enum; that reads as Left.
    if (*f.align != TextAlign::Left && *f.align != TextAlign::Center && *f.align != TextAlign::Right &&
        *f.align != TextAlign::Justify)
        f.align = TextAlign::Left;
    return f;
}

TextFormat TextFormat::common(const TextFormat& o) const {
    TextFormat f;
    f.font = agree(font, o.font);
    f.size = agree(size, o.size);
    f.color = agree(color, o.color);
    f.bold = agree(bold, o.bold);
    f.italic = agree(italic, o.italic);
    f.underline = agree(underline, o.underline);
    f.align = agree(align, o.align);
    f.leading = agree(leading, o.leading);
    f.letterSpacing = agree(letterSpacing, o.letterSpacing);
    return f;
}

}  // namespace platform
