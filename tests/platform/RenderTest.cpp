#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Scheduler.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/render/Renderer.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"

using namespace platform;

namespace {

// Colours carry no alpha byte, because Frame::rgb() masks it off before a comparison.
constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

// One rendered frame, read back as straight 0xRRGGBB (the stage background is opaque).
struct Frame {
    // The deleter given at creation destroys the surface with its last owner, so copying a Frame
    // shares the pixels instead of duplicating them.
    std::shared_ptr<cairo_surface_t> surface;
    int width = 0, height = 0;

    std::uint32_t rgb(int x, int y) const {
        // A coordinate outside the frame gives a marker colour (red 0, green 0xDE, blue 0xAD)
        // instead of reading past the buffer, so a mistyped probe fails its check.
        if (x < 0 || y < 0 || x >= width || y >= height) return 0xDEAD;
        auto* data = cairo_image_surface_get_data(surface.get());
        int stride = cairo_image_surface_get_stride(surface.get());
        // Rows are stride bytes apart, which may be more than width * 4. Each pixel is one 32-bit
        // word with alpha in the top byte, and the mask drops that byte.
        return *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4) & 0xFFFFFF;
    }
    // Largest per-channel difference to another frame of the same size.
    int maxDifference(const Frame& o) const {
        // Walks this frame's size. If the other frame is smaller, its missing pixels read as the
        // marker colour from rgb(), not as a match by default.
        int worst = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                std::uint32_t a = rgb(x, y), b = o.rgb(x, y);
                // Shifts 0, 8 and 16 pick blue, green and red. For 0xFF8080 against 0xFF0000 the
                // differences are 128, 128 and 0, so the result is 128.
                for (int s = 0; s < 24; s += 8)
                    worst = std::max(worst, std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)));
            }
        return worst;
    }
    // Pixels differing by more than `tolerance` in some channel.
    int countDifferent(const Frame& o, int tolerance) const {
        // Complements maxDifference(): that tells how bad the worst pixel is, this tells how many
        // are bad. A blurred edge scores high in the first and low in the second, a lost shape
        // high in both.
        int n = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                std::uint32_t a = rgb(x, y), b = o.rgb(x, y);
                for (int s = 0; s < 24; s += 8)
                    if (std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)) > tolerance) {
                        ++n;
                        // Leaves the channel loop so that a pixel counts once, however many of its
                        // channels differ.
                        break;
                    }
            }
        return n;
    }
};

// The renderer is passed in because its caches must survive from call to call. The surface is new
// each time, so pixels left from an earlier frame can't hide something the renderer failed to
// draw.
Frame renderFrame(Renderer& r, const Stage& stage, std::uint32_t background = kWhite) {
    Frame f;
    f.width = stage.stageWidth();
    f.height = stage.stageHeight();
    // Passing cairo_surface_destroy as the deleter is needed because the surface is reference
    // counted by Cairo and must not go to delete.
    f.surface.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, f.width, f.height), cairo_surface_destroy);
    r.render(stage, f.surface.get(), background);
    return f;
}

// A fresh renderer draws everything from scratch: the reference for cached frames.
Frame referenceFrame(const Stage& stage) {
    // Lives for one frame only, so nothing can be reused. The background is the default white, so
    // compare the result only with frames drawn over white.
    Renderer fresh;
    return renderFrame(fresh, stage);
}

// Channels within `tol` of the expected colour.
::testing::AssertionResult near(std::uint32_t got, std::uint32_t want, int tol = 2) {
    // The limit is inclusive: with tol 2 a channel may be off by 2 and fails at 3. This leaves
    // room for rounding in blending.
    for (int s = 0; s < 24; s += 8)
        if (std::abs(int((got >> s) & 0xFF) - int((want >> s) & 0xFF)) > tol)
            return ::testing::AssertionFailure() << std::hex << "got 0x" << got << ", want 0x" << want;
    return ::testing::AssertionSuccess();
}

// The coordinates go into the drawing, not into the object's position. A later setPosition,
// setScale or setRotation therefore works about the object's origin (0, 0), not about the corner
// of the rectangle.
std::shared_ptr<Shape> rect(double x, double y, double w, double h, std::uint32_t color, double alpha = 1) {
    auto s = std::make_shared<Shape>();
    s->graphics().beginFill(color, alpha);
    s->graphics().drawRect(x, y, w, h);
    s->graphics().endFill();
    return s;
}

// The same rectangle as a Sprite, for tests that add children to it or hand it around as a
// container.
std::shared_ptr<Sprite> spriteRect(double x, double y, double w, double h, std::uint32_t color) {
    auto s = std::make_shared<Sprite>();
    s->graphics().beginFill(color);
    s->graphics().drawRect(x, y, w, h);
    s->graphics().endFill();
    return s;
}

// Googletest builds a new fixture for each test, so every test starts with an empty 100 by 100
// stage and a renderer without caches. The main scheduler is reached through a static call and
// isn't part of the fixture, so it is reset on both sides to keep work from passing between tests.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override { Scheduler::main().reset(); }
    void TearDown() override { Scheduler::main().reset(); }
    Stage stage{100, 100};
    Renderer renderer;
};

// --- transforms ---

struct TransformCase {
    const char* name;
    // Fills an empty stage. The probes below are in stage pixels, after all transforms.
    std::function<void(Stage&)> build;
    std::vector<std::pair<int, int>> red;    // pixels that must be covered
    std::vector<std::pair<int, int>> clear;  // pixels that must stay background
};

