/*
 * Accepts TCP connections on the thread that calls run() and deals them in turn to a set of epoll
 * loops, each on its own thread. A loop gathers bytes until a request is whole, has the httplib
 * router answer it on that same thread, then sends the reply without blocking; from there the
 * connection goes idle, continues with bytes already read, or closes. The accepting thread and the
 * loops share the router, the connection counts and one stop eventfd. bind() has to succeed before
 * run(), and stop() ends both sides.
 */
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
#include <array>
#include <atomic>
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

namespace server {

namespace {

using Clock = std::chrono::steady_clock;

// Keys of what a loop waits on; connections count up from kFirstConnection.
constexpr std::uint64_t kListenKey = 0, kStopKey = 1, kInboxKey = 2, kFirstConnection = 3;
// Also the longest wait in epoll, so deadlines are looked at even when no socket stirs; a timeout
// may fire some tens of milliseconds after it is due.
constexpr auto kSweepInterval = std::chrono::milliseconds(25);
// Out of descriptors: accepting rests a moment instead of spinning.
constexpr auto kAcceptPause = std::chrono::milliseconds(100);
constexpr std::size_t kReservedDescriptors = 64;  // the database, logs, the loop's own
constexpr std::size_t kReadChunk = 64u << 10;
// Ends a long burst of accepts so the accepting thread gets back to its wait and sees a stop. The
// listening socket is level-triggered, so what is left in the backlog is reported again.
constexpr int kAcceptsPerWake = 256;
// Requests of one connection answered in a row before the others of its loop get a turn.
constexpr int kRequestsPerTurn = 16;
constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";

// The library's request reading and routing, one whole request at a time.
class Router : public httplib::Server {
public:
    // process_request is protected in httplib; the subclass opens it up so that a loop can hand
    // over a single request without the library's own listening and threads.
    bool serve(RequestStream& stream, bool last, bool& closed) { return process_request(stream, last, closed, nullptr); }
};

std::string plainReply(int status, const char* reason, const char* text) {
    // The newline is added before the length is taken: "bad request" is 11 characters and goes out
    // with Content-Length 12.
    const std::string body = std::string(text) + "\n";
    return "HTTP/1.1 " + std::to_string(status) + " " + reason +
           "\r\nContent-Type: text/plain\r\nConnection: close\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\n\r\n" + body;
}

// The answer to a request refused before it reached a worker.
std::string refusalReply(int status) {
    // acceptAll passes 503 and sweep passes 408; proceed passes whatever status the framing gave.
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
    // In "HTTP/1.1 200 OK" the space is at 8, so 8 + 4 = 12 characters must be there, and the
    // digits build up 2, 20, 200. An empty or cut-off reply gives 0, which proceed does not take
    // for an error status.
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
    // For a family other than IPv4 and IPv6 the ip stays empty. The text form matters beyond
    // display: it is the key under which admit and release count the client.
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

// hardware_concurrency() may return 0 when the number is unknown; the clamp then gives 2 loops,
// and 64 cores give 32.
std::size_t loopCount() { return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 2, 32); }

// What the loops share: the routing, the stop, the counts per address.
struct Shared {
    explicit Shared(std::chrono::milliseconds deadline)
        : requestDeadline(deadline), stopFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}
    ~Shared() {
        if (stopFd >= 0) ::close(stopFd);
    }
    Shared(const Shared&) = delete;
    Shared& operator=(const Shared&) = delete;

    // Counts a connection of `ip` in; false when the address holds its share already.
    bool admit(const std::string& ip) {
        // Called from the accepting thread alone, so its check of `open` against the maximum
        // cannot be overtaken by another admission. Each success needs one release() later, which
        // closeConnection makes.
        std::lock_guard lock(addressMutex);
        auto& count = perAddress[ip];
        if (count >= GameServer::kMaxConnectionsPerAddress) return false;
        ++count;
        ++open;
        return true;
    }
    void release(const std::string& ip) {
        std::lock_guard lock(addressMutex);
        // An entry goes when its count reaches zero, so the map holds addresses with open
        // connections and does not grow with every address ever seen.
        if (const auto a = perAddress.find(ip); a != perAddress.end() && --a->second == 0) perAddress.erase(a);
        --open;
    }

