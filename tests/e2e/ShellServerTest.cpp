/*
 * Runs the game's main class against a server process and checks that the main menu shows the
 * riddle count the server reports. The expected number is fetched first over a separate
 * connection. Then the game is started, a language is tapped and the menu's footer is watched
 * until it shows either the count or an error.
 */
#include <gtest/gtest.h>

#include "E2eSupport.h"

#include <functional>
#include <memory>
#include <optional>

#include "game/Data.h"
#include "game/Tolvo.h"
#include "game/sections/TutorializedMainMenu.h"
#include "game/sections/TutorializedCreateProcess.h"
#include "game/sections/TutorializedPlayProcess.h"
#include "game/frontend/LanguageButton.h"
#include "game/sections/MainMenu.h"
#include "game/sections/SelectLanguage.h"
#include "platform/display/Sprite.h"
#include "platform/host/HeadlessHost.h"
#include "platform/net/AmfRemotingConnection.h"
#include "platform/storage/Storage.h"
#include "platform/system/Analytics.h"
#include "platform/text/TextField.h"
#include "riddle/RemoteMethods.h"
#include "server/ServerProcess.h"
#include "server/ServerTestUtil.h"

using game::Data;

namespace {

// The whole shell against the real tolvo-server: start-up, a language, and
// the main menu's count of riddles on-line.
class ShellServerTest : public e2e::ServerTest {
protected:
    void SetUp() override {
        static servertest::TempDir gameRoot;
        ASSERT_NO_FATAL_FAILURE(startServer(gameRoot.path()));
        host = std::make_unique<platform::HeadlessHost>(1280, 800, 160);
    }
    void TearDown() override {
        // SetUp() stops before making the host when the server does not start, so the host may be
        // null. The display objects leave the stage before the model is released, and the host
        // goes after both.
        if (host) host->stage().removeChildren();
        Data::data.reset();
        host.reset();
        ServerTest::TearDown();
    }

    // The clock a frame at a time, with real time for the network, until `done` or a bounded wait.
    bool pump(const std::function<bool()>& done, int rounds = 3000) {
        return e2e::pumpUntil([&] { host->runFrames(1); }, done, rounds);
    }

    std::unique_ptr<platform::HeadlessHost> host;
};

TEST_F(ShellServerTest, MainMenuShowsTheServersCount) {
    // What the server says, asked directly.
    platform::AmfRemotingConnection direct(Data::gatewayUrl);
    direct.setTimeouts(30000, 60000);
    std::optional<nlohmann::json> answer;
    // Success and failure both fill the answer, so the wait ends either way and the next check
    // prints what came back.
    direct.call(riddle::RemoteMethods::INIT, nlohmann::json::array(), nullptr, [&](const nlohmann::json& r) { answer = r; },
                [&](const nlohmann::json& f) { answer = f; });
    ASSERT_TRUE(pump([&] { return answer.has_value(); }));
    ASSERT_TRUE(platform::isSuccess(*answer)) << answer->dump();
    // The count is kept per language code, so this must be the language chosen with b0 below.
    double expected = (*answer)["data"]["en"].get<double>();

    auto main = std::make_shared<game::Tolvo>();
    host->stage().addChild(main);
    // Jumps past the start-up to where the language buttons take taps. The game makes its own
    // model on the way, so Data::data is read only after this.
    host->advance(10100);
    if (auto* amf = dynamic_cast<platform::AmfRemotingConnection*>(Data::data->gateway.get()))
        amf->setTimeouts(30000, 60000);
    auto* b0 = main->selectLanguage->child<game::LanguageButton>("b0");
    ASSERT_TRUE(host->tap(*b0));
    auto* footer = main->mainMenu->footer.get();
    auto* count = footer->child<platform::Sprite>("tolvoInfo");
    // Waiting for either outcome ends the wait early on an error, and the next check then prints
    // the error's own label.
    ASSERT_TRUE(pump([&] { return count->visible() || footer->child<platform::Sprite>("serverError")->visible(); }));
    ASSERT_TRUE(count->visible()) << footer->child<platform::Sprite>("serverError")
                                         ->child<platform::TextField>("label")
                                         ->text();
    // The game's own formatter builds the expected text, so the check does not depend on how
    // digits are grouped.
    EXPECT_EQ(count->child<platform::TextField>("totalBox")->text(), game::Tolvo::numberF->formatNumber(expected));
    // Without this, a count of 0 on both sides would pass unnoticed.
    EXPECT_GT(expected, 0) << "the server is seeded with sample riddles";
}

}  // namespace
