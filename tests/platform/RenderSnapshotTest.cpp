/*
 * Renders one small fixed scene to PNG files and compares them pixel by pixel with a picture kept
 * in the source tree, allowing slight differences. A single renderer draws the scene several
 * times: the first file shows it drawn fresh, the second after the caches have filled, and both
 * must match the same picture. The helpers build text and line shapes, load the files through
 * cairo and measure the colour differences.
 */
#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Scheduler.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/render/Renderer.h"
#include "platform/text/TextField.h"

using namespace platform;

namespace {

namespace fs = std::filesystem;

// The committed picture; TOLVO_UPDATE_GOLDEN=1 rewrites it from the current renderer.
const fs::path kGolden = fs::path(TOLVO_SOURCE_DIR) / "tests/platform/golden/render_scene.png";

std::shared_ptr<TextField> label(const std::string& text, double size, std::uint32_t color) {
    auto t = std::make_shared<TextField>();
    TextFormat f;
    f.size = size;
    f.color = color;
    f.bold = true;
    t->setDefaultTextFormat(f);
    // The field takes its size from the text, which buildScene needs in order to centre the
    // button's caption by width() and height().
    t->setAutoSize(TextFieldAutoSize::Left);
    t->setText(text);
    return t;
}

std::shared_ptr<Shape> stroke(std::uint32_t color, std::initializer_list<Point> points) {
    auto s = std::make_shared<Shape>();
    auto& g = s->graphics();
    g.lineStyle(6, color);
    // Needs at least one point: the first places the pen and the others are joined to it by lines.
    auto it = points.begin();
    g.moveTo(it->x, it->y);
    for (++it; it != points.end(); ++it) g.lineTo(it->x, it->y);
    return s;
}

// Shapes, text, a mask and a cached layer, in the game's look.
void buildScene(Stage& stage) {
    auto sky = std::make_shared<Shape>();
    sky->graphics().beginLinearGradient(0, 0, 0, 150, {{0, 0x9FECFF, 1}, {1, 0xE8FAFF, 1}});
    // Covers the full 200 by 150 stage with opaque colour, so every pixel of the picture is
    // defined by the scene.
    sky->graphics().drawRect(0, 0, 200, 150);
    sky->graphics().endFill();
    stage.addChild(sky);

    // A card with a soft shadow; its strokes are masked by the card's shape.
    auto card = std::make_shared<Sprite>();
    auto face = std::make_shared<Shape>();
    // The shadow is the card's outline moved by 2 to the right and down, in black at 15 percent.
    // It is drawn first, so the white face leaves only a thin rim of it visible.
    face->graphics().beginFill(0x000000, 0.15);
    face->graphics().drawRoundRect(-38, -46, 80, 96, 16);
    face->graphics().endFill();
    face->graphics().beginFill(0xFFFFFF);
    face->graphics().drawRoundRect(-40, -48, 80, 96, 16);
    face->graphics().endFill();
    card->addChild(face);
    auto drawing = std::make_shared<Sprite>();
    // Runs from x = -50 to 50 while the card spans only -40 to 40, so both ends must be cut off by
    // the mask.
    drawing->addChild(stroke(0x1651D8, {{-50, -30}, {-10, 10}, {20, -20}, {50, 30}}));
    drawing->addChild(stroke(0xEE0000, {{-30, 40}, {0, 20}, {30, 60}}));
    // Lies wholly above the card's top edge at y = -48: even with half the line width of 6 it
    // reaches down only to about -56. The mask has to hide all of it.
    drawing->addChild(stroke(0x009900, {{10, -60}, {12, -59}}));
    auto cardShape = std::make_shared<Shape>();
    // The fill has alpha 0, so the strokes appear only if masking goes by the outline and not by
    // opacity.
    cardShape->graphics().beginFill(0, 0);
    cardShape->graphics().drawRoundRect(-40, -48, 80, 96, 16);
    cardShape->graphics().endFill();
    card->addChild(drawing);
    // Being a child of the card, the mask shares its position, rotation and scale and stays
    // aligned with the face.
    card->addChild(cardShape);
    drawing->setMask(cardShape);
    card->setPosition(60, 80);
    card->setRotation(-6);
    card->setScale(1.1);
    stage.addChild(card);

    // A pill button drawn through a bitmap cache.
    auto button = std::make_shared<Sprite>();
    button->graphics().beginFill(0xFF9900);
    button->graphics().drawRoundRect(0, 0, 70, 28, 28);
    button->graphics().endFill();
    auto caption = label("PLAY", 14, 0xFFFFFF);
    // 35 and 14 are half of the button's 70 by 28. A caption 40 wide would start at x = 15.
    caption->setPosition(35 - caption->width() / 2, 14 - caption->height() / 2);
    button->addChild(caption);
    button->setCacheAsBitmap(true);
    button->setPosition(118, 100);
    stage.addChild(button);

    auto title = label("DRAW HERE", 16, 0x30445C);
    title->setPosition(112, 20);
    stage.addChild(title);

    auto dot = std::make_shared<Shape>();
    dot->graphics().beginFill(0xFF3399);
    dot->graphics().drawCircle(0, 0, 12);
    dot->graphics().endFill();
    dot->setPosition(150, 66);
    dot->setAlpha(0.6);
    dot->setColorTransform(ColorTransform::tint(0x990099, 0.4));
    stage.addChild(dot);
}

std::shared_ptr<cairo_surface_t> loadPng(const fs::path& file) {
    // On failure cairo returns an error surface rather than a null pointer, so the status has to
    // be asked. The deleter releases that surface too.
    std::shared_ptr<cairo_surface_t> s(cairo_image_surface_create_from_png(file.c_str()), cairo_surface_destroy);
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    return s;
}

struct Comparison {
    int worst = 0;
    int over = 0;  // pixels off by more than the per-pixel tolerance
};

// Walks both pictures with the size of a, so the caller must first make sure that b has the same
// size.
Comparison compare(cairo_surface_t* a, cairo_surface_t* b, int tolerance) {
    Comparison c;
    // Flushing finishes pending drawing before the pixel memory is read directly.
    cairo_surface_flush(a);
    cairo_surface_flush(b);
    int w = cairo_image_surface_get_width(a), h = cairo_image_surface_get_height(a);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The stride is in bytes and can be larger than four times the width, so the row is
            // found in bytes before the cast to 32-bit pixels.
            auto pa = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(a) +
                                                             y * cairo_image_surface_get_stride(a))[x];
            auto pb = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(b) +
                                                             y * cairo_image_surface_get_stride(b))[x];
            int d = 0;
            // Shifts of 0, 8 and 16 cover blue, green and red; alpha in the top byte is not
            // compared. For 0xFF102030 against 0xFF102838 the differences are 8, 8 and 0, so d is
            // 8, which a tolerance of 8 still accepts.
            for (int s = 0; s < 24; s += 8) d = std::max(d, std::abs(int((pa >> s) & 0xFF) - int((pb >> s) & 0xFF)));
            c.worst = std::max(c.worst, d);
            if (d > tolerance) ++c.over;
        }
    return c;
}

