#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <memory>
#include <thread>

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

}  // namespace
