#pragma once

#include <httplib.h>

#include <chrono>
#include <cstddef>

namespace server {

// One client connection as the HTTP library reads and writes it, held to a
// deadline: every read and write waits at most until the current request's
// deadline, and none waits once the stop descriptor becomes readable. A client
// that sends a request a byte at a time therefore costs at most one deadline.
class ConnectionStream : public httplib::Stream {
public:
    using Clock = std::chrono::steady_clock;

    ConnectionStream(int sock, int stopFd) : sock_(sock), stopFd_(stopFd) {}

    // Waits until the next request's first bytes are there; false when the
    // connection stayed idle for `idle`, was closed, or the server stops.
    bool waitForRequest(std::chrono::milliseconds idle);
    // The time the request now starting (its reading, handling and reply) may take.
    void startRequest(std::chrono::milliseconds limit) { deadline_ = Clock::now() + limit; }

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    int socket() const override { return sock_; }

private:
    // Waits for `events` on the socket until `until`; false on timeout or stop.
    bool wait(short events, Clock::time_point until) const;
    // Fills the buffer with what the socket has; false at the end or on an error.
    bool fill();

    int sock_;
    int stopFd_;
    Clock::time_point deadline_ = Clock::now();
    char buffer_[16384];
    std::size_t begin_ = 0, end_ = 0;
};

}  // namespace server
