#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FakeConnection.h"
#include "TestStorage.h"
#include "game/Data.h"
#include "game/PlatformIds.h"
#include "game/Tolvo.h"
#include "game/sections/TutorializedMainMenu.h"
#include "game/sections/TutorializedCreateProcess.h"
#include "game/sections/TutorializedPlayProcess.h"
#include "game/frontend/LanguageButton.h"
#include "game/frontend/MultiLanguageButton.h"
#include "game/sections/SelectLanguage.h"
#include "platform/core/Random.h"
#include "platform/core/Scheduler.h"
#include "platform/host/HeadlessHost.h"
#include "platform/sound/SilentAudio.h"
#include "platform/system/Analytics.h"
#include "platform/system/Capabilities.h"

namespace testing_support {

// A stage on the headless host with the game's model on a scripted connection
// and recorded analytics; the virtual clock is advanced by hand.
class ShellFixture : public ::testing::Test {
protected:
    // Stage pixels and density; 1280 x 800 at 160 dpi is a tablet of 960 x 600 units.
    void startHost(int width = 1280, int height = 800, std::optional<double> dpi = 160) {
        host = std::make_unique<platform::HeadlessHost>(width, height, dpi);
        platform::Random::main().seed(4242);
        freshStorage();
        // The shell's own behaviour is the subject: the player has seen the
        // tutorial's chains already (its riddle counters stay new).
        if (tutorialDone)
            writeFile(privateFile("tutorial.txt"),
                      R"({"main":1,"playProcess":3,"someFailed":true,"someHint":true,"createProcess":3})");
        analytics = std::make_shared<platform::RecordingAnalytics>();
        platform::setAnalyticsClient(analytics);
        conn = std::make_shared<FakeConnection>();
        savedFactory = game::Data::connectionFactory;
        auto c = conn;
        game::Data::connectionFactory = [c](const std::string&) {
            return std::static_pointer_cast<platform::RemotingConnection>(c);
        };
    }

    void SetUp() override {
        savedKey = game::PlatformIds::flurryId;
        game::PlatformIds::flurryId = TEST_ANALYTICS_KEY;
        startHost();
    }

    void TearDown() override {
        if (host) host->stage().removeChildren();
        main.reset();
        game::Data::data.reset();
        game::Data::connectionFactory = savedFactory;
        game::MultiLanguageButton::beep.reset();
        platform::setAnalyticsClient(nullptr);
        game::PlatformIds::flurryId = savedKey;
        host.reset();
    }

    // The game, from its construction at time 0.
    void startGame() {
        main = std::make_shared<game::Tolvo>();
        host->stage().addChild(main);
    }

    double now() const { return platform::Scheduler::main().now(); }
    void advanceTo(double ms) {
        if (ms > now()) host->advance(ms - now());
    }
    void advance(double ms) { host->advance(ms); }

    // Start-up done: the language screen is in front.
    void startToLanguageScreen() {
        startGame();
        advanceTo(10100);
    }

    game::LanguageButton* languageButton(int i) const {
        return main->selectLanguage ? main->selectLanguage->child<game::LanguageButton>(std::string("b").append(std::to_string(i)))
                                    : nullptr;
    }

    // Taps a language and waits until the main menu has slid in.
    void chooseLanguage(int i) {
        auto* b = languageButton(i);
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(host->tap(*b));
        advance(400 + 900 + 1700);
    }

    void enterGame(int lan = 0) {
        startToLanguageScreen();
        chooseLanguage(lan);
    }

    // Puts a section and lets both slides end.
    void go(const std::string& section) {
        main->putSection(section);
        advance(1700);
    }

    int eventCount(const std::string& name) const {
        auto names = analytics->eventNames();
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }

    std::vector<std::string> sectionsIn(const platform::Container& holder) const {
        std::vector<std::string> out;
        for (auto& c : holder.children()) out.push_back(c->name());
        return out;
    }

    // False for a first-time player, whom the tutorial guides.
    bool tutorialDone = true;
    std::unique_ptr<platform::HeadlessHost> host;
    std::shared_ptr<FakeConnection> conn;
    std::shared_ptr<platform::RecordingAnalytics> analytics;
    std::string savedKey;
    std::shared_ptr<game::Tolvo> main;
    game::Data::ConnectionFactory savedFactory;
};

}  // namespace testing_support
