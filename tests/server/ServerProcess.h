#pragma once

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace servertest {

// tolvo-server run as a child on a free loopback port; stopped with SIGTERM.
class ServerProcess {
public:
    ServerProcess(const std::string& binary, const std::string& dataDir) {
        int out[2];
        if (::pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<std::string> args{binary, "--port", "0", "--data", dataDir};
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
        int st = 0;
        ::waitpid(pid_, &st, 0);
        pid_ = -1;
        status_ = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        return status_;
    }

private:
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
