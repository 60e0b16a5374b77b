#include "server/GameServer.h"

#include <httplib.h>

#include "riddle/RemoteMethods.h"
#include "server/Gateway.h"

namespace server {

struct GameServer::Impl {
    httplib::Server http;
};

GameServer::GameServer(Gateway& gateway) : impl_(std::make_unique<Impl>()) {
    auto& http = impl_->http;
    http.set_payload_max_length(kMaxPayload);
    // Idle keep-alive connections hold a worker and delay a stop; keep them short.
    http.set_keep_alive_timeout(1);
    http.Post(riddle::RemoteMethods::GATEWAY_PATH, [&gateway](const httplib::Request& req, httplib::Response& res) {
        auto reply = gateway.handle(req.body);
        res.status = reply.status;
        res.set_content(reply.body, reply.contentType.c_str());
    });
    http.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        res.status = 500;
        res.set_content("server error\n", "text/plain");
    });
}

GameServer::~GameServer() { stop(); }

int GameServer::bind(const std::string& address, int port) {
    if (port == 0) return impl_->http.bind_to_any_port(address);
    return impl_->http.bind_to_port(address, port) ? port : -1;
}

bool GameServer::run() { return impl_->http.listen_after_bind(); }

void GameServer::stop() { impl_->http.stop(); }

}  // namespace server
