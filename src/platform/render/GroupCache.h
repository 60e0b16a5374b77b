#pragma once

#include <vector>

#include "platform/render/CacheTable.h"
#include "platform/render/PictureCache.h"

namespace platform::render {

// A group (opacity, colour, mask, blend) that stood still since the last
// frame is kept with its effects applied, while its content, mask and colour
// stay the same and it moves by whole pixels only. A group that only grows
// (children added on top, drawings of children drawn on) is kept too: only
// the pixels of what changed are drawn again, under its mask.
class GroupCache : PictureCache {
public:
    explicit GroupCache(const CacheEnv& env) : PictureCache(env), table_(env.frame) {}

    // The finished pixels of the group and where they go (moved by dx, dy),
    // or null when it is drawn afresh.
    cairo_surface_t* picture(const DisplayObject& o, const Ctx& ctx, const Matrix& m, const Effects& fx,
                             const IntRect& extent, const IntRect& need, int& dx, int& dy, IntRect& area);

    bool keep(const DisplayObject* key) { return table_.keep(key) != nullptr; }
    void sweep(std::uint64_t idleFrames, std::uint64_t offStageFrames) { table_.sweep(idleFrames, offStageFrames); }
    bool oldest(std::uint64_t before, std::uint64_t& used, const DisplayObject*& key) const {
        return table_.oldest(before, used, key);
    }
    void erase(const DisplayObject* key) { table_.erase(key); }
    std::size_t held() const { return table_.held(); }
    void clear() { table_.clear(); }

private:
    // How the group's own drawing (first) and each child looked.
    struct Part {
        const DisplayObject* object = nullptr;
        std::uint64_t revision = 0;
        Matrix matrix;
        double alpha = 1;
        bool visible = true;
        bool isMask = false;
        std::uint64_t generation = 0;
        std::size_t size = kNone;  // commands of its plain drawing; kNone: none
    };
    struct GroupEntry : Entry {
        ColorTransform color;
        bool whole = false;  // the surface holds all the content, so it may grow
        std::vector<Part> parts;
        std::uint64_t partsRevision = 0;
    };

    static std::vector<Part> partsOf(const DisplayObject& o);
    // Whether `o` only grew since `parts`; where it changed (through `m`).
    static bool grewOnly(const DisplayObject& o, const std::vector<Part>& parts, const Matrix& m,
                         std::vector<IntRect>& changed);
    // Draws the changed pixels of the kept picture again.
    bool redrawChanged(GroupEntry& e, const DisplayObject& o, const Ctx& ctx, const Matrix& m, const Effects& fx,
                       const IntRect& extent, const std::vector<IntRect>& changed);
    CacheTable<GroupEntry> table_;
};

}  // namespace platform::render
