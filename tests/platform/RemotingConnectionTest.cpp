/*
 * Runs remoting calls against a real HTTP server on the loopback interface and checks how each one
 * ends: with a result, with a fault, or silently when its owner is gone. A test gives
 * LoopbackServer a function that makes the replies, points a connection at its URL, issues calls,
 * and pumps the scheduler until the recorded outcomes show up. Two clocks are involved: scheduler
 * time moves only when a test pumps it, while sockets and server threads run in real time.
 * Outcomes and Listener collect into plain vectors without locks, so they rely on handlers running
 * inside the pump on the test's own thread.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Scheduler.h"
#include "platform/core/Trace.h"
#include "platform/net/AmfRemotingConnection.h"
#include "platform/net/amf/AmfPacket.h"

using namespace platform;
using nlohmann::json;

namespace {

// A loopback HTTP responder on its own thread: answers each request with
// what the test's function returns, or holds the connection open unanswered.
class LoopbackServer {
public:
    // Tests build this by position, as in {200, body}, so status and body have to stay the first
    // two members.
    struct Answer {
        int status = 200;
        std::string body;
        bool never = false;                     // keep the connection open, send nothing
        // Polled from a worker thread, so whatever it reads must be atomic or locked.
        std::function<bool()> waitUntil;        // send only once this turns true
    };
    using Responder = std::function<Answer(const std::string& body)>;

    // The socket is already listening when the constructor returns, so a client that connects
    // before the acceptor's first poll waits in the backlog instead of being refused.
    explicit LoopbackServer(Responder r) : responder_(std::move(r)) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel pick a free port, and getsockname below reads back which one.
        // Test runs side by side therefore do not fight over a fixed number.
        a.sin_port = 0;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 16);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        // Started in the body rather than the initializer list because the loop uses stop_ and
        // workers_, which are declared after or around the thread and must be constructed first.
        acceptor_ = std::thread([this] { acceptLoop(); });
    }
    ~LoopbackServer() {
        // The waits in acceptLoop, readSome and serve all look at this flag every few
        // milliseconds, so the joins below finish even while a reply is being withheld. The
        // listening socket is closed only once the acceptor has stopped polling it.
        stop_ = true;
        acceptor_.join();
        for (auto& t : workers_) t.join();
        ::close(fd_);
    }

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/php/fgateway.php"; }
    std::vector<std::string> requests() {
        // Returns a copy, since workers may still be appending. The order is that in which
        // requests were completely read, which need not be the order of the calls.
        std::lock_guard l(mutex_);
        return requests_;
    }
    std::vector<std::string> headers() {
        std::lock_guard l(mutex_);
        return headers_;
    }

private:
    void acceptLoop() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            // The 10 ms limit is what lets the loop notice stop_; a plain blocking accept would
            // leave the destructor waiting for a client that never comes.
            if (::poll(&p, 1, 10) <= 0) continue;
            int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            // Each connection gets its own thread, so one withheld reply does not hold up the
            // answers to other calls.
            workers_.emplace_back([this, c] { serve(c); });
        }
    }

    // True means that at least one byte was added to buf. False means the peer closed, the read
    // failed or the server is stopping, and the request is given up.
    bool readSome(int c, std::string& buf) {
        while (!stop_) {
            pollfd p{c, POLLIN, 0};
            int r = ::poll(&p, 1, 10);
            if (r == 0) continue;
            char tmp[4096];
            auto n = ::recv(c, tmp, sizeof tmp, 0);
            if (n <= 0) return false;
            buf.append(tmp, static_cast<std::size_t>(n));
            return true;
        }
        return false;
    }

    void serve(int c) {
        std::string buf;
        std::size_t end;
        // The header block can arrive in several pieces, even split inside the blank line, so the
        // whole buffer is searched again after each read.
        while ((end = buf.find("\r\n\r\n")) == std::string::npos)
            if (!readSome(c, buf)) return finish(c);
        std::string head = buf.substr(0, end);
        std::size_t length = 0;
        std::string lower = head;
        // Header names are case-insensitive in HTTP. Lowering goes byte by byte, so a position
        // found in the copy is also valid in head.
        for (auto& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        // 15 is the length of "content-length:". stoul skips the space after it and stops at the
        // line end. Without the header the length stays 0 and the body is empty.
        if (auto at = lower.find("content-length:"); at != std::string::npos) length = std::stoul(head.substr(at + 15));
        // The 4 covers the blank line's "\r\n\r\n". With end at 120 and a length of 30, reading
        // goes on until 154 bytes are there.
        while (buf.size() < end + 4 + length)
            if (!readSome(c, buf)) return finish(c);
        std::string body = buf.substr(end + 4, length);
        {
            // Recorded before the responder runs, so a test can see a request that is never
            // answered. The lock ends with this block and is not held while an answer is delayed.
            std::lock_guard l(mutex_);
            requests_.push_back(body);
            headers_.push_back(head);
        }
        // Runs on the worker's thread, possibly for several requests at once, so a test's function
        // must not change shared state without synchronization.
        Answer a = responder_(body);
        if (a.never) {
            while (!stop_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return finish(c);
        }
        // Shutdown also ends this wait, and the answer is then sent although the condition never
        // turned true.
        if (a.waitUntil)
            while (!stop_ && !a.waitUntil()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // Content-Length is counted from the body, so replies with zero bytes go out whole.
        // MSG_NOSIGNAL matters when the client has already hung up, as after a time-out: without
        // it the write could end the test process with SIGPIPE.
        std::string out = "HTTP/1.1 " + std::to_string(a.status) + " X\r\nContent-Type: application/x-amf\r\nContent-Length: " +
                          std::to_string(a.body.size()) + "\r\nConnection: close\r\n\r\n" + a.body;
        ::send(c, out.data(), out.size(), MSG_NOSIGNAL);
        finish(c);
    }
    void finish(int c) { ::close(c); }

    Responder responder_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread acceptor_;
    std::vector<std::thread> workers_;  // touched by the acceptor only, joined after it
    // Guards requests_ and headers_. Both are appended under one lock, so the same index in each
    // belongs to the same request.
    std::mutex mutex_;
    std::vector<std::string> requests_;
    std::vector<std::string> headers_;
};

// A std::string is used as a byte container here; zero bytes are kept because the length comes
// from the iterators.
std::string bytes(const std::vector<std::uint8_t>& b) { return std::string(b.begin(), b.end()); }

amf::AmfPacket decode(const std::string& body) {
    return amf::decodePacket({reinterpret_cast<const std::uint8_t*>(body.data()), body.size()});
}

// A reply packet answering `target` with `value`.
std::string reply(const std::vector<std::pair<std::string, json>>& messages) {
    amf::AmfPacket p;
    // A reply finds its call through the target, such as "/1/onResult". The response field has no
    // use in that direction and carries the text "null".
    for (const auto& [target, value] : messages) p.messages.push_back({target, "null", value});
    return bytes(amf::encodeReply(p));
}

json ok() { return {{"errorcode", 0}}; }

// Answers every call with its own arguments.
LoopbackServer::Answer echo(const std::string& body) {
    auto req = decode(body);
    amf::AmfPacket out;
    // m.response is the URI the caller chose for its answer: a request with "/3" is answered at
    // "/3/onResult". This lets one function serve many calls in flight.
    for (auto& m : req.messages) out.messages.push_back({m.response + "/onResult", "null", {{"errorcode", 0}, {"data", m.body}}});
    return {200, bytes(amf::encodeReply(out))};
}

struct Listener : EventDispatcher {
    std::vector<json> statuses;
    std::vector<std::pair<std::string, std::string>> errors;
    void onStatus(NetStatusEvent& e) { statuses.push_back(e.info()); }
    void onError(NetErrorEvent& e) { errors.emplace_back(e.type(), e.text()); }
    // A listener to the status and error events of `c`.
    static std::shared_ptr<Listener> on(RemotingConnection& c) {
        // The connection is given only the raw pointer, so the test must hold the returned one for
        // as long as it expects events.
        auto l = std::make_shared<Listener>();
        c.addEventListener(NetStatusEvent::NET_STATUS, l.get(), &Listener::onStatus);
        for (auto t : {NetErrorEvent::IO_ERROR, NetErrorEvent::SECURITY_ERROR, NetErrorEvent::ASYNC_ERROR})
            c.addEventListener(t, l.get(), &Listener::onError);
        return l;
    }
};

// Outcomes of calls, by call.
struct Outcomes {
    std::vector<json> results, faults;
    // The handlers from result() and fault() capture this object's address, so it must neither
    // move nor go away while a call can still deliver to it.
    RemotingConnection::Handler result() {
        return [this](const json& v) { results.push_back(v); };
    }
    RemotingConnection::Handler fault() {
        return [this](const json& v) { faults.push_back(v); };
    }
    std::size_t total() const { return results.size() + faults.size(); }
};

// The gateway URL of a port that was free a moment ago: nobody listens there.
std::string unreachableUrl() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port is left at 0, so bind picks a free one. It is never listened on, and after the
    // close a connection attempt there is refused, unless another process takes the port in
    // between.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    int port = ntohs(a.sin_port);
    ::close(fd);
    return AmfRemotingConnection::gatewayUrlForHost("http://127.0.0.1:" + std::to_string(port), "/gw");
}

class RemotingTest : public ::testing::Test {
protected:
    // Scheduler::main() is shared by the whole process, so work left over from one test would
    // otherwise run during the next one's frames.
    void SetUp() override { Scheduler::main().reset(); }
    void TearDown() override { Scheduler::main().reset(); }

    // Runs frames (virtual time) while really waiting a little, until `done`.
    static bool pump(const std::function<bool()>& done, int rounds = 5000) {
        // Each round passes 10 units of virtual time and at least 2 ms of real time, so the
        // default of 5000 allows 50000 units and 10 seconds or more. The check after the loop
        // counts a condition met in the very last round.
        for (int i = 0; i < rounds; ++i) {
            if (done()) return true;
            Scheduler::main().advance(10);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    // A connection with time-outs long enough for a loaded machine.
    static std::shared_ptr<AmfRemotingConnection> connect(const std::string& url) {
        auto c = std::make_shared<AmfRemotingConnection>(url);
        // Both limits lie above the 50400 units of virtual time that a full pump and an idle can
        // pass together, so in virtual time neither runs out during one callInit.
        c->setTimeouts(60000, 120000);
        return c;
    }
    // Runs frames for a while, for checking that nothing more arrives.
    static void idle(int rounds = 40) { pump([] { return false; }, rounds); }
    // One "Main/init" call, run until it ends and a while after; false when it never ends.
    static bool callInit(RemotingConnection& c, Outcomes& out) {
        c.call("Main/init", json::array(), nullptr, out.result(), out.fault());
        if (!pump([&] { return out.total() > 0; })) return false;
        // Forty more rounds, 400 units of virtual time and at least 80 ms of real time, let a
        // wrong second delivery show up. Checks for a size of 1 afterwards therefore mean exactly
        // once.
        idle();
        return true;
    }
};

}  // namespace

TEST_F(RemotingTest, ResultArrivesOnAFrameNeverInsideCall) {
    LoopbackServer server([](const std::string&) {
        json result = {{"errorcode", 0}, {"data", {{"en", 12345}}}};
        // "/1" addresses the first call made on a connection; the suffix onResult selects its
        // result handler.
        return LoopbackServer::Answer{200, reply({{"/1/onResult", result}})};
    });
    auto conn = connect(server.url());
    conn->setUserAgent("somegame");
    Outcomes out;
    conn->call("Main/init", json::array(), nullptr, out.result(), out.fault());
    // No frame has run yet, so nothing may have been delivered, however quickly the server
    // replied. The call has to count as pending until then.
    EXPECT_EQ(out.total(), 0u);
    EXPECT_EQ(conn->pendingCalls(), 1u);

    ASSERT_TRUE(pump([&] { return out.total() > 0; }));
    idle();
    ASSERT_EQ(out.results.size(), 1u);
    EXPECT_TRUE(out.faults.empty());
    EXPECT_EQ(out.results[0]["data"]["en"], 12345);
    EXPECT_TRUE(isSuccess(out.results[0]));
    EXPECT_EQ(conn->pendingCalls(), 0u);

    // What went over the wire: one POST of the remoting packet.
    ASSERT_EQ(server.requests().size(), 1u);
    amf::AmfPacket expected;
    expected.messages.push_back({"Main/init", "/1", json::array()});
    // Compares the entire encoded packet, so any change to the request's layout, its target or its
    // "/1" response URI fails here.
    EXPECT_EQ(server.requests()[0], bytes(amf::encodeRequest(expected)));
    // headers() keeps the request line and the original letter case, so these checks pin the
    // spelling of the header names too.
    EXPECT_NE(server.headers()[0].find("POST /php/fgateway.php"), std::string::npos);
    EXPECT_NE(server.headers()[0].find("Content-Type: application/x-amf"), std::string::npos);
    EXPECT_NE(server.headers()[0].find("User-Agent: somegame"), std::string::npos) << "the application's name";
}

TEST_F(RemotingTest, ServerFaultGoesToTheFaultHandlerOnly) {
    LoopbackServer server([](const std::string&) {
        json fault = {{"faultCode", "Server.Oops"}, {"faultString", "no"}};
        // The suffix onStatus instead of onResult is what makes this a fault. The HTTP status is
        // still 200, which is why no status event is expected below.
        return LoopbackServer::Answer{200, reply({{"/1/onStatus", fault}})};
    });
    auto conn = connect(server.url());
    auto listener = Listener::on(*conn);
    Outcomes out;
    ASSERT_TRUE(callInit(*conn, out));
    ASSERT_EQ(out.faults.size(), 1u);
    EXPECT_TRUE(out.results.empty());
    EXPECT_EQ(out.faults[0]["faultCode"], "Server.Oops");
    EXPECT_TRUE(listener->statuses.empty());  // the transport worked
}

TEST_F(RemotingTest, ManyCallsInFlightEachGetTheirOwnAnswer) {
    LoopbackServer server(echo);
    auto conn = connect(server.url());
    // Sized once up front: the handlers point into the elements, and growing the vector later
    // would move them.
    std::vector<Outcomes> out(6);
    for (int i = 0; i < 6; ++i) conn->call("Main/solved_tolvo", json::array({1000 + i}), nullptr, out[i].result(), out[i].fault());
    EXPECT_EQ(conn->pendingCalls(), 6u);
    ASSERT_TRUE(pump([&] { return conn->pendingCalls() == 0; }));
    idle();
    for (int i = 0; i < 6; ++i) {
        ASSERT_EQ(out[i].results.size(), 1u) << i;
        EXPECT_TRUE(out[i].faults.empty());
        // The argument comes back as the data, so call 3 must see 1003. Answers swapped between
        // calls would show as a wrong number.
        EXPECT_EQ(out[i].results[0]["data"], json::array({1000 + i}));
    }
    // Response URIs count from 1 on this connection.
    std::vector<std::string> responses;
    for (auto& r : server.requests())
        responses.push_back(decode(r).messages.at(0).response);
    // Requests may arrive in any order on their separate connections. Sorting as text matches
    // counting order only up to 9, since "/10" would sort before "/2".
    std::sort(responses.begin(), responses.end());
    EXPECT_EQ(responses, (std::vector<std::string>{"/1", "/2", "/3", "/4", "/5", "/6"}));
}

TEST_F(RemotingTest, AnswersForOtherCallsAreIgnored) {
    LoopbackServer server([](const std::string&) {
        // Both answers travel in one packet with the foreign one first, so a connection that took
        // the first message without checking its target would report 5.
        json other = {{"errorcode", 5}}, mine = {{"errorcode", 0}};
        return LoopbackServer::Answer{200, reply({{"/99/onResult", other}, {"/1/onResult", mine}})};
    });
    auto conn = connect(server.url());
    Outcomes out;
    ASSERT_TRUE(callInit(*conn, out));
    ASSERT_EQ(out.results.size(), 1u);
    EXPECT_EQ(out.results[0]["errorcode"], 0);
}

// Every way a reply can fail ends the call with one fault and sends one
// status of level "error": callers that do not listen to status still hear.
TEST_F(RemotingTest, UnreadableOrFailedRepliesEndTheCallWithAFault) {
    amf::AmfPacket good;
    good.messages.push_back({"/1/onResult", "null", {{"errorcode", 0}, {"data", json::array({1, 2, 3})}}});
    // A valid answer to call 1. The cases below send it with its last three bytes cut off, and
    // also intact under status 500, where the HTTP error must win over a readable body.
    std::string whole = bytes(amf::encodeReply(good));
    struct Case {
        const char* name;
        LoopbackServer::Answer answer;
        const char* code;
    } cases[] = {
        {"garbage", {200, "<html>hello</html>"}, AmfRemotingConnection::CALL_BAD_VERSION},
        {"truncated", {200, whole.substr(0, whole.size() - 3)}, AmfRemotingConnection::CALL_BAD_VERSION},
        {"empty body", {200, ""}, AmfRemotingConnection::CALL_BAD_VERSION},
        {"no answer for this call", {200, reply({{"/2/onResult", ok()}})}, AmfRemotingConnection::CALL_BAD_VERSION},
        {"http error", {500, whole}, AmfRemotingConnection::CALL_FAILED},
        {"over the size cap", {200, reply({{"/1/onResult", json(std::string(5000, 'x'))}})}, AmfRemotingConnection::CALL_BAD_VERSION},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole test, so each case clears the scheduler itself.
        Scheduler::main().reset();
        LoopbackServer server([&](const std::string&) { return c.answer; });
        // A new connection for each case starts its numbering again at "/1", which the prepared
        // answers depend on.
        auto conn = connect(server.url());
        amf::AmfLimits small;
        // Low enough that the reply with 5000 characters breaks the limit, while the other replies
        // stay well below it and fail for their own reasons.
        small.maxBytes = 1024;
        conn->setLimits(small);
        auto listener = Listener::on(*conn);
        Outcomes out;
        ASSERT_TRUE(callInit(*conn, out));
        EXPECT_TRUE(out.results.empty());
        ASSERT_EQ(out.faults.size(), 1u);
        EXPECT_EQ(out.faults[0]["code"], c.code);
        EXPECT_EQ(out.faults[0]["level"], "error");
        ASSERT_EQ(listener->statuses.size(), 1u);
        EXPECT_EQ(listener->statuses[0]["level"], "error");
        EXPECT_EQ(conn->pendingCalls(), 0u);
    }
}

TEST_F(RemotingTest, UnreachableServerFails) {
    auto conn = std::make_shared<AmfRemotingConnection>(unreachableUrl());
    auto listener = Listener::on(*conn);
    Outcomes out;
    ASSERT_TRUE(callInit(*conn, out));
    ASSERT_EQ(out.faults.size(), 1u);
    EXPECT_EQ(out.faults[0]["code"], AmfRemotingConnection::CALL_FAILED);
    ASSERT_EQ(listener->statuses.size(), 1u);
    EXPECT_EQ(listener->statuses[0]["level"], "error");
}

// A caller that handles both hears of its own call first: the fault, then
// the connection's status event, whichever way the call failed.
TEST_F(RemotingTest, AFailedCallsFaultComesBeforeTheStatusEvent) {
    // Fault and status go into one list because Outcomes and Listener keep separate ones, which
    // cannot show which came first.
    struct Order : EventDispatcher {
        std::vector<std::string> seen;
        void onStatus(NetStatusEvent&) { seen.push_back("status"); }
    };
    const std::vector<std::pair<const char*, LoopbackServer::Answer>> failures = {
        {"http error", {500, "no"}},
        {"unreadable reply", {200, "<html>hello</html>"}},
        {"unreachable", {0, ""}},
    };
    for (const auto& [name, answer] : failures) {
        SCOPED_TRACE(name);
        Scheduler::main().reset();
        // The init-capture is needed because answer is a structured binding, which a lambda cannot
        // portably capture by name before C++20.
        LoopbackServer server([&answer = answer](const std::string&) { return answer; });
        // Status 0 marks the case that is aimed at a port without a listener; the server above is
        // then started but not contacted.
        auto conn = connect(answer.status ? server.url() : unreachableUrl());
        auto order = std::make_shared<Order>();
        conn->addEventListener(NetStatusEvent::NET_STATUS, order.get(), &Order::onStatus);
        conn->call("Main/init", json::array(), nullptr, [&](const json&) { order->seen.push_back("result"); },
                   [&](const json&) { order->seen.push_back("fault"); });
        ASSERT_TRUE(pump([&] { return order->seen.size() >= 2; }));
        idle();
        EXPECT_EQ(order->seen, (std::vector<std::string>{"fault", "status"}));
    }
}

TEST_F(RemotingTest, SilentServerTimesOutAndItsLateReplyIsIgnored) {
    // Declared before the server so that it is destroyed after it: the server's destructor joins
    // workers that may still be reading this flag.
    std::atomic<bool> release{false};
    LoopbackServer server([&](const std::string&) {
        LoopbackServer::Answer a{200, reply({{"/1/onResult", ok()}})};
        a.waitUntil = [&] { return release.load(); };
        return a;
    });
    auto conn = connect(server.url());
    // Replaces the long limits from connect(), so the time-out comes well within one pump.
    conn->setTimeouts(500, 1000);
    auto listener = Listener::on(*conn);
    Outcomes out;
    conn->call("Main/init", json::array(), nullptr, out.result(), out.fault());
    ASSERT_TRUE(pump([&] { return out.total() > 0; }));
    ASSERT_EQ(out.faults.size(), 1u);
    EXPECT_EQ(out.faults[0]["code"], AmfRemotingConnection::CALL_FAILED);
    EXPECT_EQ(listener->statuses.size(), 1u);
    EXPECT_EQ(conn->pendingCalls(), 0u);

    // A worker sees this within about 2 ms and sends its reply. That reply still names "/1", a
    // call that has already ended, so neither handler may run again during the 100 rounds.
    release = true;  // the answer comes after all
    idle(100);
    EXPECT_TRUE(out.results.empty());
    EXPECT_EQ(out.faults.size(), 1u);
    EXPECT_EQ(listener->statuses.size(), 1u);
}

TEST_F(RemotingTest, ServerThatNeverAnswersTimesOut) {
    LoopbackServer server([](const std::string&) {
        LoopbackServer::Answer a;
        // Unlike with an unreachable port, the connection is accepted and the request is read, so
        // only the time-out can end the call.
        a.never = true;
        return a;
    });
    auto conn = connect(server.url());
    conn->setTimeouts(300, 800);
    Outcomes out;
    conn->call("Main/get_tolvos", json::array({"en", 1, "n", 0, json::array(), json::array(), json::array()}), nullptr,
               out.result(), out.fault());
    ASSERT_TRUE(pump([&] { return out.total() > 0; }));
    ASSERT_EQ(out.faults.size(), 1u);
    EXPECT_EQ(out.faults[0]["code"], AmfRemotingConnection::CALL_FAILED);
    EXPECT_TRUE(out.results.empty());
}

TEST_F(RemotingTest, OutcomeOfAGoneOwnerIsDropped) {
    LoopbackServer server(echo);
    auto conn = connect(server.url());
    auto owner = std::make_shared<EventDispatcher>();
    Outcomes out, other;
    conn->call("Main/passed_tolvo", json::array({1}), owner.get(), out.result(), out.fault());
    conn->call("Main/passed_tolvo", json::array({2}), nullptr, other.result(), other.fault());
    // Released after the call is made but before any frame runs, so no outcome can have been
    // delivered while the owner was alive.
    owner.reset();
    // The ownerless outcome still has to clear its pending entry; only the handlers are skipped.
    ASSERT_TRUE(pump([&] { return conn->pendingCalls() == 0; }));
    idle();
    EXPECT_EQ(out.total(), 0u);
    // The second call is the control: it has no owner and gets its result, so the silence of the
    // first is not due to a failing server.
    EXPECT_EQ(other.results.size(), 1u);
}

TEST_F(RemotingTest, OnlyHttpGatewaysAreCalled) {
    struct Case {
        std::string url;
        const char* code;
        // Chooses which event goes with the fault. A prohibited scheme gives one security error
        // and no status; the empty URL gives one status and no error.
        bool securityEvent;
    } cases[] = {
        {"file:///etc/passwd", AmfRemotingConnection::CALL_PROHIBITED, true},
        {"ftp://127.0.0.1/php/fgateway.php", AmfRemotingConnection::CALL_PROHIBITED, true},
        {"", AmfRemotingConnection::CALL_FAILED, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.url);
        auto conn = std::make_shared<AmfRemotingConnection>(c.url);
        auto listener = Listener::on(*conn);
        Outcomes out;
        conn->call("Main/init", json::array(), nullptr, out.result(), out.fault());
        EXPECT_EQ(out.total(), 0u);  // not inside call()
        // One frame is enough because these URLs are turned down without any network traffic; the
        // outcome is merely put off until after call() has returned.
        Scheduler::main().runFrames(1);
        ASSERT_EQ(out.faults.size(), 1u);
        EXPECT_EQ(out.faults[0]["code"], c.code);
        EXPECT_EQ(listener->errors.size(), c.securityEvent ? 1u : 0u);
        if (c.securityEvent) {
            EXPECT_EQ(listener->errors[0].first, NetErrorEvent::SECURITY_ERROR);
        }
        EXPECT_EQ(listener->statuses.size(), c.securityEvent ? 0u : 1u);
    }
}

TEST_F(RemotingTest, AThrowingHandlerBecomesAnAsyncError) {
    LoopbackServer server(echo);
    auto conn = connect(server.url());
    auto listener = Listener::on(*conn);
    Outcomes after;
    TraceCapture traces;
    // The echoed object has only errorcode and data, so at("missing") throws from inside the
    // handler while a frame is running.
    conn->call("Main/init", json::array(), nullptr, [](const json& v) { (void)v.at("missing").get<int>(); }, nullptr);
    // Waits for the event, since this call records no outcome to wait for.
    ASSERT_TRUE(pump([&] { return !listener->errors.empty(); }));
    EXPECT_TRUE(traces.contains("remoting: a call's handler failed"));
    EXPECT_EQ(listener->errors[0].first, NetErrorEvent::ASYNC_ERROR);
    EXPECT_FALSE(listener->errors[0].second.empty());
    // The connection goes on working.
    conn->call("Main/init", json::array(), nullptr, after.result(), after.fault());
    ASSERT_TRUE(pump([&] { return after.total() > 0; }));
    EXPECT_EQ(after.results.size(), 1u);
}

TEST_F(RemotingTest, ConnectionMayBeDroppedFromItsOwnHandler) {
    LoopbackServer server(echo);
    auto conn = connect(server.url());
    int calls = 0;
    // Drops the test's only reference while the connection is still delivering. Should the second
    // outcome come as well, the reset acts on an empty pointer and does nothing.
    auto handler = [&](const json&) {
        ++calls;
        conn.reset();
    };
    // The same handler takes results and faults, so any kind of delivery is counted.
    conn->call("Main/init", json::array(), nullptr, handler, handler);
    conn->call("Main/init", json::array(), nullptr, handler, handler);
    ASSERT_TRUE(pump([&] { return calls > 0; }));
    // Outcomes already taken in that frame may still come; nothing after it.
    int seen = calls;
    // Two calls were made, so more than two deliveries would mean that one of them ended twice.
    EXPECT_LE(seen, 2);
    idle();
    EXPECT_EQ(calls, seen);
}

TEST(RemotingGateway, UrlFromHost) {
    // The path is the application's; the runtime only joins it to the host.
    EXPECT_EQ(AmfRemotingConnection::gatewayUrlForHost("http://127.0.0.1:8642", "/php/fgateway.php"),
              "http://127.0.0.1:8642/php/fgateway.php");
    // A slash at the end of the host and one at the start of the path become a single slash.
    EXPECT_EQ(AmfRemotingConnection::gatewayUrlForHost("http://example.org/", "/gw"), "http://example.org/gw");
    EXPECT_EQ(AmfRemotingConnection::gatewayUrlForHost("example.org", "gw"), "http://example.org/gw");
}
