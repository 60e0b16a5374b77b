// Start-up, side by side in one run.
//
//   ./build/release/bench_startup                  (FirstFrame only without a display)
//   xvfb-run -a -s "-screen 0 1280x800x24" ./build/release/bench_startup
//
// FirstFrame: each iteration forks a child that builds its host and draws
// its first frame into a 1280 x 800 surface, from the child's start
// (libraries already loaded); bare: an empty stage, game: the game's first scene.
//
// FirstPresent: each iteration starts a fresh process (this program again,
// so every library loads anew) that opens a real 1280 x 800 window and shows
// its first frame; the time runs from just before the start to that present
// (medians). sdl_ms: a bare SDL window (renderer, one cleared frame shown);
// host_ms: the game's host with an empty stage; game_ms: the game as it
// starts. game_share_ms = game_ms - sdl_ms, what the game adds to a window.
// The *_cpu_ms are the processes' own processor time, which a loaded
// machine disturbs less than the wall time.
//
//   bench_startup --window sdl|host SECONDS
// keeps a bare window open that long, showing a frame every 1/60 s (sdl: a
// cleared SDL renderer; host: the game's host with an empty stage): what the
// game's memory in a window is set against (bench/window_session.sh).

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/Tolvo.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/SdlHost.h"
#include "platform/render/Renderer.h"
#include "platform/storage/Storage.h"

namespace {

constexpr int kWidth = 1280, kHeight = 800;
constexpr const char* kChildFlag = "--first-present";
constexpr const char* kWindowFlag = "--window";

using Clock = std::chrono::steady_clock;

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Milliseconds a forked child took to its first frame, or -1.
double firstFrameInChild(bool withGame) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        auto t0 = Clock::now();
        platform::Storage::overrideRoot(std::filesystem::temp_directory_path() / "tolvo_bench_startup");
        platform::HeadlessHost host(kWidth, kHeight, 160.0);
        if (withGame) host.stage().addChild(std::make_shared<game::Tolvo>());
        host.runFrames(1);
        cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
        platform::Renderer renderer;
        renderer.render(host.stage(), target);
        double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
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
    state.counters["bare_ms"] = median(bare);
    state.counters["game_ms"] = median(game);
    state.counters["game_share_ms"] = median(game) - median(bare);
}
BENCHMARK(FirstFrame)->Unit(benchmark::kMillisecond)->Iterations(9);

// --- a fresh process to its first present ---

long long nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

// The child: opens its window, shows the first frame, writes the clock's
// reading (ns) to `fd` and leaves at once. False when no window opened.
bool presentInChild(const std::string& what, int fd) {
    bool shown = false;
    if (what == "sdl") {
        if (SDL_Init(SDL_INIT_VIDEO) == 0) {
            SDL_Window* w = SDL_CreateWindow("bench", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                                             SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE);
            SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, 0) : nullptr;
            if (r) {
                SDL_SetRenderDrawColor(r, 255, 255, 255, 255);
                SDL_RenderClear(r);
                SDL_RenderPresent(r);
                shown = true;
            }
        }
    } else {
        platform::Storage::overrideRoot(std::filesystem::temp_directory_path() / "tolvo_bench_startup");
        platform::SdlHostOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.dpi = 160;
        // The process ends at its first present, so its processor time is the start-up's.
        options.onFirstPresent = [fd] {
            const long long at = nowNs();
            _exit(write(fd, &at, sizeof at) == sizeof at ? 0 : 1);
        };
        platform::SdlHost host(options);
        if (host.ok() && !host.headlessDriver()) {
            if (what == "game") host.stage().addChild(std::make_shared<game::Tolvo>());
            host.step(0);  // the window loop's first step: the first frame shown
        }
        return false;
    }
    const long long ns = nowNs();
    return shown && write(fd, &ns, sizeof ns) == sizeof ns;
}

// A bare window kept open for `seconds`, a frame shown every 1/60 s.
bool holdWindow(const std::string& what, double seconds) {
    const int frames = static_cast<int>(seconds * 60);
    if (what == "host") {
        platform::Storage::overrideRoot(std::filesystem::temp_directory_path() / "tolvo_bench_startup");
        platform::SdlHostOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.dpi = 160;
        platform::SdlHost host(options);
        if (!host.ok() || host.headlessDriver()) return false;
        for (int i = 0; i < frames; ++i) {
            host.step(1000.0 / 60);
            SDL_Delay(16);
        }
        return true;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    SDL_Window* w = SDL_CreateWindow("bench", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                                     SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE);
    SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, 0) : nullptr;
    if (!r) return false;
    for (int i = 0; i < frames; ++i) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        SDL_SetRenderDrawColor(r, 255, 255, 255, 255);
        SDL_RenderClear(r);
        SDL_RenderPresent(r);
        SDL_Delay(16);
    }
    SDL_Quit();
    return true;
}

struct Start {
    double ms = -1;   // wall time to the first present
    double cpu = -1;  // the process's own processor time (user + system), to that present
};

double cpuMs(const rusage& u) {
    auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1000 + static_cast<double>(t.tv_usec) / 1000; };
    return ms(u.ru_utime) + ms(u.ru_stime);
}

// From just before a fresh process starts to its first present; ms -1 when none came.
Start firstPresent(const char* what) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const auto t0 = Clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        execl("/proc/self/exe", "bench_startup", kChildFlag, what, fd.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    long long ns = 0;
    const bool got = read(fds[0], &ns, sizeof ns) == sizeof ns;
    close(fds[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (!got) return {};
    const auto start = std::chrono::duration_cast<std::chrono::nanoseconds>(t0.time_since_epoch()).count();
    return {static_cast<double>(ns - start) / 1e6, cpuMs(usage)};
}

void FirstPresent(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    const char* kinds[] = {"sdl", "host", "game"};
    std::vector<double> ms[3], cpu[3];
    for (auto _ : state) {
        for (int k = 0; k < 3; ++k) {
            const Start s = firstPresent(kinds[k]);
            if (s.ms < 0) {
                state.SkipWithError("no window could be opened");
                return;
            }
            ms[k].push_back(s.ms);
            cpu[k].push_back(s.cpu);
        }
    }
    for (int k = 0; k < 3; ++k) {
        state.counters[std::string(kinds[k]) + "_ms"] = median(ms[k]);
        state.counters[std::string(kinds[k]) + "_cpu_ms"] = median(cpu[k]);
    }
    state.counters["game_share_ms"] = median(ms[2]) - median(ms[0]);
    state.counters["game_share_cpu_ms"] = median(cpu[2]) - median(cpu[0]);
}
BENCHMARK(FirstPresent)->Unit(benchmark::kMillisecond)->Iterations(11);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], kChildFlag) == 0)
        _exit(presentInChild(argv[2], std::atoi(argv[3])) ? 0 : 1);
    if (argc == 4 && std::strcmp(argv[1], kWindowFlag) == 0) return holdWindow(argv[2], std::atof(argv[3])) ? 0 : 1;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
