/*
 * Runs the server binary as a child process on a temporary data folder and drives it through
 * AmfRemotingConnection over loopback. Each test gets its own folder, server and connection from
 * the fixture; call() sends one request and pump() turns the scheduler until the answer has come.
 * The tests cover the remote methods, faults, parallel calls beside stalled connections, a restart
 * on the same data, stop signals and a port already taken. A test that ends or replaces the server
 * must also replace the connection, since a new server may listen on another port.
 */
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <functional>
#include <thread>
#include <vector>

#include "platform/core/Scheduler.h"
#include "platform/net/AmfRemotingConnection.h"
#include "riddle/PackedDrawing.h"
#include "ServerProcess.h"
#include "ServerTestUtil.h"
#include "riddle/RemoteMethods.h"

using namespace platform;
using nlohmann::json;

namespace {

// The game's client against the real tolvo-server over loopback.
class ServerIntegrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Scheduler::main().reset();
        start();
    }
    // The server on the test's data folder, and a connection to it.
    void start() {
        // The new process is spawned before the assignment destroys the old ServerProcess, so a
        // test that restarts must stop the old one first or two servers would share the folder.
        server = std::make_unique<servertest::ServerProcess>(TOLVO_SERVER_BIN, dir.path().string());
        // The port stays 0 when no listening line was read. A failed ASSERT leaves only start(),
        // so tests that call it themselves wrap it in ASSERT_NO_FATAL_FAILURE.
        ASSERT_GT(server->port(), 0) << "banner: " << server->banner();
        conn = std::make_shared<AmfRemotingConnection>(AmfRemotingConnection::gatewayUrlForHost(server->host(), riddle::RemoteMethods::GATEWAY_PATH));
        conn->setTimeouts(30000, 60000);  // a loaded machine is not a failure here
    }
    void TearDown() override {
        conn.reset();
        Scheduler::main().reset();
    }

    // While done is false there is no outcome yet. Afterwards ok tells a result from a fault, and
    // value holds whichever came.
    struct Answer {
        bool done = false, ok = false;
        json value;
    };
    // One call, run to its outcome.
    Answer call(const std::string& method, const json& args) {
        // Shared with both callbacks, because pump can give up while the call is still pending; a
        // late answer then writes to a living object and not to a dead stack frame.
        auto a = std::make_shared<Answer>();
        conn->call(
            method, args, nullptr, [a](const json& v) { *a = {true, true, v}; }, [a](const json& v) { *a = {true, false, v}; });
        pump([&] { return a->done; });
        EXPECT_TRUE(a->done) << method << " got no answer";
        return *a;
    }
    // The default 6000 rounds give 60 s of scheduler time and at least 12 s of real time, in which
    // the server process can work. The condition is asked once more at the end, so an answer in
    // the last round counts.
    static bool pump(const std::function<bool()>& done, int rounds = 6000) {
        for (int i = 0; i < rounds && !done(); ++i) {
            Scheduler::main().advance(10);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }

    // Members are destroyed in reverse order, so the server has been stopped before its data
    // folder is removed.
    servertest::TempDir dir;
    std::unique_ptr<servertest::ServerProcess> server;
    std::shared_ptr<AmfRemotingConnection> conn;
};

}  // namespace

TEST_F(ServerIntegrationTest, ListensOnLoopbackOnly) { EXPECT_EQ(server->banner().rfind("listening on 127.0.0.1:", 0), 0u); }

