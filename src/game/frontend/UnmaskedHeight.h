#pragma once

#include "platform/display/DisplayObject.h"

namespace game {

// The object's whole height in its parent's space, not only what its mask lets through.
inline double unmaskedHeight(platform::DisplayObject& o) {
    auto m = o.mask();
    if (!m) return o.height();
    o.setMask(nullptr);
    double h = o.height();
    o.setMask(m);
    return h;
}

}  // namespace game