TEST_F(RenderTest, TransformsPlaceContent) {
    // Probes sit a pixel or more away from the expected edges, so antialiasing at an edge can't
    // decide a case.
    std::vector<TransformCase> cases = {
        {"translation",
         [](Stage& s) { s.addChild(rect(0, 0, 10, 10, kRed))->setPosition(30, 40); },
         {{31, 41}, {39, 49}},
         {{29, 41}, {41, 45}, {5, 5}}},
        {"scale",
         [](Stage& s) { s.addChild(rect(0, 0, 10, 10, kRed))->setScale(3); },
         {{1, 1}, {28, 28}},
         {{32, 15}, {15, 32}}},
        {"rotation 90 turns +x into +y",
         [](Stage& s) {
             // A quarter turn takes local (x, y) to (50 - y, 50 + x), so the 20 by 5 bar covers x
             // 45 to 50 and y 50 to 70. Of the clear probes, (60, 52) would be hit without the
             // turn and (52, 47) by a turn the other way.
             auto* o = s.addChild(rect(0, 0, 20, 5, kRed));
             o->setPosition(50, 50);
             o->setRotation(90);
         },
         {{47, 52}, {47, 68}},
         {{60, 52}, {52, 47}}},
        {"nested parents multiply",
         [](Stage& s) {
             // The inner square spans 10 to 15 in its parent, doubled to 20 to 30, then shifted by
             // 10 to 30 to 40. Adding the offsets before scaling would give another place.
             auto outer = std::make_shared<Sprite>();
             outer->setPosition(10, 10);
             outer->setScale(2);
             auto* inner = outer->addChild(rect(0, 0, 5, 5, kRed));
             inner->setPosition(10, 10);
             s.addChild(outer);
         },
         {{31, 31}, {39, 39}},
         {{29, 35}, {41, 35}, {15, 15}}},
        {"negative scale mirrors",
         [](Stage& s) {
             // Mirrored about its own origin, the square spans x 40 to 50 instead of 50 to 60.
             auto* o = s.addChild(rect(0, 0, 10, 10, kRed));
             o->setX(50);
             o->setScaleX(-1);
         },
         {{45, 5}},
         {{55, 5}}},
        {"zero scale draws nothing",
         [](Stage& s) { s.addChild(rect(0, 0, 10, 10, kRed))->setScaleX(0); },
         {},
         {{0, 0}, {5, 5}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Stage and renderer are new for each case, so neither children nor caches carry over.
        Stage s(100, 100);
        c.build(s);
        Renderer r;
        Frame f = renderFrame(r, s);
        for (auto [x, y] : c.red) EXPECT_TRUE(near(f.rgb(x, y), kRed)) << x << "," << y;
        for (auto [x, y] : c.clear) EXPECT_TRUE(near(f.rgb(x, y), kWhite)) << x << "," << y;
    }
}

// The two squares overlap from 25 to 50, where (40, 40) lies. (90, 90) is in neither and shows the
// background passed to render, which here is not the default white.
TEST_F(RenderTest, ClearsToBackgroundAndDrawsChildrenInOrder) {
    stage.addChild(rect(0, 0, 50, 50, kRed));
    stage.addChild(rect(25, 25, 50, 50, kBlue));
    Frame f = renderFrame(renderer, stage, 0x123456);
    EXPECT_TRUE(near(f.rgb(90, 90), 0x123456));
    EXPECT_TRUE(near(f.rgb(10, 10), kRed));
    EXPECT_TRUE(near(f.rgb(40, 40), kBlue));  // the later child lies on top
}

// Covers three ways of not being drawn: invisible, alpha 0 inside a container, and in use as a
// mask. All three objects are opaque red, so any of them being painted would turn its probe red.
TEST_F(RenderTest, HiddenAndMaskObjectsAreNotDrawn) {
    stage.addChild(rect(0, 0, 20, 20, kRed))->setVisible(false);
    auto holder = std::make_shared<Sprite>();
    holder->addChild(rect(30, 0, 20, 20, kRed))->setAlpha(0);
    stage.addChild(holder);
    auto maskShape = rect(60, 0, 20, 20, kRed);
    stage.addChild(maskShape);
    // The masked object and its mask don't overlap, so red at (70, 10) could only come from the
    // mask being drawn as an ordinary child.
    auto masked = spriteRect(0, 60, 20, 20, kBlue);
    masked->setMask(maskShape);
    stage.addChild(masked);
    Frame f = renderFrame(renderer, stage);
    EXPECT_TRUE(near(f.rgb(10, 10), kWhite));
    EXPECT_TRUE(near(f.rgb(40, 10), kWhite));
    EXPECT_TRUE(near(f.rgb(70, 10), kWhite)) << "a mask is never drawn itself";
}

// --- opacity ---

TEST_F(RenderTest, AlphaBlendsWithWhatLiesBelow) {
    // Half red over white keeps red at 255 and takes green and blue to 255 * 0.5, about 0x80.
    stage.addChild(rect(0, 0, 50, 50, kRed))->setAlpha(0.5);
    Frame f = renderFrame(renderer, stage);
    EXPECT_TRUE(near(f.rgb(25, 25), 0xFF8080, 3));
}

TEST_F(RenderTest, ContainerAlphaAppliesToTheComposedGroup) {
    // Overlapping children of a half-transparent container: the overlap shows
    // the top child only, as if the group were one picture.
    auto group = std::make_shared<Sprite>();
    group->addChild(rect(0, 0, 60, 60, kBlue));
    group->addChild(rect(30, 30, 60, 60, kRed));
    // With the alpha applied to each child instead, the overlap would be half red over half blue,
    // about 0xBF4080, because the blue would show through. Composed first, it is plain red at half
    // opacity, 0xFF8080.
    group->setAlpha(0.5);
    stage.addChild(group);
    Frame f = renderFrame(renderer, stage);
    EXPECT_TRUE(near(f.rgb(45, 45), 0xFF8080, 3));
    EXPECT_TRUE(near(f.rgb(10, 10), 0x8080FF, 3));
}

TEST_F(RenderTest, FillAndLineOpacityMultiplyWithObjectAlpha) {
    // Fill opacity 0.5 times object alpha 0.5 leaves 0.25 red, so green and blue keep 0.75 of the
    // white: about 191, or 0xBF.
    stage.addChild(rect(0, 0, 50, 50, kRed, 0.5))->setAlpha(0.5);
    Frame f = renderFrame(renderer, stage);
    EXPECT_TRUE(near(f.rgb(25, 25), 0xFFBFBF, 3));
}

// --- colour ---

struct ColorCase {
    const char* name;
    ColorTransform transform;
    // Fill given to the shape before the transform acts on it.
    std::uint32_t fill;
    std::uint32_t expected;  // over white
};

TEST_F(RenderTest, ColorTransformChangesPixels) {
    // Only the fields set here differ from the default transform, so each case shows the effect of
    // those fields alone.
    ColorTransform halfAlpha;
    halfAlpha.alphaMultiplier = 0.5;
    ColorTransform dim;
    dim.redMultiplier = 0.5;
    dim.blueOffset = 64;
    ColorTransform overflow;
    overflow.redOffset = 300;
    // Both offsets run past the channel range. From fill 0x0000FF, red 0 + 300 stops at 255 and
    // green 0 - 300 stops at 0, giving 0xFF00FF. The dim case also ends one over, at 256, and a
    // wrapped value would show as blue 0.
    overflow.greenOffset = -300;
    std::vector<ColorCase> cases = {
        {"full tint", ColorTransform::tint(kGreen, 1), kRed, kGreen},
        {"half tint", ColorTransform::tint(kBlue, 0.5), kRed, 0x800080},
        {"tint towards the card colour", ColorTransform::tint(0x9FECFF, 1), 0x30445C, 0x9FECFF},
        {"alpha multiplier", halfAlpha, kRed, 0xFF8080},
        // red 255 * 0.5, blue 192 + 64
        {"multiplier and offset", dim, 0xFF00C0, 0x8000FF},
        {"offsets clamp", overflow, 0x0000FF, 0xFF00FF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Stage s(40, 40);
        // The fill covers the whole 40 by 40 stage, so one pixel in the middle is enough.
        s.addChild(rect(0, 0, 40, 40, c.fill))->setColorTransform(c.transform);
        Renderer r;
        EXPECT_TRUE(near(renderFrame(r, s).rgb(20, 20), c.expected, 3));
    }
}

TEST_F(RenderTest, TintReachesEveryChildOfAContainer) {
    auto card = std::make_shared<Sprite>();
    card->addChild(rect(0, 0, 20, 20, kRed));
    card->addChild(rect(20, 0, 20, 20, kBlue));
    // The transform is set on the container only. Each child has its own colour, so both turning
    // green shows that it reaches them all, while the probe at x 50 lies past the content, which
    // ends at 40.
    card->setColorTransform(ColorTransform::tint(kGreen, 1));
    stage.addChild(card);
    Frame f = renderFrame(renderer, stage);
    EXPECT_TRUE(near(f.rgb(10, 10), kGreen));
    EXPECT_TRUE(near(f.rgb(30, 10), kGreen));
    EXPECT_TRUE(near(f.rgb(50, 10), kWhite)) << "outside the content nothing is tinted";
}

// --- blend modes ---

TEST_F(RenderTest, BlendModesCombineWithWhatLiesBelow) {
    struct Case {
        BlendMode mode;
        std::uint32_t expected;  // 0x808080 below, 0xFF4000 on top
    };
    // Channels are combined one by one. Multiply on green: 128 * 64 / 255 is about 32, or 0x20.
    // Screen on green: 255 - 127 * 191 / 255 is about 160, or 0xA0. Add on green: 128 + 64 is 192,
    // or 0xC0, while red stops at 255.
    std::vector<Case> cases = {
        {BlendMode::Normal, 0xFF4000}, {BlendMode::Layer, 0xFF4000}, {BlendMode::Multiply, 0x802000},
        {BlendMode::Screen, 0xFFA080}, {BlendMode::Add, 0xFFC080},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // Below: the stage's own background; beside: a shape that may share a layer with it.
        Stage s(40, 40);
        s.addChild(rect(20, 0, 20, 40, kWhite));
        // Added last and next to the white sibling, without overlapping it, so a blend spilling
        // beyond the object's own area would change the white half.
        s.addChild(rect(0, 0, 20, 40, 0xFF4000))->setBlendMode(c.mode);
        Renderer r;
        // Several frames with one renderer, since caches come into use only after the first frames
        // and the blend must look the same from then on.
        for (int i = 0; i < 4; ++i) {
            Frame f = renderFrame(r, s, 0x808080);
            EXPECT_TRUE(near(f.rgb(10, 20), c.expected, 3)) << "frame " << i;
            EXPECT_TRUE(near(f.rgb(30, 20), kWhite)) << "outside the object nothing changes";
        }
    }
}

// --- masks ---

TEST_F(RenderTest, MaskShowsOnlyWhatLiesUnderItsShapes) {
    auto content = spriteRect(0, 0, 100, 100, kBlue);
    auto window = rect(20, 20, 30, 30, kRed);
    stage.addChild(content);
    stage.addChild(window);
    // The blue content fills the stage and the window spans 20 to 50. Blue at (35, 35) shows that
    // the mask contributes its area and not its red colour.
    content->setMask(window);
    Frame f = renderFrame(renderer, stage);
    EXPECT_TRUE(near(f.rgb(35, 35), kBlue));
    EXPECT_TRUE(near(f.rgb(10, 10), kWhite));
    EXPECT_TRUE(near(f.rgb(60, 35), kWhite));
}

struct MaskCase {
    const char* name;
    // Each version covers the same area, 20 to 50 in both directions, so a single pair of probes
    // serves all cases.
    std::function<std::shared_ptr<Shape>()> make;
};

TEST_F(RenderTest, MaskCountsItsShapesNotTheirLook) {
    // A band filled at opacity 0 still reveals (the header bars are shown that way),
    // and so does a hidden mask, a half-transparent one and one with a stroke only.
    std::vector<MaskCase> cases = {
        {"fill at opacity 0", [] { return rect(20, 20, 30, 30, 0, 0); }},
        {"hidden mask",
         [] {
             auto m = rect(20, 20, 30, 30, kRed);
             m->setVisible(false);
             return m;
         }},
        {"transparent mask object",
         [] {
             auto m = rect(20, 20, 30, 30, kRed);
             m->setAlpha(0);
             return m;
         }},
        {"line only",
         [] {
             auto m = std::make_shared<Shape>();
             m->graphics().lineStyle(30, 0, 0);
             m->graphics().moveTo(20, 35);
             m->graphics().lineTo(50, 35);
             return m;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Stage s(100, 100);
        auto content = spriteRect(0, 0, 100, 100, kBlue);
        auto m = c.make();
        s.addChild(content);
        s.addChild(m);
        // The mask sits on the stage as a sibling of the content, so both share one coordinate
        // space here.
        content->setMask(m);
        Renderer r;
        Frame f = renderFrame(r, s);
        EXPECT_TRUE(near(f.rgb(35, 35), kBlue));
        EXPECT_TRUE(near(f.rgb(80, 80), kWhite));
    }
}

// What draws past an object's bounds (the accents of capitals above a text's
// box, a miter joint's spike) shows as much in a picture, a faded group and
// a layer as when drawn plainly.
TEST_F(RenderTest, InkPastTheBoundsShowsInPicturesGroupsAndLayers) {
    struct Maker {
        const char* name;
        std::function<std::shared_ptr<DisplayObject>()> make;
        Rect ink;  // where only the ink past the bounds lies
    };
    const std::vector<Maker> makers = {
        {"accents above a text box",
         [] {
             auto t = std::make_shared<TextField>();
             TextFormat f = TextFormat::defaults();
             f.size = 40;
             t->setDefaultTextFormat(f);
             t->setWidth(190);
             t->setHeight(60);
             t->setText("ÉÉÉ");
             t->setPosition(5, 40);
             return t;
         },
         {0, 0, 200, 40}},
        {"a miter spike",
         [] {
             auto l = std::make_shared<Shape>();
             l->graphics().lineStyle(8, 0x000000, 1, CapsStyle::None, JointStyle::Miter);
             l->graphics().moveTo(80, 110);
             l->graphics().lineTo(100, 60);
             l->graphics().lineTo(120, 110);
             return l;
         },
         {90, 20, 20, 35}},
    };
    auto darkIn = [](const Frame& f, const Rect& r) {
        int n = 0;
        for (int y = int(r.y); y < int(r.bottom()); ++y)
            for (int x = int(r.x); x < int(r.right()); ++x) n += (f.rgb(x, y) & 0xFF) < 128;
        return n;
    };
    for (const auto& m : makers) {
        int plain = -1;
        for (const char* how : {"plain", "picture", "faded group", "layer"}) {
            SCOPED_TRACE(std::string(m.name) + ", " + how);
            Stage s(200, 120);
            auto holder = std::make_shared<Sprite>();
            holder->addChild(m.make());
            if (std::string(how) == "picture") holder->setCacheAsBitmap(true);
            if (std::string(how) == "faded group") holder->setAlpha(0.99);
            if (std::string(how) == "layer") holder->addChild(rect(0, 110, 4, 4, kBlue));
            s.addChild(holder);
            Renderer r;
            int dark = 0;
            for (int i = 0; i < 3; ++i) dark = darkIn(renderFrame(r, s), m.ink);
            if (plain < 0) {
                plain = dark;
                ASSERT_GT(plain, 10) << "the ink must reach past the bounds for this test to mean anything";
            }
            EXPECT_EQ(dark, plain);
        }
    }
}

TEST_F(RenderTest, MaskWithAParentStaysInItsOwnPlace) {
    auto content = spriteRect(0, 0, 40, 40, kBlue);
    auto window = rect(0, 0, 20, 20, kRed);
    window->setPosition(50, 50);
    stage.addChild(content);
    stage.addChild(window);
    // The mask has a parent, so its place comes from its own position in the tree. The content
    // moved afterwards slides under a window that stays at 50 to 70.
    content->setMask(window);
    content->setPosition(40, 40);  // content now covers 40..80; the window 50..70
    Frame f = renderFrame(renderer, stage);
    // (60, 60) is inside both, while (45, 45) and (75, 75) are inside the content but outside the
    // window on either side.
    EXPECT_TRUE(near(f.rgb(60, 60), kBlue));
    EXPECT_TRUE(near(f.rgb(45, 45), kWhite));
    EXPECT_TRUE(near(f.rgb(75, 75), kWhite));
}

TEST_F(RenderTest, MaskWithoutAParentMovesWithTheMaskedObject) {
    auto content = spriteRect(0, 0, 40, 40, kBlue);
    auto window = rect(0, 0, 10, 10, kRed);
    window->setPosition(5, 5);  // in the content's space
    // Without a parent the mask is taken in the content's space: 5 to 15 there, and 55 to 65 on
    // the stage once the content is at 50. The probes at 52 and 70 are in the content but not in
    // the window.
    content->setMask(window);
    content->setPosition(50, 50);
    stage.addChild(content);
    Frame f = renderFrame(renderer, stage);
    EXPECT_TRUE(near(f.rgb(60, 60), kBlue));
    EXPECT_TRUE(near(f.rgb(52, 52), kWhite));
    EXPECT_TRUE(near(f.rgb(70, 70), kWhite));
}

TEST_F(RenderTest, MaskedChildrenInsideAMaskedContainer) {
    // A card: its drawing container masked by a card-shaped sibling; the card itself scaled.
    auto card = std::make_shared<Sprite>();
    auto drawing = std::make_shared<Sprite>();
    drawing->addChild(rect(-50, -50, 100, 100, kRed));
    // Scaled by 2 about (50, 50), this spans 30 to 70 on the stage. (68, 68) is red only if the
    // card's scale reaches the mask as well, since unscaled it would end at 60.
    auto shape = rect(-10, -10, 20, 20, 0);
    card->addChild(drawing);
    card->addChild(shape);
    drawing->setMask(shape);
    card->setPosition(50, 50);
    card->setScale(2);
    stage.addChild(card);
    Frame f = renderFrame(renderer, stage);
    EXPECT_TRUE(near(f.rgb(50, 50), kRed));
    EXPECT_TRUE(near(f.rgb(68, 68), kRed));
    EXPECT_TRUE(near(f.rgb(75, 75), kWhite));
}

// A large radial gradient is computed by the renderer's own fill: it must
// look as Cairo's pattern does, under any transform and clip.
TEST_F(RenderTest, LargeRadialGradientLooksLikeCairos) {
    struct Case {
        const char* name;
        Matrix m;
    };
    // Each stop is ratio, colour and alpha. The middle one is translucent, so alpha has to be
    // interpolated along with the colour.
    const std::vector<GradientStop> stops = {{0, 0xFFFFFF, 1}, {0.4, 0xFF8000, 0.8}, {1, 0x2040A0, 1}};
    for (const Case& c : {Case{"plain", {1, 0, 0, 1, 150, 150}}, Case{"scaled", {1.7, 0, 0, 0.8, 140, 160}},
                          Case{"turned", {0.9, 0.5, -0.5, 0.9, 150, 120}}}) {
        SCOPED_TRACE(c.name);
        Graphics g;
        g.beginRadialGradient(10, -5, 160, stops);
        // Reaches past the gradient's radius of 160, so the area beyond the last stop is compared
        // too. Cairo extends a gradient with its end colour there by default.
        g.drawRect(-200, -200, 400, 400);
        g.endFill();
        // Draws the same picture either through Graphics or through a Cairo pattern, with
        // everything else shared, so any difference comes from the fill.
        auto draw = [&](bool ours) {
            auto surface = std::shared_ptr<cairo_surface_t>(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 300, 300),
                                                           cairo_surface_destroy);
            cairo_t* cr = cairo_create(surface.get());
            // The clip is set before the matrix and so stays in device pixels, x 5 to 285 and y 7
            // to 277, whatever the case's transform is.
            cairo_rectangle(cr, 5, 7, 280, 270);
            cairo_clip(cr);
            cairo_matrix_t cm;
            cairo_matrix_init(&cm, c.m.a, c.m.b, c.m.c, c.m.d, c.m.tx, c.m.ty);
            cairo_set_matrix(cr, &cm);
            if (ours) {
                g.replay(cr);
            } else {
                // Both circles share a centre and the inner radius is 0, which matches the centre
                // and radius passed to beginRadialGradient above.
                cairo_pattern_t* p = cairo_pattern_create_radial(10, -5, 0, 10, -5, 160);
                for (auto& st : stops)
                    cairo_pattern_add_color_stop_rgba(p, st.ratio, ((st.color >> 16) & 0xFF) / 255.0,
                                                      ((st.color >> 8) & 0xFF) / 255.0, (st.color & 0xFF) / 255.0,
                                                      st.alpha);
                cairo_set_source(cr, p);
                // Can be released at once, because the context holds its own reference to its
                // source.
                cairo_pattern_destroy(p);
                cairo_rectangle(cr, -200, -200, 400, 400);
                cairo_fill(cr);
            }
            cairo_destroy(cr);
            // No background is painted here, so the pixels are premultiplied values instead of
            // straight colours. That is fine for comparing two frames of the same kind, but not
            // for checks against a written colour.
            return Frame{surface, 300, 300};
        };
        EXPECT_LE(draw(true).maxDifference(draw(false)), 2);
    }
}

// A long drawing on a large surface is rasterised in bands at once; the
// result is the one Cairo gives drawing it in one go, and it grows as usual.
// Stroke i of a long test drawing across a 400 x 400 stage.
void addTestStroke(Graphics& g, int i) {
    g.lineStyle(3 + i % 5, 0x1030F0 + 0x10203 * i, 1, CapsStyle::Round, JointStyle::Round);
    g.moveTo(10 + (i * 37) % 380, 10 + (i * 53) % 380);
    for (int j = 0; j < 20; ++j) g.lineTo(10 + (i * 37 + j * 13) % 380, 10 + (i * 53 + j * j * 3) % 380);
}

// What plain Cairo draws on white at `scale`: the reference for the renderer's frames.
Frame drawnByCairo(int w, int h, double scale, const std::function<void(cairo_t*)>& draw) {
    Frame f;
    f.width = w;
    f.height = h;
    f.surface.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h), cairo_surface_destroy);
    cairo_t* cr = cairo_create(f.surface.get());
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_scale(cr, scale, scale);
    draw(cr);
    cairo_destroy(cr);
    return f;
}

TEST_F(RenderTest, LongDrawingRasterisedInBandsLooksLikeOnePass) {
    Stage s(400, 400);
    auto shape = std::make_shared<Shape>();
    auto& g = shape->graphics();
    for (int i = 0; i < 150; ++i) addTestStroke(g, i);
    shape->setScale(0.98);
    s.addChild(shape);
    auto onePass = [&] { return drawnByCairo(400, 400, 0.98, [&](cairo_t* cr) { g.replay(cr); }); };
    Renderer r;
    EXPECT_LE(renderFrame(r, s).maxDifference(onePass()), 2);
    EXPECT_EQ(r.stats().vectorBuilds, 1u) << "rasterised at first sight";
    g.lineTo(200, 200);
    EXPECT_LE(renderFrame(r, s).maxDifference(onePass()), 100) << "the seam of the appended line differs at its rim";
    EXPECT_EQ(r.stats().vectorAppends, 1u);
}

// A drawing held as a shape per stroke, flattened at first sight: the plain
// strokes are drawn together in bands, the others (a faded one, one inside a
// sprite) in their place among them.
TEST_F(RenderTest, ShapePerStrokeDrawingFlattenedInBandsLooksLikeOnePass) {
    Stage s(400, 400);
    auto holder = std::make_shared<Sprite>();
    holder->setScale(0.98);
    s.addChild(holder);
    constexpr int kFaded = 60, kInSprite = 100;
    for (int i = 0; i < 150; ++i) {
        auto shape = std::make_shared<Shape>();
        addTestStroke(shape->graphics(), i);
        if (i == kFaded) shape->setAlpha(0.5);
        if (i == kInSprite) {
            auto sp = std::make_shared<Sprite>();
            sp->addChild(shape);
            holder->addChild(sp);
        } else {
            holder->addChild(shape);
        }
    }
    const Frame onePass = drawnByCairo(400, 400, 0.98, [](cairo_t* cr) {
        for (int i = 0; i < 150; ++i) {
            Graphics g;
            addTestStroke(g, i);
            if (i == kFaded) cairo_push_group(cr);
            g.replay(cr);
            if (i == kFaded) {
                cairo_pop_group_to_source(cr);
                cairo_paint_with_alpha(cr, 0.5);
            }
        }
    });
    Renderer r;
    EXPECT_LE(renderFrame(r, s).maxDifference(onePass), 2) << "first sight";
    EXPECT_EQ(r.stats().layerBuilds, 1u);
    EXPECT_LE(renderFrame(r, s).maxDifference(onePass), 2) << "from the layer";
}

// --- cacheAsBitmap ---

TEST_F(RenderTest, CachedContainerIsReusedAndRedrawnWhenAChildChanges) {
    auto section = std::make_shared<Sprite>();
    auto child = rect(0, 0, 30, 30, kRed);
    section->addChild(child);
    section->setCacheAsBitmap(true);
    stage.addChild(section);
    // Gives the renderer time to start using the cache, and the assertion after it stops the test
    // if that didn't happen.
    for (int i = 0; i < 3; ++i) renderFrame(renderer, stage);
    ASSERT_GT(renderer.stats().bitmapReuses, 0u) << "the cache must be in use for this test to mean anything";

    // Content change: never the stale picture.
    child->graphics().clear();
    // The new fill has the same size and place as the old one, so only the commands tell that the
    // picture is out of date.
    child->graphics().beginFill(kBlue);
    child->graphics().drawRect(0, 0, 30, 30);
    EXPECT_TRUE(near(renderFrame(renderer, stage).rgb(15, 15), kBlue));
    EXPECT_TRUE(near(renderFrame(renderer, stage).rgb(15, 15), kBlue));

    // A child moving inside the cached container.
    child->setX(50);
    // The square went from 0 to 30 to 50 to 80, so both its new place and the vacated one are
    // checked. A cache that only adds to its picture would keep the old square.
    Frame moved = renderFrame(renderer, stage);
    EXPECT_TRUE(near(moved.rgb(65, 15), kBlue));
    EXPECT_TRUE(near(moved.rgb(15, 15), kWhite));

    // A child added, a child hidden.
    section->addChild(rect(0, 60, 20, 20, kGreen));
    // Two different changes fall into one frame here, and both must show.
    child->setVisible(false);
    Frame later = renderFrame(renderer, stage);
    EXPECT_TRUE(near(later.rgb(10, 70), kGreen));
    EXPECT_TRUE(near(later.rgb(65, 15), kWhite));
}

TEST_F(RenderTest, CachedContainerSlidesWithoutRedrawing) {
    auto section = std::make_shared<Sprite>();
    section->addChild(rect(0, 0, 20, 20, kRed));
    section->setCacheAsBitmap(true);
    stage.addChild(section);
    for (int i = 0; i < 3; ++i) renderFrame(renderer, stage);
    // Taken after the warm-up frames, so that the later comparison counts only what the sliding
    // causes.
    auto builds = renderer.stats().bitmapBuilds;
    // x takes whole values from 4 to 40, so the cached picture can be shown unchanged at each
    // place. The probes are the middle of the square and a point 2 pixels to its left.
    for (int x = 4; x <= 40; x += 3) {
        section->setX(x);
        Frame f = renderFrame(renderer, stage);
        EXPECT_TRUE(near(f.rgb(x + 10, 10), kRed)) << x;
        EXPECT_TRUE(near(f.rgb(x - 2, 10), kWhite)) << x;
    }
    EXPECT_EQ(renderer.stats().bitmapBuilds, builds) << "moving only must reuse the picture";
    // At x 40 and scale 2 the square spans 40 to 80, so the probe at 75 is covered only at the new
    // size. Unscaled it would end at 60.
    section->setScale(2);
    Frame scaled = renderFrame(renderer, stage);
    renderFrame(renderer, stage);
    EXPECT_TRUE(near(scaled.rgb(40 + 35, 35), kRed)) << "scaled content is redrawn at the new size";
}

TEST_F(RenderTest, CachedContainerWithEffectsAndFractionalMoves) {
    auto section = std::make_shared<Sprite>();
    section->addChild(rect(0, 0, 40, 40, kRed));
    section->setCacheAsBitmap(true);
    section->setAlpha(0.5);
    // The tint turns the red fully blue and the alpha then halves it over white, which gives
    // 0x8080FF.
    section->setColorTransform(ColorTransform::tint(kBlue, 1));
    stage.addChild(section);
    for (int i = 0; i < 4; ++i) {
        // Steps of 0.3 of a pixel, up to 10.9. The probe lies well inside the square, so the soft
        // edge that a fractional place brings doesn't touch it.
        section->setX(10 + i * 0.3);
        Frame f = renderFrame(renderer, stage);
        EXPECT_TRUE(near(f.rgb(30, 20), 0x8080FF, 3)) << i;
    }
    EXPECT_GT(renderer.stats().bitmapReuses, 0u);
}

TEST_F(RenderTest, CachedContainerFollowsAnOutsideMask) {
    // The masked child lies inside the cached container, its mask outside it.
    auto section = std::make_shared<Sprite>();
    auto content = spriteRect(0, 0, 100, 100, kBlue);
    section->addChild(content);
    section->setCacheAsBitmap(true);
    auto window = rect(0, 0, 20, 20, kRed);
    stage.addChild(section);
    stage.addChild(window);
    // Nothing inside the section changes when the window moves, so the cached picture has to
    // depend on an object that isn't among the section's descendants.
    content->setMask(window);
    for (int i = 0; i < 3; ++i) renderFrame(renderer, stage);
    // The visible part jumps from 0 to 20 to 60 to 80. The old place must go white and the new one
    // blue.
    window->setPosition(60, 60);
    Frame f = renderFrame(renderer, stage);
    EXPECT_TRUE(near(f.rgb(70, 70), kBlue));
    EXPECT_TRUE(near(f.rgb(10, 10), kWhite));

    // The mask shrinks inside what it showed before: only its own transform changed.
    window->setPosition(0, 0);
    window->setScale(5);
    for (int i = 0; i < 3; ++i) renderFrame(renderer, stage);
    // The mask goes from covering 0 to 100 to covering 0 to 40, so (60, 60) was shown before and
    // must be cleared.
    window->setScale(2);
    Frame shrunk = renderFrame(renderer, stage);
    EXPECT_TRUE(near(shrunk.rgb(30, 30), kBlue));
    EXPECT_TRUE(near(shrunk.rgb(60, 60), kWhite));
}

// A cached card of three colours, 80 x 80 about its centre at (x, y).
std::shared_ptr<Sprite> cachedCard(double x, double y) {
    auto card = std::make_shared<Sprite>();
    card->addChild(rect(-40, -40, 40, 40, kRed));
    card->addChild(rect(0, -40, 40, 40, kGreen));
    card->addChild(rect(-40, 0, 80, 40, kBlue));
    card->setCacheAsBitmap(true);
    card->setPosition(x, y);
    return card;
}

// A cached picture that only scales and turns is shown transformed, made
// again once when it rests (resampled when it got smaller, drawn afresh when
// it grew), and never shows content that changed.
TEST_F(RenderTest, CachedContainerScaledOrTurnedIsShownTransformedUntilItRests) {
    struct Case {
        const char* name;
        double scaleStep, turnStep;
        bool resampled;  // made again from its pixels, not its content
    };
    for (const Case& c : {Case{"smaller and turned", -0.04, 1.5, true}, Case{"larger", 0.05, 0, false}}) {
        SCOPED_TRACE(c.name);
        Stage s(160, 160);
        Renderer r;
        auto card = cachedCard(80, 80);
        s.addChild(card);
        for (int i = 0; i < 3; ++i) renderFrame(r, s);
        const auto before = r.stats();
        for (int i = 1; i <= 10; ++i) {
            card->setScale(1 + c.scaleStep * i);
            card->setRotation(c.turnStep * i);
            card->setX(80 + 0.7 * i);
            Frame f = renderFrame(r, s);
            EXPECT_LE(f.countDifferent(referenceFrame(s), 80), 300) << "step " << i;
        }
        EXPECT_EQ(r.stats().bitmapBuilds, before.bitmapBuilds) << "only moving: the picture is not drawn again";
        EXPECT_EQ(r.stats().bitmapTransforms, before.bitmapTransforms + 10);

        for (int i = 0; i < 4; ++i) {
            Frame rest = renderFrame(r, s);
            if (c.resampled)
                EXPECT_LE(rest.countDifferent(referenceFrame(s), 80), 300);
            else
                EXPECT_LE(rest.maxDifference(referenceFrame(s)), 2);
        }
        EXPECT_EQ(r.stats().bitmapBuilds, before.bitmapBuilds + (c.resampled ? 0 : 1)) << "made again once";
        EXPECT_EQ(r.stats().bitmapResamples, before.bitmapResamples + (c.resampled ? 1 : 0));
        EXPECT_EQ(r.stats().bitmapTransforms, before.bitmapTransforms + 10) << "at rest: no longer transformed";

        // Content changed while turning.
        card->setRotation(30);
        renderFrame(r, s);
        card->setRotation(32);
        card->addChild(rect(-10, -10, 20, 20, 0xFFFF00));
        EXPECT_LE(renderFrame(r, s).maxDifference(referenceFrame(s)), 2);
        card->setScale(0.5);
        renderFrame(r, s);
        card->getChildAt(0)->setVisible(false);
        EXPECT_LE(renderFrame(r, s).maxDifference(referenceFrame(s)), 2);
    }
}

// A picture through a cacheAsBitmapMatrix is drawn once, where the object
// would rest (here: at its parent's scale), and shown through whatever its own
// transform does, flips and small sizes included; at that rest it is exact,
// and a change of content or of the parent's scale makes it again.
TEST_F(RenderTest, PictureThroughAMatrixIsDrawnOnceWhateverItsOwnTransformDoes) {
    Stage s(200, 200);
    Renderer r;
    auto holder = std::make_shared<Sprite>();
    holder->setPosition(100, 100);
    holder->setScale(1.5);
    s.addChild(holder);
    auto card = cachedCard(0, 0);
    card->setCacheAsBitmapMatrix(Matrix{});
    holder->addChild(card);
    EXPECT_LE(renderFrame(r, s).maxDifference(referenceFrame(s)), 2) << "first sight, at rest";
    const auto built = r.stats();
    EXPECT_EQ(built.bitmapBuilds, 1u);

    struct Pose {
        double scaleX, scaleY, rotation, x;
    };
    for (const Pose& p : {Pose{0.3, 0.3, -28, -30.4}, Pose{0.6, 0.6, -20, -20}, Pose{0.05, 1, -8, -5.5},
                          Pose{-0.4, 1.02, -3, 0}, Pose{1.05, 0.97, 4, 2.3}, Pose{1, 1, 1, 0.5}}) {
        SCOPED_TRACE(p.scaleX);
        card->setScaleX(p.scaleX);
        card->setScaleY(p.scaleY);
        card->setRotation(p.rotation);
        card->setX(p.x);
        EXPECT_LE(renderFrame(r, s).countDifferent(referenceFrame(s), 80), 400);
    }
    EXPECT_EQ(r.stats().bitmapBuilds, built.bitmapBuilds) << "shown through its own transform, never drawn again";
    EXPECT_EQ(r.stats().bitmapResamples, built.bitmapResamples);

    card->setScale(1);
    card->setRotation(0);
    card->setX(0);
    for (int i = 0; i < 3; ++i) EXPECT_LE(renderFrame(r, s).maxDifference(referenceFrame(s)), 2) << "at rest";
    EXPECT_EQ(r.stats().bitmapBuilds, built.bitmapBuilds);
    {
        // Drawn once where its picture cannot be made whole: drawn plainly there, the picture kept.
        std::shared_ptr<cairo_surface_t> small(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8),
                                               cairo_surface_destroy);
        cairo_t* cr = cairo_create(small.get());
        r.renderObject(*card, cr, Matrix::translation(4, 4));
        cairo_destroy(cr);
        EXPECT_LE(renderFrame(r, s).maxDifference(referenceFrame(s)), 2);
        EXPECT_EQ(r.stats().bitmapBuilds, built.bitmapBuilds);
    }

    card->setRotation(20);
    card->addChild(rect(-10, -10, 20, 20, 0xFFFF00));
    EXPECT_LE(renderFrame(r, s).countDifferent(referenceFrame(s), 80), 400) << "new content, turned";
    EXPECT_EQ(r.stats().bitmapBuilds, built.bitmapBuilds + 1);
    card->setRotation(0);
    EXPECT_LE(renderFrame(r, s).maxDifference(referenceFrame(s)), 2);

    holder->setScale(0.75);
    EXPECT_LE(renderFrame(r, s).maxDifference(referenceFrame(s)), 2) << "drawn again at the parent's new scale";
    EXPECT_EQ(r.stats().bitmapBuilds, built.bitmapBuilds + 2);
    holder->setX(90);
    EXPECT_LE(renderFrame(r, s).maxDifference(referenceFrame(s)), 2) << "the parent moved: the picture goes along";
    EXPECT_EQ(r.stats().bitmapBuilds, built.bitmapBuilds + 2);

    // Off the stage for a while, and back: drawn once for good, it stayed.
    holder->removeChild(card.get());
    for (int i = 0; i < 80; ++i) renderFrame(r, s);
    holder->addChild(card);
    card->setRotation(10);
    EXPECT_LE(renderFrame(r, s).countDifferent(referenceFrame(s), 80), 400);
    EXPECT_EQ(r.stats().bitmapBuilds, built.bitmapBuilds + 2) << "kept while it was away";

    card->setCacheAsBitmapMatrix(std::nullopt);
    card->setScale(0.5);
    renderFrame(r, s);
    EXPECT_EQ(r.stats().bitmapBuilds, built.bitmapBuilds + 3) << "a plain cached picture again";
    const auto held = r.stats().cachedObjects;
    holder->removeChild(card.get());
    card.reset();
    renderFrame(r, s);
    EXPECT_LT(r.stats().cachedObjects, held) << "gone with its object";
}

// A card that came to rest smaller and turned, then slides sideways by
// fractions of a pixel as the row makes room: its picture moves, snapped,
// and is never drawn again from its content.
TEST_F(RenderTest, RestingTurnedPictureSlidesByFractionsWithoutRedrawing) {
    Stage s(200, 160);
    Renderer r;
    auto card = cachedCard(100.3, 80);
    s.addChild(card);
    for (int i = 0; i < 3; ++i) renderFrame(r, s);
    card->setScale(0.8);
    card->setRotation(-5);
    for (int i = 0; i < 3; ++i) renderFrame(r, s);
    const auto rested = r.stats();
    ASSERT_EQ(rested.bitmapResamples, 1u);
    for (int i = 1; i <= 12; ++i) {
        card->setX(100.3 - 1.37 * i);
        Frame f = renderFrame(r, s);
        EXPECT_LE(f.countDifferent(referenceFrame(s), 80), 300) << "step " << i;
    }
    EXPECT_EQ(r.stats().bitmapBuilds, rested.bitmapBuilds) << "sliding: the picture is not drawn again";
    EXPECT_EQ(r.stats().bitmapResamples, rested.bitmapResamples);
    EXPECT_EQ(r.stats().bitmapTransforms, rested.bitmapTransforms);
}

// Text that swells and turns frame by frame is drawn from pictures made at a
// few scales, each at most once; at rest it is drawn directly again, and a
// change of its text shows at once, moving or not.
TEST_F(RenderTest, MovingTextIsDrawnFromAFewScalesAndSharpAtRest) {
    Stage s(240, 120);
    Renderer r;
    auto text = std::make_shared<TextField>();
    text->setDefaultTextFormat({.size = 20, .color = 0x30445C});
    text->setAutoSize(TextFieldAutoSize::Left);
    text->setText("GOOD TOLVO!");
    text->setPosition(10, 20);
    s.addChild(text);
    renderFrame(r, s);
    for (int i = 1; i <= 24; ++i) {
        text->setScale(0.5 + i * 0.05);
        text->setRotation(i % 2 ? 2 : -2);
        if (i == 13) {
            // Between two frames at the same picture scale.
            Frame before = referenceFrame(s);
            text->setText("GOOD TOLVO?");
            Frame f = renderFrame(r, s);
            EXPECT_LT(f.countDifferent(referenceFrame(s), 96), f.countDifferent(before, 96)) << "the new text shows";
            continue;
        }
        // Glyphs placed at another scale land a little apart, never far.
        Frame f = renderFrame(r, s);
        EXPECT_LE(f.countDifferent(referenceFrame(s), 96), 300) << "step " << i;
    }
    // 0.55 to 1.7: a little over one and a half doublings, and the new text once more.
    EXPECT_LE(r.stats().textPictures, 16u);
    EXPECT_GE(r.stats().textPictures, 8u);
    renderFrame(r, s);
    const auto rested = r.stats().textPictures;
    EXPECT_LE(renderFrame(r, s).maxDifference(referenceFrame(s)), 2) << "at rest: drawn directly";
    EXPECT_EQ(r.stats().textPictures, rested);
}

// A shape that keeps turning and sliding by fractions (the hand that follows
// the pen) is drawn exactly on the first frame of its move, from its raster
// after that, and exactly again once it rests; new content shows at once,
// and inside a kept picture it is always drawn exactly.
std::shared_ptr<Shape> wavyHand() {
    auto s = std::make_shared<Shape>();
    auto& g = s->graphics();
    g.beginFill(0x3060C0);
    g.drawCircle(0, 0, 18);
    g.endFill();
    g.lineStyle(4, 0xC03020);
    g.moveTo(-20, 10);
    for (int i = 0; i < 8; ++i) g.lineTo(-20 + i * 6, 10 + (i % 2) * 6);
    return s;
}

TEST_F(RenderTest, MovingShapeIsDrawnFromItsRasterAndExactAtRest) {
    Stage s(120, 120);
    Renderer r;
    auto hand = wavyHand();
    hand->setPosition(60, 60);
    s.addChild(hand);
    renderFrame(r, s);
    auto move = [&](int i) {
        hand->setPosition(60 + 0.37 * i, 60 - 0.21 * i);
        hand->setRotation(3.0 * i);
    };
    move(1);
    EXPECT_LE(renderFrame(r, s).maxDifference(referenceFrame(s)), 2) << "the first frame of a move";
    EXPECT_EQ(r.stats().vectorTransforms, 0u);
    for (int i = 2; i <= 10; ++i) {
        move(i);
        Frame f = renderFrame(r, s);
        EXPECT_LE(f.countDifferent(referenceFrame(s), 80), 40) << "step " << i;
    }
    EXPECT_GE(r.stats().vectorTransforms, 8u) << "moving: from its raster";
    const auto moving = r.stats().vectorTransforms;
    EXPECT_LE(renderFrame(r, s).maxDifference(referenceFrame(s)), 2) << "at rest";
    EXPECT_EQ(renderFrame(r, s).maxDifference(referenceFrame(s)), 0) << "still at rest";
    EXPECT_EQ(r.stats().vectorTransforms, moving);

    // Redrawn while it moves: the new look shows at once.
    for (int i = 11; i <= 13; ++i) {
        move(i);
        renderFrame(r, s);
    }
    move(14);
    hand->graphics().clear();
    hand->graphics().beginFill(0x20A040);
    hand->graphics().drawRect(-15, -15, 30, 30);
    hand->graphics().lineStyle(2, 0);
    hand->graphics().moveTo(-15, 0);
    for (int i = 0; i < 8; ++i) hand->graphics().lineTo(-15 + i * 4, (i % 2) * 4);
    EXPECT_LE(renderFrame(r, s).maxDifference(referenceFrame(s)), 2) << "redrawn while moving";

    // Turning inside a cached container: the container's picture is drawn
    // again each frame, and keeps exact pixels.
    auto holder = std::make_shared<Sprite>();
    auto inner = wavyHand();
    holder->addChild(inner);
    holder->setCacheAsBitmap(true);
    holder->setPosition(30, 30);
    s.addChild(holder);
    const auto before = r.stats().vectorTransforms;
    for (int i = 1; i <= 6; ++i) {
        inner->setRotation(4.0 * i);
        inner->setX(0.3 * i);
        EXPECT_LE(renderFrame(r, s).maxDifference(referenceFrame(s)), 2) << "in a cached picture, step " << i;
    }
    for (int i = 0; i < 3; ++i) EXPECT_LE(renderFrame(r, s).maxDifference(referenceFrame(s)), 2) << "rested";
    EXPECT_EQ(r.stats().vectorTransforms, before);
}

TEST_F(RenderTest, ContentBeyondTheViewComesIntoView) {
    // Content far wider than the stage, cached while partly out of view, then
    // moved by whole pixels so that what was out of view comes in.
    struct Case {
        const char* name;
        std::function<std::shared_ptr<DisplayObject>()> make;
        // Called before each frame when set. May be null, which the loop tests before calling.
        std::function<void(DisplayObject&)> eachFrame;
        int tolerance = 2;  // appended strokes differ in the antialiased rim of their seams
    };
    // 24 bands, each 50 wide, run from -600 to 600 in different colours, so a part shown at the
    // wrong offset gets the wrong colour. The multiplication binds before the mask, and the mask
    // matters for the last band, where the product passes 0xFFFFFF.
    auto stripes = [](Graphics& g) {
        for (int i = 0; i < 24; ++i) {
            g.beginFill(0x0B1F33 * (i + 1) & 0xFFFFFF);
            g.drawRect(-600 + i * 50, 0, 50, 40);
            g.endFill();
        }
    };
    std::vector<Case> cases = {
        {"cached section",
         [&] {
             auto sp = std::make_shared<Sprite>();
             stripes(sp->graphics());
             sp->setCacheAsBitmap(true);
             return sp;
         },
         nullptr},
        {"steady group",
         [&] {
             auto sp = std::make_shared<Sprite>();
             stripes(sp->graphics());
             sp->setAlpha(0.6);
             return sp;
         },
         nullptr},
        {"rasterised drawing, growing",
         [&] {
             auto sh = std::make_shared<Shape>();
             sh->graphics().lineStyle(6, 0x4060A0);
             sh->graphics().moveTo(-600, 10);
             // Enough commands in one stroke to be worth a raster. The zigzag runs from -600 to
             // 570, most of it outside the view.
             for (int i = 0; i < 40; ++i) sh->graphics().lineTo(-600 + i * 30, 10 + (i % 2) * 20);
             return sh;
         },
         [](DisplayObject& o) { static_cast<Shape&>(o).graphics().lineTo(0, 30); }, 100},
        {"layer of settled children",
         [&] {
             auto sp = std::make_shared<Sprite>();
             for (int i = 0; i < 24; ++i) sp->addChild(rect(-600 + i * 50, 0, 50, 40, 0x0B1F33 * (i + 1) & 0xFFFFFF));
             return sp;
         },
         nullptr},
        {"layer growing beside what it left out",
         [&] {
             auto sp = std::make_shared<Sprite>();
             for (int i = 0; i < 24; ++i) sp->addChild(rect(-600 + i * 50, 0, 50, 40, 0x0B1F33 * (i + 1) & 0xFFFFFF));
             return sp;
         },
         [](DisplayObject& o) {
             auto& sp = static_cast<Sprite&>(o);
             int n = sp.numChildren();
             // Adds one small square in each of the first three frames, then stops at 27 children.
             // With n at 24, 25 and 26 the squares land at (10, 40), (20, 70) and (30, 100), so
             // the last one starts just below the 100 pixel view.
             if (n < 27) sp.addChild(rect(10 * n - 230, 40 + 30 * (n - 24), 8, 8, kRed));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Stage s(100, 100);
        auto o = c.make();
        s.addChild(o);
        Renderer r;
        // Four frames at 0 let the caches settle, then the content jumps. The left edge of the
        // view shows band 12 at x 0, band 0 at x 600 and band 20 at x -400, so most of what
        // appears was out of view when it was cached.
        for (int x : {0, 0, 0, 0, 100, 100, 300, 300, 600, -400, -400}) {
            o->setX(x);
            if (c.eachFrame) c.eachFrame(*o);
            Frame cached = renderFrame(r, s);
            ASSERT_LE(cached.maxDifference(referenceFrame(s)), c.tolerance) << "at x " << x;
        }
    }
}

// --- layers of settled children ---

class SettledChildrenTest : public RenderTest {
protected:
    // Holds the strokes. It is a member so that tests can change single children between frames.
    std::shared_ptr<Sprite> card = std::make_shared<Sprite>();
    std::uint32_t nextColor = 0x102030;

    void SetUp() override {
        RenderTest::SetUp();
        card->setPosition(10, 10);
        stage.addChild(card);
        for (int i = 0; i < 30; ++i) addStroke();
    }
    Shape* addStroke() {
        auto s = std::make_shared<Shape>();
        int i = card->numChildren();
        s->graphics().lineStyle(4, nextColor);
        nextColor = (nextColor * 7 + 0x135713) & 0xFFFFFF;
        s->graphics().moveTo(i % 9 * 9, i % 7 * 11);
        s->graphics().lineTo(80 - i % 5 * 13, 75 - i % 3 * 20);
        return static_cast<Shape*>(card->addChild(s));
    }
    void expectMatchesReference(const char* what) {
        Frame cached = renderFrame(renderer, stage);
        EXPECT_LE(cached.maxDifference(referenceFrame(stage)), 2) << what;
    }
    // A hidden child on top holding a square of `side` that masks stroke `masked`.
    Sprite* addHiddenMaskFor(int masked, double side) {
        auto holder = std::make_shared<Sprite>();
        holder->setVisible(false);
        auto window = rect(0, 0, side, side, 0);
        holder->addChild(window);
        card->addChild(holder);
        card->getChildAt(masked)->setMask(window);
        return holder.get();
    }
};

TEST_F(SettledChildrenTest, FlattenedStrokesLookLikeStrokesDrawnOneByOne) {
    // Three still frames let the strokes settle into a layer, and the assertion makes sure one was
    // built.
    for (int i = 0; i < 3; ++i) renderFrame(renderer, stage);
    ASSERT_GT(renderer.stats().layerBuilds, 0u);
    expectMatchesReference("settled");

    addStroke();
    expectMatchesReference("a stroke added on top");
    // One more still frame, so that the new stroke can join the existing layer. The counter
    // checked below shows that the layer was extended.
    renderFrame(renderer, stage);
    expectMatchesReference("the new stroke settled");
    EXPECT_GT(renderer.stats().layerExtends, 0u);

    // The stroke to remove may already be part of the layer, which must then give it up again.
    card->removeChildAt(card->numChildren() - 1);
    expectMatchesReference("undo of the top stroke");

    auto* middle = static_cast<Shape*>(card->getChildAt(10));
    middle->graphics().lineStyle(9, kRed);
    // The change sits under about twenty later strokes, so it can't be corrected by drawing on
    // top.
    middle->graphics().lineTo(0, 0);
    expectMatchesReference("a stroke below the top changed");

    card->getChildAt(3)->setVisible(false);
    expectMatchesReference("a stroke hidden");
    card->setChildIndex(card->getChildAt(0), 20);
    expectMatchesReference("strokes reordered");
    // From 10 to 17 is a move by whole pixels, while 17.4 below shifts the antialiasing of every
    // edge. Both must match a fresh drawing.
    card->setX(17);
    expectMatchesReference("the card moved by whole pixels");
    card->setX(17.4);
    expectMatchesReference("the card moved by part of a pixel");
    card->setAlpha(0.5);
    expectMatchesReference("the card faded");
}

// A drawing replayed a few strokes a frame, the last one growing: the
// strokes added since the last frame, and the one that grew then, are drawn
// straight into the layer, not each into a raster of its own first; the
// growing one stays live, and a stroke that changes after joining the layer
// shows at once.
TEST_F(SettledChildrenTest, StrokesAddedOnTopJoinTheLayerAtOnce) {
    auto wavy = [&](int i) {
        auto s = std::make_shared<Shape>();
        s->graphics().lineStyle(3, nextColor, 1, CapsStyle::Round, JointStyle::Round);
        nextColor = (nextColor * 7 + 0x135713) & 0xFFFFFF;
        s->graphics().moveTo(2, i % 17 * 5);
        for (int p = 1; p < 10; ++p) s->graphics().lineTo(2 + p * 9, i % 17 * 5 + (p % 2) * 4);
        return static_cast<Shape*>(card->addChild(s));
    };
    for (int i = 0; i < 3; ++i) renderFrame(renderer, stage);
    Shape* growing = nullptr;
    for (int frame = 0; frame < 6; ++frame) {
        const auto before = renderer.stats();
        if (growing) {
            // The stroke drawn last frame goes on (in a new piece, so an append is exact).
            growing->graphics().moveTo(87, 3 + frame * 12);
            growing->graphics().lineTo(88, 9 + frame * 12);
        }
        for (int k = 0; k < 4; ++k) growing = wavy(frame * 4 + k);
        growing->graphics().lineTo(50, 50);
        SCOPED_TRACE(frame);
        expectMatchesReference("strokes added, the top one growing");
        const auto& after = renderer.stats();
        EXPECT_EQ(after.layerExtends, before.layerExtends + 1) << "the added strokes join the layer";
        EXPECT_LE(after.vectorBuilds, before.vectorBuilds + 1) << "only the top stroke has a raster of its own";
        EXPECT_EQ(after.layerBuilds, before.layerBuilds) << "the growing stroke stays out: the layer is only added to";
    }
    // A stroke that joined the layer grows after all.
    auto* below = static_cast<Shape*>(card->getChildAt(card->numChildren() - 2));
    below->graphics().lineTo(0, 90);
    expectMatchesReference("a stroke in the layer grew");
    wavy(99);
    expectMatchesReference("one more on top");
    card->removeChildAt(card->numChildren() - 2);
    expectMatchesReference("a stroke just flattened removed");
}

// A cached picture turned until it rests is made again there; a layer
// that holds it (or what holds it) takes it in one frame later, so the two
// costs fall in different frames, and every frame looks right.
TEST_F(RenderTest, APictureComingToRestJoinsTheLayerTheFrameAfter) {
    Stage s(240, 160);
    Renderer r;
    auto row = std::make_shared<Sprite>();
    s.addChild(row);
    row->addChild(cachedCard(50, 80));
    auto holder = std::make_shared<Sprite>();
    row->addChild(holder);
    auto turning = cachedCard(120, 80);
    holder->addChild(turning);
    row->addChild(cachedCard(190, 80));
    for (int i = 0; i < 3; ++i) renderFrame(r, s);
    for (int i = 1; i <= 4; ++i) {
        turning->setRotation(-2 * i);
        turning->setScale(1 - 0.05 * i);
        EXPECT_LE(renderFrame(r, s).countDifferent(referenceFrame(s), 80), 300);
    }
    const auto moved = r.stats();
    EXPECT_LE(renderFrame(r, s).countDifferent(referenceFrame(s), 80), 300) << "the frame it rests";
    const auto rested = r.stats();
    EXPECT_EQ(rested.bitmapResamples, moved.bitmapResamples + 1);
    EXPECT_EQ(rested.layerBuilds, moved.layerBuilds) << "not in the frame of its resample";
    EXPECT_LE(renderFrame(r, s).countDifferent(referenceFrame(s), 80), 300);
    EXPECT_EQ(r.stats().layerBuilds, rested.layerBuilds + 1) << "the row's layer, the frame after";
    EXPECT_EQ(r.stats().bitmapResamples, rested.bitmapResamples);
    const auto layered = r.stats();
    renderFrame(r, s);
    EXPECT_EQ(r.stats().layerReuses, layered.layerReuses + 1);
}

// Children on top that were hidden when the layer was made left nothing in
// it: when one of them shows or changes, the layer stays and it is drawn
// over it; a hidden mask among them still counts.
TEST_F(SettledChildrenTest, HiddenChildrenOnTopLeaveTheLayerWhenTheyChange) {
    auto hint = spriteRect(0, 0, 20, 20, kRed);
    hint->setVisible(false);
    card->addChild(hint);
    auto spare = rect(30, 30, 10, 10, kBlue);
    spare->setVisible(false);
    card->addChild(spare);
    for (int i = 0; i < 3; ++i) renderFrame(renderer, stage);
    const auto settled = renderer.stats();
    hint->setVisible(true);
    expectMatchesReference("the hidden child shows");
    for (int i = 1; i <= 3; ++i) {
        hint->setX(4 * i);
        expectMatchesReference("it moves");
    }
    EXPECT_EQ(renderer.stats().layerBuilds, settled.layerBuilds) << "the layer stays";
    spare->setVisible(true);
    expectMatchesReference("the one above it shows too");

    // A hidden child holding the shape that masks a flattened one.
    auto* holder = addHiddenMaskFor(5, 40);
    for (int i = 0; i < 3; ++i) renderFrame(renderer, stage);
    holder->setX(30);
    expectMatchesReference("the hidden mask moved");
}

// A flattened child masked by a shape inside a hidden child above it: when
// the hidden one moves, the mask moved, and the layer is made again.
TEST_F(SettledChildrenTest, AHiddenChildHoldingAMaskIsNotLeftOutOfTheLayer) {
    auto* holder = addHiddenMaskFor(5, 50);
    for (int i = 0; i < 3; ++i) renderFrame(renderer, stage);
    const auto settled = renderer.stats();
    holder->setX(30);
    expectMatchesReference("the hidden mask moved");
    EXPECT_GT(renderer.stats().layerBuilds + renderer.stats().layerExtends, settled.layerBuilds + settled.layerExtends);
}

TEST_F(SettledChildrenTest, ChildrenThatCannotBeFlattenedStayInOrder) {
    // A multiply stroke and a masked stroke in the middle: what lies above them stays above.
    card->getChildAt(12)->setBlendMode(BlendMode::Multiply);
    // Added to the stage and not to the card, so moving it later changes nothing within the card
    // itself.
    auto window = rect(0, 0, 30, 30, 0);
    stage.addChild(window);
    card->getChildAt(20)->setMask(window);
    for (int i = 0; i < 3; ++i) renderFrame(renderer, stage);
    expectMatchesReference("settled");
    window->setPosition(40, 40);
    expectMatchesReference("the outside mask moved");
}

// --- vector content drawn in parts ---

struct GrowthCase {
    const char* name;
    CapsStyle caps;
    JointStyle joints;
    double alpha;
    bool fillOpen;  // points go into an open fill
    bool appends;   // whether drawing only the new part gives the full picture
};

TEST_F(RenderTest, GrowingDrawingLooksLikeAFullRedraw) {
    // Only an opaque round pen can be drawn in parts: its caps fill the seam and painting twice
    // changes nothing. Translucent parts would add up where they overlap, other caps and joints
    // would leave a wrong corner, and an open fill changes its whole area with each new point.
    std::vector<GrowthCase> cases = {
        {"round pen", CapsStyle::Round, JointStyle::Round, 1, false, true},
        {"square caps, miter joints", CapsStyle::Square, JointStyle::Miter, 1, false, false},
        {"no caps, bevel joints", CapsStyle::None, JointStyle::Bevel, 1, false, false},
        {"translucent pen", CapsStyle::Round, JointStyle::Round, 0.5, false, false},
        {"open fill", CapsStyle::Round, JointStyle::Round, 1, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Stage s(160, 160);
        auto shape = std::make_shared<Shape>();
        shape->setPosition(10.5, 6.25);  // off the pixel grid
        shape->setScale(1.33);
        s.addChild(shape);
        auto& g = shape->graphics();
        // Sets the case's pen in a given colour. Called again for each new stroke, so that caps,
        // joints and opacity stay those of the case.
        auto pen = [&](std::uint32_t color) { g.lineStyle(7, color, c.alpha, c.caps, c.joints); };
        pen(0x2040C0);
        // Opened before the first point and not closed, so every later point reshapes the filled
        // area.
        if (c.fillOpen) g.beginFill(0xFFCC00);
        g.moveTo(10, 10);
        Renderer r;
        int worst = 0, differing = 0;
        for (int i = 1; i <= 90; ++i) {
            // Fixed arithmetic scatters the points across x 10 to 106 while y drifts downwards, so
            // segments have varied lengths and cross earlier ones.
            double x = 10 + (i * 37 % 97), y = 10 + i * 1.2 + (i % 4) * 6;
            if (i % 7 == 0)
                g.curveTo(x + 9, y - 12, x, y);
            else
                g.lineTo(x, y);
            // Happens at steps 30, 60 and 90. It is left out for the open fill, because beginning
            // another fill would end the one being tested.
            if (!c.fillOpen && i % 30 == 0) {  // a new stroke, and a dot as a tap leaves it
                pen(0xC02040 + i);
                g.moveTo(x, y + 4);
                g.beginFill(0x30A030);
                g.drawCircle(x, y, 3);
                g.endFill();
            }
            Frame f = renderFrame(r, s);
            // Every frame is drawn with the growing renderer, but compared only at every 15th
            // step, as the reference draws the whole picture anew. An error stays in the raster,
            // so a later comparison still finds it.
            if (i % 15 == 0) {
                Frame full = referenceFrame(s);
                worst = std::max(worst, f.maxDifference(full));
                differing = std::max(differing, f.countDifferent(full, 8));
            }
        }
        if (c.appends)
            EXPECT_GT(r.stats().vectorAppends, 30u) << "the growing drawing must take the incremental path";
        else
            EXPECT_EQ(r.stats().vectorAppends, 0u);
        // Seams of chunked round strokes only differ in the antialiased rim
        // (a few pixels each); a lost or misplaced segment differs fully.
        EXPECT_LE(worst, c.appends ? 100 : 2);
        // Five rim pixels for each of the 90 steps, 450 in all. Where nothing is appended, the
        // limit of 2 on the worst channel already implies that no pixel is more than 8 off.
        EXPECT_LE(differing, c.appends ? 5 * 90 : 0);
    }
}

TEST_F(RenderTest, RasterisedDrawingFollowsClearAndMoves) {
    auto shape = std::make_shared<Shape>();
    stage.addChild(shape);
    auto draw = [&](std::uint32_t color) {
        auto& g = shape->graphics();
        // Starts from nothing on each call, so the second drawing replaces the first and isn't
        // appended to it.
        g.clear();
        g.lineStyle(6, color);
        g.moveTo(10, 10);
        for (int i = 0; i < 40; ++i) g.lineTo(10 + i * 2, 10 + (i % 2) * 5);
    };
    draw(kRed);
    for (int i = 0; i < 3; ++i) renderFrame(renderer, stage);
    ASSERT_GT(renderer.stats().vectorReuses, 0u);
    draw(kBlue);
    EXPECT_TRUE(near(renderFrame(renderer, stage).rgb(12, 10), kBlue)) << "cleared and redrawn";
    renderFrame(renderer, stage);
    // Moves by whole pixels. The start of the line goes from y 10 to y 50, and the old place must
    // be white again.
    shape->setY(40);
    Frame moved = renderFrame(renderer, stage);
    EXPECT_TRUE(near(moved.rgb(12, 50), kBlue));
    EXPECT_TRUE(near(moved.rgb(12, 10), kWhite));
    shape->setScale(0.5);
    // No tolerance at all: after a change of scale the picture must equal a fresh drawing exactly,
    // both at once and two frames later, when a new raster may have taken over.
    EXPECT_LE(renderFrame(renderer, stage).maxDifference(referenceFrame(stage)), 0);
    renderFrame(renderer, stage);
    EXPECT_LE(renderFrame(renderer, stage).maxDifference(referenceFrame(stage)), 0);
}

// --- no cache is ever stale ---

// A scene with every kind of cache in use, changed step by step. After each
// change the cached frames must equal a frame drawn from scratch.
class NeverStaleTest : public RenderTest {
protected:
    // Used in place of the inherited stage, which stays empty in these tests.
    Stage big{220, 160};
    std::shared_ptr<Sprite> card = std::make_shared<Sprite>();
    std::shared_ptr<Sprite> drawing = std::make_shared<Sprite>();
    std::shared_ptr<Shape> cardShape = rect(-40, -50, 80, 100, 0, 0);
    std::shared_ptr<Sprite> panel = spriteRect(0, 0, 60, 40, 0x20A0A0);
    std::shared_ptr<Sprite> section = std::make_shared<Sprite>();
    std::shared_ptr<Sprite> inner = spriteRect(0, 0, 50, 50, 0xA02080);
    std::shared_ptr<Shape> band = rect(0, 0, 220, 20, 0, 0);
    std::shared_ptr<Shape> loose = rect(5, 5, 20, 20, 0);
    std::shared_ptr<BitmapData> pixels = std::make_shared<BitmapData>(20, 20, true, 0xFF3060F0);
    // Built from pixels, so it must stay declared after it: members are initialised in the order
    // of their declaration.
    std::shared_ptr<Bitmap> picture = std::make_shared<Bitmap>(pixels);
    std::shared_ptr<Shape> big1 = std::make_shared<Shape>();

    void SetUp() override {
        RenderTest::SetUp();
        big.addChild(rect(0, 0, 220, 160, 0xF0F8FF));
        // A card whose strokes are masked by a card shape (fill at opacity 0).
        card->setPosition(60, 80);
        card->setScale(1.25);
        // Each stroke runs from y -55 to y 55, past the card shape at -50 to 50, so the mask cuts
        // both ends and a misplaced mask shows at once.
        for (int i = 0; i < 14; ++i) {
            auto st = std::make_shared<Shape>();
            st->graphics().lineStyle(5, 0x101010 * (i + 1));
            st->graphics().moveTo(-45 + i * 6, -55);
            st->graphics().lineTo(45 - i * 5, 55);
            drawing->addChild(st);
        }
        card->addChild(drawing);
        card->addChild(cardShape);
        drawing->setMask(cardShape);
        big.addChild(card);
        // A tinted, half-transparent panel with a parentless mask.
        panel->setPosition(120, 10);
        panel->setAlpha(0.7);
        panel->setColorTransform(ColorTransform::tint(0xFFCC00, 0.5));
        // The mask has no parent, so it is taken in the panel's space. Its 5 to 25 there shows as
        // x 125 to 145 and y 15 to 35 on the stage.
        panel->setMask(loose);
        big.addChild(panel);
        // A cached section whose child is masked by a band outside it.
        section->setPosition(120, 80);
        section->addChild(inner);
        section->setCacheAsBitmap(true);
        // The band covers y 90 to 110 on the stage, and the section puts the child at y 80 to 130,
        // so a strip through its middle is visible. Either object can move without the other.
        inner->setMask(band);
        band->setY(90);
        big.addChild(section);
        big.addChild(band);
        picture->setPosition(190, 120);
        big.addChild(picture);
        // Enough commands to be rasterised.
        big1->graphics().lineStyle(3, 0x008000);
        big1->graphics().moveTo(10, 150);
        for (int i = 0; i < 30; ++i) big1->graphics().lineTo(10 + i * 7, 150 - (i % 2) * 8);
        big.addChild(big1);
    }

    void expectFresh(const std::string& step) {
        // The first frame shows whether the change is picked up, the next two whether caches
        // remade after it are right as well.
        for (int i = 0; i < 3; ++i) {
            Frame cached = renderFrame(renderer, big);
            Renderer fresh;
            Frame full = renderFrame(fresh, big);
            // A fatal failure here leaves only this function, so the loop in the test goes on with
            // the next step.
            ASSERT_LE(cached.maxDifference(full), 2) << step << ", frame " << i;
        }
    }
};

TEST_F(NeverStaleTest, EveryChangeShows) {
    // The steps build on one another and share one renderer, so each starts from the caches the
    // previous one left. Their order matters: the mask is moved both before and after its index
    // among the card's children shifts, and later steps undo earlier ones.
    std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"settled", [] {}},
        {"card mask moved", [&] { cardShape->setX(10); }},
        {"card mask redrawn",
         [&] {
             // Swaps the rectangle for a circle of radius 35. The fill stays at opacity 0, so only
             // the outline of the shape can tell the renderer that the visible area changed.
             cardShape->graphics().clear();
             cardShape->graphics().beginFill(0, 0);
             cardShape->graphics().drawCircle(0, 0, 35);
         }},
        {"stroke added", [&] { drawing->addChild(rect(-10, -10, 20, 20, kRed)); }},
        {"stroke recoloured", [&] { drawing->getChildAt(4)->setColorTransform(ColorTransform::tint(kBlue, 1)); }},
        {"stroke removed", [&] { drawing->removeChildAt(0); }},
        {"shape put between the drawing and its mask", [&] { card->addChildAt(rect(-5, -5, 10, 10, kGreen), 1); }},
        {"card mask moved after the shift", [&] { cardShape->setY(-8); }},
        {"card mask shrunk", [&] { cardShape->setScale(0.6); }},
        {"mask put first", [&] { card->setChildIndex(cardShape.get(), 0); }},
        {"card mask moved again", [&] { cardShape->setY(4); }},
        {"card moved whole pixels", [&] { card->setPosition(64, 77); }},
        {"card moved part of a pixel", [&] { card->setPosition(64.5, 77.25); }},
        {"card turned", [&] { card->setRotation(12); }},
        {"card faded", [&] { card->setAlpha(0.4); }},
        {"card tinted", [&] { card->setColorTransform(ColorTransform::tint(0x9FECFF, 0.6)); }},
        {"card multiplied", [&] { card->setBlendMode(BlendMode::Multiply); }},
        {"mask removed", [&] { drawing->setMask(nullptr); }},
        {"mask given back", [&] { drawing->setMask(cardShape); }},
        {"panel's loose mask moved", [&] { loose->setPosition(20, 10); }},
        {"panel's loose mask scaled", [&] { loose->setScale(2); }},
        {"panel's loose mask shrunk", [&] { loose->setScale(0.5); }},
        {"panel tint changed", [&] { panel->setColorTransform(ColorTransform::tint(0x00FF00, 0.9)); }},
        {"panel moved", [&] { panel->setX(110); }},
        {"outside band moved", [&] { band->setY(100); }},
        {"outside band redrawn",
         [&] {
             band->graphics().clear();
             // The band's height drops from 20 to 6 while its position stays, so most of what it
             // revealed has to disappear.
             band->graphics().beginFill(0);
             band->graphics().drawRect(0, 0, 220, 6);
         }},
        {"section slid", [&] { section->setX(100); }},
        {"section child changed", [&] { inner->graphics().drawCircle(25, 25, 10); }},
        {"section cache off", [&] { section->setCacheAsBitmap(false); }},
        {"section cache on", [&] { section->setCacheAsBitmap(true); }},
        {"bitmap pixels changed",
         [&] {
             // Writes to the shared pixel data and not to the Bitmap on the stage, so the change
             // has to be noticed through the data.
             pixels->fillRect({0, 0, 10, 10}, 0xFFFF0000);
         }},
        {"bitmap drawn into", [&] { pixels->draw(*rect(0, 0, 5, 20, kGreen)); }},
        {"rasterised line cleared", [&] { big1->graphics().clear(); }},
        {"rasterised line redrawn",
         [&] {
             big1->graphics().lineStyle(4, kRed);
             big1->graphics().moveTo(0, 140);
             for (int i = 0; i < 20; ++i) big1->graphics().lineTo(i * 11, 140 + (i % 3) * 4);
         }},
        {"rasterised line hidden", [&] { big1->setVisible(false); }},
        {"children reordered", [&] { big.setChildIndex(card.get(), big.numChildren() - 1); }},
        {"stage resized", [&] { big.resize(200, 150); }},
    };
    for (const auto& [name, change] : steps) {
        change();
        expectFresh(name);
    }
    // Equal pictures prove little if everything was redrawn each time. These counters show that
    // each of the four kinds of cache was reused along the way.
    const auto& st = renderer.stats();
    EXPECT_GT(st.groupReuses, 0u);
    EXPECT_GT(st.bitmapReuses, 0u);
    EXPECT_GT(st.vectorReuses, 0u);
    EXPECT_GT(st.layerReuses, 0u);
}

// Masks among the children of one container, moved about: a flattened child
// must follow its mask whatever the mask's place. The second pass keeps a
// first child turning, so nothing above it is flattened and the masked group
// is cached by itself.
TEST_F(RenderTest, MasksAmongSiblingsAreFollowed) {
    for (bool spinning : {false, true}) {
        SCOPED_TRACE(spinning ? "first child turning" : "still");
        Stage s(100, 100);
        auto spinner = rect(-5, -5, 10, 10, 0x999999);
        spinner->setPosition(90, 10);
        s.addChild(spinner);
        auto content = spriteRect(0, 0, 100, 100, kBlue);
        s.addChild(content);
        // Lies above the content and below the mask, so the masked object and its mask aren't
        // neighbours in the child list.
        s.addChild(rect(70, 70, 10, 10, kGreen));
        auto window = rect(0, 0, 40, 40, kRed);
        window->setPosition(10, 10);
        s.addChild(window);
        content->setMask(window);
        // Belongs to no stage until a later step adds it, and is created here so that the steps
        // can refer to it.
        auto holder = std::make_shared<Sprite>();
        int tick = 0;
        struct Step {
            std::string name;
            std::function<void()> change;
            // Repeats the change before each frame of the step, so that the mask never rests.
            bool everyFrame = false;
        };
        // Each step starts where the last one ended. The mask begins as child 3, is pushed to 4 by
        // the inserted sibling, goes to 0, then into another container, and finally has no parent
        // and is taken in the content's space.
        std::vector<Step> steps = {
            {"settled", [] {}},
            {"mask moved", [&] { window->setPosition(30, 20); }},
            {"mask sliding", [&] { window->setX(window->x() + 3); }, true},
            {"mask shrunk", [&] { window->setScale(0.5); }},
            {"a sibling put before the mask", [&] { s.addChildAt(rect(0, 90, 10, 10, kRed), 3); }},
            {"mask moved after the shift", [&] { window->setPosition(5, 50); }},
            {"mask put below the content", [&] { s.setChildIndex(window.get(), 0); }},
            {"mask sliding below", [&] { window->setY(window->y() - 4); }, true},
            {"mask moved into another container",
             [&] {
                 s.addChild(holder);
                 holder->addChild(window);
             }},
            {"that container sliding", [&] { holder->setX(holder->x() - 2); }, true},
            {"mask taken off the tree", [&] { holder->removeChild(window.get()); }},
            {"loose mask sliding", [&] { window->setX(window->x() + 5); }, true},
        };
        Renderer r;
        for (const auto& step : steps) {
            step.change();
            for (int i = 0; i < 3; ++i) {
                // The change was already made once before the loop, so frame 0 is skipped and a
                // sliding step makes three moves in three frames.
                if (step.everyFrame && i > 0) step.change();
                // Turns by 7 degrees before every frame, across steps too, so the lowest child
                // never settles.
                if (spinning) spinner->setRotation(++tick * 7);
                ASSERT_LE(renderFrame(r, s).maxDifference(referenceFrame(s)), 2) << step.name << " " << i;
            }
        }
        if (spinning) {
            EXPECT_GT(r.stats().groupReuses, 0u);
        }
    }
}

// A drawing that rested inside an outer layer and is drawn on again picks up
// its own raster: no frame redraws the whole drawing.
TEST_F(RenderTest, DrawingResumesFromItsKeptRaster) {
    Stage s(200, 200);
    s.addChild(rect(0, 0, 200, 200, 0xDDF6FF));
    auto card = std::make_shared<Sprite>();
    card->addChild(rect(0, 0, 180, 180, kWhite));
    auto strokes = std::make_shared<Shape>();
    // Stays valid after the shape is added to the card and is used further down to go on drawing.
    auto& g = strokes->graphics();
    for (int i = 0; i < 40; ++i) {
        g.lineStyle(6, 0x1651D8 + i * 0x20000);
        g.moveTo(10 + i * 4, 10);
        // 400 segments in all, so redrawing the whole drawing is clearly different from adding one
        // line.
        for (int j = 0; j < 10; ++j) g.lineTo(10 + i * 4 + (j % 2) * 6, 20 + j * 15);
    }
    card->addChild(strokes);
    card->setPosition(10, 10);
    s.addChild(card);
    Renderer r;
    for (int i = 0; i < 150; ++i) renderFrame(r, s);  // long past the idle time
    ASSERT_GT(r.stats().layerReuses, 100u) << "the still scene must come from one layer";
    // A copy of the count after the rest. It must not rise while the drawing is resumed.
    auto builds = r.stats().vectorBuilds;
    for (int i = 0; i < 5; ++i) {
        // One line per frame, continuing the last stroke. The wide tolerance of 100 is for the
        // seams, and the counters below do the real check: no new build and at least one append
        // for each of the five lines.
        g.lineTo(100 + i * 10, 150);
        Frame f = renderFrame(r, s);
        EXPECT_LE(f.maxDifference(referenceFrame(s)), 100) << i;
    }
    EXPECT_EQ(r.stats().vectorBuilds, builds);
    EXPECT_GE(r.stats().vectorAppends, 5u);
}

// --- BitmapData::draw ---

TEST_F(RenderTest, BitmapDataDrawUsesTheGivenMatrixNotTheSourceTransform) {
    auto source = std::make_shared<Sprite>();
    source->addChild(rect(0, 0, 10, 10, kRed));
    source->setPosition(500, 500);  // ignored
    source->setAlpha(0.2);          // ignored with the rest of its own transform
    BitmapData bmp(40, 40, true, 0x00000000);
    auto before = bmp.version();
    // The square lands at x 20 to 30 and y 5 to 15. (25, 10) is inside, (15, 10) to its left and
    // (25, 20) below it.
    bmp.draw(*source, Matrix::translation(20, 5));
    EXPECT_GT(bmp.version(), before);
    // An exact match with full alpha, which also shows that the source's own alpha of 0.2 played
    // no part.
    EXPECT_EQ(bmp.getPixel32(25, 10), 0xFFFF0000u);
    EXPECT_EQ(bmp.getPixel32(15, 10), 0x00000000u);
    EXPECT_EQ(bmp.getPixel32(25, 20), 0x00000000u);
}

TEST_F(RenderTest, BitmapDataDrawKeepsChildTransformsAndEffects) {
    auto source = std::make_shared<Sprite>();
    auto half = source->addChild(rect(0, 0, 10, 10, kBlue));
    // Set on the child and not on the source, so unlike the source's own transform it must count.
    half->setAlpha(0.5);
    half->setPosition(10, 0);
    BitmapData bmp(40, 40, false, 0xFFFFFFFF);  // opaque white
    // The child sits at x 10 to 20 and is scaled to 20 to 40, so (30, 10) is half blue over white
    // while (10, 10) keeps the original white.
    bmp.draw(*source, Matrix::scaling(2, 2));
    EXPECT_TRUE(near(bmp.getPixel32(30, 10) & 0xFFFFFF, 0x8080FF));
    EXPECT_EQ(bmp.getPixel32(10, 10), 0xFFFFFFFFu);
}

TEST_F(RenderTest, BitmapShowingTheDataIsRedrawnAfterADraw) {
    auto data = std::make_shared<BitmapData>(20, 20, true, 0x00000000);
    auto view = std::make_shared<Bitmap>(data);
    stage.addChild(view);
    // The view is cached on purpose: the draw below changes only its data, and the cached picture
    // must still be given up.
    view->setCacheAsBitmap(true);
    for (int i = 0; i < 3; ++i) renderFrame(renderer, stage);
    auto source = rect(0, 0, 20, 20, kGreen);
    data->draw(*source);
    EXPECT_TRUE(near(renderFrame(renderer, stage).rgb(10, 10), kGreen));
}

TEST_F(RenderTest, BitmapDataDrawsItsOwnViewFromTheOldPixels) {
    auto data = std::make_shared<BitmapData>(40, 20, true, 0x00000000);
    data->fillRect({0, 0, 10, 20}, 0xFFFF0000);
    Bitmap view(data);
    // Source and target share the same pixels. The red at 0 to 10 is copied to 10 to 20, and if
    // the draw read what it had just written, the copy would run on and (25, 5) would be red too.
    data->draw(view, Matrix::translation(10, 0));
    EXPECT_EQ(data->getPixel32(5, 5), 0xFFFF0000u);
    EXPECT_EQ(data->getPixel32(15, 5), 0xFFFF0000u);
    EXPECT_EQ(data->getPixel32(25, 5), 0x00000000u) << "the copy is read before the draw, not during it";
}

// --- bad input and housekeeping ---

TEST_F(RenderTest, OddTreesAndTargetsDoNotCrash) {
    renderer.render(stage, nullptr);
    // A negative width makes Cairo return a surface in an error state and not a null pointer, so
    // this is a different case from the one above.
    cairo_surface_t* broken = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, -5, 10);
    renderer.render(stage, broken);
    cairo_surface_destroy(broken);

    // A target smaller than the stage, large, absurd and tiny scales, a deep chain.
    auto large = rect(0, 0, 10, 10, kRed);
    // The square becomes 100000 pixels wide, far more than the stage, so the part outside has to
    // be cut off.
    large->setScale(1e4);
    stage.addChild(large);
    auto absurd = rect(0, 0, 10, 10, kRed);
    absurd->setScale(1e12);
    // Half red over the red square below is still red, so this object doesn't disturb the colour
    // check at the end.
    absurd->setAlpha(0.5);
    stage.addChild(absurd);
    auto tiny = rect(0, 0, 10, 10, kRed);
    tiny->setScale(1e-12);
    tiny->setAlpha(0.5);
    stage.addChild(tiny);
    std::shared_ptr<Sprite> top = std::make_shared<Sprite>();
    Sprite* at = top.get();
    // A chain 2000 levels deep, each level slightly transparent. Its squares are one pixel in size
    // and stay at the origin, away from the probe at (50, 50).
    for (int i = 0; i < 2000; ++i) {
        auto next = spriteRect(0, 0, 1, 1, kBlue);
        next->setAlpha(0.99);
        // A plain pointer suffices to walk down, as top holds the whole chain.
        at = static_cast<Sprite*>(at->addChild(next));
    }
    stage.addChild(top);
    auto small =
        std::shared_ptr<cairo_surface_t>(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 10, 10), cairo_surface_destroy);
    renderer.render(stage, small.get());
    // Drawn with the renderer that has been through the odd targets, which shows that it still
    // works after them.
    Frame f = renderFrame(renderer, stage);
    EXPECT_TRUE(near(f.rgb(50, 50), kRed)) << "the large square covers the stage";

    // A mask that is its masked object's own ancestor.
    auto parent = spriteRect(0, 0, 10, 10, kRed);
    auto kid = spriteRect(0, 0, 5, 5, kBlue);
    parent->addChild(kid);
    // The mask is also the parent, so finding out how to draw one leads back to the other. Only
    // getting through the frame is tested, not its picture.
    kid->setMask(parent);
    stage.addChild(parent);
    renderFrame(renderer, stage);
    kid->setMask(nullptr);  // the mask reference would keep its own ancestor alive
}

