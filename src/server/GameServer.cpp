/*
 * Serves the gateway over HTTP with cpp-httplib, replacing the library's loop over a connection by
 * one that bounds the idle wait, the time of a request and the number of requests. bind() must
 * succeed before run(), which accepts connections and hands them to the worker pool;
 * process_and_close_socket() then passes each request to the routes set in the constructor, where
 * a POST body goes to Gateway::handle(). All connections watch one eventfd, which is how stop()
 * reaches them together.
 */
#include "server/GameServer.h"

#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "riddle/RemoteMethods.h"
#include "server/ConnectionStream.h"
#include "server/Gateway.h"
#include "server/WorkerPool.h"

namespace server {

namespace {

// The library's server with connections served through ConnectionStream.
class DeadlineServer : public httplib::Server {
public:
    explicit DeadlineServer(std::chrono::milliseconds requestDeadline)
        : requestDeadline_(requestDeadline), stopFd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}
    ~DeadlineServer() override {
        if (stopFd_ >= 0) ::close(stopFd_);
    }

    // Wakes every connection's wait for good.
    void signalStop() {
        // An eventfd takes exactly eight bytes, added to its counter. Nothing here reads it back,
        // so it stays readable for connections that begin waiting later too.
        const std::uint64_t one = 1;
        if (stopFd_ >= 0) (void)!::write(stopFd_, &one, sizeof one);
    }
    // The backlog the library leaves at a handful.
    bool widenBacklog(int backlog) { return ::listen(svr_sock_, backlog) == 0; }

private:
    // Runs one connection from accept to close. The library leaves the socket to this override, so
    // every way out of the loop must reach the shutdown and close below it.
    bool process_and_close_socket(socket_t sock) override {
        int on = 1;
        ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        ConnectionStream stream(sock, stopFd_);
        bool ok = true;
        for (std::size_t served = 0; served < GameServer::kRequestsPerConnection; ++served) {
            if (!stream.waitForRequest(GameServer::kIdleKeepAlive)) break;
            // The deadline starts anew here, after the idle wait, so a quiet keep-alive connection
            // does not use up its next request's time.
            stream.startRequest(requestDeadline_);
            bool closed = false;
            // Tells the library to announce the close with the final answer: with a limit of 10000
            // that is the pass where served is 9999.
            const bool last = served + 1 == GameServer::kRequestsPerConnection;
            ok = process_request(stream, last, closed, nullptr);
            if (!ok || closed) break;
        }
        ::shutdown(sock, SHUT_RDWR);
        ::close(sock);
        return ok;
    }

    std::chrono::milliseconds requestDeadline_;
    int stopFd_;
};

}  // namespace

struct GameServer::Impl {
    explicit Impl(std::chrono::milliseconds requestDeadline) : http(requestDeadline) {}
    DeadlineServer http;
};

GameServer::GameServer(Gateway& gateway, std::chrono::milliseconds requestDeadline)
    : impl_(std::make_unique<Impl>(requestDeadline)) {
    auto& http = impl_->http;
    // The library owns the queue returned here and deletes it itself.
    http.new_task_queue = [] { return new WorkerPool(kMaxConnections); };
    // Reuse of an address left in TIME_WAIT, but never a port a live server holds.
    http.set_socket_options([](socket_t sock) {
        int on = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    });
    http.set_payload_max_length(kMaxPayload);
    // The handler keeps a reference, so the gateway must outlive this server.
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

int GameServer::bind(const std::string& address, int port, std::string* error) {
    auto& http = impl_->http;
    // Cleared so that a failure which sets no errno reads "cannot bind" and not the text of some
    // earlier error.
    errno = 0;
    const int bound = port == 0 ? http.bind_to_any_port(address) : (http.bind_to_port(address, port) ? port : -1);
    if (bound < 0) {
        if (error) *error = errno == EADDRINUSE ? "the port is in use (another server is running on it)"
                            : errno             ? std::strerror(errno)
                                                : "cannot bind";
        return -1;
    }
    // The library is already listening after its bind; a second listen() on the same socket only
    // changes the backlog.
    if (!http.widenBacklog(kListenBacklog)) {
        if (error) *error = std::strerror(errno);
        return -1;
    }
    return bound;
}

bool GameServer::run() { return impl_->http.listen_after_bind(); }

void GameServer::stop() {
    impl_->http.signalStop();
    impl_->http.stop();
}

}  // namespace server