    Router http;
    const std::chrono::milliseconds requestDeadline;
    // stop() writes to it and nobody reads it, so it stays readable: one write wakes the accepting
    // thread and all the loops, and a run() begun after stop() ends at once.
    const int stopFd;
    // Atomic because the accepting thread reads it without addressMutex while the loops lower it.
    std::atomic<std::size_t> open{0};
    std::mutex addressMutex;
    std::unordered_map<std::string, std::size_t> perAddress;
};

void watch(int epollFd, int fd, std::uint64_t key, std::uint32_t events, int op) {
    epoll_event e{};
    e.events = events;
    // The key comes back with each event instead of the descriptor, since the kernel hands out a
    // closed descriptor's number again while keys keep counting up.
    e.data.u64 = key;
    ::epoll_ctl(epollFd, op, fd, &e);
}

// One thread's share of the connections: it waits on all of them at once,
// gathers each request whole, answers it and sends the reply itself.
class Loop {
public:
    // The descriptor is a plain int whose ownership moves with adopt(): from then on the loop has
    // to close it.
    struct Arrival {
        int fd = -1;
        RequestStream::Peer remote, local;
    };

    explicit Loop(Shared& server)
        : server_(server), epollFd_(::epoll_create1(EPOLL_CLOEXEC)), inboxFd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
          readBuffer_(kReadChunk) {}
    ~Loop() {
        for (const auto& a : inbox_) ::close(a.fd);  // came as the server stopped
        for (int fd : {epollFd_, inboxFd_})
            if (fd >= 0) ::close(fd);
    }
    Loop(const Loop&) = delete;
    Loop& operator=(const Loop&) = delete;

    // From the accepting thread: a new connection for this loop.
    void adopt(Arrival a) {
        {
            std::lock_guard lock(inboxMutex_);
            inbox_.push_back(std::move(a));
        }
        // Signalled after the push, so a loop woken by it finds the arrival already in the inbox.
        const std::uint64_t one = 1;
        (void)!::write(inboxFd_, &one, sizeof one);
    }
    // Serves until the server stops, then ends every connection.
    void run();

private:
    enum class Phase { Idle, Reading, Writing };
    struct Connection {
        int fd = -1;
        RequestStream::Peer remote, local;
        Phase phase = Phase::Idle;
        Clock::time_point deadline;  // of the phase: idle, arriving or being taken
        std::uint32_t events = 0;    // what epoll watches for it
        std::string in;              // read, not yet answered
        // Kept between calls of RequestFraming::of for the request at the front of `in`; back to 0
        // once that request is cut off.
        std::size_t scanned = 0;
        bool continueSent = false;
        bool ended = false;  // the client sent all it will send
        std::string out;
        std::size_t sent = 0;
        bool closeAfter = false;
        std::size_t served = 0;
    };
    // After Closed the Connection has left the map and the caller's reference to it is dead; only
    // Done allows going on with it.
    enum class Flushed { Done, Waiting, Closed };

    void setEvents(std::uint64_t key, Connection& c, std::uint32_t events);
    void takeArrivals(Clock::time_point now);
    void onEvent(std::uint64_t key);
    void readFrom(std::uint64_t key, Connection& c);
    void proceed(std::uint64_t key, Connection& c);
    void answer(std::uint64_t key, Connection& c, std::string reply, bool close);
    Flushed flush(std::uint64_t key, Connection& c);
    void sweep(Clock::time_point now);
    void closeConnection(std::uint64_t key);