TEST_F(RenderTest, CachesAreDroppedWithTheirObjects) {
    auto section = std::make_shared<Sprite>();
    section->addChild(rect(0, 0, 30, 30, kRed));
    section->setCacheAsBitmap(true);
    stage.addChild(section);
    for (int i = 0; i < 3; ++i) renderFrame(renderer, stage);
    // The section counts as one cached object, and its child adds none of its own.
    EXPECT_EQ(renderer.stats().cachedObjects, 1u);
    EXPECT_GT(renderer.stats().cacheBytes, 0u);

    // Off the tree but alive: kept a while, then dropped.
    stage.removeChild(section.get());
    renderFrame(renderer, stage);
    // The local pointer keeps the section alive, so the cache survives a frame off the stage and
    // would still serve if it came back.
    EXPECT_EQ(renderer.stats().cachedObjects, 1u);
    // Long enough for the waiting time of an unused cache to run out.
    for (int i = 0; i < 100; ++i) renderFrame(renderer, stage);
    EXPECT_EQ(renderer.stats().cachedObjects, 0u);

    // Gone: dropped at the next frame.
    stage.addChild(section);
    for (int i = 0; i < 3; ++i) renderFrame(renderer, stage);
    EXPECT_EQ(renderer.stats().cachedObjects, 1u);
    stage.removeChild(section.get());
    // Drops the last owner after the stage has let go of the section. Without this it would only
    // be off the tree, the slower case tested above.
    section.reset();
    renderFrame(renderer, stage);
    EXPECT_EQ(renderer.stats().cachedObjects, 0u);
    EXPECT_EQ(renderer.stats().cacheBytes, 0u);
}

