#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "platform/display/DisplayObject.h"

namespace platform::render {

// What the renderer does with every cache's entries, whatever they hold.
class CacheEntries {
public:
    // Drops the entries of objects gone, not drawn for `idleFrames`, or off
    // the stage and not drawn for `offStageFrames`.
    virtual void sweep(std::uint64_t idleFrames, std::uint64_t offStageFrames) = 0;
    // The entry holding a surface that was drawn longest ago, before
    // `before` (its `used` and key), if any.
    virtual bool oldest(std::uint64_t before, std::uint64_t& used, const DisplayObject*& key) const = 0;
    virtual void erase(const DisplayObject* key) = 0;
    // Entries holding a surface.
    virtual std::size_t held() const = 0;
    virtual void clear() = 0;

protected:
    ~CacheEntries() = default;
};

// One cache's entries by object. An entry (with `ref`, a WeakRef to its
// object, and `used`, the frame it was last drawn in) belongs to the object
// it refers to: a new object at an old address starts afresh.
template <class Entry>
class CacheTable final : public CacheEntries {
public:
    explicit CacheTable(const std::uint64_t& frame) : frame_(frame) {}

    // The entry of `o`, made when missing, marked as used this frame.
    Entry& entryFor(const DisplayObject& o) {
        Entry& e = map_[&o];
        if (!e.ref.refersTo(&o)) {
            e = Entry{};
            e.ref = WeakRef(&o);
        }
        e.used = frame_;
        return e;
    }

    // The entry of a live `key`, marked as used, or null.
    Entry* keep(const DisplayObject* key) {
        auto it = map_.find(key);
        if (it == map_.end() || !it->second.ref.refersTo(key)) return nullptr;
        it->second.used = frame_;
        return &it->second;
    }

    // The entry of a live `key`, or null; not marked.
    const Entry* find(const DisplayObject* key) const {
        auto it = map_.find(key);
        if (it == map_.end() || !it->second.ref.refersTo(key)) return nullptr;
        return &it->second;
    }

    void sweep(std::uint64_t idleFrames, std::uint64_t offStageFrames) override {
        for (auto it = map_.begin(); it != map_.end();) {
            const Entry& e = it->second;
            bool drop = e.ref.expired();
            // What is made once for good stays while its object lives (the budget may still take it).
            if constexpr (requires { e.lasting(); }) {
                if (!drop && e.lasting()) {
                    ++it;
                    continue;
                }
            }
            drop = drop || e.used + idleFrames < frame_;
            if (!drop && e.used + offStageFrames < frame_) {
                auto* o = dynamic_cast<const DisplayObject*>(e.ref.get());
                drop = !o || !o->stage();
            }
            if (drop)
                it = map_.erase(it);
            else
                ++it;
        }
    }

    bool oldest(std::uint64_t before, std::uint64_t& used, const DisplayObject*& key) const override {
        bool found = false;
        for (const auto& [k, e] : map_)
            if (holds(e) && e.used < before && (!found || e.used < used)) {
                used = e.used;
                key = k;
                found = true;
            }
        return found;
    }

    void erase(const DisplayObject* key) override { map_.erase(key); }

    std::size_t held() const override {
        std::size_t n = 0;
        for (const auto& [k, e] : map_) n += holds(e) ? 1 : 0;
        return n;
    }

    void clear() override { map_.clear(); }

private:
    // Entries without a surface (a mask's opaque copy) never count.
    static bool holds(const Entry& e) {
        if constexpr (requires { static_cast<bool>(e.cache); })
            return static_cast<bool>(e.cache);
        else
            return false;
    }

    const std::uint64_t& frame_;
    std::unordered_map<const DisplayObject*, Entry> map_;
};

}  // namespace platform::render