    Shared& server_;
    const int epollFd_;
    const int inboxFd_;
    std::mutex inboxMutex_;
    std::vector<Arrival> inbox_;
    // An unordered_map keeps references to its elements valid while others come and go, so methods
    // may hold a Connection& until closeConnection erases that very entry.
    std::unordered_map<std::uint64_t, Connection> connections_;
    std::uint64_t nextKey_ = kFirstConnection;
    std::vector<std::uint64_t> ready_;  // with whole requests still waiting for their turn
    std::vector<char> readBuffer_;
};

void Loop::setEvents(std::uint64_t key, Connection& c, std::uint32_t events) {
    // Saves the system call in the usual case, where a reply leaves at once and the connection was
    // watched for input all along.
    if (c.events == events) return;
    c.events = events;
    watch(epollFd_, c.fd, key, events, EPOLL_CTL_MOD);
}

void Loop::takeArrivals(Clock::time_point now) {
    // The signal is cleared before the inbox is emptied. An arrival pushed in between is taken now
    // and merely causes one empty wake later; the other way round its signal could be wiped while
    // it still sat in the inbox.
    std::uint64_t count = 0;
    (void)!::read(inboxFd_, &count, sizeof count);
    std::vector<Arrival> arrived;
    {
        std::lock_guard lock(inboxMutex_);
        arrived.swap(inbox_);
    }
    for (auto& a : arrived) {
        const auto key = nextKey_++;
        auto& c = connections_[key];
        c.fd = a.fd;
        c.remote = std::move(a.remote);
        c.local = std::move(a.local);
        // A new connection counts as idle, so it has the keep-alive time to send its first byte.
        c.deadline = now + GameServer::kIdleKeepAlive;
        c.events = EPOLLIN | EPOLLRDHUP;
        watch(epollFd_, c.fd, key, c.events, EPOLL_CTL_ADD);
    }
}

void Loop::onEvent(std::uint64_t key) {
    const auto it = connections_.find(key);
    if (it == connections_.end()) return;
    auto& c = it->second;
    // While a reply waits for room only EPOLLOUT is watched and nothing is read, so a client that
    // does not take its replies cannot pile up requests in `in`.
    if (c.phase == Phase::Writing) {
        if (flush(key, c) == Flushed::Done) proceed(key, c);
        return;
    }
    readFrom(key, c);
}

void Loop::readFrom(std::uint64_t key, Connection& c) {
    // Enough for the largest request there may be; the framing refuses beyond it.
    constexpr std::size_t kMostKept = RequestFraming::kMaxHeaderBytes + GameServer::kMaxPayload + kReadChunk;
    while (c.in.size() < kMostKept) {
        const ssize_t n = ::recv(c.fd, readBuffer_.data(), readBuffer_.size(), MSG_DONTWAIT);
        if (n > 0) {
            // The deadline is set by the first byte of a request and not moved by later ones, so
            // sending a byte now and then does not extend it.
            if (c.phase == Phase::Idle) {
                c.phase = Phase::Reading;
                c.deadline = Clock::now() + server_.requestDeadline;
            }
            c.in.append(readBuffer_.data(), static_cast<std::size_t>(n));
            continue;
        }
        // The client closed its sending side but may still wait for an answer to a whole request,
        // so the buffer goes through proceed() instead of the connection being closed here.
        if (n == 0) {
            c.ended = true;
            break;
        }
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) break;
        closeConnection(key);
        return;
    }
    proceed(key, c);
}

