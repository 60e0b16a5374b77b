/*
 * Runs the game's model, with no display, against a real server process: a first start, a solved
 * riddle that must not come back, and riddles big enough to strain a batch. The fixture empties
 * the game's folder, starts the server and then makes a Data that talks to it; the tests call init
 * and pump the main scheduler until the three buffers are full. Scheduler, gateway address and
 * Data::data are shared by the whole process, so they are set or cleared around each test.
 */
#include <gtest/gtest.h>

#include "E2eSupport.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "game/Data.h"
#include "game/utils/DataBuffer.h"
#include "game/utils/DataStorage.h"
#include "platform/core/Scheduler.h"
#include "platform/net/AmfRemotingConnection.h"
#include "game/Constants.h"
#include "game/TutorialTolvos.h"
#include "platform/storage/Storage.h"
#include "platform/system/Analytics.h"
#include "riddle/PackedDrawing.h"
#include "riddle/RemoteMethods.h"
#include "server/GameStore.h"
#include "server/Gateway.h"
#include "server/PublishDocument.h"
#include "server/ServerProcess.h"
#include "server/ServerTestUtil.h"

using game::Data;
using nlohmann::json;

namespace {

// Gives null both for a file that can't be read and for text that is not JSON: parsing with
// exceptions off returns a discarded value, which is mapped to null. Since contains() on null is
// false, a missing file shows up as a failed expectation, not as an exception.
json readJson(const std::filesystem::path& p) {
    auto text = platform::Storage::readText(p);
    if (!text) return nullptr;
    auto v = json::parse(*text, nullptr, false);
    return v.is_discarded() ? json(nullptr) : v;
}

// The model against the real tolvo-server over loopback, from a first start.
class DataServerTest : public e2e::ServerTest {
protected:
    void SetUp() override {
        platform::Scheduler::main().reset();
        // The game resolves its folders once per run: one root for this process.
        static servertest::TempDir gameRoot;
        // The contents go but the folder stays, because its path is kept for the whole process.
        // Without this a later test would find the earlier one's settings and caches and would not
        // be a first start.
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(gameRoot.path(), ec)) std::filesystem::remove_all(e.path(), ec);
        // The server's riddles are the subject: no built-in tutorial riddles first.
        for (const auto& code : game::Constants::lanArray) game::TutorialTolvos::replace(code, {});
        // A fatal assertion inside startServer returns from that function alone; this wrapper ends
        // SetUp too, before a Data is made without a server. The Data comes afterwards because
        // startServer sets the gateway address.
        ASSERT_NO_FATAL_FAILURE(startServer(gameRoot.path()));
        data = std::make_shared<Data>();
        Data::data = data;
        if (auto* amf = dynamic_cast<platform::AmfRemotingConnection*>(data->gateway.get()))
            amf->setTimeouts(30000, 60000);  // a loaded machine is not a failure here
    }
    // Both references to the model are dropped first, and the scheduler is cleared last, so work
    // queued during this test does not run in the next one.
    void TearDown() override {
        Data::data.reset();
        data.reset();
        game::TutorialTolvos::restoreBuiltIn();
        ServerTest::TearDown();
        platform::Scheduler::main().reset();
    }

    // Runs the clock with real time for the network, until `done` or a bounded wait.
    static bool pump(const std::function<bool()>& done, int rounds = 6000) {
        // There is no host here, so the main scheduler is moved directly, by 10 a round.
        return e2e::pumpUntil([&] { platform::Scheduler::main().advance(10); }, done, rounds);
    }
    bool buffersFull() const { return e2e::buffersFull(*data); }

    std::shared_ptr<Data> data;
};

TEST_F(DataServerTest, AFirstStartFillsTheBuffersAndDeliversARiddle) {
    data->init(0);
    ASSERT_TRUE(pump([&] { return buffersFull(); })) << "buffers loading: " << data->bufferingBuffers;
    // The files are read one frame after the buffers fill, which leaves room for a save put off to
    // the next frame.
    platform::Scheduler::main().runFrames(1);

    const auto dir = game::DataStorage::filePrivate;
    EXPECT_TRUE(readJson(dir / "settings.txt").contains("userID"));
    EXPECT_TRUE(readJson(dir / "stats.txt").contains("hintPoints"));
    EXPECT_TRUE(readJson(dir / "history.txt").contains("solvedTolvo"));
    EXPECT_TRUE(readJson(dir / "tutorial.txt").contains("tutorialTolvos"));
    // One cache file per category, numbered from 0 while categories count from 1: en_tolvos_0.txt
    // must hold category 1 and nothing else.
    for (int i = 0; i < 3; ++i) {
        const json cache = readJson(game::DataStorage::fileCache / ("en_tolvos_" + std::to_string(i) + ".txt"));
        ASSERT_TRUE(cache.is_object()) << i;
        // No riddle has been taken yet, so the pointer is at the start and the whole buffer is
        // unused: with 50 unused elements the file must hold 50 records.
        EXPECT_EQ(cache["readPointer"], 0);
        EXPECT_GE(cache["unusedElements"].get<int>(), 50);
        EXPECT_EQ(cache["buffer"].size(), cache["unusedElements"].get<std::size_t>());
        for (const auto& r : cache["buffer"]) {
            for (const char* key : {"id", "category", "subcategory", "solution", "share", "status", "drawing"})
                EXPECT_TRUE(r.contains(key)) << key;
            EXPECT_EQ(r["category"], i + 1);
        }
    }

    bool ready = false;
    // addEventListener is given an object and a member function, so a small dispatcher carries the
    // flag. `flag` points at a local of the test, which has to outlive the listener.
    struct Listener : platform::EventDispatcher {
        bool* flag;
        explicit Listener(bool* f) : flag(f) {}
        void onReady() { *flag = true; }
    };
    auto listener = std::make_shared<Listener>(&ready);
    data->addEventListener(Data::TOLVO_READY, listener.get(), &Listener::onReady);
    data->retrieveNewTolvo();
    // There is no pump before this check: with full buffers the event must arrive from within
    // retrieveNewTolvo itself.
    ASSERT_TRUE(ready);
    const auto t = data->currTolvoNode();
    EXPECT_STREQ(t.attribute("lan").as_string(), "en");
    EXPECT_GT(t.attribute("id").as_int(), 0);
    const std::set<std::string> ids{"1", "2", "3"};
    EXPECT_TRUE(ids.count(t.child("category").text().as_string()));
    const std::string drawing = t.child("drawing").text().as_string();
    EXPECT_FALSE(drawing.empty());
    // The model hands out the drawing already unpacked, whatever form it was served in.
    EXPECT_FALSE(riddle::PackedDrawing::isPacked(drawing));
    EXPECT_NE(drawing.find('A'), std::string::npos);
    EXPECT_FALSE(std::string(t.child("solution").text().as_string()).empty());
}

