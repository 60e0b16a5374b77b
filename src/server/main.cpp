// tolvo-server: the local game server. HTTP on 127.0.0.1 (unless --bind
// says otherwise) at the gateway path, riddles in SQLite in the data folder.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include <pthread.h>

#include "server/GameServer.h"
#include "server/GameStore.h"
#include "server/Gateway.h"

namespace {

void usage() {
    std::puts(
        "usage: tolvo-server --data DIR [--port N] [--bind ADDRESS]\n"
        "  --data DIR      folder of the riddle database (created if missing)\n"
        "  --port N        TCP port, 0 for any free one (default 8642)\n"
        "  --bind ADDRESS  address to listen on (default 127.0.0.1; anything else opens the server to others)");
}

bool parsePort(const char* text, int& port) {
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    // `end` stops at the first character that is not part of the number, so "80x" is refused. The
    // range is checked while the value is still a long, before it is narrowed to int.
    if (!end || *end || v < 0 || v > 65535) return false;
    port = static_cast<int>(v);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int port = 8642;
    std::string data;
    std::string address = "127.0.0.1";
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Moves `i` on to the option's value, so the loop does not read that value as an option
        // itself. Null when the option is the last argument.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--help" || a == "-h") {
            usage();
            return 0;
        } else if (a == "--port") {
            const char* v = value();
            if (!v || !parsePort(v, port)) {
                std::fprintf(stderr, "tolvo-server: --port needs a number from 0 to 65535\n");
                return 2;
            }
        } else if (a == "--data") {
            const char* v = value();
            if (!v) {
                std::fprintf(stderr, "tolvo-server: --data needs a folder\n");
                return 2;
            }
            data = v;
        } else if (a == "--bind") {
            const char* v = value();
            if (!v) {
                std::fprintf(stderr, "tolvo-server: --bind needs an address\n");
                return 2;
            }
            address = v;
        } else {
            std::fprintf(stderr, "tolvo-server: unknown option %s\n", a.c_str());
            usage();
            return 2;
        }
    }
    if (data.empty()) {
        std::fprintf(stderr, "tolvo-server: --data DIR is required\n");
        return 2;
    }

    // Signals are taken by one thread that stops the server cleanly; every
    // other thread (all started later) inherits the mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Writing to a connection the client has closed raises SIGPIPE, which would end the whole
    // process by default; ignored, the write just fails with an error.
    std::signal(SIGPIPE, SIG_IGN);

    std::error_code ec;
    // The error code keeps this from throwing and is not checked here; whether the store opens
    // decides if the server goes on.
    std::filesystem::create_directories(data, ec);
    std::string error;
    auto store = server::GameStore::open((std::filesystem::path(data) / "tolvo.sqlite").string(), error);
    if (!store) {
        std::fprintf(stderr, "tolvo-server: cannot open the database in %s: %s\n", data.c_str(), error.c_str());
        return 1;
    }

    server::Gateway gateway(*store);
    server::GameServer http(gateway);
    std::string why;
    int bound = http.bind(address, port, &why);
    if (bound < 0) {
        std::fprintf(stderr, "tolvo-server: cannot listen on %s:%d: %s\n", address.c_str(), port, why.c_str());
        return 1;
    }
    // Prints the port that `bind` returned, not the one asked for: with --port 0 only `bound`
    // tells where the server listens.
    std::printf("listening on %s:%d\n", address.c_str(), bound);
    // Output to a pipe is held back until the buffer fills, so a parent process waiting for this
    // line would not see it without the flush.
    std::fflush(stdout);

    std::thread waiter([&] {
        int sig = 0;
        // Works because the signals are blocked in this thread too: a blocked signal stays pending
        // until sigwait takes it, instead of ending the process.
        sigwait(&stopSignals, &sig);
        http.stop();
    });
    bool ok = http.run();
    if (!ok) {
        // Listening ended without a signal: wake the waiter so it can finish.
        pthread_kill(waiter.native_handle(), SIGTERM);
    }
    // The waiter uses `stopSignals` and `http` by reference, so it must finish before they go.
    // Destroying a thread that was not joined would also terminate the process.
    waiter.join();
    return ok ? 0 : 1;
}