// Answers the whole requests `c` has sent, a few in a row, as long as their replies leave at once.
void Loop::proceed(std::uint64_t key, Connection& c) {
    for (int turn = 0;; ++turn) {
        if (c.in.empty() && !c.ended) return;
        // The remaining requests are already out of the socket, so epoll would not report them;
        // ready_ makes run() come back for them.
        if (turn == kRequestsPerTurn) {
            ready_.push_back(key);
            return;
        }
        const auto f = RequestFraming::of(c.in, GameServer::kMaxPayload, c.scanned);
        if (f.state == RequestFraming::State::Refused) {
            answer(key, c, refusalReply(f.status), true);
            return;
        }
        if (f.state == RequestFraming::State::Incomplete) {
            if (c.ended) {
                closeConnection(key);  // it went before its request was whole
            } else if (f.headerDone && f.expectsContinue && !c.continueSent) {
                c.continueSent = true;
                (void)!::send(c.fd, kContinue.data(), kContinue.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
            }
            return;
        }
        // Cut out of the buffer before it is served, so `in` starts with the next request by the
        // time flush() looks whether there is one.
        const std::string request = c.in.substr(0, f.size);
        c.in.erase(0, f.size);
        // Both values belong to the request just removed; the next one starts afresh.
        c.scanned = 0;
        c.continueSent = false;
        // Counted before the comparison, so with a limit of 10000 the 10000th request is itself
        // marked as the last.
        const bool last = ++c.served >= GameServer::kRequestsPerConnection || c.ended;
        RequestStream stream(request, c.remote, c.local);
        bool closed = false;
        const bool ok = server_.http.serve(stream, last, closed);
        auto reply = std::move(stream.reply());
        // The loop sent its own "100 Continue" when the client waited for one.
        if (std::string_view(reply).starts_with(kContinue)) reply.erase(0, kContinue.size());
        // Refused requests end their connection too, so a bad client starts afresh or goes.
        const bool close = !ok || closed || last || statusOf(reply) >= 400;
        c.out = std::move(reply);
        c.sent = 0;
        // An empty reply leaves the client nothing to receive, so the connection ends.
        c.closeAfter = close || c.out.empty();
        // Waiting resumes through onEvent once the socket has room again; after Closed `c` must
        // not be touched.
        if (flush(key, c) != Flushed::Done) return;
    }
}

void Loop::answer(std::uint64_t key, Connection& c, std::string reply, bool close) {
    c.out = std::move(reply);
    c.sent = 0;
    c.closeAfter = c.closeAfter || close || c.out.empty();
    flush(key, c);
}

// Sends what the socket takes of the reply; the connection waits for the rest, is closed, or is
// ready for its next request.
Loop::Flushed Loop::flush(std::uint64_t key, Connection& c) {
    // The clock for the reply starts on entering the phase and not on each later call, so the
    // whole reply, however many pieces it takes, has a single requestDeadline.
    if (c.phase != Phase::Writing) {
        c.phase = Phase::Writing;
        c.deadline = Clock::now() + server_.requestDeadline;
    }
    // A socket may take only a part: of a 100000-byte reply with 60000 taken, `sent` stays at
    // 60000 and the next EPOLLOUT goes on from there.
    while (c.sent < c.out.size()) {
        const ssize_t n = ::send(c.fd, c.out.data() + c.sent, c.out.size() - c.sent, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n > 0) {
            c.sent += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            setEvents(key, c, EPOLLOUT);
            return Flushed::Waiting;
        }
        closeConnection(key);
        return Flushed::Closed;
    }
    if (c.closeAfter) {
        closeConnection(key);
        return Flushed::Closed;
    }
    // Swapping with an empty string frees the buffer; clear() would keep a large reply's memory
    // for as long as the connection idles.
    std::string().swap(c.out);
    // The next request may be here already (sent with the last one).
    c.phase = c.in.empty() ? Phase::Idle : Phase::Reading;
    c.deadline = Clock::now() + (c.in.empty() ? std::chrono::milliseconds(GameServer::kIdleKeepAlive) : server_.requestDeadline);
    setEvents(key, c, EPOLLIN | EPOLLRDHUP);
    return Flushed::Done;
}

void Loop::sweep(Clock::time_point now) {
    // The keys are collected first because answer() and closeConnection() may erase from the map
    // that is being walked.
    std::vector<std::uint64_t> late;
    for (const auto& [key, c] : connections_)
        if (now >= c.deadline) late.push_back(key);
    for (auto key : late) {
        auto& c = connections_.at(key);
        // A request that arrived in part gets a 408, and flush() gives that reply a deadline of
        // its own. If it runs out too, the phase is Writing and the connection closes without
        // another word.
        if (c.phase == Phase::Reading)
            answer(key, c, refusalReply(408), true);
        else
            closeConnection(key);  // idle too long, or its reply not taken in time
    }
}

void Loop::closeConnection(std::uint64_t key) {
    const auto it = connections_.find(key);
    if (it == connections_.end()) return;
    const int fd = it->second.fd;
    // What the client still sent is read off first, so it gets an orderly end, not a reset.
    char sink[4096];
    // At most 16 reads of 4096 bytes, 64 KiB in all, so a client that keeps sending cannot hold
    // the loop here.
    for (int i = 0; i < 16 && ::recv(fd, sink, sizeof sink, MSG_DONTWAIT) > 0; ++i) {
    }
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
    // Has to come before the erase, since the address is read from the entry. The look-up above
    // makes a second close of the same key do nothing, so each connection is counted out once.
    server_.release(it->second.remote.ip);
    connections_.erase(it);
}

void Loop::run() {
    if (epollFd_ < 0 || inboxFd_ < 0) return;
    watch(epollFd_, server_.stopFd, kStopKey, EPOLLIN, EPOLL_CTL_ADD);
    watch(epollFd_, inboxFd_, kInboxKey, EPOLLIN, EPOLL_CTL_ADD);
    std::vector<epoll_event> events(256);
    auto lastSweep = Clock::now();
    for (bool stopping = false; !stopping;) {
        // With requests waiting in ready_ the wait is 0: epoll is only polled, and new events get
        // their turn between two rounds of ready_.
        const int wait = ready_.empty() ? static_cast<int>(kSweepInterval.count()) : 0;
        const int n = ::epoll_wait(epollFd_, events.data(), static_cast<int>(events.size()), wait);
        if (n < 0 && errno != EINTR) break;
        const auto now = Clock::now();
        for (int i = 0; i < n && !stopping; ++i) {
            const auto key = events[static_cast<std::size_t>(i)].data.u64;
            if (key == kStopKey)
                stopping = true;
            else if (key == kInboxKey)
                takeArrivals(now);
            else
                onEvent(key);
        }
        std::vector<std::uint64_t> turn;
        // Worked from a list of its own because proceed() may push a key into ready_ again; that
        // key then waits for the next round. Connections now writing are passed over, as onEvent
        // picks them up when their reply is out.
        turn.swap(ready_);
        for (auto key : turn)
            if (const auto it = connections_.find(key); it != connections_.end() && it->second.phase != Phase::Writing)
                proceed(key, it->second);
        if (now - lastSweep >= kSweepInterval) {
            sweep(now);
            lastSweep = now;
        }
    }
    // Arrivals still in the inbox become connections first, so closeConnection ends them and
    // counts them out like the others.
    takeArrivals(Clock::now());
    std::vector<std::uint64_t> keys;
    for (const auto& [key, c] : connections_) keys.push_back(key);
    for (auto key : keys) closeConnection(key);
}

}  // namespace

