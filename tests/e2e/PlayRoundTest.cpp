/*
 * Plays whole rounds with the real play section on a headless host, then asks the server what it
 * recorded. SetUp starts the server and the model and builds the section and the filters, but
 * leaves them off the stage; a test first waits for full buffers and then adds them. From there
 * playing() marks the moments when input is accepted, and taps and typed text go through the host.
 * Reports to the server run in the background, so a test waits for them to finish before it reads
 * the counts.
 */
#include <gtest/gtest.h>

#include "E2eSupport.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "game/Constants.h"
#include "game/Data.h"
#include "game/Tolvo.h"
#include "game/frontend/LiquidComponent.h"
#include "game/sections/TutorializedMainMenu.h"
#include "game/sections/TutorializedCreateProcess.h"
#include "game/sections/TutorializedPlayProcess.h"
#include "game/TutorialTolvos.h"
#include "game/frontend/MultiLanguageButton.h"
#include "game/sections/PlayProcess.h"
#include "game/sections/play/DrawTolvo.h"
#include "game/sections/play/NoHintPoints.h"
#include "game/sections/play/Filters.h"
#include "game/sections/play/SolveBox.h"
#include "game/sections/play/Solved.h"
#include "game/utils/DataBuffer.h"
#include "platform/core/Scheduler.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"
#include "platform/net/AmfRemotingConnection.h"
#include "platform/storage/Storage.h"
#include "platform/system/Analytics.h"
#include "platform/text/TextField.h"
#include "platform/tween/Tweener.h"
#include "riddle/RemoteMethods.h"
#include "server/ServerProcess.h"
#include "server/ServerTestUtil.h"

using game::Data;
using nlohmann::json;

namespace {

// A whole round of play on the headless host against the real tolvo-server.
class PlayRoundTest : public e2e::ServerTest {
protected:
    void SetUp() override {
        static servertest::TempDir gameRoot;
        std::error_code ec;
        // The folder is shared by the tests of this process, so it is emptied to give each one a
        // new player without scores, filters or solved riddles left over.
        for (const auto& e : std::filesystem::directory_iterator(gameRoot.path(), ec)) std::filesystem::remove_all(e.path(), ec);
        // Only the server's riddles, so that every report reaches a riddle it knows.
        for (const auto& code : game::Constants::lanArray) game::TutorialTolvos::replace(code, {});
        ASSERT_NO_FATAL_FAILURE(startServer(gameRoot.path()));
        data = std::make_shared<Data>(&host.stage());
        Data::data = data;
        if (auto* amf = dynamic_cast<platform::AmfRemotingConnection*>(data->gateway.get()))
            amf->setTimeouts(30000, 60000);
        // Starts filling the buffers right away; the section is made below but not yet shown, so
        // play can't begin on empty buffers.
        data->init(0);

        root = std::make_shared<game::LiquidComponent>();
        host.stage().addChild(root);
        // The game's layout size is static and is normally the whole game's business, so it is set
        // by hand here. The section sits at its middle: 480 is half of 960, and 300 half of 600.
        game::Tolvo::WIDTH = 960;
        game::Tolvo::HEIGHT = 600;
        filters = std::make_shared<game::Filters>();
        filters->setY(48);
        section = std::make_shared<game::PlayProcess>();
        section->setPosition(480, 300);
    }
    // The section and the filters are released before the tweens are killed and the model is
    // dropped, so the screen objects go while the data they show still exists. The base class
    // restores the gateway address last.
    void TearDown() override {
        section.reset();
        filters.reset();
        platform::Tweener::main().killAll();
        Data::data.reset();
        data.reset();
        game::TutorialTolvos::restoreBuiltIn();
        ServerTest::TearDown();
    }

    // Runs the clock, with real time for the network, until `done` or a bounded wait.
    bool pump(const std::function<bool()>& done, int rounds = 6000) {
        return e2e::pumpUntil([&] { host.advance(10); }, done, rounds);
    }
    bool buffersFull() const { return e2e::buffersFull(*data); }
    // True when the solve box is shown, has stopped moving and a riddle is at hand. All three
    // matter: the box can be visible while it still slides, and currTolvo is empty between two
    // riddles.
    bool playing() const {
        return section->solveBox->visible() && !platform::Tweener::main().isTweening(section->solveBox.get()) &&
               data->currTolvo;
    }
    // Needs a current riddle, so callers check playing() first.
    std::string riddleId() const { return data->currTolvoNode().attribute("id").as_string(); }
    std::string solution() const { return data->currTolvoNode().child("solution").text().as_string(); }

    // Focuses the field, clears what an earlier answer left there, types and confirms. A failed
    // assertion returns from this helper alone, and the test goes on to its own checks.
    void answer(const std::string& text) {
        auto& box = *section->solveBox;
        ASSERT_TRUE(host.tap(*box.inputBox));
        box.inputBox->setText("");
        host.type(text);
        ASSERT_TRUE(host.tap(*box.bOk));
    }

    // One call on the game's own connection. `out` takes the result or the fault and stays null
    // until one arrives, so the caller has to check isSuccess.
    json call(const std::string& method, const json& args) {
        json out;
        data->gateway->call(
            method, args, nullptr, [&](const json& r) { out = r; }, [&](const json& f) { out = f; });
        EXPECT_TRUE(pump([&] { return !out.is_null(); }));
        return out;
    }

