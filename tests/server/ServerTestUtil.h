#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

// Helpers shared by the server suites.
namespace servertest {

// A fresh folder under the system's temporary folder, removed afterwards.
class TempDir {
public:
    TempDir() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() / ("tolvo-server-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A TCP connection to the server on loopback `port`, from the loopback
// address `source` (any of 127.0.0.0/8 stands for another client); -1 on failure.
inline int connectTo(int port, const std::string& source = "127.0.0.1") {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    ::inet_pton(AF_INET, source.c_str(), &from.sin_addr);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    if (::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
        ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Opens a connection to the server on `port` and sends half a request; -1 on failure.
inline int openPartialRequest(int port, const std::string& source = "127.0.0.1") {
    const int fd = connectTo(port, source);
    if (fd < 0) return -1;
    const char part[] = "POST /php/fgateway.php HTTP/1.1\r\nHost: x\r\n";
    ::send(fd, part, sizeof part - 1, MSG_NOSIGNAL);
    return fd;
}

// Connections that send their request headers a byte at a time, every
// `pace`, and never finish them; spread over `perAddress` connections a
// loopback address from 127.0.0.2 on (0: all from 127.0.0.1).
class Tricklers {
public:
    Tricklers(int port, int count, int perAddress = 0, std::chrono::milliseconds pace = std::chrono::milliseconds(200)) {
        for (int i = 0; i < count; ++i) {
            const int n = perAddress > 0 ? 2 + i / perAddress : 1;
            const std::string source = "127.0." + std::to_string(n / 256) + "." + std::to_string(n % 256);
            if (int fd = openPartialRequest(port, source); fd >= 0) fds_.push_back(fd);
        }
        thread_ = std::thread([this, pace] {
            const std::string header = "X-Slow: yes\r\n";
            for (std::size_t k = 0; !stop_; ++k) {
                for (int fd : fds_) ::send(fd, &header[k % header.size()], 1, MSG_NOSIGNAL | MSG_DONTWAIT);
                std::this_thread::sleep_for(pace);
            }
        });
    }
    ~Tricklers() {
        stop_ = true;
        thread_.join();
        for (int fd : fds_) ::close(fd);
    }
    Tricklers(const Tricklers&) = delete;
    Tricklers& operator=(const Tricklers&) = delete;
    std::size_t count() const { return fds_.size(); }

private:
    std::vector<int> fds_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// A valid plain drawing of about `bytes` bytes: one stroke of points that
// follow from `seed`, so drawings of other seeds differ.
inline std::string bigDrawing(std::size_t bytes, unsigned seed) {
    std::string out = "0A0,0";
    std::uint32_t state = seed * 2654435761u + 1;
    while (out.size() < bytes) {
        state = state * 1664525u + 1013904223u;
        out.append(":")
            .append(std::to_string(static_cast<int>(state >> 8) % 400 - 200))
            .append(",")
            .append(std::to_string(static_cast<int>(state >> 20) % 400 - 200));
    }
    return out;
}

// A publish document in the game's own text form.
inline std::string publishDocument(const std::string& category, const std::string& subcategory, const std::string& solution,
                                   const std::string& language, const std::string& drawing) {
    return "<tolvo>\n  <category>" + category + "</category>\n  <subcategory>" + subcategory + "</subcategory>\n  <solution>" +
           solution + "</solution>\n  <language>" + language + "</language>\n  <drawing>" + drawing + "</drawing>\n</tolvo>";
}

}  // namespace servertest
