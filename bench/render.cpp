// Frame cost of the renderer with strokes on a card, as the drawing surface
// and the drawing player show them: a 1280x800 stage, a 330x380 card scaled
// by 1.33, strokes of about 20 points, text on top.
//
//   ./build/release/bench_render
//
// Finished* report ms per frame once the finished strokes are cached; the
// 1000-stroke figure should stay close to the 1-stroke one. Growing* add a
// point to a live stroke every frame over 1000 finished ones. Stroke* compare
// replaying one stroke with blitting its raster (the renderer's choice of
// when small vector content is drawn directly). Settle/S: a finished card of
// S strokes is cached as a bitmap and tweened in scale and rotation for 0.5 s
// (30 frames) after the frame it ends on, as the drawing player does; tween_max_ms and tween_median_ms
// are its frames, rest_max_ms the worst of the next 2 s while the picture is
// drawn again at the new scale.

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <functional>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <string>

#include "platform/core/Scheduler.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/render/Renderer.h"
#include "platform/text/TextField.h"

using namespace platform;

namespace {

constexpr int kWidth = 1280, kHeight = 800;
constexpr double kCardW = 330, kCardH = 380, kCardScale = 1.33;

// One stroke on a card: its pen and points in card units around the centre.
struct Stroke {
    std::uint32_t color;
    double width;
    std::vector<Point> points;
};

Stroke randomStroke(std::mt19937& rng, int points = 20) {
    std::uniform_real_distribution<double> ux(-kCardW / 2 + 10, kCardW / 2 - 10), uy(-kCardH / 2 + 10, kCardH / 2 - 10);
    std::uniform_real_distribution<double> step(-14, 14), width(6, 12);
    std::uniform_int_distribution<std::uint32_t> color(0, 0xFFFFFF);
    Stroke s{color(rng), width(rng), {}};
    Point p{ux(rng), uy(rng)};
    for (int i = 0; i < points; ++i) {
        s.points.push_back(p);
        p.x = std::clamp(p.x + step(rng), -kCardW / 2, kCardW / 2);
        p.y = std::clamp(p.y + step(rng), -kCardH / 2, kCardH / 2);
    }
    return s;
}

void drawStroke(Graphics& g, const Stroke& s) {
    g.lineStyle(s.width, s.color, 1, CapsStyle::Round, JointStyle::Round);
    g.moveTo(s.points[0].x, s.points[0].y);
    for (std::size_t i = 1; i < s.points.size(); ++i) g.lineTo(s.points[i].x, s.points[i].y);
}

std::shared_ptr<TextField> label(const std::string& text, double size, double x, double y) {
    auto t = std::make_shared<TextField>();
    TextFormat f;
    f.size = size;
    f.color = 0x30445C;
    f.bold = true;
    t->setDefaultTextFormat(f);
    t->setAutoSize(TextFieldAutoSize::Left);
    t->setText(text);
    t->setPosition(x, y);
    return t;
}

// How the strokes are held: one shape each (finished ones cached as bitmaps,
// as the drawing surface does), or all in one Graphics.
// Masked: one shape each under a card-shaped mask, as the drawing player shows them.
enum class Layout { ShapePerStroke, OneGraphics, Masked };

struct Scene {
    Stage stage{kWidth, kHeight};
    std::shared_ptr<Sprite> card = std::make_shared<Sprite>();
    std::shared_ptr<Sprite> drawing = std::make_shared<Sprite>();
    std::shared_ptr<Shape> all = std::make_shared<Shape>();  // OneGraphics
    std::shared_ptr<Shape> live;                             // ShapePerStroke: the stroke being drawn
    Layout layout;
    std::mt19937 rng{1234};
    Renderer renderer;
    std::shared_ptr<cairo_surface_t> target{cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight),
                                            cairo_surface_destroy};