// The accepting thread's part: the listening socket, and the loops it deals connections to.
struct GameServer::Impl : Shared {
    explicit Impl(std::chrono::milliseconds deadline) : Shared(deadline) {}
    ~Impl() {
        if (listenFd >= 0) ::close(listenFd);
    }

    bool serve();
    void acceptAll(int epollFd, bool& listening, Clock::time_point& pausedUntil);

    int listenFd = -1;
    std::size_t maxConnections = kMaxConnections;
    std::vector<std::unique_ptr<Loop>> loops;
    std::size_t nextLoop = 0;
};

void GameServer::Impl::acceptAll(int epollFd, bool& listening, Clock::time_point& pausedUntil) {
    for (int i = 0; i < kAcceptsPerWake; ++i) {
        if (open >= maxConnections) {
            // Full: the backlog holds newcomers until a connection ends.
            watch(epollFd, listenFd, kListenKey, 0, EPOLL_CTL_DEL);
            // pausedUntil is left alone here, so serve() listens again as soon as `open` drops
            // below the maximum.
            listening = false;
            return;
        }
        sockaddr_storage addr{};
        socklen_t len = sizeof addr;
        const int fd = ::accept4(listenFd, reinterpret_cast<sockaddr*>(&addr), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            // An aborted connection was given up by its client before it could be accepted; it
            // says nothing about the next one in the backlog.
            if (errno == EINTR || errno == ECONNABORTED) continue;
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                watch(epollFd, listenFd, kListenKey, 0, EPOLL_CTL_DEL);
                listening = false;
                pausedUntil = Clock::now() + kAcceptPause;
            }
            return;
        }
        Loop::Arrival a;
        a.fd = fd;
        a.remote = peerOf(addr);
        if (!admit(a.remote.ip)) {
            const auto busy = refusalReply(503);
            (void)!::send(fd, busy.data(), busy.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
            ::close(fd);
            continue;
        }
        // Without Nagle's delay the last short piece of a reply leaves at once instead of waiting
        // for an acknowledgement.
        int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        sockaddr_storage local{};
        socklen_t localLen = sizeof local;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLen);
        a.local = peerOf(local);
        // In turn, so the connections spread evenly over the loops.
        loops[nextLoop++ % loops.size()]->adopt(std::move(a));
    }
}

