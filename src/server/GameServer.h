#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

namespace server {

class Gateway;

// HTTP front of the gateway: POST on the gateway path, 404 elsewhere. A few
// event loops (one a core) share the connections, each waiting on all of its
// own at once; a loop answers a request only once it has all of it, and sends
// the reply as the client takes it. A client that trickles bytes or reads
// slowly therefore holds no thread, only its connection. A request has
// kRequestDeadline to arrive and its reply as long again to be taken; a
// request that runs out of time or is refused closes its connection. Each
// client address may hold kMaxConnectionsPerAddress connections; a stop ends
// every connection at once.
class GameServer {
public:
    static constexpr std::size_t kMaxPayload = 4u << 20;  // larger bodies are refused unread
    static constexpr std::size_t kMaxConnections = 16384;  // fewer when descriptors are short
    static constexpr std::size_t kMaxConnectionsPerAddress = 128;
    static constexpr int kListenBacklog = 1024;
    static constexpr auto kRequestDeadline = std::chrono::seconds(10);
    static constexpr auto kIdleKeepAlive = std::chrono::seconds(5);
    static constexpr std::size_t kRequestsPerConnection = 10000;

    explicit GameServer(Gateway& gateway, std::chrono::milliseconds requestDeadline = kRequestDeadline);
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // Binds `address`:`port` (0: any free port); the port bound, or -1 with
    // `error` set (a port another server holds is refused, never shared).
    int bind(const std::string& address, int port, std::string* error = nullptr);
    // Serves until stop(); false when it could not listen.
    bool run();
    // From any thread; open connections end within moments.
    void stop();

    // Raises the process's open-file limit to its hard limit, so connections
    // are not cut short by it; the limit now in force.
    static std::size_t raiseOpenFileLimit();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace server
