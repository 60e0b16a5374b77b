/*
 * Carries the HTTP library's reads and writes over a socket without letting a call block past its
 * deadline. Reads are served from a buffer refilled by single receives, and writes loop until
 * everything is sent. Both try the socket first without blocking and go to the shared poll only
 * when it is not ready. That poll also watches the stop descriptor, so a stop ends a wait early.
 */
#include "server/ConnectionStream.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace server {

namespace {

void addressOf(const sockaddr_storage& addr, std::string& ip, int& port) {
    char text[INET6_ADDRSTRLEN] = {};
    if (addr.ss_family == AF_INET) {
        const auto& a = reinterpret_cast<const sockaddr_in&>(addr);
        inet_ntop(AF_INET, &a.sin_addr, text, sizeof text);
        port = ntohs(a.sin_port);
    } else if (addr.ss_family == AF_INET6) {
        const auto& a = reinterpret_cast<const sockaddr_in6&>(addr);
        inet_ntop(AF_INET6, &a.sin6_addr, text, sizeof text);
        port = ntohs(a.sin6_port);
    }
    ip = text;
}

}  // namespace

bool ConnectionStream::wait(short events, Clock::time_point until) const {
    for (;;) {
        // Rounded up, because rounding down would report a timeout while part of a millisecond is
        // still left.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now()).count();
        if (left <= 0) return false;
        pollfd fds[2] = {{sock_, events, 0}, {stopFd_, POLLIN, 0}};
        // One poll lasts a minute at most, which keeps the value within an int. When it returns 0
        // the loop works out the remaining time anew.
        const int n = ::poll(fds, 2, static_cast<int>(std::min<long long>(left, 60000)));
        if (n < 0 && errno == EINTR) continue;
        // Stop wins even when the socket is ready in the same poll.
        if (n < 0 || (fds[1].revents & POLLIN)) return false;
        if (n > 0) return true;  // ready, or an error the next call reports
    }
}

bool ConnectionStream::fill() {
    for (;;) {
        // Overwrites the buffer from its start, so this may run only once `begin_` has caught up
        // with `end_`.
        const ssize_t n = ::recv(sock_, buffer_, sizeof buffer_, MSG_DONTWAIT);
        if (n > 0) {
            begin_ = 0;
            end_ = static_cast<std::size_t>(n);
            return true;
        }
        if (n == 0) return false;
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
        if (!wait(POLLIN, deadline_)) return false;
    }
}

bool ConnectionStream::waitForRequest(std::chrono::milliseconds idle) {
    if (begin_ < end_) return true;  // the client sent it with the last one
    return wait(POLLIN, Clock::now() + idle);
}

// Buffered bytes have already left the socket and poll cannot see them, so they are checked first.
bool ConnectionStream::is_readable() const { return begin_ < end_ || wait(POLLIN, deadline_); }

bool ConnectionStream::is_writable() const { return wait(POLLOUT, deadline_); }

ssize_t ConnectionStream::read(char* ptr, size_t size) {
    // The end of the connection, an error, a timeout and a stop all come back as -1.
    if (begin_ == end_ && !fill()) return -1;
    const std::size_t n = std::min(size, end_ - begin_);
    std::memcpy(ptr, buffer_ + begin_, n);
    begin_ += n;
    return static_cast<ssize_t>(n);
}

ssize_t ConnectionStream::write(const char* ptr, size_t size) {
    std::size_t done = 0;
    while (done < size) {
        // MSG_NOSIGNAL makes a closed connection an error return instead of a SIGPIPE, which by
        // default ends the process.
        const ssize_t n = ::send(sock_, ptr + done, size - done, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return -1;
        // On -1 part of the data may already have gone out; the caller is not told how much.
        if (!wait(POLLOUT, deadline_)) return -1;
    }
    return static_cast<ssize_t>(size);
}

void ConnectionStream::get_remote_ip_and_port(std::string& ip, int& port) const {
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    // On failure `ip` and `port` keep what the caller put there.
    if (::getpeername(sock_, reinterpret_cast<sockaddr*>(&addr), &len) == 0) addressOf(addr, ip, port);
}

void ConnectionStream::get_local_ip_and_port(std::string& ip, int& port) const {
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    if (::getsockname(sock_, reinterpret_cast<sockaddr*>(&addr), &len) == 0) addressOf(addr, ip, port);
}

}  // namespace server