TEST_F(DataServerTest, ASolvedRiddleIsReportedAndLeftOutOfLaterRequests) {
    data->init(1);
    ASSERT_TRUE(pump([&] { return buffersFull(); }));
    data->retrieveNewTolvo();
    ASSERT_TRUE(data->currTolvo);
    const int id = data->currTolvoNode().attribute("id").as_int();
    data->addSolvedTolvo(id);
    // The report must have been answered before the next calls, or the server might not know of
    // the solve yet.
    ASSERT_TRUE(pump([&] { return data->gateway->pendingCalls() == 0; }));

    // Result and fault land in the same variable, so the wait ends either way and isSuccess tells
    // them apart. Null means that no answer has come.
    json mine;
    data->gateway->call(
        riddle::RemoteMethods::GET_MY_TOLVOS, json::array({json::array({id})}), nullptr, [&](const json& r) { mine = r; },
        [&](const json& f) { mine = f; });
    ASSERT_TRUE(pump([&] { return !mine.is_null(); }));
    EXPECT_TRUE(platform::isSuccess(mine)) << mine.dump();

    // A new request carries the solved id; the server sends it no more.
    json reply;
    // Asked for after the solve, so the arguments are the ones the first buffer would send now;
    // element 4 is the list of solved ids.
    const auto args = data->buffers()[0]->dataSource()->parameters();
    EXPECT_EQ(args[4], json::array({id}));
    data->gateway->call(
        riddle::RemoteMethods::GET_TOLVOS, args, nullptr, [&](const json& r) { reply = r; }, [&](const json& f) { reply = f; });
    ASSERT_TRUE(pump([&] { return !reply.is_null(); }));
    ASSERT_TRUE(platform::isSuccess(reply)) << reply.dump();
    for (const auto& r : reply["data"]) EXPECT_NE(r["id"], id);
}

// Six riddles of about 760 KB in English category 1 (stored straight into
// the server's database, as any big riddle the server once took): each
// batch keeps within the server's budget, so the game's buffer still fills.
TEST_F(DataServerTest, BigRiddlesStillLetTheBuffersFill) {
    {
        // The block closes the test's own store before the game sends its first request.
        std::string error;
        auto store = server::GameStore::open((serverDir.path() / "tolvo.sqlite").string(), error);
        ASSERT_TRUE(store) << error;
        for (unsigned i = 0; i < 6; ++i) {
            server::PublishDocument d;
            d.category = 1;
            d.subcategory = 9;
            d.solution = "Big " + std::to_string(i);
            d.language = "en";
            // 760 << 10 is 778,240, so the six drawings together come to 4,669,440, too much for a
            // single batch under the limit checked below.
            d.drawing = servertest::bigDrawing(760u << 10, i);
            ASSERT_TRUE(store->publish(d));
        }
    }
    // Every batch is measured on its way (as JSON text, no smaller than on the wire).
    int batches = 0;
    std::size_t largest = 0;
    // The present gateway is passed in before the member is overwritten, so the relay wraps the
    // real connection. It has to be in place before init, or the first batches would go
    // unmeasured. Answers without "data" are handed on uncounted.
    data->gateway = std::make_shared<e2e::RelayConnection>(
        data->gateway, [&](const std::string& method, const json& r, const auto& onResult, const auto&) {
            if (method == riddle::RemoteMethods::GET_TOLVOS && r.contains("data")) {
                ++batches;
                largest = std::max(largest, r["data"].dump().size());
            }
            // The game gets its answer just through this call; without it the buffers would wait
            // for good.
            onResult(r);
        });
    data->init(0);
    ASSERT_TRUE(pump([&] { return buffersFull(); })) << "buffers loading: " << data->bufferingBuffers;
    // Three buffers each need at least one batch.
    EXPECT_GE(batches, 3);
    EXPECT_LE(largest, server::Gateway::kBatchBytes);
    std::size_t bigOnes = 0;
    // starts_with adds 1 or 0 per record, and a record without a solution counts as an empty text.
    for (const auto& r : data->buffers()[0]->buffer()) bigOnes += r.value("solution", std::string()).starts_with("Big ");
    EXPECT_GT(bigOnes, 0u) << "the big riddles are served too";
}

}  // namespace
