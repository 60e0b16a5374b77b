#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "game/Constants.h"
#include "game/Copies.h"
#include "game/TutorialPages.h"
#include "game/Data.h"
#include "game/InteractiveTutorial.h"
#include "game/Tolvo.h"
#include "game/TutorialTolvos.h"
#include "game/frontend/CustomComboBox.h"
#include "game/frontend/LanguageButton.h"
#include "game/frontend/MultiLanguageButton.h"
#include "game/sections/SelectLanguage.h"
#include "game/sections/TutorializedCreateProcess.h"
#include "game/sections/TutorializedMainMenu.h"
#include "game/sections/TutorializedPlayProcess.h"
#include "game/sections/create/CreateStep1.h"
#include "game/sections/create/CreateStep2.h"
#include "game/sections/create/CreateStep3.h"
#include "game/sections/main/OptionsInMain.h"
#include "game/sections/play/SolveBox.h"
#include "game/sections/play/Solved.h"
#include "game/utils/DataStorage.h"
#include "game/utils/FileObject.h"
#include "platform/host/HeadlessHost.h"
#include "platform/net/AmfRemotingConnection.h"
#include "platform/storage/Storage.h"
#include "platform/system/Analytics.h"
#include "platform/text/TextField.h"
#include "riddle/RemoteMethods.h"
#include "server/ServerProcess.h"
#include "server/ServerTestUtil.h"

using game::Data;
using game::InteractiveTutorial;

namespace {

// A first-time player against the real tolvo-server, guided by the tutorial
// from the main menu through the first riddle (a miss, a hint, the solve) to
// the first creation, published.
class TutorialRunTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        // The game resolves its folders once per run: the folders it uses are
        // emptied for each first start, whichever test of the run chose them.
        static servertest::TempDir gameRoot;
        platform::Storage::overrideRoot(gameRoot.path());
        std::error_code ec;
        for (const auto& dir : {platform::Storage::privateDir(), platform::Storage::cacheDir(),
                                game::DataStorage::filePrivate, game::DataStorage::fileCache})
            for (const auto& e : std::filesystem::directory_iterator(dir, ec)) std::filesystem::remove_all(e.path(), ec);
        // The analytics client is shared by the process; TearDown() takes this one out again.
        platform::setAnalyticsClient(std::make_shared<platform::RecordingAnalytics>());
        server = std::make_unique<servertest::ServerProcess>(TOLVO_SERVER_BIN, serverDir.path().string());
        // The port doubles as the sign that the server came up; if it did not, its banner is
        // printed.
        ASSERT_GT(server->port(), 0) << "banner: " << server->banner();
        // Static, and set before the test creates the game, whose model connects to it. TearDown()
        // puts the default back for later tests.
        Data::gatewayUrl =
            platform::AmfRemotingConnection::gatewayUrlForHost(server->host(), riddle::RemoteMethods::GATEWAY_PATH);
        host = std::make_unique<platform::HeadlessHost>(1280, 800, 160);
        // The helper is built together with the fixture, when there is no host yet, so it gets the
        // pointer here.
        pages.host = host.get();
    }
    void TearDown() override {
        if (host) host->stage().removeChildren();
        main.reset();
        Data::data.reset();
        host.reset();
        Data::gatewayUrl = Data::DEFAULT_GATEWAY_URL;
        platform::setAnalyticsClient(nullptr);
    }

    // Virtual time in small steps, with real time for the server's answers.
    void run(double ms) {
        // run(2000) takes 20 steps of 100 ms and sleeps at least 20 x 300 microseconds, or 6 ms of
        // real time, in which the server can answer.
        for (double t = 0; t < ms; t += 100) {
            host->advance(100);
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
    }
    // Looks the bubble up afresh on each call among the direct children of main, and returns null
    // when none is shown. The pointer is not owned and should not be kept while the clock runs.
    InteractiveTutorial* bubble() const {
        for (auto& c : main->children())
            if (auto* b = dynamic_cast<InteractiveTutorial*>(c.get())) return b;
        return nullptr;
    }
    // The lambdas capture the fixture and read main and host only when called, which is why the
    // helper can be built before either exists.
    testing_support::TutorialPages pages{nullptr, [this] { return bubble(); }, [this](double ms) { run(ms); }};
    bool until(const char* key, double limitMs = 90000) { return pages.until(key, limitMs); }
    void tapUntil(const char* key) { pages.tapUntil(key); }
    // Reads through Data::data, so it can be used only once the game has made its model.
    game::FileObject& progress() { return *Data::data->tutorialStatus; }
    double key(const char* k) { return progress().get(k).get<double>(); }


    // Declared before the server so that it is destroyed after it: the process ends before the
    // folder it works in goes.
    servertest::TempDir serverDir;
    std::unique_ptr<servertest::ServerProcess> server;
    std::unique_ptr<platform::HeadlessHost> host;
    std::shared_ptr<game::Tolvo> main;
};