    Scene(Layout l, int strokes) : layout(l) {
        Scheduler::main().reset();
        auto sky = std::make_shared<Shape>();
        sky->graphics().beginFill(0xDDF6FF);
        sky->graphics().drawRect(0, 0, kWidth, kHeight);
        sky->graphics().endFill();
        stage.addChild(sky);

        auto face = std::make_shared<Shape>();
        auto& g = face->graphics();
        g.beginFill(0x000000, 0.12);
        g.drawRoundRect(-kCardW / 2 + 4, -kCardH / 2 + 6, kCardW, kCardH, 36);
        g.endFill();
        g.beginFill(0xFFFFFF);
        g.drawRoundRect(-kCardW / 2, -kCardH / 2, kCardW, kCardH, 36);
        g.endFill();
        card->addChild(face);
        card->addChild(drawing);
        card->setPosition(kWidth / 2.0 - 120, kHeight / 2.0 + 20);
        card->setScale(kCardScale);
        stage.addChild(card);
        if (layout == Layout::OneGraphics) drawing->addChild(all);
        if (layout == Layout::Masked) {
            auto mask = std::make_shared<Shape>();
            mask->graphics().beginFill(0xFFFFFF);
            mask->graphics().drawRoundRect(-kCardW / 2, -kCardH / 2, kCardW, kCardH, 36);
            mask->graphics().endFill();
            card->addChild(mask);
            drawing->setMask(mask);
        }

        stage.addChild(label("DRAW HERE", 34, 80, 40));
        stage.addChild(label("YOU CAN USE UP TO 4 CARDS", 20, 900, 120));
        stage.addChild(label("1.250.000", 26, 1100, 30));

        for (int i = 0; i < strokes; ++i) addFinished(randomStroke(rng));
    }

    void addFinished(const Stroke& s) {
        if (layout == Layout::OneGraphics) {
            drawStroke(all->graphics(), s);
            return;
        }
        auto shape = std::make_shared<Shape>();
        drawStroke(shape->graphics(), s);
        shape->setCacheAsBitmap(layout == Layout::ShapePerStroke);
        drawing->addChild(shape);
    }

    void frame() { renderer.render(stage, target.get(), 0xFFFFFF); }

    // Renders until the caches have settled.
    void settle() {
        for (int i = 0; i < 4; ++i) frame();
    }

    // The live stroke gets one point; every 20 points it is finished and a new one begins.
    int livePoints = 0;
    Point pen{};
    void growLive() {
        std::uniform_real_distribution<double> step(-12, 12);
        if (livePoints == 0) {
            Stroke s = randomStroke(rng, 1);
            pen = s.points[0];
            Graphics* g;
            if (layout == Layout::OneGraphics) {
                g = &all->graphics();
            } else {
                if (live) live->setCacheAsBitmap(layout == Layout::ShapePerStroke);
                live = std::make_shared<Shape>();
                drawing->addChild(live);
                g = &live->graphics();
            }
            g->lineStyle(s.width, s.color, 1, CapsStyle::Round, JointStyle::Round);
            g->moveTo(pen.x, pen.y);
        }
        pen.x = std::clamp(pen.x + step(rng), -kCardW / 2, kCardW / 2);
        pen.y = std::clamp(pen.y + step(rng), -kCardH / 2, kCardH / 2);
        (layout == Layout::OneGraphics ? all->graphics() : live->graphics()).lineTo(pen.x, pen.y);
        livePoints = (livePoints + 1) % 20;
    }
};

void report(benchmark::State& state, const Renderer& r) {
    const auto& s = r.stats();
    state.counters["cacheMB"] = static_cast<double>(s.cacheBytes) / (1 << 20);
    state.counters["appends"] = static_cast<double>(s.vectorAppends);
    auto perFrame = [&](std::uint64_t n) {
        return benchmark::Counter(static_cast<double>(n) / static_cast<double>(s.frames));
    };
    state.counters["layerBuilds/f"] = perFrame(s.layerBuilds);
    state.counters["layerExtends/f"] = perFrame(s.layerExtends);
    state.counters["vectorBuilds/f"] = perFrame(s.vectorBuilds);
}

void Finished(benchmark::State& state, Layout layout) {
    Scene scene(layout, static_cast<int>(state.range(0)));
    scene.settle();
    for (auto _ : state) scene.frame();
    report(state, scene.renderer);
}

void Growing(benchmark::State& state, Layout layout) {
    Scene scene(layout, static_cast<int>(state.range(0)));
    scene.settle();
    for (auto _ : state) {
        scene.growLive();
        scene.frame();
    }
    report(state, scene.renderer);
}

void FinishedShapes(benchmark::State& s) { Finished(s, Layout::ShapePerStroke); }
void FinishedOneGraphics(benchmark::State& s) { Finished(s, Layout::OneGraphics); }
void FinishedMasked(benchmark::State& s) { Finished(s, Layout::Masked); }
void GrowingShapes(benchmark::State& s) { Growing(s, Layout::ShapePerStroke); }
void GrowingMasked(benchmark::State& s) { Growing(s, Layout::Masked); }
void GrowingOneGraphics(benchmark::State& s) { Growing(s, Layout::OneGraphics); }