TEST_F(ServerIntegrationTest, AllSevenCalls) {
    auto init = call("Main/init", json::array());
    ASSERT_TRUE(init.ok) << init.value.dump();
    EXPECT_TRUE(isSuccess(init.value));
    // A language missing from the answer reads as 0 and fails the comparison.
    for (auto lan : {"en", "es", "fr", "pt", "de", "it"}) EXPECT_GT(init.value["data"].value(lan, 0), 0) << lan;

    auto riddles = call("Main/get_tolvos", json::array({"en", 1, "n", 0, json::array(), json::array(), json::array()}));
    ASSERT_TRUE(riddles.ok);
    ASSERT_TRUE(isSuccess(riddles.value));
    const auto list = riddles.value["data"];
    // Fatal, because the next call takes the ids of the first two entries.
    ASSERT_GE(list.size(), 2u);
    for (auto key : {"id", "category", "subcategory", "solution", "share", "status", "drawing"})
        EXPECT_TRUE(list[0].contains(key)) << key;

    auto fewer = call("Main/get_tolvos", json::array({"en", 1, "y", 0, json::array({list[0]["id"]}), json::array({list[1]["id"]}),
                                                      json::array()}));
    ASSERT_TRUE(fewer.ok);
    for (const auto& r : fewer.value["data"]) {
        EXPECT_NE(r["id"], list[0]["id"]);
        EXPECT_NE(r["id"], list[1]["id"]);
        EXPECT_EQ(r["status"], "accepted");
    }

    auto doc = servertest::publishDocument("2", "12", "Yellow Submarine", "en",
                                           riddle::PackedDrawing::pack("16763904A-100,0:-99,0:40,10B0A-40,0:-39,0"));
    auto put = call("Main/put_tolvo", json::array({doc}));
    ASSERT_TRUE(put.ok);
    ASSERT_TRUE(isSuccess(put.value)) << put.value.dump();
    // The id the server assigned ties the rest together: the three reports below and the final
    // lookup all use it.
    auto id = put.value["data"]["id"].get<std::int64_t>();
    EXPECT_EQ(put.value["data"]["share"].get<std::string>().size(), 6u);

    for (auto m : {"Main/solved_tolvo", "Main/passed_tolvo", "Main/report_abuse"}) {
        auto r = call(m, json::array({id}));
        EXPECT_TRUE(r.ok && isSuccess(r.value)) << m << r.value.dump();
    }

    auto mine = call("Main/get_my_tolvos", json::array({json::array({id})}));
    ASSERT_TRUE(mine.ok);
    ASSERT_TRUE(isSuccess(mine.value));
    const auto rec = mine.value["data"].at(0);
    EXPECT_EQ(rec["id"], id);
    EXPECT_EQ(rec["language"], "en");
    EXPECT_EQ(rec["solution"], "Yellow Submarine");
    // Each report was sent once, so each counter is 1. Served stays 0 because both get_tolvos
    // calls came before the riddle was published, and fetching it as one's own does not count.
    EXPECT_EQ(rec["solved"], 1);
    EXPECT_EQ(rec["passed"], 1);
    EXPECT_EQ(rec["reported"], 1);
    EXPECT_EQ(rec["served"], 0);
}

TEST_F(ServerIntegrationTest, BadCallsGetFaultsAndTheServerStaysUp) {
    auto unknown = call("Main/nothing", json::array());
    EXPECT_FALSE(unknown.ok);
    EXPECT_EQ(unknown.value["faultCode"], "Server.UnknownMethod");

    // Too few arguments, and text where a number belongs. Only the failure is required here, not a
    // certain code.
    auto wrong = call("Main/get_tolvos", json::array({"en", "one"}));
    EXPECT_FALSE(wrong.ok);

    // A body over the server's cap is answered with a fault, unread.
    auto big = call("Main/put_tolvo", json::array({std::string(2u << 20, 'x')}));
    EXPECT_FALSE(big.ok);
    // The code may come under either key: "faultCode" is read first, with "code" as its fallback.
    EXPECT_EQ(big.value.value("faultCode", big.value.value("code", std::string())), "Server.RequestTooLarge") << big.value.dump();

    // Off the gateway path: 404, a transport failure for the client.
    auto other = std::make_shared<AmfRemotingConnection>(server->host() + "/index.php");
    bool done = false;
    json fault;
    other->call("Main/init", json::array(), nullptr, [&](const json&) { done = true; },
                [&](const json& f) {
                    fault = f;
                    done = true;
                });
    pump([&] { return done; });
    EXPECT_EQ(fault.value("description", std::string()), "HTTP: Status 404");

    // An ordinary call must still succeed after all the refused ones.
    EXPECT_TRUE(call("Main/init", json::array()).ok);
}

