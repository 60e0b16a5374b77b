/*
 * Parses the command line, ends at once when the options call for it, and otherwise plays the game
 * on a headless or a windowed host. Both runners build their host first and then share play, which
 * keeps the order of setup, run, snapshot and shutdown the same for both.
 */
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "game/Launch.h"
#include "game/Tolvo.h"
#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/LaunchOptions.h"
#include "platform/host/SdlHost.h"
#include "platform/system/Capabilities.h"
#include "platform/system/ScreenMetrics.h"

using namespace platform;

namespace {

constexpr int kDefaultWidth = 1280;
constexpr int kDefaultHeight = 800;
constexpr int kDefaultHeadlessFrames = 60;

void applyScreenOptions(const LaunchOptions& o) {
    ScreenMetrics::main().force(o.screen);
    if (o.backKey) Capabilities::setHasBackKey(*o.backKey);
}

// Puts the game on the host's stage and lets `run` play it, then takes the
// snapshot asked for and quits in order: run's outcome, or 1 when the
// snapshot could not be written.
template <class Host, class Run>
int play(Host& host, const LaunchOptions& o, Run run) {
    // Comes before the game is built because a LiquidComponent reads the screen metrics in its
    // constructor.
    applyScreenOptions(o);
    host.stage().addChild(std::make_shared<game::Tolvo>());
    const int code = run();
    // Without a snapshot request this is true at once; otherwise the picture is taken before
    // endGame shuts the game down.
    const bool shot = !o.snapshot || host.snapshot(*o.snapshot);
    game::Launch::endGame(host.stage());
    if (!shot) {
        std::fprintf(stderr, "tolvo: could not write %s\n", o.snapshot->c_str());
        return 1;
    }
    return code;
}

int runHeadless(const LaunchOptions& o) {
    HeadlessHost host(o.screen.width.value_or(kDefaultWidth), o.screen.height.value_or(kDefaultHeight), o.screen.dpi);
    const int code = play(host, o, [&] {
        // A frame count of zero or less means the default of 60.
        host.runFrames(o.frames > 0 ? o.frames : kDefaultHeadlessFrames);
        return 0;
    });
    // Code 0 here also means the snapshot was written, since play returns 1 when it was not.
    if (code == 0 && o.snapshot) std::printf("tolvo: wrote %s\n", o.snapshot->c_str());
    return code;
}

int runWindow(const LaunchOptions& o) {
    SdlHostOptions options;
    options.width = o.screen.width.value_or(kDefaultWidth);
    options.height = o.screen.height.value_or(kDefaultHeight);
    options.dpi = o.screen.dpi;
    options.backKey = o.backKey;
    SdlHost host(options);
    if (!host.ok()) {
        std::fprintf(stderr, "tolvo: %s\n", host.error().c_str());
        return 1;
    }
    return play(host, o, [&] { return host.run(o.frames); });
}

}  // namespace

int main(int argc, char** argv) {
    const auto options = game::Launch::parse(std::vector<std::string>(argv + 1, argv + argc));
    std::string out, err;
    // Tests whether a code is present, not its value, so an exit code of 0 also ends the program
    // here.
    if (auto code = game::Launch::exitBefore(options, out, err)) {
        std::fputs(out.c_str(), stdout);
        std::fputs(err.c_str(), stderr);
        return *code;
    }
    game::Launch::applySettings(options);
    return options.headless ? runHeadless(options) : runWindow(options);
}