TEST_P(TutorialRunTest, AFirstTimePlayerIsGuidedToTheFirstCreation) {
    const int lan = GetParam();
    const std::string code = game::Constants::lanArray[static_cast<std::size_t>(lan)];
    main = std::make_shared<game::Tolvo>();
    host->stage().addChild(main);
    host->advance(10100);
    if (auto* amf = dynamic_cast<platform::AmfRemotingConnection*>(Data::data->gateway.get()))
        amf->setTimeouts(30000, 60000);
    auto* language = main->selectLanguage->child<game::LanguageButton>("b" + std::to_string(lan));
    ASSERT_NE(language, nullptr);
    ASSERT_TRUE(host->tap(*language));

    // The welcome, then Play.
    ASSERT_TRUE(until("tutorialMain1", 6000));
    tapUntil("tutorialMain3");
    ASSERT_TRUE(host->tap(*main->mainMenu->options->getChildByName("bPlay")));
    EXPECT_EQ(key("main"), 1);

    // The first riddle is a built-in one, explained once it is drawn.
    ASSERT_TRUE(until("tutorialPlay1_1"));
    const auto riddle = Data::data->currTolvoNode();
    const std::string id = riddle.attribute("id").as_string();
    bool first = false;
    for (int c = 0; c < 3; ++c)
        first = first || game::TutorialTolvos::forLanguage(code).category(c)[0]["id"] == id;
    EXPECT_TRUE(first) << id;
    tapUntil(nullptr);
    auto& box = *main->playProcess->solveBox;
    auto answer = [&](const std::string& text) {
        ASSERT_TRUE(host->tap(*box.inputBox));
        box.inputBox->setText(text);
        ASSERT_TRUE(host->tap(*box.bOk));
    };

    // The first miss: what the red box and the badge say, and a word on Hint.
    answer("zzzzzzzzzz");
    ASSERT_TRUE(until("tutorialFail_1", 5000));
    tapUntil("tutorialFail_4a");
    tapUntil(nullptr);
    EXPECT_TRUE(progress().get("someFailed").get<bool>());

    // The first hint: bought with hint points, explained on the way.
    const int points = Data::data->hintPoints();
    ASSERT_TRUE(host->tap(*box.bHint));
    EXPECT_LT(Data::data->hintPoints(), points);
    ASSERT_TRUE(until("tutorialHint_1", 5000));
    tapUntil("tutorialHint_3");
    EXPECT_EQ(bubble()->target(), main->headerControl("cHintPoints"));
    tapUntil(nullptr);
    EXPECT_TRUE(progress().get("someHint").get<bool>());

    answer(riddle.child("solution").text().as_string());

    // The awards tour, Next, the button tour.
    ASSERT_TRUE(until("tutorialSolved_1", 5000));
    tapUntil("tutorialSolved_9");
    ASSERT_TRUE(host->tap(*main->playProcess->solved->bNext));
    ASSERT_TRUE(until("tutorialPlay2_1"));
    tapUntil(nullptr);
    EXPECT_EQ(key("playProcess"), 3);

    // The first creation.
    main->putSection("mainMenu");
    run(2000);
    ASSERT_TRUE(host->tap(*main->mainMenu->options->getChildByName("bCreate")));
    ASSERT_TRUE(until("tutorialCreate_1", 5000));
    tapUntil(nullptr);
    EXPECT_EQ(key("createProcess"), 1);

    // Step 1: a subcategory and an answer, then DRAW.
    auto& create = *main->createProcess;
    auto pick = [](game::CustomComboBox& combo, int index) {
        combo.setSelectedIndex(index);
        combo.dispatchEvent(game::CustomComboBox::CHANGE);
    };
    pick(*create.step1->categoryCombo, 0);
    pick(*create.step1->subcategoryCombo, 1);
    ASSERT_TRUE(host->tap(*create.step1->inputBox));
    host->type("Kite");
    ASSERT_TRUE(host->tap(*create.step1->bDraw));

    // Step 2: its pages, then a card drawn and the pile finished.
    ASSERT_TRUE(until("tutorialCreate_4", 5000));
    tapUntil(nullptr);
    EXPECT_EQ(key("createProcess"), 2);
    auto& drawing = *create.step2;
    ASSERT_TRUE(drawing.cardToDraw->visible());
    auto at = [&](double x, double y) { return drawing.cardToDraw->localToGlobal({x, y}); };
    host->down(at(-60, 0).x, at(-60, 0).y);
    for (int i = 1; i <= 12; ++i) {
        host->move(at(-60 + 10 * i, 5 * i).x, at(-60 + 10 * i, 5 * i).y);
        host->runFrames(1);
    }
    host->up(at(60, 60).x, at(60, 60).y);
    run(500);
    ASSERT_TRUE(host->tap(*drawing.bAdd));
    run(1000);
    ASSERT_TRUE(host->tap(*drawing.bFinish));

    // Step 3: its pages, then the riddle goes to the server and is the player's.
    ASSERT_TRUE(until("tutorialCreate_6", 5000));
    tapUntil("tutorialCreate_7");
    tapUntil(nullptr);
    EXPECT_EQ(key("createProcess"), 3);
    ASSERT_TRUE(host->tap(*create.step3->bAccept));
    for (int i = 0; i < 300 && create.step3->panelShown() != "Published"; ++i) run(100);
    ASSERT_EQ(create.step3->panelShown(), "Published");
    EXPECT_EQ(Data::data->createdTolvo(), std::vector<int>{create.step3->tolvoId});
}

// Every language: its own pages and its own built-in riddles.
INSTANTIATE_TEST_SUITE_P(Languages, TutorialRunTest, ::testing::Range(0, 6),
                         [](const ::testing::TestParamInfo<int>& i) {
                             // The language code becomes part of the test's name; GoogleTest needs
                             // these to be unique and made of letters, digits or underscores. The
                             // range 0 to 6 leaves out 6, so the indices are 0 to 5.
                             return game::Constants::lanArray[static_cast<std::size_t>(i.param)];
                         });

}  // namespace
