#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

namespace server {

class Gateway;

// HTTP front of the gateway: POST on the gateway path, 404 elsewhere. Each
// connection has a thread of its own (up to kMaxConnections at once), each
// request kRequestDeadline to arrive and be answered, so clients that trickle
// bytes hold only their own connection; a stop ends every connection at once.
class GameServer {
public:
    static constexpr std::size_t kMaxPayload = 4u << 20;  // larger bodies are refused unread
    static constexpr std::size_t kMaxConnections = 512;
    static constexpr int kListenBacklog = 1024;
    static constexpr auto kRequestDeadline = std::chrono::seconds(10);
    static constexpr auto kIdleKeepAlive = std::chrono::seconds(5);
    static constexpr std::size_t kRequestsPerConnection = 10000;

    explicit GameServer(Gateway& gateway, std::chrono::milliseconds requestDeadline = kRequestDeadline);
    ~GameServer();

    // Binds `address`:`port` (0: any free port); the port bound, or -1 with
    // `error` set (a port another server holds is refused, never shared).
    int bind(const std::string& address, int port, std::string* error = nullptr);
    // Serves until stop(); false when it could not listen.
    bool run();
    // From any thread; open connections end within moments.
    void stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace server
