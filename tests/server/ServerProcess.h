#pragma once

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace servertest {

// tolvo-server run as a child on a free loopback port (or `port`); stopped
// with SIGTERM. With `errorsInBanner` its error output is read as the banner too.
class ServerProcess {
public:
    ServerProcess(const std::string& binary, const std::string& dataDir, int port = 0, bool errorsInBanner = false) {
        int out[2];
        if (::pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        if (errorsInBanner) posix_spawn_file_actions_adddup2(&actions, out[1], 2);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<std::string> args{binary, "--port", std::to_string(port), "--data", dataDir};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, binary.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        out_ = out[0];
        if (pid_ > 0) readBanner();
    }
    ~ServerProcess() {
        stop();
        if (out_ >= 0) ::close(out_);
    }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int port() const { return port_; }
    const std::string& banner() const { return banner_; }
    std::string host() const { return "http://127.0.0.1:" + std::to_string(port_); }

    // SIGTERM and wait; the exit status, or -1.
    int stop() {
        if (pid_ <= 0) return status_;
        ::kill(pid_, SIGTERM);
        return waitForExit(std::chrono::hours(1)) ? status_ : -1;
    }
    // Sends `sig` (none with 0) and waits up to `limit` for the exit; false
    // (and the process killed) when it is still running then.
    bool signalAndWait(int sig, std::chrono::milliseconds limit) {
        if (pid_ <= 0) return true;
        if (sig) ::kill(pid_, sig);
        if (waitForExit(limit)) return true;
        ::kill(pid_, SIGKILL);
        waitForExit(std::chrono::hours(1));
        return false;
    }
    // The exit status once it has ended, or -1.
    int status() const { return status_; }

private:
    bool waitForExit(std::chrono::milliseconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        for (;;) {
            int st = 0;
            const pid_t r = ::waitpid(pid_, &st, WNOHANG);
            if (r == pid_) {
                pid_ = -1;
                status_ = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
                return true;
            }
            if (r < 0 || std::chrono::steady_clock::now() >= end) return r < 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    // The first line, "listening on ADDRESS:PORT"; bounded wait.
    void readBanner() {
        std::string line;
        for (int i = 0; i < 200 && line.find('\n') == std::string::npos; ++i) {
            pollfd p{out_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            char buf[256];
            auto n = ::read(out_, buf, sizeof buf);
            if (n <= 0) break;
            line.append(buf, static_cast<std::size_t>(n));
        }
        banner_ = line.substr(0, line.find('\n'));
        auto colon = banner_.rfind(':');
        if (banner_.rfind("listening on ", 0) == 0 && colon != std::string::npos) port_ = std::stoi(banner_.substr(colon + 1));
    }

    pid_t pid_ = -1;
    int out_ = -1;
    int port_ = 0;
    int status_ = -1;
    std::string banner_;
};

}  // namespace servertest
