#include <gtest/gtest.h>

#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/amf/AmfPacket.h"
#include "riddle/RemoteMethods.h"
#include "server/GameServer.h"
#include "server/GameStore.h"
#include "server/Gateway.h"
#include "ServerTestUtil.h"

namespace {

using namespace std::chrono_literals;

// The server in this process.
class GameServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        store = server::GameStore::open((dir.path() / "tolvo.sqlite").string(), error);
        ASSERT_TRUE(store) << error;
        gateway = std::make_unique<server::Gateway>(*store);
    }
    void start(std::chrono::milliseconds deadline) {
        http = std::make_unique<server::GameServer>(*gateway, deadline);
        port = http->bind("127.0.0.1", 0);
        ASSERT_GT(port, 0);
        thread = std::thread([this] { http->run(); });
    }
    void TearDown() override {
        if (http) http->stop();
        if (thread.joinable()) thread.join();
    }

    servertest::TempDir dir;
    std::unique_ptr<server::GameStore> store;
    std::unique_ptr<server::Gateway> gateway;
    std::unique_ptr<server::GameServer> http;
    std::thread thread;
    int port = 0;
};

// True once the server has closed `fd`, sending it a byte now and then; false
// if it is still open after `rounds` bytes.
bool closedWhileTrickling(int fd, int rounds) {
    for (int i = 0; i < rounds; ++i) {
        char c = 0;
        const ssize_t n = ::recv(fd, &c, 1, MSG_DONTWAIT);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) return true;
        if (::send(fd, "X", 1, MSG_NOSIGNAL) < 0) return true;
        std::this_thread::sleep_for(50ms);
    }
    return false;
}

// "Main/init" as the game sends it, with `extraHeaders` ("Name: value\r\n" each).
std::string initCall(const std::string& extraHeaders = "") {
    platform::amf::AmfPacket p;
    p.messages.push_back({riddle::RemoteMethods::INIT, "/1", nlohmann::json::array()});
    const auto body = platform::amf::encodeRequest(p);
    return std::string("POST ") + riddle::RemoteMethods::GATEWAY_PATH + " HTTP/1.1\r\nHost: x\r\n" +
           "Content-Type: application/x-amf\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" + extraHeaders +
           "\r\n" + std::string(body.begin(), body.end());
}

void sendAll(int fd, const std::string& bytes) { ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL); }

struct Reply {
    int status = 0;  // 0: none came in time
    std::string head;
};

// One reply (or interim "100 Continue") read off `fd` within `limit`; what
// follows it stays in `pending` for the next read.
Reply readReply(int fd, std::string& pending, std::chrono::milliseconds limit = 5s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (const auto headEnd = pending.find("\r\n\r\n"); headEnd != std::string::npos) {
            Reply r;
            r.head = pending.substr(0, headEnd + 4);
            std::size_t length = 0;
            if (const auto at = r.head.find("Content-Length: "); at != std::string::npos)
                length = std::stoul(r.head.substr(at + 16));
            if (pending.size() >= r.head.size() + length) {
                r.status = std::stoi(r.head.substr(9, 3));
                pending.erase(0, r.head.size() + length);
                return r;
            }
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        pollfd p{fd, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) return {};
        char buf[65536];
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) return {};
        pending.append(buf, static_cast<std::size_t>(n));
    }
}

Reply callOn(int fd, const std::string& request = initCall()) {
    sendAll(fd, request);
    std::string pending;
    return readReply(fd, pending);
}

// True once the server has ended `fd` (what it still sent is read past), within `limit`.
bool endedByServer(int fd, std::chrono::milliseconds limit = 2s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        pollfd p{fd, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
        char buf[4096];
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n == 0 || (n < 0 && errno != EINTR)) return true;
    }
}

TEST_F(GameServerTest, ARequestStillArrivingAtItsDeadlineIsCutOff) {
    ASSERT_NO_FATAL_FAILURE(start(300ms));
    const int fd = servertest::openPartialRequest(port);
    ASSERT_GE(fd, 0);
    // A byte every 50 ms keeps any per-read time-out happy; the deadline is 300 ms.
    EXPECT_TRUE(closedWhileTrickling(fd, 100)) << "a trickling request was still read after 5 s";
    ::close(fd);
}

