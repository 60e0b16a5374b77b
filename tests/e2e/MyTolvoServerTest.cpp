/*
 * Checks that the own riddles screen shows the counts the server keeps. The test publishes two
 * riddles and raises their counts over a connection of its own, reads the counts back, then starts
 * the whole game and compares its rows with them. Both the direct calls and the game's own are
 * waited for by running frames on one host, so the host must exist before the first call.
 */
#include <gtest/gtest.h>

#include "E2eSupport.h"

#include <functional>
#include <memory>
#include <optional>

#include "game/Data.h"
#include "game/Tolvo.h"
#include "game/frontend/LanguageButton.h"
#include "game/sections/MyTolvo.h"
#include "game/sections/SelectLanguage.h"
#include "game/sections/mytolvo/OneMyTolvo.h"
#include "platform/display/Sprite.h"
#include "platform/host/HeadlessHost.h"
#include "platform/net/AmfRemotingConnection.h"
#include "platform/storage/Storage.h"
#include "platform/system/Analytics.h"
#include "platform/text/TextField.h"
#include "game/utils/JsonValues.h"
#include "riddle/PackedDrawing.h"
#include "riddle/RemoteMethods.h"
#include "server/ServerProcess.h"
#include "server/ServerTestUtil.h"

using game::Data;
using nlohmann::json;
using riddle::RemoteMethods;

namespace {

// The own riddles screen against the real tolvo-server: riddles the player
// published, with the counts the server keeps for them.
class MyTolvoServerTest : public e2e::ServerTest {
protected:
    void SetUp() override {
        // Stops SetUp when the server did not start, so `host` and `direct` may still be empty
        // when TearDown runs.
        ASSERT_NO_FATAL_FAILURE(startServer(gameRoot.path()));
        host = std::make_unique<platform::HeadlessHost>(1280, 800, 160);
        direct = std::make_unique<platform::AmfRemotingConnection>(Data::gatewayUrl);
        direct->setTimeouts(30000, 60000);
    }
    // The stage is emptied while the model and the host still exist, then the model goes, then the
    // host. The base class comes last, to put the gateway address and analytics back.
    void TearDown() override {
        direct.reset();
        if (host) host->stage().removeChildren();
        Data::data.reset();
        host.reset();
        ServerTest::TearDown();
    }

    bool pump(const std::function<bool()>& done, int rounds = 4000) {
        return e2e::pumpUntil([&] { host->runFrames(1); }, done, rounds);
    }
    // One call on the test's own connection, answered.
    json ask(const std::string& method, const json& args) {
        // The lambda is needed because pump has a second, defaulted parameter, while answerOf
        // passes the condition alone.
        return e2e::answerOf(*direct, method, args, [&](const auto& done) { return pump(done); });
    }
    // Publishes in Italian under category 1, subcategory 9, and returns the id the server gave.
    // The drawing is sent as it is passed in, packed or plain.
    int publish(const std::string& solution, const std::string& drawing) {
        auto r = ask(RemoteMethods::PUT_TOLVO,
                     json::array({servertest::publishDocument("1", "9", solution, "it", drawing)}));
        EXPECT_TRUE(platform::isSuccess(r)) << r.dump();
        return r["data"]["id"].get<int>();
    }

    servertest::TempDir gameRoot;  // a new player every time
    std::unique_ptr<platform::HeadlessHost> host;
    std::unique_ptr<platform::AmfRemotingConnection> direct;
};

TEST_F(MyTolvoServerTest, ListsPublishedRiddlesWithTheServersCounts) {
    const std::string drawing = "0A-40,0:40,0B16711680A0,-40:0,40";
    // One drawing goes out packed and the other plain, so both forms pass through the server. The
    // packed one must come back as the plain text at the end.
    const int kite = publish("Kite", riddle::PackedDrawing::pack(drawing));
    const int boat = publish("Boat", drawing);
    // Two reports for the same riddle, so its solved count must be exactly 2, while Kite gets
    // none.
    for (int i = 0; i < 2; ++i) ask(RemoteMethods::SOLVED_TOLVO, json::array({boat}));
    // Asks for a single id, so the answer's list has its record at index 0.
    auto record = [&](int id) { return ask(RemoteMethods::GET_MY_TOLVOS, json::array({json::array({id})}))["data"][0]; };
    // Published in Italian, so the game's own English riddle requests leave the counts be.
    for (int i = 0; i < 3; ++i)
        ask(RemoteMethods::GET_TOLVOS, json::array({"it", 1, "n", 0, json::array(), json::array(), json::array()}));
    // Read after the last request that changes the counts and before the game starts; these are
    // the numbers the screen has to show.
    const json kiteRecord = record(kite), boatRecord = record(boat);
    ASSERT_EQ(boatRecord["solved"].get<int>(), 2);
    EXPECT_GT(kiteRecord["served"].get<int>(), 0);

    auto main = std::make_shared<game::Tolvo>();
    host->stage().addChild(main);
    host->advance(10100);
    // The game makes its Data itself while starting, so its timeouts can't be raised any earlier.
    if (auto* amf = dynamic_cast<platform::AmfRemotingConnection*>(Data::data->gateway.get()))
        amf->setTimeouts(30000, 60000);
    ASSERT_TRUE(host->tap(*main->selectLanguage->child<game::LanguageButton>("b0")));
    host->advance(3000);
    // The riddles were published outside the game, so the player's list learns of them here,
    // before the section that shows them is opened.
    Data::data->addCreatedTolvo(kite);
    Data::data->addCreatedTolvo(boat);
    main->putSection("myTolvo");

    auto* list = main->myTolvo->child<platform::Sprite>("myTolvoListHolder")->child<platform::Sprite>("myTolvoListClip");
    // Two riddles make three children: child 0 is not one of the riddle rows read below, which
    // start at 1.
    ASSERT_TRUE(pump([&] { return list->numChildren() == 3; }));
    auto text = [](platform::DisplayObject* row, const char* name) {
        return dynamic_cast<game::OneMyTolvo*>(row)->child<platform::TextField>(name)->text();
    };
    auto* first = list->getChildAt(1);
    auto* second = list->getChildAt(2);
    EXPECT_EQ(text(first, "tolvoName"), "Kite");
    // How often a riddle was served depends on the server's choice, so the row is held against the
    // record read earlier, not a fixed number. toText gives the number as text for the comparison.
    EXPECT_EQ(text(first, "servedBox"), game::json_values::toText(kiteRecord["served"]));
    EXPECT_EQ(text(second, "tolvoName"), "Boat");
    EXPECT_EQ(text(second, "solvedBox"), "2");
    EXPECT_EQ(text(second, "servedBox"), game::json_values::toText(boatRecord["served"]));
    // The section's own list has no extra first entry: Kite is at 0 here, but at child 1 on the
    // screen.
    ASSERT_EQ(main->myTolvo->myTolvoList.size(), 2u);
    EXPECT_STREQ(main->myTolvo->myTolvoList[0]->child("tolvo").child("drawing").text().as_string(), drawing.c_str());
    EXPECT_EQ(main->myTolvo->myTolvoList[1]->child("tolvo").child("share").text().as_string(),
              boatRecord["share"].get<std::string>());
}

}  // namespace
