#pragma once

#include <cstddef>

#include "platform/render/CachedSurface.h"

namespace platform::render {

// Hands out cache surfaces while their bytes stay within a budget.
class SurfaceBudget {
public:
    explicit SurfaceBudget(std::size_t limit) : limit_(limit) {}

    // Makes `c` a cleared surface over `area`; false (and `c` empty) when
    // it is too large or over the budget.
    bool acquire(CachedSurface& c, const IntRect& area);
    // Makes `c` cover `area` too, keeping what it holds.
    bool grow(CachedSurface& c, const IntRect& area);

    std::size_t bytes() const { return bytes_; }

private:
    std::size_t limit_;
    std::size_t bytes_ = 0;
};

}  // namespace platform::render