    // Declared first and so destroyed last, after the display objects and the model that was given
    // its stage.
    platform::HeadlessHost host{1280, 800, 160.0};
    std::shared_ptr<Data> data;
    std::shared_ptr<platform::Sprite> root;
    std::shared_ptr<game::Filters> filters;
    std::shared_ptr<game::PlayProcess> section;
};

TEST_F(PlayRoundTest, PlayMissHintSolveNextPassReport) {
    ASSERT_TRUE(pump([&] { return buffersFull(); })) << "buffers loading: " << data->bufferingBuffers;
    root->addChild(section);
    root->addChild(filters);
    ASSERT_TRUE(pump([&] { return playing(); }));

    // The drawing replays stroke by stroke to its end.
    ASSERT_TRUE(pump([&] { return section->drawTolvo->currCard() > 0 && !section->drawTolvo->drawingCard() &&
                                  section->drawTolvo->card(0)->useHandCursor(); }));
    // The ids of the three riddles are kept as they come by, to ask the server about them at the
    // end.
    const std::string first = riddleId();

    // A miss shows how close it was.
    data->setSequence(4);
    // The sequence starts from 4 so that its changes can be followed: the miss takes it to 2, the
    // solve raises it to 3, which gives the "x3" beside the score, and the pass drops it to 1.
    answer("zzzzzzzz qqqq");
    EXPECT_EQ(data->sequence(), 2);
    auto* percent = section->solveBox->matchBox->child<platform::TextField>("percentBox");
    EXPECT_NE(percent->text().find('%'), std::string::npos);
    EXPECT_TRUE(section->solveBox->matchBox->parent());

    // A hint for 2 points.
    const int points = data->hintPoints();
    // The price is measured against the points read just before, so the test does not depend on
    // how many a new player starts with.
    ASSERT_TRUE(host.tap(*section->solveBox->bHint));
    EXPECT_EQ(data->hintPoints(), points - 2);
    EXPECT_NE(section->solveBox->hintText().find('_'), std::string::npos);

    // The solve.
    const int score = data->score();
    // The answer is read from the riddle on screen, since the server decides which one is served.
    answer(solution());
    EXPECT_EQ(data->sequence(), 3);
    EXPECT_GT(data->score(), score);
    ASSERT_TRUE(pump([&] { return section->solved->visible() && !platform::Tweener::main().isTweening(section->solved.get()); }));
    EXPECT_EQ(section->solved->cScore()->text(), "+150 (x3)");

    // Next, then a pass.
    ASSERT_TRUE(host.tap(*section->solved->bNext));
    // The id must differ as well, or the riddle just solved could still count as the next one.
    // playing() stands first because riddleId() reads the current riddle, which is missing for a
    // while in between.
    ASSERT_TRUE(pump([&] { return playing() && riddleId() != first; }));
    const std::string second = riddleId();
    ASSERT_TRUE(host.tap(*section->solveBox->bPass));
    EXPECT_EQ(data->sequence(), 1);

    // Then a report.
    ASSERT_TRUE(pump([&] { return playing() && riddleId() != second; }));
    const std::string third = riddleId();
    ASSERT_TRUE(host.tap(*section->solveBox->bReport));
    // The solve, the pass and the report are sent without holding up the game; once no call is
    // pending, the server has answered them all.
    ASSERT_TRUE(pump([&] { return data->gateway->pendingCalls() == 0; }));

    // The server has heard of all three.
    const json mine = call(riddle::RemoteMethods::GET_MY_TOLVOS, json::array({json::array({std::stoi(first), std::stoi(second), std::stoi(third)})}));
    ASSERT_TRUE(platform::isSuccess(mine)) << mine.dump();
    std::map<std::string, json> byId;
    // Keyed by id, so the checks don't rely on the order of the reply. Three entries also prove
    // that the three riddles were different ones.
    for (const auto& r : mine["data"]) byId[std::to_string(r["id"].get<long long>())] = r;
    ASSERT_EQ(byId.size(), 3u);
    EXPECT_EQ(byId[first]["solved"], 1);
    EXPECT_EQ(byId[second]["passed"], 1);
    EXPECT_EQ(byId[third]["reported"], 1);
    // The counts must not spill over: the solved riddle has no pass, and the reported one no
    // solve.
    EXPECT_EQ(byId[first]["passed"], 0);
    EXPECT_EQ(byId[third]["solved"], 0);
    // The model keeps its own lists too, with the newest id at the end.
    EXPECT_EQ(data->solvedTolvo().back(), std::stoi(first));
    EXPECT_EQ(data->passedTolvo().back(), std::stoi(second));
    EXPECT_EQ(data->bannedTolvo().back(), std::stoi(third));
}

TEST_F(PlayRoundTest, TheFiltersChooseTheCategory) {
    ASSERT_TRUE(pump([&] { return buffersFull(); }));
    root->addChild(section);
    root->addChild(filters);
    // Only the second category stays ticked.
    ASSERT_TRUE(host.tap(*filters));
    ASSERT_TRUE(filters->isOpen());
    // Tapping a ticked row unticks it, so the first and third go off and the second is left on.
    for (const char* row : {"f0", "f2"}) ASSERT_TRUE(host.tap(*filters->filterPopup->getChildByName(row)));
    EXPECT_EQ(data->filterArray(), (std::vector<bool>{false, true, false}));
    // A spot near the bottom left corner of the 1280 by 800 stage, outside the popup, which closes
    // it.
    host.tap(5, 790);
    EXPECT_FALSE(filters->isOpen());
    // Three riddles in a row make a lucky pass unlikely: with an even choice among three
    // categories it would be 1 in 27.
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(pump([&] { return playing(); }));
        EXPECT_STREQ(data->currTolvoNode().child("category").text().as_string(), "2");
        ASSERT_TRUE(host.tap(*section->solveBox->bPass));
        // Waits for the passed riddle to be cleared; otherwise playing() could still be true for
        // it, and the next round would check the same riddle again.
        ASSERT_TRUE(pump([&] { return !data->currTolvo; }));
    }
}

}  // namespace
