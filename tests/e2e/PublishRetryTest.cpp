/*
 * Publishes a riddle from the review step while a relay turns the first publish answer into a
 * fault, then retries and checks that the server still holds one riddle, known to the player by
 * its id and share. The game talks through the relay put in data->gateway; the test puts its own
 * questions to the server through direct, which skips the relay. Every wait pumps the host until a
 * condition holds.
 */
#include <gtest/gtest.h>

#include "E2eSupport.h"

#include <functional>
#include <memory>

#include "game/CreatedCard.h"
#include "game/Data.h"
#include "game/frontend/MultiLanguageButton.h"
#include "game/sections/create/CreateStep3.h"
#include "platform/display/Sprite.h"
#include "platform/host/HeadlessHost.h"
#include "platform/tween/Tweener.h"
#include "riddle/RemoteMethods.h"
#include "server/ServerTestUtil.h"

using game::Data;
using nlohmann::json;
using riddle::RemoteMethods;

namespace {

// The review step against the real tolvo-server, its first publish answer
// lost on the way back (the server stored the riddle; the game timed out).
class PublishRetryTest : public e2e::ServerTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(startServer(gameRoot.path()));
        host = std::make_unique<platform::HeadlessHost>(1280, 800, 160);
        data = std::make_shared<Data>(&host->stage());
        Data::data = data;
        if (auto* amf = dynamic_cast<platform::AmfRemotingConnection*>(data->gateway.get())) amf->setTimeouts(30000, 60000);
        direct = data->gateway;
        data->gateway = std::make_shared<e2e::RelayConnection>(
            direct, [this](const std::string& method, const json& r, const auto& onResult, const auto& onFault) {
                // The answer r is already here, so the server has done its work before the fault
                // hides it. The && stops at other methods, so lost counts publish answers alone:
                // at 0 the fault goes out, from 1 on the answer passes.
                if (method == RemoteMethods::PUT_TOLVO && lost++ == 0)
                    onFault({{"level", "error"}, {"code", "NetConnection.Call.Failed"}, {"description", "timed out"}});
                else
                    onResult(r);
            });
    }
    void TearDown() override {
        // TearDown also runs after a SetUp that stopped at startServer, when host is still null.
        if (host) host->stage().removeChildren();
        platform::Tweener::main().killAll();
        // Data was built on a pointer to the host's stage and has two owners here, the static and
        // the member; both let go before the host does.
        Data::data.reset();
        data.reset();
        direct.reset();
        host.reset();
        ServerTest::TearDown();
    }

    bool pump(const std::function<bool()>& done, int rounds = 4000) {
        return e2e::pumpUntil([&] { host->advance(10); }, done, rounds);
    }
    // One call past the relay, answered.
    json ask(const std::string& method, const json& args) {
        return e2e::answerOf(*direct, method, args, [&](const auto& done) { return pump(done); });
    }
    // A language absent from the counts reads as 0.
    int storedInEnglish() { return ask(RemoteMethods::INIT, json::array())["data"].value("en", 0); }

    servertest::TempDir gameRoot;
    std::unique_ptr<platform::HeadlessHost> host;
    std::shared_ptr<Data> data;
    std::shared_ptr<platform::RemotingConnection> direct;
    int lost = 0;
};

TEST_F(PublishRetryTest, ARetryAfterALostAnswerGetsTheStoredRiddle) {
    data->newCategory = 0;
    data->newSubcategory = 1;
    data->setNewSolution("Lighthouse");
    auto card = std::make_shared<game::CreatedCard>();
    card->number = 1;
    card->strokes = {{0, {{-20, 60}, {-10, -80}, {10, -80}, {20, 60}}}, {16711680, {{-30, -90}, {30, -90}}}};
    data->createdCards = {card};
    // Later counts are compared with this one, not with a fixed number.
    const int before = storedInEnglish();

    auto review = std::make_shared<game::CreateStep3>();
    review->setPosition(640, 400);
    host->stage().addChild(review);
    review->init();
    ASSERT_TRUE(host->tap(*review->bAccept));
    ASSERT_TRUE(pump([&] { return review->panelShown() == "Error"; }));
    EXPECT_EQ(storedInEnglish(), before + 1) << "the server has the riddle";

    ASSERT_TRUE(host->tap(*review->bRetry));
    ASSERT_TRUE(pump([&] { return review->panelShown() == "Published"; })) << review->panelShown();
    // One for the answer turned into a fault, one for the retry that passed.
    EXPECT_EQ(lost, 2);
    EXPECT_EQ(storedInEnglish(), before + 1) << "stored once";
    // Exactly one id: the failed try left none behind.
    EXPECT_EQ(data->createdTolvo(), std::vector<int>{review->tolvoId});
    // The outer array is the argument list; the inner one is its single argument, a list of ids.
    const auto mine = ask(RemoteMethods::GET_MY_TOLVOS, json::array({json::array({review->tolvoId})}));
    // Indexing a const json by a missing key is undefined, so success is asserted before the
    // fields are read.
    ASSERT_TRUE(platform::isSuccess(mine)) << mine.dump();
    EXPECT_EQ(mine["data"][0]["share"], review->tolvoShare);
    EXPECT_EQ(mine["data"][0]["solution"], "Lighthouse");
}

}  // namespace
