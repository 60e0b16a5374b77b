#pragma once

#include <memory>
#include <string>

namespace server {

class Gateway;

// HTTP front of the gateway: POST on the gateway path, 404 elsewhere, a
// pool of worker threads so several calls are served at once.
class GameServer {
public:
    static constexpr std::size_t kMaxPayload = 4u << 20;  // larger bodies are refused unread

    explicit GameServer(Gateway& gateway);
    ~GameServer();

    // Binds `address`:`port` (0: any free port); the port bound, or -1.
    int bind(const std::string& address, int port);
    // Serves until stop(); false when it could not listen.
    bool run();
    // From any thread.
    void stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace server
