#include "server/GameServer.h"

#include <httplib.h>
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "riddle/RemoteMethods.h"
#include "server/Gateway.h"
#include "server/RequestFraming.h"
#include "server/RequestStream.h"
#include "server/WorkerPool.h"

namespace server {

namespace {

using Clock = std::chrono::steady_clock;

// Keys of what the loop waits on; connections count up from kFirstConnection.
constexpr std::uint64_t kListenKey = 0, kStopKey = 1, kWakeKey = 2, kFirstConnection = 3;
constexpr auto kSweepInterval = std::chrono::milliseconds(25);
// Out of descriptors: accepting rests a moment instead of spinning.
constexpr auto kAcceptPause = std::chrono::milliseconds(100);
constexpr std::size_t kReservedDescriptors = 64;  // the database, logs, the loop's own
constexpr std::size_t kReadChunk = 64u << 10;
constexpr int kAcceptsPerWake = 256;
constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";

// The library's request reading and routing, one whole request at a time.
class Router : public httplib::Server {
public:
    bool serve(RequestStream& stream, bool last, bool& closed) { return process_request(stream, last, closed, nullptr); }
};

std::string plainReply(int status, const char* reason, const char* text) {
    const std::string body = std::string(text) + "\n";
    return "HTTP/1.1 " + std::to_string(status) + " " + reason +
           "\r\nContent-Type: text/plain\r\nConnection: close\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\n\r\n" + body;
}

// The answer to a request refused before it reached a worker.
std::string refusalReply(int status) {
    switch (status) {
        case 400: return plainReply(400, "Bad Request", "bad request");
        case 408: return plainReply(408, "Request Timeout", "the request took too long to arrive");
        case 411: return plainReply(411, "Length Required", "send the body with a Content-Length");
        case 413: return plainReply(413, "Payload Too Large", "request too large");
        case 431: return plainReply(431, "Request Header Fields Too Large", "request header too large");
        default: return plainReply(503, "Service Unavailable", "too many connections from this address");
    }
}

// "HTTP/1.1 200 OK..." -> 200; 0 when it is not a status line.
int statusOf(std::string_view reply) {
    if (reply.size() < 12 || reply.substr(0, 5) != "HTTP/") return 0;
    const auto space = reply.find(' ');
    if (space == std::string_view::npos || space + 4 > reply.size()) return 0;
    int status = 0;
    for (char c : reply.substr(space + 1, 3)) {
        if (c < '0' || c > '9') return 0;
        status = status * 10 + (c - '0');
    }
    return status;
}

RequestStream::Peer peerOf(const sockaddr_storage& addr) {
    RequestStream::Peer p;
    char text[INET6_ADDRSTRLEN] = {};
    if (addr.ss_family == AF_INET) {
        const auto& a = reinterpret_cast<const sockaddr_in&>(addr);
        inet_ntop(AF_INET, &a.sin_addr, text, sizeof text);
        p.port = ntohs(a.sin_port);
    } else if (addr.ss_family == AF_INET6) {
        const auto& a = reinterpret_cast<const sockaddr_in6&>(addr);
        inet_ntop(AF_INET6, &a.sin6_addr, text, sizeof text);
        p.port = ntohs(a.sin6_port);
    }
    p.ip = text;
    return p;
}

std::size_t workerCount() { return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 4, 32); }

}  // namespace

struct GameServer::Impl {
    enum class Phase { Idle, Reading, Handling, Writing };
    struct Connection {
        int fd = -1;
        RequestStream::Peer remote, local;
        Phase phase = Phase::Idle;
        Clock::time_point deadline;  // of the phase: idle, arriving or being taken
        std::uint32_t events = 0;    // what epoll watches for it
        std::string in;              // read, not yet handed to a worker
        std::size_t scanned = 0;
        bool continueSent = false;
        bool ended = false;  // the client sent all it will send
        bool broken = false;  // failed while a worker had its request
        std::string out;
        std::size_t sent = 0;
        bool closeAfter = false;
        std::size_t served = 0;
    };
    // A worker's reply to a connection's request, as far as the worker could send it.
    struct Answer {
        std::uint64_t key = 0;
        std::string reply;
        std::size_t sent = 0;
        bool close = false;
        bool failed = false;
    };

