/*
 * Ties a surface to its share of a byte total: reset() takes `bytes` off that total, and both the
 * destructor and move assignment go through it. Copying is deleted, so a surface has one owner and
 * its bytes are subtracted once.
 */
#pragma once

#include <cstddef>
#include <utility>

#include "platform/render/RenderSupport.h"

namespace platform::render {

// A cached surface whose bytes count against a budget (see SurfaceBudget):
// the count goes down when the surface goes.
struct CachedSurface {
    SurfacePtr surface;
    IntRect area;
    std::size_t bytes = 0;
    std::size_t* counter = nullptr;

    CachedSurface() = default;
    CachedSurface(const CachedSurface&) = delete;
    CachedSurface& operator=(const CachedSurface&) = delete;
    CachedSurface(CachedSurface&& o) noexcept { *this = std::move(o); }
    CachedSurface& operator=(CachedSurface&& o) noexcept {
        if (this != &o) {
            // The surface held so far is given back first, or its bytes would stay counted.
            reset();
            surface = std::move(o.surface);
            area = o.area;
            bytes = o.bytes;
            counter = o.counter;
            // The source has lost its surface by now, so its own reset() subtracts nothing.
            o.bytes = 0;
            o.area = {};
        }
        return *this;
    }
    ~CachedSurface() { reset(); }
    void reset() {
        if (surface && counter) *counter -= bytes;
        surface.reset();
        bytes = 0;
        area = {};
    }
    cairo_surface_t* get() const { return surface.get(); }
    explicit operator bool() const { return surface != nullptr; }
};

}  // namespace platform::render
