// The create section's costs at 1280 x 800 (160 dpi: 960 x 600 units).
//
//   cmake --preset release && cmake --build --preset release --target bench_create_frame
//   ./build/release/bench_create_frame
//
// DrawingFrame/S: one frame of the drawing step while a finger draws (a move,
// a 60 fps tick that records a point, the whole stage drawn) with four cards
// on the pile and S finished strokes on the surface; from one stroke on (the
// finished strokes' picture) the time should not grow with S. Publish:
// writing, packing and wrapping four cards of 500 strokes of 24 points each
// into the text sent to the server; Pack: the packing alone.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "BenchScreen.h"
#include "game/Constants.h"
#include "game/CreatedCard.h"
#include "riddle/PackedDrawing.h"
#include "game/frontend/MultiLanguageButton.h"
#include "game/sections/create/CreateStep2.h"
#include "game/sections/create/CreateStep3.h"

namespace {

struct Screen : BenchScreen {
    std::shared_ptr<game::CreateStep2> step;

    Screen() : BenchScreen("tolvo_bench_create_frame") {}

    platform::Point at(double x, double y) const { return step->cardToDraw->localToGlobal({x, y}); }
    // A wavy stroke of `points` points across the card.
    void stroke(int s, int points) {
        data->setCurrSwatch(s % 18);
        const double y0 = -180 + (s * 37) % 360, x0 = -160 + (s * 53) % 80;
        auto p = at(x0, y0);
        host.down(p.x, p.y);
        for (int i = 1; i < points; ++i) {
            p = at(x0 + i * 10, y0 + ((i * 7 + s) % 11) - 5);
            host.move(p.x, p.y);
            host.runFrames(1);
        }
        host.up(p.x, p.y);
    }
    // The drawing step with four cards on the pile and `strokes` finished strokes on its surface.
    void start(int strokes) {
        step = std::make_shared<game::CreateStep2>();
        step->setPosition(480, 300);
        root->addChild(step);
        step->init();
        step->inPlace();
        for (int c = 0; c < 4; ++c) {
            while (!step->cardToDraw->visible()) host.runFrames(1);
            stroke(c, 12);
            host.advance(400);
            step->addCard();
            host.advance(800);
            if (c < 3) step->selectAnotherCard();
        }
        // The surface comes back over the full pile for the measure.
        step->initCard();
        for (int s = 0; s < strokes; ++s) stroke(s, 12);
        for (int i = 0; i < 40; ++i) frame();
    }
};

void DrawingFrame(benchmark::State& state) {
    Screen screen;
    screen.start(static_cast<int>(state.range(0)));
    auto p = screen.at(-150, 0);
    screen.host.down(p.x, p.y);
    const auto before = screen.renderer.stats();
    int i = 0;
    for (auto _ : state) {
        // 4 units a tick: every tick records a point.
        const double x = -150 + 4 * (i % 75);
        p = screen.at(x, 40 * ((i / 75) % 5) - 80);
        screen.host.move(p.x, p.y);
        screen.frame();
        ++i;
    }
    screen.host.up(p.x, p.y);
    // Work per frame that would grow with the strokes if they were drawn again.
    const auto after = screen.renderer.stats();
    const double frames = std::max(1, i);
    state.counters["rebuilds_per_frame"] = static_cast<double>((after.bitmapBuilds - before.bitmapBuilds) +
                                                               (after.vectorBuilds - before.vectorBuilds)) / frames;
    state.counters["pile"] = static_cast<double>(screen.step->doneList.size());
    state.counters["strokes"] = static_cast<double>(screen.step->creatingGraphics->numChildren());
}
BENCHMARK(DrawingFrame)->Arg(0)->Arg(1)->Arg(500)->Unit(benchmark::kMillisecond);

std::vector<std::shared_ptr<game::CreatedCard>> bigCards() {
    std::vector<std::shared_ptr<game::CreatedCard>> cards;
    for (int c = 0; c < 4; ++c) {
        auto card = std::make_shared<game::CreatedCard>();
        card->number = c + 1;
        for (int s = 0; s < 500; ++s) {
            riddle::StrokeRecord r;
            r.color = game::Constants::swatches[static_cast<std::size_t>((s + c) % 18)].color;
            const int y0 = -180 + (s * 37) % 360, x0 = -160 + (s * 53) % 80;
            for (int p = 0; p < 24; ++p) r.coords.push_back({x0 + p * 10, y0 + ((p * 7 + s) % 11) - 5});
            card->strokes.push_back(std::move(r));
        }
        cards.push_back(std::move(card));
    }
    return cards;
}

void Publish(benchmark::State& state) {
    Screen screen;
    screen.data->newCategory = 0;
    screen.data->newSubcategory = 0;
    screen.data->setNewSolution("yellow submarine");
    game::CreateStep3 review;
    review.reviewCards = bigCards();
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto text = review.publishText();
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["bytes_sent"] = static_cast<double>(bytes);
    state.counters["drawing_bytes"] = static_cast<double>(game::CreatedCard::drawingOf(review.reviewCards).size());
}
BENCHMARK(Publish)->Unit(benchmark::kMillisecond);

// The packing alone, the bulk of the publish.
void Pack(benchmark::State& state) {
    const auto text = game::CreatedCard::drawingOf(bigCards());
    for (auto _ : state) benchmark::DoNotOptimize(riddle::PackedDrawing::pack(text));
}
BENCHMARK(Pack)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