    explicit Impl(std::chrono::milliseconds deadline)
        : requestDeadline(deadline),
          stopFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
          wakeFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
          readBuffer(kReadChunk) {}
    ~Impl() {
        for (int fd : {listenFd, stopFd, wakeFd})
            if (fd >= 0) ::close(fd);
    }

    bool serve();
    void watch(int fd, std::uint64_t key, std::uint32_t events, int op) const {
        epoll_event e{};
        e.events = events;
        e.data.u64 = key;
        ::epoll_ctl(epollFd, op, fd, &e);
    }
    void watchListening(bool on);
    void setEvents(std::uint64_t key, Connection& c, std::uint32_t events);
    void acceptAll(Clock::time_point now);
    void onEvent(std::uint64_t key, std::uint32_t events);
    void readFrom(std::uint64_t key, Connection& c);
    void frame(std::uint64_t key, Connection& c);
    void hand(std::uint64_t key, Connection& c, std::size_t size);
    void answer(std::uint64_t key, Connection& c, std::string reply, std::size_t sent, bool close);
    void writeTo(std::uint64_t key, Connection& c);
    void takeAnswers();
    void sweep(Clock::time_point now);
    void closeConnection(std::uint64_t key);
    // At a stop: every connection ends at once.
    void endAll();

    Router http;
    const std::chrono::milliseconds requestDeadline;
    int listenFd = -1;
    int epollFd = -1;
    const int stopFd;
    const int wakeFd;
    std::vector<char> readBuffer;

    std::unordered_map<std::uint64_t, Connection> connections;
    std::unordered_map<std::string, std::size_t> perAddress;
    std::uint64_t nextKey = kFirstConnection;
    std::size_t maxConnections = kMaxConnections;
    bool listening = false;
    Clock::time_point acceptPausedUntil{};

    std::unique_ptr<WorkerPool> workers;
    std::mutex answersMutex;
    std::vector<Answer> answers;
};

void GameServer::Impl::watchListening(bool on) {
    if (on == listening) return;
    listening = on;
    watch(listenFd, kListenKey, EPOLLIN, on ? EPOLL_CTL_ADD : EPOLL_CTL_DEL);
}

void GameServer::Impl::setEvents(std::uint64_t key, Connection& c, std::uint32_t events) {
    if (c.events == events) return;
    c.events = events;
    watch(c.fd, key, events, EPOLL_CTL_MOD);
}

void GameServer::Impl::acceptAll(Clock::time_point now) {
    for (int i = 0; i < kAcceptsPerWake; ++i) {
        sockaddr_storage addr{};
        socklen_t len = sizeof addr;
        const int fd = ::accept4(listenFd, reinterpret_cast<sockaddr*>(&addr), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                watchListening(false);
                acceptPausedUntil = now + kAcceptPause;
            }
            return;
        }
        auto remote = peerOf(addr);
        auto& count = perAddress[remote.ip];
        if (count >= kMaxConnectionsPerAddress) {
            const auto busy = refusalReply(503);
            (void)!::send(fd, busy.data(), busy.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
            ::close(fd);
            continue;
        }
        ++count;
        int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        sockaddr_storage local{};
        socklen_t localLen = sizeof local;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLen);

        const auto key = nextKey++;
        auto& c = connections[key];
        c.fd = fd;
        c.remote = std::move(remote);
        c.local = peerOf(local);
        c.deadline = now + kIdleKeepAlive;
        c.events = EPOLLIN | EPOLLRDHUP;
        watch(fd, key, c.events, EPOLL_CTL_ADD);
        if (connections.size() >= maxConnections) {
            watchListening(false);
            return;
        }
    }
}

void GameServer::Impl::onEvent(std::uint64_t key, std::uint32_t events) {
    const auto it = connections.find(key);
    if (it == connections.end()) return;
    auto& c = it->second;
    switch (c.phase) {
        case Phase::Handling:
            // The worker has watched it again: its answer is in already.
            if (events & EPOLLIN) {
                takeAnswers();
                if (const auto again = connections.find(key); again != connections.end() && again->second.phase != Phase::Handling)
                    onEvent(key, events);
                return;
            }
            // A broken connection. Its worker may still send on it, so it is closed once the
            // reply is back, and not watched meanwhile.
            c.broken = true;
            watch(c.fd, key, 0, EPOLL_CTL_DEL);
            return;
        case Phase::Writing:
            writeTo(key, c);
            return;
        case Phase::Idle:
        case Phase::Reading:
            if (events & (EPOLLIN | EPOLLRDHUP | EPOLLHUP | EPOLLERR)) readFrom(key, c);
            return;
    }
}