// The accepting thread; the loops run beside it until the stop.
bool GameServer::Impl::serve() {
    if (listenFd < 0 || stopFd < 0) return false;
    const int epollFd = ::epoll_create1(EPOLL_CLOEXEC);
    if (epollFd < 0) return false;
    const std::size_t files = raiseOpenFileLimit();
    // With a limit of 1024 files this allows 960 connections; with 128 or fewer, where a fixed
    // reserve would eat most of them, half are used, so 100 gives 50.
    maxConnections = std::min(kMaxConnections, files > 2 * kReservedDescriptors ? files - kReservedDescriptors : files / 2);
    watch(epollFd, stopFd, kStopKey, EPOLLIN, EPOLL_CTL_ADD);
    watch(epollFd, listenFd, kListenKey, EPOLLIN, EPOLL_CTL_ADD);
    bool listening = true;
    Clock::time_point pausedUntil{};

    loops.clear();
    // All loops exist before the first thread starts and the vector stays as it is until the
    // joins, so acceptAll indexes it without a lock.
    for (std::size_t i = 0; i < loopCount(); ++i) loops.push_back(std::make_unique<Loop>(*this));
    std::vector<std::thread> threads;
    for (auto& l : loops) threads.emplace_back([loop = l.get()] { loop->run(); });

    std::array<epoll_event, 2> events{};
    for (bool stopping = false; !stopping;) {
        const int n = ::epoll_wait(epollFd, events.data(), static_cast<int>(events.size()),
                                   static_cast<int>(kSweepInterval.count()));
        if (n < 0 && errno != EINTR) break;
        for (int i = 0; i < n; ++i) {
            if (events[static_cast<std::size_t>(i)].data.u64 == kStopKey)
                stopping = true;
            else if (listening)
                acceptAll(epollFd, listening, pausedUntil);
        }
        // Needs both the pause to be over and room for a connection. No event tells of either, so
        // it is checked after each wait, which the timeout keeps short. The initial pausedUntil is
        // the clock's epoch and so long past.
        if (!stopping && !listening && Clock::now() >= pausedUntil && open < maxConnections) {
            watch(epollFd, listenFd, kListenKey, EPOLLIN, EPOLL_CTL_ADD);
            listening = true;
        }
    }
    for (auto& t : threads) t.join();  // each loop ends its connections
    // Only after the joins, because the threads run on raw pointers to these objects.
    loops.clear();
    ::close(epollFd);
    return true;
}

GameServer::GameServer(Gateway& gateway, std::chrono::milliseconds requestDeadline)
    : impl_(std::make_unique<Impl>(requestDeadline)) {
    auto& http = impl_->http;
    http.set_payload_max_length(kMaxPayload);
    // The Keep-Alive header tells what the loop does.
    http.set_keep_alive_max_count(kRequestsPerConnection);
    http.set_keep_alive_timeout(std::chrono::duration_cast<std::chrono::seconds>(kIdleKeepAlive).count());
    // Handlers run on the loops' threads: several may be inside gateway.handle() at the same time,
    // and each holds up its own loop until it returns. The gateway is captured by reference and
    // has to outlive the serving.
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

// stop() only signals and does not wait, so run() must have returned before the object is
// destroyed, as Impl goes right after.
GameServer::~GameServer() { stop(); }

int GameServer::bind(const std::string& address, int port, std::string* error) {
    auto& impl = *impl_;
    // A second call replaces the earlier socket. It must not happen while run() is serving, since
    // the accepting thread uses listenFd.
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
    // Tries the resolved addresses in order until one both binds and listens; `failure` keeps the
    // errno of the latest that did not.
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
    // The socket itself is asked for its port, because with port 0 the kernel has chosen one.
    sockaddr_storage bound{};
    socklen_t len = sizeof bound;
    ::getsockname(impl.listenFd, reinterpret_cast<sockaddr*>(&bound), &len);
    return peerOf(bound).port;
}

bool GameServer::run() { return impl_->serve(); }

void GameServer::stop() {
    const std::uint64_t one = 1;
    // A repeated stop() just raises the eventfd's counter, which is readable already.
    if (impl_->stopFd >= 0) (void)!::write(impl_->stopFd, &one, sizeof one);
}

std::size_t GameServer::raiseOpenFileLimit() {
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) != 0) return 1024;
    // An unlimited hard limit still has the kernel's ceiling; this is plenty.
    const rlim_t wanted = files.rlim_max == RLIM_INFINITY ? rlim_t{1} << 20 : files.rlim_max;
    // A process may raise its soft limit up to the hard one without privileges: soft 1024 and hard
    // 4096 end at 4096. If the call fails, the old soft limit is what gets returned.
    if (files.rlim_cur < wanted) {
        rlimit raised{wanted, files.rlim_max};
        if (::setrlimit(RLIMIT_NOFILE, &raised) == 0) files.rlim_cur = wanted;
    }
    return files.rlim_cur == RLIM_INFINITY ? std::size_t{1} << 20 : static_cast<std::size_t>(files.rlim_cur);
}

}  // namespace server
