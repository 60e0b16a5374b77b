#include "game/art/Stretch.h"

#include <algorithm>
#include <cmath>

namespace game::art {

Stretch::Stretch(const Look& look)
    : w_(look.width), h_(look.height), r_(look.radius), face_(look.face), lip_(look.lip), anchor_(look.anchor) {
    redraw();
}

void Stretch::setWidth(double w) {
    if (!(w > 0) || !std::isfinite(w)) return;
    w_ = w;
    redraw();
}

void Stretch::setHeight(double h) {
    if (!(h > 0) || !std::isfinite(h)) return;
    h_ = h;
    redraw();
}

void Stretch::redraw() {
    auto& g = graphics();
    g.clear();
    const double x = anchor_ == Anchor::Center ? -w_ / 2 : 0;
    const double r = std::min(r_, h_ / 2);
    // Everything inside w x h, so the shape measures exactly the size it was given.
    roundRect(g, x, 0, w_, h_, r, lip_);
    roundRect(g, x, 0, w_, h_ - 4, r, face_);
    roundRect(g, x + r * 0.6, 4, std::max(0.0, w_ - r * 1.2), (h_ - 4) * 0.32, r * 0.5, palette::white, 0.18);
}

}  // namespace game::art