TEST_F(ServerIntegrationTest, ServesFourCallsAtOnceWhileOtherConnectionsHang) {
    std::vector<int> held;
    for (int i = 0; i < 4; ++i) held.push_back(servertest::openPartialRequest(server->port()));
    for (int fd : held) ASSERT_GE(fd, 0);

    // Sized up front, since the callbacks write into its elements by index.
    std::vector<Answer> answers(4);
    for (int i = 0; i < 4; ++i)
        conn->call("Main/get_tolvos", json::array({"es", 1 + i % 3, "n", 0, json::array(), json::array(), json::array()}), nullptr,
                   [&answers, i](const json& v) { answers[i] = {true, true, v}; },
                   [&answers, i](const json& v) { answers[i] = {true, false, v}; });
    // Checked before the scheduler is pumped, which shows that the four calls are outstanding
    // together and not sent one after another.
    EXPECT_EQ(conn->pendingCalls(), 4u);
    pump([&] { return conn->pendingCalls() == 0; });
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(answers[i].ok) << i << " " << answers[i].value.dump();
        EXPECT_TRUE(isSuccess(answers[i].value));
    }
    // Kept open until here, so the stalled requests are there for as long as the calls run.
    for (int fd : held) ::close(fd);
}

TEST_F(ServerIntegrationTest, DataOutlivesARestart) {
    auto put = call("Main/put_tolvo", json::array({servertest::publishDocument("1", "4", "Isla", "es", "0A1,2:3,4")}));
    ASSERT_TRUE(put.ok && isSuccess(put.value)) << put.value.dump();
    auto id = put.value["data"]["id"];
    // Taken after the publish, so the comparison below includes the new riddle's effect on the
    // data.
    auto before = call("Main/init", json::array()).value["data"];

    // stop() waits for the exit, so the first process has let go of the folder before the second
    // opens it.
    EXPECT_EQ(server->stop(), 0);  // a clean exit on SIGTERM
    conn.reset();
    ASSERT_NO_FATAL_FAILURE(start());

    EXPECT_EQ(call("Main/init", json::array()).value["data"], before);
    auto mine = call("Main/get_my_tolvos", json::array({json::array({id})}));
    EXPECT_EQ(mine.value["data"].at(0)["solution"], "Isla");
}

// Far more trickling connections than the machine has cores: calls on other
// connections are still answered, and a stop signal ends the server at once,
// without waiting for the tricklers' deadlines.
TEST_F(ServerIntegrationTest, TricklingClientsStarveNoOneAndDoNotHoldUpAStop) {
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig == SIGTERM ? "SIGTERM" : "SIGINT");
        // The first round uses the server from SetUp; the second starts its own, as the first ends
        // by resetting it.
        if (!server) {
            ASSERT_NO_FATAL_FAILURE(start());
        }
        servertest::Tricklers slow(server->port(), 40);
        // Connections that failed to open are not counted, so 40 means that every one is up.
        ASSERT_EQ(slow.count(), 40u);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));  // all of them accepted and trickling
        for (int category = 1; category <= 3; ++category) {
            auto r = call("Main/get_tolvos", json::array({"en", category, "n", 0, json::array(), json::array(), json::array()}));
            EXPECT_TRUE(r.ok && isSuccess(r.value)) << r.value.dump();
        }
        // Well inside the request deadline (10 s) that would end the tricklers.
        EXPECT_TRUE(server->signalAndWait(sig, std::chrono::seconds(4))) << "still running after the signal";
        // A process that had to be killed would report -1 here.
        EXPECT_EQ(server->status(), 0);
        conn.reset();
        server.reset();
    }
}

TEST_F(ServerIntegrationTest, ASecondServerOnTheSamePortRefusesToStart) {
    // A separate data folder leaves the port as the only thing the two servers compete for.
    servertest::TempDir otherData;
    servertest::ServerProcess second(TOLVO_SERVER_BIN, otherData.path().string(), server->port(), true);
    // Signal 0 sends nothing: the second server has to exit by itself within 10 s.
    EXPECT_TRUE(second.signalAndWait(0, std::chrono::seconds(10)));
    EXPECT_EQ(second.status(), 1);
    // The banner keeps only the first line of output, so the reason must stand in that line.
    EXPECT_NE(second.banner().find("in use"), std::string::npos) << second.banner();
    // The first one goes on serving every call.
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(call("Main/init", json::array()).ok);
}
