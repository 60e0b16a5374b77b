/*
 * Follows the riddle buffers from cache file and server request to the riddles they hand out. A
 * data object keeps three buffers, each of which loads its cached list, asks the server when fewer
 * than 50 riddles are unplayed, writes the file once it is full again and waits on a timer after a
 * failure. The tests play the server through a fake connection and move the scheduler's clock by
 * hand, so request counts, events and retry times can be checked exactly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "DataFixture.h"
#include "platform/core/Trace.h"
#include "riddle/RemoteMethods.h"

using game::Data;
using game::DataBuffer;
using nlohmann::json;
using namespace testing_support;

namespace {

class DataBufferTest : public DataFixture {
protected:
    std::set<int> idsOf(const DataBuffer& b) const {
        std::set<int> ids;
        for (const auto& r : b.buffer()) ids.insert(r["id"].get<int>());
        return ids;
    }
    // Indexes start at 0 here, while the requests number the buffers from 1: buffer(0) is served
    // by pendingRequestFor(1).
    DataBuffer& buffer(int index) { return *data->buffers().at(static_cast<std::size_t>(index)); }
    // Counts answered requests as well as waiting ones, so the number does not fall as answers
    // arrive.
    std::size_t requestCount() const { return conn->callsTo(riddle::RemoteMethods::GET_TOLVOS).size(); }
};

TEST_F(DataBufferTest, FirstStartOnlineFillsTheThreeBuffersAndTheirCacheFiles) {
    makeData();
    data->init(0);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(readJsonFile(cacheFile("en_tolvos_" + std::to_string(i) + ".txt")),
                  (json{{"readPointer", 0}, {"unusedElements", 0}, {"buffer", json::array()}}));
    ASSERT_EQ(requestCount(), 3u);
    EXPECT_EQ(conn->calls()[0].args, (json{"en", 1, "n", 0, json::array(), json::array(), json::array()}));
    EXPECT_EQ(data->bufferingBuffers, 3);
    EXPECT_EQ(log->events, std::vector<std::string>{"XMLBufferStart"});

    // Fifty riddles are enough to end a buffer's loading. The stop event waits for the last of the
    // three, however the sizes differ.
    conn->respond(pendingRequestFor(1), FakeConnection::ok(records(1000, 50, 1)));
    conn->respond(pendingRequestFor(2), FakeConnection::ok(records(2000, 55, 2)));
    EXPECT_EQ(log->count("XMLBufferStop"), 0);
    conn->respond(pendingRequestFor(3), FakeConnection::ok(records(3000, 60, 3)));
    EXPECT_EQ(log->events, (std::vector<std::string>{"XMLBufferStart", "XMLBufferStop"}));
    EXPECT_EQ(data->bufferingBuffers, 0);
    EXPECT_EQ(requestCount(), 3u);  // full: nothing more asked

    const json file = readJsonFile(cacheFile("en_tolvos_1.txt"));
    EXPECT_EQ(file["readPointer"], 0);
    EXPECT_EQ(file["unusedElements"], 55);
    EXPECT_EQ(file["buffer"].size(), 55u);
    EXPECT_EQ(file["buffer"][0].size(), 7u);  // records kept with all their members
}

TEST_F(DataBufferTest, ShortAnswersAreAskedAgainAtOnceAndCachedWhenFull) {
    makeData();
    data->init(0);
    // Twenty is below 50, so the buffer asks again at once and leaves its file alone. The next 40
    // bring it to 60, and the file is written then.
    conn->respond(pendingRequestFor(1), FakeConnection::ok(records(1, 20, 1)));
    EXPECT_EQ(buffer(0).unusedElements(), 20);
    EXPECT_EQ(buffer(0).readPointer(), 0);
    EXPECT_EQ(readJsonFile(cacheFile("en_tolvos_0.txt"))["buffer"].size(), 0u);  // not written yet
    // Shuffled: the order is not the server's.
    std::vector<int> order;
    // The ids arrive ascending, so a sorted list would mean no shuffle; twenty shuffled records
    // come out sorted only once in 20! tries.
    for (const auto& r : buffer(0).buffer()) order.push_back(r["id"]);
    EXPECT_FALSE(std::is_sorted(order.begin(), order.end()));

    conn->respond(pendingRequestFor(1), FakeConnection::ok(records(100, 40, 1)));
    EXPECT_EQ(buffer(0).unusedElements(), 60);
    EXPECT_EQ(buffer(0).readPointer(), 0);
    const json file = readJsonFile(cacheFile("en_tolvos_0.txt"));
    EXPECT_EQ(file["unusedElements"], 60);
    EXPECT_EQ(file["buffer"].size(), 60u);
}

TEST_F(DataBufferTest, AnOfflineBufferStartsOverInANewOrder) {
    std::string cache = json{{"readPointer", 0}, {"unusedElements", 60}, {"buffer", records(1, 60, 1)}}.dump();
    writeFile(cacheFile("en_tolvos_0.txt"), cache);
    makeData();
    data->init(0);
    EXPECT_EQ(buffer(0).buffering(), false);  // 60 unplayed: no request
    std::vector<int> first, second;
    for (int i = 0; i < 60; ++i) first.push_back((*buffer(0).consume())["id"]);
    // The list is used up after 60, so the buffer shuffles the same riddles and starts over: the
    // sets match while the orders differ.
    for (int i = 0; i < 60; ++i) second.push_back((*buffer(0).consume())["id"]);
    EXPECT_EQ(std::set<int>(first.begin(), first.end()).size(), 60u);
    EXPECT_EQ(std::set<int>(second.begin(), second.end()), std::set<int>(first.begin(), first.end()));
    EXPECT_NE(first, second);

    // Restart: handing out never wrote the file, so all 60 are there again.
    data.reset();
    // Both holders are let go, the fixture's and the static one, so the old data object does not
    // live on beside the new one.
    Data::data.reset();
    makeData();
    data->init(0);
    EXPECT_EQ(buffer(0).readPointer(), 0);
    EXPECT_EQ(buffer(0).unusedElements(), 60);
}

TEST_F(DataBufferTest, RefillStartsBelowFiftyUnplayed) {
    writeFile(cacheFile("en_tolvos_0.txt"),
              json{{"readPointer", 0}, {"unusedElements", 50}, {"buffer", records(1, 50, 1)}}.dump());
    makeData();
    data->init(0);
    EXPECT_FALSE(buffer(0).buffering());
    // 50 unplayed is still enough; handing out one leaves 49 and starts the request.
    ASSERT_TRUE(buffer(0).consume().has_value());
    EXPECT_EQ(buffer(0).unusedElements(), 49);
    EXPECT_TRUE(buffer(0).buffering());
}

TEST_F(DataBufferTest, AnEmptyBufferHandsOutNothingAndAsksNothing) {
    auto b = std::make_shared<DataBuffer>();
    b->setDataSource(DataBuffer::DataSource{conn, riddle::RemoteMethods::GET_TOLVOS, [] { return json::array(); }});
    ASSERT_EQ(requestCount(), 1u) << "short and idle: it asks at once";
    conn->fail(0, {{"code", "NetConnection.Call.Failed"}});
    ASSERT_FALSE(b->buffering());
    // Idle, short, with a source: only the emptiness keeps it from asking.
    EXPECT_FALSE(b->consume().has_value());
    EXPECT_FALSE(b->buffering());
    EXPECT_EQ(requestCount(), 1u);
}

TEST_F(DataBufferTest, RepeatedFailuresOfOneKindWaitLongerEachTime) {
    // 49 cached riddles: short, so the start asks at once, and there is something to serve.
    writeFile(cacheFile("en_tolvos_0.txt"),
              json{{"readPointer", 0}, {"unusedElements", 49}, {"buffer", records(1, 49, 1)}}.dump());
    makeData();
    data->init(0);
    const json tooLarge = {{"code", "NetConnection.Call.BadVersion"}, {"description", "reply larger than 4194304 bytes"}};
    auto& clock = platform::Scheduler::main();
    conn->fail(pendingRequestFor(1), tooLarge);

    // The wait doubles from 5 s with each further failure of the same kind and stops growing at
    // 320 s: the eighth wait repeats the seventh.
    const std::vector<double> waits = {5000, 10000, 20000, 40000, 80000, 160000, 320000, 320000};
    for (double wait : waits) {
        SCOPED_TRACE(wait);
        EXPECT_EQ(buffer(0).retryDelay(), wait);
        // During the first wait of 5 s serving a riddle may ask at once, so the check begins with
        // the longer ones. Seven rounds of 5 take 35 of the 49 cached riddles, so the buffer does
        // not run out.
        if (wait > 5000) {
            // Serving riddles meanwhile asks nothing: only the timer does.
            const auto asked = requestCount();
            for (int i = 0; i < 5; ++i) ASSERT_TRUE(buffer(0).consume().has_value());
            EXPECT_EQ(requestCount(), asked);
        }
        // One millisecond short shows that the timer has not fired early; the next one sets off
        // the request, which fails again.
        clock.advance(wait - 1);
        EXPECT_FALSE(buffer(0).buffering());
        clock.advance(1);
        ASSERT_TRUE(buffer(0).buffering());
        conn->fail(pendingRequestFor(1), tooLarge);
    }

    // Another kind of failure starts again at five seconds ...
    clock.advance(320000);
    conn->fail(pendingRequestFor(1), {{"code", "NetConnection.Call.Failed"}});
    EXPECT_EQ(buffer(0).retryDelay(), 5000);
    clock.advance(5000);
    // An error code in an answer is a different kind from a failed call, so the wait stays at 5 s;
    // the same code a second time doubles it to 10 s.
    conn->respond(pendingRequestFor(1), {{"errorcode", 2}, {"data", json::array()}});
    EXPECT_EQ(buffer(0).retryDelay(), 5000);
    clock.advance(5000);
    conn->respond(pendingRequestFor(1), {{"errorcode", 2}, {"data", json::array()}});
    EXPECT_EQ(buffer(0).retryDelay(), 10000);
    // ... and so does an answer.
    clock.advance(10000);
    conn->respond(pendingRequestFor(1), FakeConnection::ok(records(5000, 60, 1)));
    EXPECT_EQ(buffer(0).retryDelay(), 5000);
    EXPECT_FALSE(buffer(0).buffering());
}

TEST_F(DataBufferTest, AFailureWhileOthersLoadRetriesAfterFiveSeconds) {
    platform::TraceCapture trace;
    makeData();
    data->init(0);
    conn->fail(pendingRequestFor(2), {{"code", "NetConnection.Call.Failed"}, {"description", "refused"}});
    EXPECT_EQ(data->bufferingBuffers, 2);
    EXPECT_EQ(log->events, (std::vector<std::string>{"XMLBufferStart", "XMLBufferError"}));
    EXPECT_TRUE(trace.contains("code NetConnection.Call.Failed"));
    EXPECT_TRUE(trace.contains("description refused"));

    // The failed buffer no longer counts as loading, so the stop event comes when the other two
    // are done.
    conn->respond(pendingRequestFor(1), FakeConnection::ok(records(1, 50, 1)));
    conn->respond(pendingRequestFor(3), FakeConnection::ok(records(3000, 50, 3)));
    EXPECT_EQ(log->count("XMLBufferStop"), 1);

    // Nothing is sent at 4999 ms, and at 5000 the fourth request goes out for buffer number 2.
    platform::Scheduler::main().advance(4999);
    EXPECT_EQ(requestCount(), 3u);
    platform::Scheduler::main().advance(1);
    EXPECT_EQ(requestCount(), 4u);
    EXPECT_EQ(conn->calls().back().args[1], 2);
    EXPECT_EQ(log->count("XMLBufferStart"), 2);  // nobody was loading then
}

TEST_F(DataBufferTest, EachRequestEndsExactlyOnceUnderAStatusError) {
    makeData();
    data->init(0);
    const auto first = pendingRequestFor(1);
    // Another call's transport failure: every buffer with a request in flight fails it.
    conn->sendStatus("error");
    EXPECT_EQ(data->bufferingBuffers, 0);
    EXPECT_EQ(log->count("XMLBufferStop"), 1);
    // One stop for the whole group but an error from each buffer.
    EXPECT_EQ(log->count("XMLBufferError"), 3);
    // The calls' own answers arrive late and count for nothing.
    conn->respond(first, FakeConnection::ok(records(1, 50, 1)));
    conn->fail(pendingRequestFor(2), {{"code", "late"}});
    conn->respond(pendingRequestFor(3), FakeConnection::ok(records(3000, 50, 3)));
    EXPECT_EQ(data->bufferingBuffers, 0);
    EXPECT_EQ(buffer(0).unusedElements(), 0);
    EXPECT_EQ(log->count("XMLBufferStop"), 1);
    EXPECT_EQ(log->count("XMLBufferError"), 3);
    // A status while idle changes nothing either.
    conn->sendStatus("error");
    EXPECT_EQ(log->count("XMLBufferError"), 3);

    // The three retry timers run out together, yet loading starts again with a single event.
    platform::Scheduler::main().advance(5000);
    EXPECT_EQ(data->bufferingBuffers, 3);
    EXPECT_EQ(log->count("XMLBufferStart"), 2);
    fillBuffers(50);
    EXPECT_EQ(data->bufferingBuffers, 0);
    EXPECT_EQ(log->count("XMLBufferStop"), 2);
}

TEST_F(DataBufferTest, TheRetryTimerDoesNotDoubleARequestAlreadyInFlight) {
    writeFile(cacheFile("en_tolvos_0.txt"),
              json{{"readPointer", 0}, {"unusedElements", 50}, {"buffer", records(1, 50, 1)}}.dump());
    makeData();
    data->init(0);
    EXPECT_FALSE(buffer(0).buffering());
    buffer(0).consume();
    conn->fail(pendingRequestFor(1), {});
    ASSERT_TRUE(buffer(0).retryPending());
    // Serving while the retry waits already asks again ...
    buffer(0).consume();
    ASSERT_TRUE(buffer(0).buffering());
    const auto before = requestCount();
    // ... so the timer finds that request in flight and sends no second one.
    platform::Scheduler::main().advance(5000);
    EXPECT_EQ(requestCount(), before);
    // Buffers 2 and 3 still wait for their first answers, and with this one that makes three.
    EXPECT_EQ(data->bufferingBuffers, 3);
}

TEST_F(DataBufferTest, AnEmptyAnswerIsAskedAgainOnlyAfterTheRetryInterval) {
    makeData();
    data->init(0);
    // An empty list is a valid answer and raises no error event. The buffer is still short, and
    // asking again at once would loop against a server with nothing to give, so the retry interval
    // applies.
    conn->respond(pendingRequestFor(1), FakeConnection::ok(json::array()));
    EXPECT_FALSE(buffer(0).buffering());
    EXPECT_EQ(log->count("XMLBufferError"), 0);
    platform::Scheduler::main().advance(4999);
    EXPECT_FALSE(buffer(0).buffering());
    platform::Scheduler::main().advance(1);
    EXPECT_TRUE(buffer(0).buffering());
}

TEST_F(DataBufferTest, UnusableAnswersTakeTheFailurePath) {
    // The first row carries 50 good records, yet the error code keeps them out. In the third, data
    // is an object and not a list.
    const std::vector<std::pair<const char*, json>> cases = {
        {"error code", {{"errorcode", 3}, {"data", records(1, 50, 1)}}},
        {"no data", {{"errorcode", 0}}},
        {"data not a list", {{"errorcode", 0}, {"data", {{"id", 1}}}}},
        {"not an object", json::array({1, 2})},
        {"text error code", {{"errorcode", "x"}, {"data", json::array()}}},
    };
    for (const auto& [name, reply] : cases) {
        // SetUp and TearDown are called by hand for each row, so that the events and requests of
        // one row are not counted in the next.
        SetUp();
        makeData();
        data->init(0);
        conn->respond(pendingRequestFor(1), reply);
        EXPECT_EQ(log->count("XMLBufferError"), 1) << name;
        EXPECT_EQ(buffer(0).unusedElements(), 0) << name;
        EXPECT_TRUE(buffer(0).retryPending()) << name;
        TearDown();
    }
}

TEST_F(DataBufferTest, NonObjectRecordsAreSkipped) {
    makeData();
    data->init(0);
    json list = records(1, 3, 1);
    list.push_back(5);
    list.push_back("x");
    list.push_back(nullptr);
    conn->respond(pendingRequestFor(1), FakeConnection::ok(list));
    EXPECT_EQ(buffer(0).unusedElements(), 3);
    EXPECT_EQ(idsOf(buffer(0)), (std::set<int>{1, 2, 3}));
    // The flag limits the count to requests still waiting: of four sent, one was answered.
    EXPECT_EQ(conn->callsTo(riddle::RemoteMethods::GET_TOLVOS, true).size(), 3u);  // still short: asked again at once
}

TEST_F(DataBufferTest, CorruptCacheFilesStartEmptyAndAskAtOnce) {
    // One bad member rejects the whole file. With three records the read position may be a whole
    // number from 0 to 2, so 3 is too far, and position plus unplayed count may not pass the end:
    // 1 + 3 is 4 against three records.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"not JSON", "{\"readPointer\":0,"},
        {"no buffer", R"({"readPointer":0,"unusedElements":0})"},
        {"buffer not a list", R"({"readPointer":0,"unusedElements":0,"buffer":{}})"},
        {"readPointer past the end", json{{"readPointer", 3}, {"unusedElements", 0}, {"buffer", records(1, 3, 1)}}.dump()},
        {"negative readPointer", json{{"readPointer", -1}, {"unusedElements", 1}, {"buffer", records(1, 3, 1)}}.dump()},
        {"too many unused", json{{"readPointer", 1}, {"unusedElements", 3}, {"buffer", records(1, 3, 1)}}.dump()},
        {"fractional position", json{{"readPointer", 0.5}, {"unusedElements", 1}, {"buffer", records(1, 3, 1)}}.dump()},
        {"a record that is no object", R"({"readPointer":0,"unusedElements":1,"buffer":[7]})"},
    };
    for (const auto& [name, text] : cases) {
        SetUp();
        writeFile(cacheFile("en_tolvos_0.txt"), text);
        makeData();
        data->init(0);
        EXPECT_TRUE(buffer(0).buffer().empty()) << name;
        EXPECT_TRUE(buffer(0).buffering()) << name;
        EXPECT_FALSE(buffer(0).consume().has_value()) << name;
        TearDown();
    }
}

TEST_F(DataBufferTest, ADisposedBufferIsNeverReachedByALateResultOrItsTimer) {
    makeData();
    data->init(0);
    const auto pending = pendingRequestFor(1);
    conn->fail(pendingRequestFor(2), {});
    // Holding the buffers keeps them alive after clear, so the late answer and the timer do have
    // an object they could reach; being disposed has to stop them.
    auto kept = data->buffers()[0];
    auto failed = data->buffers()[1];
    data->clear();
    EXPECT_EQ(data->bufferingBuffers, 0);
    conn->respond(pending, FakeConnection::ok(records(1, 60, 1)));
    EXPECT_TRUE(kept->buffer().empty());
    const auto before = conn->calls().size();
    platform::Scheduler::main().advance(10000);
    EXPECT_EQ(conn->calls().size(), before);
    EXPECT_FALSE(failed->retryPending());
    EXPECT_EQ(readJsonFile(cacheFile("en_tolvos_0.txt"))["buffer"].size(), 0u);
    EXPECT_EQ(log->count("XMLBufferStop"), 0);
}

TEST_F(DataBufferTest, RequestsCarryTheSettingsAndHistoryOfTheirMoment) {
    makeData();
    data->addSolvedTolvo(11);
    data->addBannedTolvo(12);
    data->init(2);
    const auto first = pendingRequestFor(1);
    // The two ids land in their own lists in the arguments, solved before banned.
    EXPECT_EQ(conn->calls()[first].args, (json{"fr", 1, "n", 0, {11}, {12}, json::array()}));
    // A change of safe mode leaves the pending request as it is and goes with the next one.
    data->setSafeMode(true);
    EXPECT_EQ(conn->calls()[first].args[2], "n");
    // reset empties the histories but leaves safe mode on, and the ten riddles are too few, so the
    // next request goes out at once with y and empty lists.
    data->reset();
    conn->respond(first, FakeConnection::ok(records(1, 10, 1)));
    EXPECT_EQ(conn->calls().back().args, (json{"fr", 1, "y", 0, json::array(), json::array(), json::array()}));
}

TEST_F(DataBufferTest, ReturningToTheLanguageScreenDropsTheBuffers) {
    makeData();
    data->init(0);
    fillBuffers(50);
    data->retrieveNewTolvo();
    ASSERT_TRUE(data->currTolvo);
    data->clear();
    EXPECT_FALSE(data->currTolvo);
    EXPECT_TRUE(data->buffers().empty());
    data->init(4);
    EXPECT_TRUE(std::filesystem::exists(cacheFile("de_tolvos_2.txt")));
    EXPECT_EQ(data->buffers().size(), 3u);
    // One riddle was handed out, but the English file still holds 50: neither playing, clearing
    // nor the change of language rewrites it.
    EXPECT_EQ(readJsonFile(cacheFile("en_tolvos_2.txt"))["buffer"].size(), 50u);
}

}  // namespace
