// Frame cost of the play screen (1280 x 800 at 160 dpi: 960 x 600 units):
// the section with its answer panel and the filter bar, drawn by the
// renderer after each frame tick, while a large four-card drawing replays and
// after its four cards stand.
//
//   cmake --preset release && cmake --build --preset release --target bench_play_frame
//   ./build/release/bench_play_frame
//
// Replay/S: one iteration replays the fourth card of a drawing whose cards
// hold S strokes of 24 points each (S / 30 x 24 points drawn per frame);
// ms_per_frame is the mean (us_per_point the same per point drawn), first_ms and last_ms the frames at the start and
// the end of that card, which should stay close however many strokes already
// stand. Standing: one frame once all four cards stand and their tweens are done.
// cache_mb is what the renderer's caches hold at the end, peak_rss_mb the
// process's peak resident memory so far.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "BenchScreen.h"
#include "game/Tolvo.h"
#include "game/sections/PlayProcess.h"
#include "game/sections/play/DrawTolvo.h"
#include "game/sections/play/Filters.h"
#include "game/sections/play/SolveBox.h"
#include "platform/render/Renderer.h"

namespace {

// Four cards of `strokes` strokes each: wavy lines of 24 points across the card.
std::string bigDrawing(int strokes) {
    static const std::uint32_t colors[] = {0, 102, 1462744, 15597568, 39168, 16750848, 10027161, 6697728};
    std::string out;
    for (int card = 0; card < 4; ++card) {
        if (card) out += 'X';
        for (int s = 0; s < strokes; ++s) {
            if (s) out += 'B';
            out += std::to_string(colors[(s + card) % 8]) + "A";
            const int y0 = -180 + (s * 37) % 360, x0 = -160 + (s * 53) % 80;
            for (int p = 0; p < 24; ++p) {
                if (p) out += ':';
                out += std::to_string(x0 + p * 10) + "," + std::to_string(y0 + ((p * 7 + s) % 11) - 5);
            }
        }
    }
    return out;
}

void reportMemory(benchmark::State& state, const platform::Renderer& renderer) {
    state.counters["cache_mb"] = static_cast<double>(renderer.stats().cacheBytes) / (1 << 20);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024;
}

struct Screen : BenchScreen {
    std::shared_ptr<game::PlayProcess> section;
    std::shared_ptr<game::Filters> filters;

    // No answers: the benchmark plays one riddle set by hand.
    Screen() : BenchScreen("tolvo_bench_play_frame") {
        game::Tolvo::WIDTH = 960;
        game::Tolvo::HEIGHT = 600;
        section = std::make_shared<game::PlayProcess>();
        section->setPosition(480, 300);
        filters = std::make_shared<game::Filters>();
        filters->setY(48);
    }

