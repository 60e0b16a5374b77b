#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "game/Data.h"
#include "game/Tolvo.h"
#include "game/sections/Info.h"
#include "platform/core/Trace.h"
#include "platform/net/AmfRemotingConnection.h"
#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/LaunchOptions.h"
#include "platform/host/SdlHost.h"
#include "platform/system/Capabilities.h"
#include "platform/system/ScreenMetrics.h"
#include "riddle/RemoteMethods.h"

using namespace platform;

namespace {

constexpr int kDefaultWidth = 1280;
constexpr int kDefaultHeight = 800;
constexpr int kDefaultHeadlessFrames = 60;

// Quitting in order: the game leaves the stage, then the model writes what is
// pending, both while the host's runtime still stands.
void endGame(Stage& stage) {
    stage.removeChildren();
    game::Data::shutdown();
}

// The game server: "--gateway URL" names the endpoint, "--host HOST" the web host it is on.
void applyGameSettings(const LaunchOptions& o) {
    if (std::string gateway = o.option("gateway"); !gateway.empty())
        game::Data::gatewayUrl = gateway;
    else if (std::string host = o.option("host"); !host.empty())
        game::Data::gatewayUrl = AmfRemotingConnection::gatewayUrlForHost(host, riddle::RemoteMethods::GATEWAY_PATH);
    // The about screen's two outside addresses.
    if (std::string url = o.option("studio-url"); !url.empty()) game::Info::studioUrl = url;
    if (std::string url = o.option("publisher-url"); !url.empty()) game::Info::publisherUrl = url;
}

void applyScreenOptions(const LaunchOptions& o) {
    ScreenMetrics::main().force(o.screen);
    if (o.backKey) Capabilities::setHasBackKey(*o.backKey);
}

// Puts the game on the host's stage and lets `run` play it, then takes the
// snapshot asked for and quits in order: run's outcome, or 1 when the
// snapshot could not be written.
template <class Host, class Run>
int play(Host& host, const LaunchOptions& o, Run run) {
    applyScreenOptions(o);
    host.stage().addChild(std::make_shared<game::Tolvo>());
    const int code = run();
    const bool shot = !o.snapshot || host.snapshot(*o.snapshot);
    endGame(host.stage());
    if (!shot) {
        std::fprintf(stderr, "tolvo: could not write %s\n", o.snapshot->c_str());
        return 1;
    }
    return code;
}

int runHeadless(const LaunchOptions& o) {
    HeadlessHost host(o.screen.width.value_or(kDefaultWidth), o.screen.height.value_or(kDefaultHeight), o.screen.dpi);
    const int code = play(host, o, [&] {
        host.runFrames(o.frames > 0 ? o.frames : kDefaultHeadlessFrames);
        return 0;
    });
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
    auto options = LaunchOptions::parse(argc, argv);
    if (options.help) {
        std::fputs(LaunchOptions::usage().c_str(), stdout);
        return 0;
    }
    for (auto& e : options.errors) std::fprintf(stderr, "tolvo: %s (ignored)\n", e.c_str());
    // A player's console stays quiet; the trace is for whoever asks for it.
    if (!options.trace) setTraceSink([](std::string_view) {});
    applyGameSettings(options);
    return options.headless ? runHeadless(options) : runWindow(options);
}
