// The first frame showing a whole drawing, against plain Cairo drawing the
// same strokes, side by side in one run: 506 strokes, 16,867 points, on a
// 1280 x 800 stage at scale 1.9, width 6, round caps and joints.
//
//   ./build/release/bench_cold_frame
//
// Cold/1: one Graphics holds the drawing; Cold/0: a shape per stroke.
// plain_ms is Cairo alone, first_ms the renderer's first frame (a fresh
// renderer), second_ms the frame after it; first_vs_plain their ratio
// (medians of the iterations).

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <vector>

#include "platform/core/Scheduler.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/render/Renderer.h"

using namespace platform;

namespace {

// kPoints does not divide evenly by kStrokes, so drawing() spreads the remainder. Any change here
// must leave each stroke at least one point, since addStroke and the plain Cairo loop both read
// points[0].
constexpr int kWidth = 1280, kHeight = 800, kStrokes = 506, kPoints = 16867;
constexpr double kScale = 1.9, kLine = 6;

struct Stroke {
    std::uint32_t color;
    std::vector<Point> points;
};

// The fixed seed gives both layouts the same strokes, so Cold/1 and Cold/0 differ only in how the
// drawing is held. Each stroke is a random walk in units before kScale is applied, where the stage
// measures about 673.7 x 421.
std::vector<Stroke> drawing() {
    std::mt19937 rng(506);
    std::uniform_real_distribution<double> ux(10, kWidth / kScale - 10), uy(10, kHeight / kScale - 10), step(-6, 6);
    std::uniform_int_distribution<std::uint32_t> color(0, 0xFFFFFF);
    std::vector<Stroke> out;
    for (int s = 0; s < kStrokes; ++s) {
        // 16867 / 506 is 33 with 169 left over, so the first 169 strokes get 34 points and the
        // other 337 get 33: 5746 + 11121 = 16867.
        int n = kPoints / kStrokes + (s < kPoints % kStrokes ? 1 : 0);
        Stroke st{color(rng), {}};
        Point p{ux(rng), uy(rng)};
        for (int i = 0; i < n; ++i) {
            st.points.push_back(p);
            // A walk that reaches an edge is held there, so no point leaves the stage once scaled.
            p.x = std::clamp(p.x + step(rng), 0.0, kWidth / kScale);
            p.y = std::clamp(p.y + step(rng), 0.0, kHeight / kScale);
        }
        out.push_back(std::move(st));
    }
    return out;
}

void addStroke(Graphics& g, const Stroke& s) {
    g.lineStyle(kLine, s.color, 1, CapsStyle::Round, JointStyle::Round);
    g.moveTo(s.points[0].x, s.points[0].y);
    for (std::size_t i = 1; i < s.points.size(); ++i) g.lineTo(s.points[i].x, s.points[i].y);
}

double msOf(auto&& f) {
    auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Takes a copy because sorting would reorder the caller's samples. With 7 samples it returns index
// 3, the true middle; an even count gives the upper of the two middle values.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void Cold(benchmark::State& state) {
    Scheduler::main().reset();
    const bool oneGraphics = state.range(0) == 1;
    const auto strokes = drawing();
    Stage stage(kWidth, kHeight);
    auto holder = std::make_shared<Sprite>();
    holder->setScale(kScale);
    stage.addChild(holder);
    if (oneGraphics) {
        auto all = std::make_shared<Shape>();
        for (const auto& s : strokes) addStroke(all->graphics(), s);
        holder->addChild(all);
    } else {
        for (const auto& s : strokes) {
            auto shape = std::make_shared<Shape>();
            addStroke(shape->graphics(), s);
            holder->addChild(shape);
        }
    }
    std::shared_ptr<cairo_surface_t> target(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight),
                                            cairo_surface_destroy);
    std::vector<double> plain, first, second;
    for (auto _ : state) {
        // White paint first covers what the previous iteration left on the shared surface.
        // Creating the context and flushing the surface count as part of the plain time.
        plain.push_back(msOf([&] {
            cairo_t* cr = cairo_create(target.get());
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_paint(cr);
            cairo_scale(cr, kScale, kScale);
            cairo_set_line_width(cr, kLine);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            for (const auto& s : strokes) {
                // Cairo wants channels from 0 to 1: 0xFF8000 becomes 1, 128 / 255 (about 0.5) and
                // 0.
                cairo_set_source_rgb(cr, ((s.color >> 16) & 0xFF) / 255.0, ((s.color >> 8) & 0xFF) / 255.0,
                                     (s.color & 0xFF) / 255.0);
                cairo_move_to(cr, s.points[0].x, s.points[0].y);
                for (std::size_t i = 1; i < s.points.size(); ++i) cairo_line_to(cr, s.points[i].x, s.points[i].y);
                cairo_stroke(cr);
            }
            cairo_destroy(cr);
            cairo_surface_flush(target.get());
        }));
        // Must be built inside the loop: a renderer kept across iterations would already have
        // drawn this stage, and first would no longer be a cold frame. Both renders below share
        // it, so the second can use what the first left.
        Renderer renderer;
        first.push_back(msOf([&] { renderer.render(stage, target.get()); }));
        second.push_back(msOf([&] { renderer.render(stage, target.get()); }));
    }
    state.counters["plain_ms"] = median(plain);
    state.counters["first_ms"] = median(first);
    state.counters["second_ms"] = median(second);
    // A ratio of the two medians, not the median of each iteration's ratio; above 1 the renderer's
    // first frame is slower than plain Cairo.
    state.counters["first_vs_plain"] = median(first) / median(plain);
}
BENCHMARK(Cold)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(7);

}  // namespace

BENCHMARK_MAIN();