void GameServer::Impl::readFrom(std::uint64_t key, Connection& c) {
    // Enough for the largest request there may be; the framing refuses beyond it.
    constexpr std::size_t kMostKept = RequestFraming::kMaxHeaderBytes + kMaxPayload + kReadChunk;
    while (c.in.size() < kMostKept) {
        const ssize_t n = ::recv(c.fd, readBuffer.data(), readBuffer.size(), MSG_DONTWAIT);
        if (n > 0) {
            if (c.phase == Phase::Idle) {
                c.phase = Phase::Reading;
                c.deadline = Clock::now() + requestDeadline;
            }
            c.in.append(readBuffer.data(), static_cast<std::size_t>(n));
            continue;
        }
        if (n == 0) {
            c.ended = true;
            break;
        }
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) break;
        closeConnection(key);
        return;
    }
    frame(key, c);
}

void GameServer::Impl::frame(std::uint64_t key, Connection& c) {
    const auto f = RequestFraming::of(c.in, kMaxPayload, c.scanned);
    switch (f.state) {
        case RequestFraming::State::Refused:
            answer(key, c, refusalReply(f.status), 0, true);
            return;
        case RequestFraming::State::Complete:
            hand(key, c, f.size);
            return;
        case RequestFraming::State::Incomplete:
            if (c.ended) {
                closeConnection(key);  // it went before its request was whole
                return;
            }
            if (f.headerDone && f.expectsContinue && !c.continueSent) {
                c.continueSent = true;
                (void)!::send(c.fd, kContinue.data(), kContinue.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
            }
            return;
    }
}

void GameServer::Impl::hand(std::uint64_t key, Connection& c, std::size_t size) {
    std::string request = c.in.substr(0, size);
    c.in.erase(0, size);
    c.scanned = 0;
    c.continueSent = false;
    c.phase = Phase::Handling;
    setEvents(key, c, 0);
    const bool last = ++c.served >= kRequestsPerConnection || c.ended;
    // The worker sends what the socket takes at once, so big replies leave from many threads;
    // the loop keeps the descriptor open until the answer is back.
    workers->enqueue([this, key, fd = c.fd, last, request = std::move(request), remote = c.remote, local = c.local] {
        RequestStream stream(request, remote, local);
        bool closed = false;
        const bool ok = http.serve(stream, last, closed);
        auto reply = std::move(stream.reply());
        // The loop sent its own "100 Continue" when the client waited for one.
        if (std::string_view(reply).starts_with(kContinue)) reply.erase(0, kContinue.size());
        // Refused requests end their connection too, so a bad client starts afresh or goes.
        const bool close = !ok || closed || last || statusOf(reply) >= 400;
        std::size_t sent = 0;
        bool failed = false;
        while (sent < reply.size()) {
            const ssize_t n = ::send(fd, reply.data() + sent, reply.size() - sent, MSG_DONTWAIT | MSG_NOSIGNAL);
            if (n > 0) {
                sent += static_cast<std::size_t>(n);
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            failed = !(n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK));
            break;
        }
        const bool kept = sent == reply.size() && !close && !failed;
        {
            std::lock_guard lock(answersMutex);
            answers.push_back({key, std::move(reply), sent, close, failed});
        }
        // A kept connection is watched again at once, so the client's next request is not held
        // up until the loop has taken this answer (it takes it first when that request comes).
        if (kept) watch(fd, key, EPOLLIN | EPOLLRDHUP, EPOLL_CTL_MOD);
        const std::uint64_t one = 1;
        (void)!::write(wakeFd, &one, sizeof one);
    });
}

void GameServer::Impl::takeAnswers() {
    std::uint64_t count = 0;
    (void)!::read(wakeFd, &count, sizeof count);
    std::vector<Answer> ready;
    {
        std::lock_guard lock(answersMutex);
        ready.swap(answers);
    }
    for (auto& a : ready) {
        const auto it = connections.find(a.key);
        if (it == connections.end()) continue;
        if (a.failed || it->second.broken) {
            closeConnection(a.key);
            continue;
        }
        answer(a.key, it->second, std::move(a.reply), a.sent, a.close);
    }
}

void GameServer::Impl::answer(std::uint64_t key, Connection& c, std::string reply, std::size_t sent, bool close) {
    c.out = std::move(reply);
    c.sent = sent;
    c.closeAfter = c.closeAfter || close || c.out.empty();
    c.phase = Phase::Writing;
    c.deadline = Clock::now() + requestDeadline;
    writeTo(key, c);
}

void GameServer::Impl::writeTo(std::uint64_t key, Connection& c) {
    while (c.sent < c.out.size()) {
        const ssize_t n = ::send(c.fd, c.out.data() + c.sent, c.out.size() - c.sent, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n > 0) {
            c.sent += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            setEvents(key, c, EPOLLOUT);
            return;
        }
        closeConnection(key);
        return;
    }
    if (c.closeAfter) {
        closeConnection(key);
        return;
    }
    std::string().swap(c.out);
    c.phase = Phase::Idle;
    c.deadline = Clock::now() + kIdleKeepAlive;
    setEvents(key, c, EPOLLIN | EPOLLRDHUP);
    if (!c.in.empty()) {
        // The client sent its next request with the last one.
        c.phase = Phase::Reading;
        c.deadline = Clock::now() + requestDeadline;
        frame(key, c);
    }
}

void GameServer::Impl::sweep(Clock::time_point now) {
    std::vector<std::uint64_t> late;
    for (const auto& [key, c] : connections)
        if (c.phase != Phase::Handling && now >= c.deadline) late.push_back(key);
    for (auto key : late) {
        auto& c = connections.at(key);
        if (c.phase == Phase::Reading)
            answer(key, c, refusalReply(408), 0, true);
        else
            closeConnection(key);  // idle too long, or its reply not taken in time
    }
    if (!listening && now >= acceptPausedUntil && connections.size() < maxConnections) watchListening(true);
}

void GameServer::Impl::closeConnection(std::uint64_t key) {
    const auto it = connections.find(key);
    if (it == connections.end()) return;
    const int fd = it->second.fd;
    // What the client still sent is read off first, so it gets an orderly end, not a reset.
    char sink[4096];
    for (int i = 0; i < 16 && ::recv(fd, sink, sizeof sink, MSG_DONTWAIT) > 0; ++i) {
    }
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
    if (const auto a = perAddress.find(it->second.remote.ip); a != perAddress.end() && --a->second == 0) perAddress.erase(a);
    connections.erase(it);
    if (!listening && Clock::now() >= acceptPausedUntil && connections.size() < maxConnections) watchListening(true);
}

void GameServer::Impl::endAll() {
    std::vector<std::uint64_t> keys;
    for (const auto& [key, c] : connections) {
        if (c.phase == Phase::Handling)
            ::shutdown(c.fd, SHUT_RDWR);  // closed once its worker is done with it
        else
            keys.push_back(key);
    }
    for (auto key : keys) closeConnection(key);
}

bool GameServer::Impl::serve() {
    if (listenFd < 0 || stopFd < 0 || wakeFd < 0) return false;
    epollFd = ::epoll_create1(EPOLL_CLOEXEC);
    if (epollFd < 0) return false;
    const std::size_t files = raiseOpenFileLimit();
    maxConnections = std::min(kMaxConnections, files > 2 * kReservedDescriptors ? files - kReservedDescriptors : files / 2);
    watch(stopFd, kStopKey, EPOLLIN, EPOLL_CTL_ADD);
    watch(wakeFd, kWakeKey, EPOLLIN, EPOLL_CTL_ADD);
    watchListening(true);
    workers = std::make_unique<WorkerPool>(workerCount());

    std::vector<epoll_event> events(512);
    auto lastSweep = Clock::now();
    bool stopping = false;
    while (!stopping) {
        const int n = ::epoll_wait(epollFd, events.data(), static_cast<int>(events.size()),
                                   static_cast<int>(kSweepInterval.count()));
        if (n < 0 && errno != EINTR) break;
        const auto now = Clock::now();
        for (int i = 0; i < n && !stopping; ++i) {
            const auto key = events[static_cast<std::size_t>(i)].data.u64;
            if (key == kStopKey)
                stopping = true;
            else if (key == kListenKey)
                acceptAll(now);
            else if (key == kWakeKey)
                takeAnswers();
            else
                onEvent(key, events[static_cast<std::size_t>(i)].events);
        }
        if (now - lastSweep >= kSweepInterval) {
            sweep(now);
            lastSweep = now;
        }
    }
    endAll();
    watchListening(false);
    workers->shutdown();  // requests being answered finish; their replies go nowhere
    workers.reset();
    for (const auto& [key, c] : connections) ::close(c.fd);
    connections.clear();
    perAddress.clear();
    answers.clear();
    ::close(epollFd);
    epollFd = -1;
    return true;
}

GameServer::GameServer(Gateway& gateway, std::chrono::milliseconds requestDeadline)
    : impl_(std::make_unique<Impl>(requestDeadline)) {
    auto& http = impl_->http;
    http.set_payload_max_length(kMaxPayload);
    // The Keep-Alive header tells what the loop does.
    http.set_keep_alive_max_count(kRequestsPerConnection);
    http.set_keep_alive_timeout(std::chrono::duration_cast<std::chrono::seconds>(kIdleKeepAlive).count());
    http.Post(riddle::RemoteMethods::GATEWAY_PATH, [&gateway](const httplib::Request& req, httplib::Response& res) {
        auto reply = gateway.handle(req.body);
        res.status = reply.status;
        res.set_content(reply.body, reply.contentType.c_str());
    });
    http.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        res.status = 500;
        res.set_content("server error\n", "text/plain");
    });
    // A refused request ends its connection; the reply says so.
    http.set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
        res.set_header("Connection", "close");
        return httplib::Server::HandlerResponse::Unhandled;
    }));
}