// A frame drawn with no cache at all (a fresh renderer each time): the cost caching saves.
void Uncached(benchmark::State& state) {
    Scene scene(Layout::ShapePerStroke, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Renderer fresh;
        fresh.render(scene.stage, scene.target.get(), 0xFFFFFF);
    }
}

double msOf(const std::function<void()>& f) {
    auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void Settle(benchmark::State& state) {
    double tweenMax = 0, tweenMedian = 0, restMax = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<Scene>(Layout::Masked, static_cast<int>(state.range(0)));
        scene->settle();
        state.ResumeTiming();
        auto& card = *scene->card;
        // The card ends: cached, drawn once where it stands, then tweened.
        card.setCacheAsBitmap(true);
        const double x0 = card.x(), y0 = card.y();
        std::vector<double> tween{msOf([&] { scene->frame(); })};
        for (int f = 1; f <= 30; ++f) {
            double t = f / 30.0, e = 1 - (1 - t) * (1 - t) * (1 - t);  // cubic out
            card.setScale(kCardScale + (0.8 - kCardScale) * e);
            card.setRotation(-6 * e);
            card.setPosition(x0 - 200 * e, y0 - 8 * e);
            tween.push_back(msOf([&] { scene->frame(); }));
        }
        double rest = 0;
        for (int f = 0; f < 120; ++f) rest = std::max(rest, msOf([&] { scene->frame(); }));
        state.PauseTiming();
        std::sort(tween.begin(), tween.end());
        tweenMax = std::max(tweenMax, tween.back());
        tweenMedian += tween[tween.size() / 2];
        restMax = std::max(restMax, rest);
        report(state, scene->renderer);
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["tween_max_ms"] = tweenMax;
    state.counters["tween_median_ms"] = tweenMedian / static_cast<double>(state.iterations());
    state.counters["rest_max_ms"] = restMax;
}
BENCHMARK(Settle)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK(FinishedShapes)->Arg(1)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(FinishedOneGraphics)->Arg(1)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(FinishedMasked)->Arg(1)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(GrowingShapes)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(GrowingMasked)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(GrowingOneGraphics)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(Uncached)->Arg(1)->Arg(1000)->Unit(benchmark::kMillisecond);

// --- when is a stroke cheaper replayed than blitted? ---

struct OneStroke {
    std::shared_ptr<cairo_surface_t> target{cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight),
                                            cairo_surface_destroy};
    Graphics g;
    Matrix m{kCardScale, 0, 0, kCardScale, 500.3, 400.7};

    explicit OneStroke(int points) {
        std::mt19937 rng(99);
        drawStroke(g, randomStroke(rng, points));
    }
};

void StrokeReplay(benchmark::State& state) {
    OneStroke s(static_cast<int>(state.range(0)));
    cairo_t* cr = cairo_create(s.target.get());
    cairo_matrix_t cm;
    cairo_matrix_init(&cm, s.m.a, s.m.b, s.m.c, s.m.d, s.m.tx, s.m.ty);
    for (auto _ : state) {
        cairo_save(cr);
        cairo_set_matrix(cr, &cm);
        s.g.replay(cr);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
}

void StrokeBlit(benchmark::State& state) {
    OneStroke s(static_cast<int>(state.range(0)));
    Rect b = s.m.apply(s.g.bounds());
    int x = static_cast<int>(b.x) - 2, y = static_cast<int>(b.y) - 2;
    int w = static_cast<int>(b.width) + 5, h = static_cast<int>(b.height) + 5;
    cairo_surface_t* cache = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_surface_set_device_offset(cache, -x, -y);
    cairo_t* cc = cairo_create(cache);
    cairo_matrix_t cm;
    cairo_matrix_init(&cm, s.m.a, s.m.b, s.m.c, s.m.d, s.m.tx, s.m.ty);
    cairo_set_matrix(cc, &cm);
    s.g.replay(cc);
    cairo_destroy(cc);
    cairo_t* cr = cairo_create(s.target.get());
    for (auto _ : state) {
        cairo_set_source_surface(cr, cache, 0, 0);
        cairo_rectangle(cr, x, y, w, h);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(cache);
}

BENCHMARK(StrokeReplay)->Arg(2)->Arg(8)->Arg(16)->Arg(32)->Arg(64)->Unit(benchmark::kMicrosecond);
BENCHMARK(StrokeBlit)->Arg(2)->Arg(8)->Arg(16)->Arg(32)->Arg(64)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