// Cache memory stays under its mark however many cached objects take turns,
// and an object that left the stage loses its caches within a few frames.
TEST_F(RenderTest, CacheMemoryIsCappedAndFollowsTheStage) {
    Stage s(1100, 1100);
    Renderer r;
    std::vector<std::shared_ptr<Sprite>> pages;
    for (int i = 0; i < 12; ++i) {
        // At four bytes a pixel one page takes 4,000,000 bytes. Twelve would need 48,000,000, well
        // over the mark of 25,165,824 set below, so they can't all stay cached.
        auto page = spriteRect(0, 0, 1000, 1000, 0x102030 * (i + 1) & 0xFFFFFF);
        page->setCacheAsBitmap(true);
        page->setVisible(false);
        s.addChild(page);
        pages.push_back(page);
    }
    const std::size_t mark = 24u << 20;
    // The second round shows pages again whose pictures may have been dropped meanwhile, and they
    // must come back with the right colour.
    for (int round = 0; round < 2; ++round)
        for (auto& page : pages) {
            page->setVisible(true);
            for (int i = 0; i < 3; ++i) {
                Frame f = renderFrame(r, s);
                // The loop variable is a reference into the vector, so the pointer difference
                // gives the page's index. Adding 1 matches the factor used when the page was
                // filled.
                EXPECT_TRUE(near(f.rgb(500, 500), 0x102030 * (&page - &pages[0] + 1) & 0xFFFFFF));
                EXPECT_LE(r.stats().cacheBytes, mark);
            }
            page->setVisible(false);
        }
    EXPECT_GT(r.stats().bitmapReuses, 0u);

    // Fills a cache once more, so that there is something to drop when the stage is emptied.
    pages[0]->setVisible(true);
    for (int i = 0; i < 3; ++i) renderFrame(r, s);
    ASSERT_GT(r.stats().cachedObjects, 0u);
    // The vector still owns the pages, so their caches must go because they left the stage and not
    // because they were destroyed.
    s.removeChildren();
    s.addChild(rect(0, 0, 20, 20, kRed));
    s.addChild(rect(30, 0, 20, 20, kBlue));
    // Draws the same frames as the used renderer from here on and supplies the expected numbers,
    // so the test needn't know what the two squares themselves cost in cache.
    Renderer fresh;
    for (int i = 0; i < 10; ++i) {
        renderFrame(r, s);
        renderFrame(fresh, s);
    }
    EXPECT_EQ(r.stats().cachedObjects, fresh.stats().cachedObjects) << "the pages are alive, but off the stage";
    EXPECT_EQ(r.stats().cacheBytes, fresh.stats().cacheBytes);
}

TEST_F(RenderTest, WritePngWritesTheStageOrReportsFailure) {
    stage.addChild(rect(0, 0, 50, 50, kRed));
    // The process id in the name keeps test runs at the same time apart. The directory isn't
    // created here, so the write below has to create it.
    auto dir = std::filesystem::temp_directory_path() / ("render_png_" + std::to_string(::getpid()));
    auto file = dir / "stage.png";
    ASSERT_TRUE(renderer.writePng(stage, file, 0x00FF00));
    // Reading the file back through Cairo checks that it is a complete PNG of the stage's size,
    // not just that something was written.
    cairo_surface_t* back = cairo_image_surface_create_from_png(file.c_str());
    ASSERT_EQ(cairo_surface_status(back), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(back), 100);
    EXPECT_EQ(cairo_image_surface_get_height(back), 100);
    cairo_surface_destroy(back);
    // No directory can be created under /proc, so the write must fail, and it has to report this
    // by its result.
    EXPECT_FALSE(renderer.writePng(stage, "/proc/no-such-dir/stage.png"));
    std::filesystem::remove_all(dir);
}

}  // namespace