TEST(RenderSnapshotTest, SmallSceneMatchesTheGoldenPicture) {
    Scheduler::main().reset();
    Stage stage(200, 150);
    buildScene(stage);
    Renderer renderer;
    // The process id keeps test runs side by side from writing to the same files.
    fs::path dir = fs::temp_directory_path() / ("render_snapshot_" + std::to_string(::getpid()));
    fs::path first = dir / "first.png", cached = dir / "cached.png";

    ASSERT_TRUE(renderer.writePng(stage, first));
    // Each pass overwrites the same file, so cached.png ends up holding this renderer's fourth
    // frame.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(renderer.writePng(stage, cached));
    const auto& st = renderer.stats();
    ASSERT_GT(st.bitmapReuses + st.layerReuses, 0u) << "the later frames must come from caches";

    const char* update = std::getenv("TOLVO_UPDATE_GOLDEN");
    // Comes after the cache assertion, so a run that fails there leaves the golden picture alone.
    // The skip returns from the test, hence the clean-up before it.
    if (update && std::string(update) == "1") {
        fs::create_directories(kGolden.parent_path());
        fs::copy_file(first, kGolden, fs::copy_options::overwrite_existing);
        fs::remove_all(dir);
        GTEST_SKIP() << "golden picture rewritten: " << kGolden;
    }
    auto golden = loadPng(kGolden);
    ASSERT_TRUE(golden) << "missing " << kGolden << " (run with TOLVO_UPDATE_GOLDEN=1 to make it)";
    for (const auto& file : {first, cached}) {
        SCOPED_TRACE(file.filename().string());
        auto got = loadPng(file);
        ASSERT_TRUE(got);
        ASSERT_EQ(cairo_image_surface_get_width(got.get()), cairo_image_surface_get_width(golden.get()));
        ASSERT_EQ(cairo_image_surface_get_height(got.get()), cairo_image_surface_get_height(golden.get()));
        // Antialiased edges may move a little between library versions; shapes may not.
        Comparison c = compare(got.get(), golden.get(), 8);
        // 150 is half a percent of the 200 by 150 pixels. A single channel off by 49 fails, while
        // up to 150 pixels may be off by 9 to 48.
        EXPECT_LE(c.worst, 48);
        EXPECT_LE(c.over, 150) << "of 30000 pixels";
    }
    // A failed ASSERT above returns earlier and leaves the rendered files in place; a failed
    // EXPECT still gets here and removes them.
    fs::remove_all(dir);
}

}  // namespace
