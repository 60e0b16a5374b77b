#include "platform/render/MovingTextCache.h"

#include <algorithm>
#include <cmath>

#include "platform/render/SurfaceBudget.h"

namespace platform::render {

namespace {

// Scales a picture is made at: eight a doubling, so it is shown at most 9%
// smaller than it was drawn, and a tween from 0.5 to 2 leaves 16 of them.
constexpr double kLevelsPerOctave = 8;
constexpr double kMinLevel = 1.0 / 64, kMaxLevel = 64;
// Larger pictures are not worth making: such text is drawn directly.
constexpr long long kMaxPixels = 1024 * 1024;

}  // namespace

bool MovingTextCache::draw(const DisplayObject& o, const Ctx& ctx, const Matrix& m) {
    Entry& e = table_.entryFor(o);
    const bool moving = e.seen.frame != 0 && e.seen.frame + 1 >= env_.frame && !sameLinear(e.seen.matrix, m);
    e.seen = {env_.frame, m, 0};
    if (!moving) {
        e.cache.reset();
        return false;
    }
    const double scale = std::max(std::hypot(m.a, m.b), std::hypot(m.c, m.d));
    if (!(scale > 0) || !std::isfinite(scale)) return false;
    const double level =
        std::clamp(std::exp2(std::ceil(std::log2(scale) * kLevelsPerOctave) / kLevelsPerOctave), kMinLevel, kMaxLevel);
    const Rect own = o.inkBounds();
    if (own.isEmptyExtent()) return false;
    const Matrix toPicture = Matrix::scaling(level, level);
    const IntRect area = pixelBounds(toPicture.apply(own), kPad);
    if (area.empty() || area.area() > kMaxPixels) return false;
    if (!e.cache || e.level != level || e.revision != o.revision()) {
        e.cache.reset();
        if (!env_.budget.acquire(e.cache, area)) return false;
        ContextPtr cr(cairo_create(e.cache.get()));
        setMatrix(cr.get(), toPicture);
        o.drawContent(cr.get());
        e.level = level;
        e.revision = o.revision();
        ++env_.stats.textPictures;
    }
    compositeTransformed(ctx.cr, e.cache.get(), e.cache.area, toPicture.inverted().then(m), ctx.clip);
    return true;
}

}  // namespace platform::render