TEST_F(GameServerTest, AStopEndsIdleAndHalfSentConnections) {
    ASSERT_NO_FATAL_FAILURE(start(server::GameServer::kRequestDeadline));
    const int halfSent = servertest::openPartialRequest(port);
    ASSERT_GE(halfSent, 0);
    std::this_thread::sleep_for(100ms);
    http->stop();
    thread.join();
    // Closed by the server (perhaps after a short error reply), not left waiting.
    timeval wait{5, 0};
    ::setsockopt(halfSent, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    char buf[512];
    ssize_t n = 0;
    while ((n = ::recv(halfSent, buf, sizeof buf, 0)) > 0) {
    }
    EXPECT_EQ(n, 0);
    ::close(halfSent);
}

// Far more connections than the old thread-per-connection server had
// threads, each trickling its request: none holds a worker, so a call on
// another connection is answered (the deadline only proves it is at all).
TEST_F(GameServerTest, ACallIsAnsweredBesideMoreTricklingConnectionsThanThreads) {
    ASSERT_NO_FATAL_FAILURE(start(server::GameServer::kRequestDeadline));
    servertest::Tricklers slow(port, 1000, 50, 100ms);
    ASSERT_EQ(slow.count(), 1000u);
    std::this_thread::sleep_for(300ms);  // all of them accepted and trickling
    const int fd = servertest::connectTo(port);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(callOn(fd).status, 200);
    EXPECT_EQ(callOn(fd).status, 200) << "the connection is kept for the next call";
    ::close(fd);
}

// A request that runs out of time gets a 408 and its connection is closed,
// whether its header or its body was still arriving.
TEST_F(GameServerTest, ATimedOutRequestIsAnsweredAndItsConnectionClosed) {
    ASSERT_NO_FATAL_FAILURE(start(300ms));
    const std::string call = initCall();
    for (const auto& part : {call.substr(0, 40), call.substr(0, call.size() - 3)}) {
        SCOPED_TRACE(part.size());
        const int fd = servertest::connectTo(port);
        ASSERT_GE(fd, 0);
        sendAll(fd, part);
        std::string pending;
        EXPECT_EQ(readReply(fd, pending).status, 408);
        EXPECT_TRUE(endedByServer(fd)) << "left open after its deadline";
        ::close(fd);
    }
}

TEST_F(GameServerTest, RefusedRequestsCloseTheirConnection) {
    ASSERT_NO_FATAL_FAILURE(start(server::GameServer::kRequestDeadline));
    const std::string post = std::string("POST ") + riddle::RemoteMethods::GATEWAY_PATH + " HTTP/1.1\r\nHost: x\r\n";
    struct Case {
        const char* what;
        std::string request;
        int status;
    } cases[] = {
        {"another path", "POST /index.php HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n", 404},
        {"no request line", "HELLO\r\n\r\n", 400},
        {"a body over the cap", post + "Content-Length: 5000000\r\n\r\n", 413},
        {"a length that is no number", post + "Content-Length: 12a\r\n\r\n", 400},
        {"two lengths", post + "Content-Length: 3\r\nContent-Length: 4\r\n\r\nabcd", 400},
        {"a body in chunks", post + "Transfer-Encoding: chunked\r\n\r\n0\r\n\r\n", 411},
        {"a header too large", post + "X-Big: " + std::string(20000, 'b') + "\r\n\r\n", 431},
        {"an unreadable gateway request", post + "Content-Length: 3\r\n\r\nabc", 400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int fd = servertest::connectTo(port);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(callOn(fd, c.request).status, c.status);
        EXPECT_TRUE(endedByServer(fd));
        ::close(fd);
    }
    const int fd = servertest::connectTo(port);
    EXPECT_EQ(callOn(fd).status, 200);
    ::close(fd);
}

TEST_F(GameServerTest, EachAddressHoldsALimitedNumberOfConnections) {
    ASSERT_NO_FATAL_FAILURE(start(server::GameServer::kRequestDeadline));
    std::vector<int> held;
    for (std::size_t i = 0; i < server::GameServer::kMaxConnectionsPerAddress; ++i) {
        held.push_back(servertest::connectTo(port, "127.0.0.9"));
        ASSERT_GE(held.back(), 0);
    }
    EXPECT_EQ(callOn(held.back()).status, 200);  // all accepted by now

    const int extra = servertest::connectTo(port, "127.0.0.9");
    ASSERT_GE(extra, 0);
    std::string pending;
    EXPECT_EQ(readReply(extra, pending).status, 503);
    EXPECT_TRUE(endedByServer(extra));
    ::close(extra);

    // Other clients are served, and the address has room again once one of its connections ends.
    const int other = servertest::connectTo(port);
    EXPECT_EQ(callOn(other).status, 200);
    ::close(other);
    ::close(held.front());
    held.erase(held.begin());
    std::this_thread::sleep_for(200ms);
    const int again = servertest::connectTo(port, "127.0.0.9");
    EXPECT_EQ(callOn(again).status, 200);
    ::close(again);
    for (int fd : held) ::close(fd);
}

TEST_F(GameServerTest, PipelinedRequestsAndAWaitForContinueAreServed) {
    ASSERT_NO_FATAL_FAILURE(start(server::GameServer::kRequestDeadline));
    const int fd = servertest::connectTo(port);
    ASSERT_GE(fd, 0);
    sendAll(fd, initCall() + initCall());
    std::string pending;
    EXPECT_EQ(readReply(fd, pending).status, 200);
    EXPECT_EQ(readReply(fd, pending).status, 200);

    // The body waits for the go-ahead; exactly one comes.
    const std::string call = initCall("Expect: 100-continue\r\n");
    const auto headEnd = call.find("\r\n\r\n") + 4;
    sendAll(fd, call.substr(0, headEnd));
    EXPECT_EQ(readReply(fd, pending).status, 100);
    sendAll(fd, call.substr(headEnd));
    EXPECT_EQ(readReply(fd, pending).status, 200);
    EXPECT_TRUE(pending.empty()) << pending;
    ::close(fd);
}

// Thousands of connections need as many descriptors as the system grants.
TEST(GameServerFilesTest, TheOpenFileLimitIsRaisedToTheHardLimit) {
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &before), 0);
    if (before.rlim_max == RLIM_INFINITY || before.rlim_max <= 256) GTEST_SKIP() << "no finite hard limit to raise to";
    rlimit lowered{256, before.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
    EXPECT_EQ(server::GameServer::raiseOpenFileLimit(), before.rlim_max);
    rlimit after{};
    ::getrlimit(RLIMIT_NOFILE, &after);
    EXPECT_EQ(after.rlim_cur, before.rlim_max);
    ::setrlimit(RLIMIT_NOFILE, &before);
}

}  // namespace