GameServer::~GameServer() { stop(); }

int GameServer::bind(const std::string& address, int port, std::string* error) {
    auto& impl = *impl_;
    if (impl.listenFd >= 0) {
        ::close(impl.listenFd);
        impl.listenFd = -1;
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (const int rc = ::getaddrinfo(address.c_str(), std::to_string(port).c_str(), &hints, &found); rc != 0) {
        if (error) *error = ::gai_strerror(rc);
        return -1;
    }
    int failure = 0;
    for (auto* a = found; a && impl.listenFd < 0; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) {
            failure = errno;
            continue;
        }
        // Reuse of an address left in TIME_WAIT, but never a port a live server holds.
        int on = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        if (::bind(fd, a->ai_addr, a->ai_addrlen) == 0 && ::listen(fd, kListenBacklog) == 0) {
            impl.listenFd = fd;
        } else {
            failure = errno;
            ::close(fd);
        }
    }
    ::freeaddrinfo(found);
    if (impl.listenFd < 0) {
        if (error) *error = failure == EADDRINUSE ? "the port is in use (another server is running on it)"
                            : failure             ? std::strerror(failure)
                                                  : "cannot bind";
        return -1;
    }
    sockaddr_storage bound{};
    socklen_t len = sizeof bound;
    ::getsockname(impl.listenFd, reinterpret_cast<sockaddr*>(&bound), &len);
    return peerOf(bound).port;
}

bool GameServer::run() { return impl_->serve(); }

void GameServer::stop() {
    const std::uint64_t one = 1;
    if (impl_->stopFd >= 0) (void)!::write(impl_->stopFd, &one, sizeof one);
}

std::size_t GameServer::raiseOpenFileLimit() {
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) != 0) return 1024;
    // An unlimited hard limit still has the kernel's ceiling; this is plenty.
    const rlim_t wanted = files.rlim_max == RLIM_INFINITY ? rlim_t{1} << 20 : files.rlim_max;
    if (files.rlim_cur < wanted) {
        rlimit raised{wanted, files.rlim_max};
        if (::setrlimit(RLIMIT_NOFILE, &raised) == 0) files.rlim_cur = wanted;
    }
    return files.rlim_cur == RLIM_INFINITY ? std::size_t{1} << 20 : static_cast<std::size_t>(files.rlim_cur);
}

}  // namespace server