    void give(const std::string& drawing) {
        auto doc = std::make_shared<pugi::xml_document>();
        auto t = doc->append_child("tolvo");
        t.append_attribute("id") = "1";
        t.append_attribute("lan") = "en";
        t.append_child("subcategory").text() = "10";
        t.append_child("solution").text() = "yellow submarine";
        t.append_child("drawing").text() = drawing.c_str();
        data->currTolvo = doc;
    }
    void start(const std::string& drawing) {
        give(drawing);
        root->addChild(section);
        root->addChild(filters);
        while (!section->solveBox->visible()) frame();
    }
    // Frames until the card `index` is being drawn.
    void untilCard(int index) {
        auto& d = *section->drawTolvo;
        for (int guard = 0; guard < 5000 && !(d.drawingCard() && d.currCard() == index); ++guard) frame();
    }
};

// The frames Replay and Riddle time, apart, so a profile can take just them:
//   valgrind --tool=callgrind --toggle-collect='*profiledFrame*' ./build/release/bench_play_frame --benchmark_filter=Replay/300
[[gnu::noinline]] void profiledFrame(Screen& screen) { screen.frame(); }

void Replay(benchmark::State& state) {
    const int strokes = static_cast<int>(state.range(0));
    const std::string drawing = bigDrawing(strokes);
    Screen screen;
    screen.start(drawing);
    double total = 0, first = 0, last = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        screen.section->drawTolvo->init(drawing);
        screen.untilCard(3);
        std::vector<double> times;
        state.ResumeTiming();
        while (screen.section->drawTolvo->drawingCard()) {
            const auto t0 = std::chrono::steady_clock::now();
            profiledFrame(screen);
            times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
        state.PauseTiming();
        for (double t : times) total += t;
        frames += static_cast<std::int64_t>(times.size());
        const std::size_t k = std::min<std::size_t>(3, times.size() / 2);
        for (std::size_t i = 0; i < k; ++i) {
            first += times[i] / k;
            last += times[times.size() - 1 - i] / k;
        }
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ms_per_frame"] = frames ? total / static_cast<double>(frames) : 0;
    state.counters["first_ms"] = first / n;
    state.counters["last_ms"] = last / n;
    state.counters["frames_per_card"] = static_cast<double>(frames) / n;
    // Each card draws strokes x 24 points over its frames.
    const double pointsPerFrame = frames ? strokes * 24.0 * n / static_cast<double>(frames) : 0;
    state.counters["points_per_frame"] = pointsPerFrame;
    state.counters["us_per_point"] = pointsPerFrame > 0 ? 1000 * total / static_cast<double>(frames) / pointsPerFrame : 0;
    reportMemory(state, screen.renderer);
}
BENCHMARK(Replay)->Arg(30)->Arg(120)->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(5);

void Standing(benchmark::State& state) {
    Screen screen;
    screen.start(bigDrawing(static_cast<int>(state.range(0))));
    screen.untilCard(3);
    while (screen.section->drawTolvo->drawingCard()) screen.frame();
    for (int i = 0; i < 30; ++i) screen.frame();  // the last card's move and the pointing hand
    for (auto _ : state) screen.frame();
    reportMemory(state, screen.renderer);
}
BENCHMARK(Standing)->Arg(30)->Arg(300)->Unit(benchmark::kMillisecond);

// Riddle/S: the whole riddle frame by frame, from the first card's entry to
// the row at rest, as the player sees it. Frames are sorted by what the
// cards do: draw (a card replays), entry (the frame a card starts replaying:
// its card drawn for the first time), settle (no card replays: finished
// cards slide into the row while the next one flies in, and the last one's
// move) and rest (half a second after the end). worst_* are the slowest
// frames over all iterations, over_2ms the settle frames slower than 2 ms
// per iteration, rest_ms the median at rest; worst_settle_builds counts the
// bitmap builds and layer flattenings made in the slowest settle frame. The
// *_cpu figures are the process's processor time in the frame (every
// thread), which other work on the machine disturbs less than the wall time.
void Riddle(benchmark::State& state) {
    const int strokes = static_cast<int>(state.range(0));
    const std::string drawing = bigDrawing(strokes);
    Screen screen;
    screen.start(drawing);
    struct Worst {
        double ms = 0, cpu = 0;
        void see(double m, double c) {
            ms = std::max(ms, m);
            cpu = std::max(cpu, c);
        }
    } draw, entry, settle;
    double overTwo = 0, overTwoCpu = 0, worstBuilds = 0;
    std::vector<double> rest;
    auto builds = [&] {
        const auto& s = screen.renderer.stats();
        return static_cast<double>(s.bitmapBuilds + s.bitmapResamples + s.layerBuilds + s.layerExtends);
    };
    auto cpuNow = [] {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1000 + static_cast<double>(t.tv_nsec) / 1e6;
    };
    // One frame: its wall and processor milliseconds, and the caches it built.
    auto timedFrame = [&](double& ms, double& cpu, double& built) {
        const double before = builds(), c0 = cpuNow();
        const auto t0 = std::chrono::steady_clock::now();
        profiledFrame(screen);
        ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        cpu = cpuNow() - c0;
        built = builds() - before;
    };
    auto settled = [&](double ms, double cpu, double built) {
        overTwo += ms > 2;
        overTwoCpu += cpu > 2;
        if (ms > settle.ms) worstBuilds = built;
        settle.see(ms, cpu);
    };
    for (auto _ : state) {
        auto& d = *screen.section->drawTolvo;
        d.init(drawing);
        bool begun = false;
        auto done = [&] { return d.currCard() >= 4 && !d.drawingCard(); };
        double ms = 0, cpu = 0, built = 0;
        for (int guard = 0; guard < 20000 && !done(); ++guard) {
            const bool drew = d.drawingCard();
            begun = begun || drew;
            timedFrame(ms, cpu, built);
            if (drew)
                draw.see(ms, cpu);
            else if (d.drawingCard())
                entry.see(ms, cpu);
            else if (begun)
                settled(ms, cpu, built);
        }
        // The last card's move into the row, then the row at rest.
        for (int i = 0; i < 30; ++i) {
            timedFrame(ms, cpu, built);
            settled(ms, cpu, built);
        }
        for (int i = 0; i < 15; ++i) {
            timedFrame(ms, cpu, built);
            rest.push_back(ms);
        }
    }
    std::sort(rest.begin(), rest.end());
    const double n = static_cast<double>(state.iterations());
    state.counters["worst_draw_ms"] = draw.ms;
    state.counters["worst_draw_cpu"] = draw.cpu;
    state.counters["worst_entry_ms"] = entry.ms;
    state.counters["worst_entry_cpu"] = entry.cpu;
    state.counters["worst_settle_ms"] = settle.ms;
    state.counters["worst_settle_cpu"] = settle.cpu;
    state.counters["worst_settle_builds"] = worstBuilds;
    state.counters["over_2ms"] = overTwo / n;
    state.counters["over_2ms_cpu"] = overTwoCpu / n;
    state.counters["rest_ms"] = rest.empty() ? 0 : rest[rest.size() / 2];
    reportMemory(state, screen.renderer);
}
BENCHMARK(Riddle)->Arg(300)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
