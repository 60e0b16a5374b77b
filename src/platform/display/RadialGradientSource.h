#pragma once

#include <cairo.h>

#include "platform/display/Graphics.h"

namespace platform {

// Sets a radial gradient as the source for filling the current path of `cr`,
// computed here as pixels over the part of the path the clip shows: a large
// gradient fill costs a fraction of Cairo's own. False (nothing set) for a
// small area or an empty radius: Cairo's pattern serves then.
bool setRadialGradientSource(cairo_t* cr, const Graphics::RadialGradient& gradient);

}  // namespace platform
