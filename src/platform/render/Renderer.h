#pragma once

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
// changes). Vector content already drawn is kept rasterised between frames,
// so a frame's cost does not grow with the strokes already on screen.
class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws the whole stage into `target` (ARGB32 or RGB24 image surface of
    // the stage's size), clearing it to `background` (0xRRGGBB) first.
    void render(const Stage& stage, cairo_surface_t* target, std::uint32_t background = 0xFFFFFF);

    // Draws `object` and its children through `toTarget` (object space to
    // target pixels) onto `cr`, ignoring the object's own transform.
    void renderObject(const DisplayObject& object, cairo_t* cr, const Matrix& toTarget);

    // Renders the stage into a new image and writes it as PNG.
    bool writePng(const Stage& stage, const std::filesystem::path& file, std::uint32_t background = 0xFFFFFF);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
