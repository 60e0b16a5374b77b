#pragma once

#include "platform/render/CacheTable.h"
#include "platform/render/PictureCache.h"

namespace platform::render {

// cacheAsBitmap: an object's subtree kept as one picture while its content
// and the masks it went through stay the same. Moves reuse it snapped to
// whole pixels; a new scale or rotation shows it transformed (filtered) for
// as long as the change goes on, and once the object rests there the picture
// is made again, once: resampled when it got smaller or turned, drawn from
// its content when it grew (or was resampled before). A changed content is
// never shown from the old picture. An object with a cacheAsBitmapMatrix
// keeps the one picture drawn through it whatever its own transform does.
class BitmapCache : PictureCache {
public:
    explicit BitmapCache(const CacheEnv& env) : PictureCache(env), table_(env.frame) {}

    // A kept picture and where it goes: moved by (dx, dy), or through
    // `place` (its device space to the target's) when `transformed`.
    struct Shown {
        cairo_surface_t* surface = nullptr;
        IntRect area;
        int dx = 0, dy = 0;
        bool transformed = false;
        Matrix place;
        cairo_filter_t filter = CAIRO_FILTER_BILINEAR;
    };

    // The cached picture of `o` through `m`, or no surface when it is drawn
    // afresh this time.
    Shown picture(const DisplayObject& o, const Ctx& ctx, const Matrix& m, const IntRect& extent, const IntRect& need);

    // Whether no picture of `o` or under it was shown transformed in the last frame drawn.
    bool resting(const DisplayObject& o) const;

    bool keep(const DisplayObject* key) { return table_.keep(key) != nullptr; }
    CacheEntries& entries() { return table_; }

private:
    struct BitmapEntry : Entry {
        bool whole = false;      // the picture holds all the content: it may be shown transformed
        bool resampled = false;  // made from an earlier picture, not from the content
        bool through = false;    // drawn through the object's cacheAsBitmapMatrix: made for good

        bool lasting() const { return through && cache; }
    };

    // The picture of an object with a cacheAsBitmapMatrix: `m` with the
    // object's own transform replaced by that matrix.
    Shown pictureThrough(BitmapEntry& e, const DisplayObject& o, const Ctx& ctx, const Matrix& m, const Matrix& own);

    // Draws the whole picture now (cache at `m`); false when there is no room.
    bool build(BitmapEntry& e, const DisplayObject& o, const Ctx& ctx, const Matrix& m, const IntRect& extent);
    // Makes the picture again at the resting `m`; false when there is no room.
    bool rebuild(BitmapEntry& e, const DisplayObject& o, const Ctx& ctx, const Matrix& m, const IntRect& extent);
    IntRect cacheArea(const Ctx& ctx, const IntRect& extent) const;

    // Notes a picture shown transformed this frame.
    void noteMoving(const DisplayObject& o);

    CacheTable<BitmapEntry> table_;
    // Pictures shown transformed: in frame movingFrame_, and in the frame before.
    std::vector<WeakRef> moving_, movedBefore_;
    std::uint64_t movingFrame_ = 0;
};

}  // namespace platform::render
