#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "platform/display/Geometry.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace platform {

class DisplayObject;
class Stage;

// Draws the display tree with Cairo: transforms, opacity groups, colour
// transforms, masks and bitmap caches (redrawn whenever their content
// changes; while only their scale or rotation changes they are shown
// transformed, and made again once at rest). Vector content already drawn is
// kept rasterised between frames, from the frame it is first drawn, so a
// frame's cost does not grow with the strokes already on screen and a still
// screen is a blit from its second frame; vector content that keeps moving
// is shown from its raster, turned or shifted, until it rests. Text that swells or turns frame
// by frame is drawn from pictures at a few scales, so Cairo's glyph caches
// do not fill with every step of a tween. Cache surfaces are capped (see
// Renderer.cpp); the ones drawn longest ago go first.
//
// A mask counts by its shapes: fills and lines mask fully whatever their
// opacity, and a hidden mask still masks. Groups (opacity, colour, layer,
// blend, mask) and caches cover an object's drawn extent (drawnExtent), so
// objects that draw their own content must report it in ownContentBounds, or
// in inkBounds where they draw past them.
class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws the whole stage into `target` (ARGB32 or RGB24 image surface of
    // the stage's size), clearing it to `background` (0xRRGGBB) first.
    // Each call is a frame: caches of objects not drawn for a while go.
    void render(const Stage& stage, cairo_surface_t* target, std::uint32_t background = 0xFFFFFF);

    // Draws `object` and its children through `toTarget` (object space to
    // target pixels) onto `cr`, ignoring the object's own transform, opacity,
    // colour, blend mode and visibility (its mask still applies).
    void renderObject(const DisplayObject& object, cairo_t* cr, const Matrix& toTarget);

    // Renders the stage into a new image and writes it as PNG (whole or not
    // at all). False when the file cannot be written.
    bool writePng(const Stage& stage, const std::filesystem::path& file, std::uint32_t background = 0xFFFFFF);

    // What the caches did since the renderer was made (tests, benchmarks).
    struct Stats {
        std::uint64_t frames = 0;
        std::uint64_t bitmapBuilds = 0;  // cacheAsBitmap surfaces drawn
        std::uint64_t bitmapReuses = 0;
        std::uint64_t bitmapTransforms = 0;  // a kept picture drawn scaled or turned
        std::uint64_t bitmapResamples = 0;   // a kept picture made again at rest from its old pixels
        std::uint64_t groupBuilds = 0;  // steady groups kept with their effects
        std::uint64_t groupReuses = 0;
        std::uint64_t vectorBuilds = 0;   // Graphics rasterised in full
        std::uint64_t vectorAppends = 0;  // only new commands drawn onto a raster
        std::uint64_t vectorReuses = 0;
        std::uint64_t vectorTransforms = 0;  // moving Graphics shown from their raster
        std::uint64_t layerBuilds = 0;   // settled children flattened from scratch
        std::uint64_t layerExtends = 0;  // newly settled children added on top
        std::uint64_t layerReuses = 0;
        std::uint64_t textPictures = 0;  // pictures of moving text made
        std::size_t cacheBytes = 0;     // pixels held now
        std::size_t cachedObjects = 0;  // cache entries held now
    };
    const Stats& stats() const;
    // Drops every cached surface; the next frames draw from scratch.
    void clearCaches();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
