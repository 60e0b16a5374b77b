// Time to the first frame in a fresh process: each iteration forks a child
// that builds its host and draws its first frame into a 1280 x 800 surface,
// from the child's start (libraries already loaded).
//
//   ./build/release/bench_startup
//
// Bare: an empty stage; Game: the game's first scene. The game's own share
// of the first frame is game_ms - bare_ms (see the counters, medians).

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "game/Tolvo.h"
#include "platform/host/HeadlessHost.h"
#include "platform/render/Renderer.h"
#include "platform/storage/Storage.h"

namespace {

constexpr int kWidth = 1280, kHeight = 800;

// Milliseconds a forked child took to its first frame, or -1.
double firstFrameInChild(bool withGame) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        auto t0 = std::chrono::steady_clock::now();
        platform::Storage::overrideRoot(std::filesystem::temp_directory_path() / "tolvo_bench_startup");
        platform::HeadlessHost host(kWidth, kHeight, 160.0);
        if (withGame) host.stage().addChild(std::make_shared<game::Tolvo>());
        host.runFrames(1);
        cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
        platform::Renderer renderer;
        renderer.render(host.stage(), target);
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        if (write(fds[1], &ms, sizeof ms) != sizeof ms) _exit(1);
        _exit(0);
    }
    close(fds[1]);
    double ms = -1;
    if (read(fds[0], &ms, sizeof ms) != sizeof ms) ms = -1;
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return ms;
}

void FirstFrame(benchmark::State& state) {
    std::vector<double> bare, game;
    for (auto _ : state) {
        bare.push_back(firstFrameInChild(false));
        game.push_back(firstFrameInChild(true));
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0 : v[v.size() / 2];
    };
    state.counters["bare_ms"] = median(bare);
    state.counters["game_ms"] = median(game);
    state.counters["game_share_ms"] = median(game) - median(bare);
}
BENCHMARK(FirstFrame)->Unit(benchmark::kMillisecond)->Iterations(9);

}  // namespace

BENCHMARK_MAIN();
