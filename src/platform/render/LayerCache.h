#pragma once

#include <vector>

#include "platform/display/Container.h"
#include "platform/render/CacheTable.h"
#include "platform/render/CachedSurface.h"
#include "platform/render/DrawContext.h"

namespace platform::render {

// Children that stood still are flattened, bottom up, into one layer of
// their container; newly settled ones are added on top, and the children
// above the settled run are drawn live over it.
class LayerCache {
public:
    explicit LayerCache(const CacheEnv& env) : env_(env), table_(env.frame) {}

    // Draws the children of `c` under its `m`.
    void drawChildren(const Container& c, const Ctx& ctx, const Matrix& m);

    // Marks the layer of `key` as used; the caches it holds, or null.
    const std::vector<Pin>* keep(const DisplayObject* key) {
        Entry* e = table_.keep(key);
        return e ? &e->pins : nullptr;
    }
    CacheEntries& entries() { return table_; }

private:
    struct ChildPose {
        const DisplayObject* object = nullptr;
        std::uint64_t revision = 0;
        Matrix matrix;
        double alpha = 1;
        bool visible = true;
        bool plain = true;  // composited plainly over what lies below (can be flattened)
        // The masks its last drawing applied: 0 none, i + 1 when all lie in
        // siblings up to index i, kNone when one lies outside the container.
        std::size_t maskReach = 0;

        // Revisions are unique, so a new object at an old address never matches.
        bool same(const ChildPose& o) const {
            return object == o.object && revision == o.revision && matrix == o.matrix && alpha == o.alpha &&
                   visible == o.visible;
        }
    };

    struct Entry {
        WeakRef ref;
        CachedSurface cache;
        Matrix matrix;
        IntRect content;              // device extent of the flattened children, cache frame
        std::vector<ChildPose> flat;  // children in the surface, bottom up
        std::vector<ChildPose> seen;  // every child at the last sight
        std::vector<Pin> pins;        // costly caches inside, kept while the layer is
        bool provisional = false;     // holds pictures shown only for now
        std::size_t maskTop = 0;  // the highest child (index + 1) holding a mask the flattened drawing used
        std::uint64_t seenRevision = 0;
        Seen sight;
        std::uint64_t used = 0;

        void drop() {
            cache.reset();
            flat.clear();
            content = {};
            pins.clear();
            provisional = false;
            maskTop = 0;
        }
    };

    static std::vector<ChildPose> posesOf(const Container& c);
    void drawLive(const Container& c, std::size_t from, const Ctx& ctx, const Matrix& m,
                  std::vector<ChildPose>* poses);
    // Which child of `c` holds a mask (its index + 1), or kNone outside `c`.
    static std::size_t maskReach(const Container& c, const MaskUse& u);
    // The farthest such place of the masks `o` and what it holds are drawn
    // through, found by looking (before `o` was ever drawn).
    static std::size_t masksOf(const Container& c, const DisplayObject& o, int depth);
    // Whether the flattened children from `i` up were hidden (and are still
    // there, no masks): they left nothing in the layer, which can go on without them.
    static bool hiddenFrom(const Entry& e, const std::vector<ChildPose>& poses, std::size_t i);
    // Draws children [k, q) into the layer (made when missing).
    bool flatten(const Container& c, Entry& e, const std::vector<ChildPose>& poses, std::size_t k, std::size_t q,
                 const Ctx& ctx, const Matrix& m, int& dx, int& dy);

    CacheEnv env_;
    CacheTable<Entry> table_;
};

}  // namespace platform::render
