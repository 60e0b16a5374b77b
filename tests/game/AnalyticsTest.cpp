/*
 * Checks where analytics events and trophies end up. The LocalAnalytics tests start from fresh
 * storage and a reset clock, log through the client and read its file back line by line as JSON,
 * looking at order, size and the absence of the key. The game service tests put a recording
 * service into the model and follow a trophy from the first attempt to its confirmation. The
 * remaining tests cover a manager with no lifecycle source and the choice between the
 * environment's key and the build's.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "DataFixture.h"
#include "game/PlatformIds.h"
#include "game/utils/FlurryManager.h"
#include "game/utils/GamecenterAchievement.h"
#include "game/utils/GamecenterLeaderboard.h"
#include "game/utils/GamecenterManager.h"
#include "platform/core/Trace.h"
#include "platform/storage/Storage.h"
#include "platform/system/Analytics.h"

using nlohmann::json;
using namespace testing_support;

namespace {

// Parsing throws on a broken line, so reading the file also proves that each line is whole JSON. A
// file that cannot be opened gives an empty list.
std::vector<json> jsonLines(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::vector<json> out;
    for (std::string line; std::getline(in, line);) out.push_back(json::parse(line));
    return out;
}

TEST(LocalAnalytics, WritesSessionsAndEventsAsJsonLinesWithoutTheKey) {
    freshStorage();
    // The scheduler is shared by the process; from a reset clock, the event logged after 1500 ms
    // must carry the time 1500.
    platform::Scheduler::main().reset();
    platform::LocalAnalytics client;
    EXPECT_EQ(client.file(), platform::Storage::cacheDir() / "analytics.jsonl");
    client.logEvent("before");  // no session yet: dropped
    ASSERT_TRUE(client.startSession("SECRETKEY1234567890A"));
    EXPECT_TRUE(client.startSession("SECRETKEY1234567890A"));  // already open: no second session
    platform::Scheduler::main().advance(1500);
    client.logEvent("GameStart", {{"lan", "en"}});
    client.endSession();
    // The second call must add nothing: the file ends with three lines, not four.
    client.endSession();

    const auto lines = jsonLines(client.file());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["type"], "sessionStart");
    EXPECT_EQ(lines[1]["type"], "event");
    EXPECT_EQ(lines[1]["name"], "GameStart");
    // The outer parentheses keep the comma within the braces from splitting the macro's arguments.
    EXPECT_EQ(lines[1]["params"], (json{{"lan", "en"}}));
    EXPECT_EQ(lines[1]["time"], 1500);
    EXPECT_EQ(lines[2]["type"], "sessionEnd");
    // Only the beginning of the key is searched for, so a shortened key would be found too.
    EXPECT_EQ(platform::Storage::readText(client.file())->find("SECRETKEY"), std::string::npos);
    EXPECT_FALSE(platform::LocalAnalytics().startSession(""));  // a key is needed
}

TEST(FlurryManager, WithoutALifecycleSourceTheSessionSimplyStays) {
    auto client = std::make_shared<platform::RecordingAnalytics>();
    auto m = std::make_shared<game::FlurryManager>(nullptr, client, game::FlurryManager::IOS);
    m->initialize("KEY");
    m->trackEvent("share/mail");
    // With null for the lifecycle source nothing pauses or resumes the session, so the one begun
    // by initialize() is the only one.
    EXPECT_EQ(client->sessionsStarted(), 1);
    EXPECT_EQ(client->eventNames(), std::vector<std::string>{"share/mail"});
}

// A game service that is there, to check how the model routes trophies to it.
struct FakeGameService : game::GamecenterManager {
    std::vector<std::string> reported;
    std::vector<double> scores;
    // Only records the id and does not confirm anything, which leaves the trophy pending until the
    // test calls achieve() itself.
    void reportAchievement(game::GamecenterAchievement& a, double) override { reported.push_back(a.id); }
    void reportScore(double points, game::GamecenterLeaderboard&) override { scores.push_back(points); }
};

class GameServiceTest : public DataFixture {};

// Follows one trophy through three states. With a service that is not ready it is neither reported
// nor given; once the service is ready it is reported but still not given; only achieve() sets it
// in the list and logs its event.
TEST_F(GameServiceTest, ATrophyWaitsForAReadyServiceToConfirmIt) {
    makeData();
    auto service = std::make_shared<FakeGameService>();
    data->gamecenterManager = service;
    service->available = true;

    platform::TraceCapture trace;
    data->setSharedTolvo(1);
    EXPECT_TRUE(trace.contains("Gamecenter supported but not ready"));
    EXPECT_FALSE(data->trophyList()[3]);
    EXPECT_EQ(log->count("DataTrophy:3"), 0);

    service->ready = true;
    data->setSharedTolvo(2);  // tested again at the next change
    // One entry shows that the earlier attempt was not queued and sent late. The ids run on from
    // 10004188 at index 0, so index 3 has 10004191.
    EXPECT_EQ(service->reported, std::vector<std::string>{"10004191"});
    EXPECT_FALSE(data->trophyList()[3]);
    data->achievements[3]->achieve();
    EXPECT_TRUE(data->trophyList()[3]);
    EXPECT_EQ(log->count("DataTrophy:3"), 1);

    data->setScore(420);
    // A score goes to the service as soon as it changes, with no confirmation to wait for.
    EXPECT_EQ(service->scores, std::vector<double>{420});
}

TEST_F(GameServiceTest, WithoutAServiceNothingIsReported) {
    makeData();
    EXPECT_FALSE(data->gamecenterManager);
    ASSERT_EQ(data->achievements.size(), 9u);
    EXPECT_EQ(data->achievements[0]->id, "10004188");
    EXPECT_EQ(data->scoreLeaderboard->id, "10001631");
    platform::TraceCapture trace;
    game::GamecenterManager::log("hello");
    EXPECT_TRUE(trace.contains("[Gamecenter log] hello"));
}

}  // namespace

namespace {

// The key is masked wherever it can appear: in the event's name, in a value, as a parameter's name
// and inside a nested list. Each occurrence is replaced on its own, so two in one name become two
// masks.
TEST(LocalAnalytics, TheKeyNeverReachesTheFileThroughAnEventEither) {
    freshStorage();
    platform::Scheduler::main().reset();
    platform::LocalAnalytics client;
    const std::string key = "SECRETKEY1234567890A";
    ASSERT_TRUE(client.startSession(key));
    client.logEvent("play/" + key + "/" + key, {{"note", "key " + key}, {key, 1}, {"list", {key, 2}}});
    client.endSession();
    // An absent file would read as empty text and pass the search; the count of three lines below
    // rules that out.
    const auto text = platform::Storage::readText(client.file()).value_or("");
    EXPECT_EQ(text.find(key), std::string::npos) << text;
    const auto lines = jsonLines(client.file());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1]["name"], "play/***/***");
    EXPECT_EQ(lines[1]["params"], (json{{"note", "key ***"}, {"***", 1}, {"list", {"***", 2}}}));
}

TEST(LocalAnalytics, TheFileKeepsItsNewestLinesWithinItsLimit) {
    freshStorage();
    platform::Scheduler::main().reset();
    const std::uintmax_t limit = 4000;
    platform::LocalAnalytics client({}, limit);
    ASSERT_TRUE(client.startSession("KEY"));
    for (int i = 0; i < 500; ++i) {
        client.logEvent("event" + std::to_string(i));
        // Checked after each event, because the limit has to hold at all times and not just at the
        // end.
        ASSERT_LE(std::filesystem::file_size(client.file()), limit) << i;
    }
    const auto lines = jsonLines(client.file());  // every line whole
    ASSERT_GT(lines.size(), 10u);
    EXPECT_EQ(lines.back()["name"], "event499");
    for (std::size_t i = 1; i < lines.size(); ++i)
        EXPECT_EQ(lines[i]["name"], "event" + std::to_string(500 - lines.size() + i)) << "in order, none lost between";
    // 4000 / 2 - 100 = 1900 bytes; the 100 allow for a cut that falls between whole lines rather
    // than exactly at half.
    EXPECT_GE(std::filesystem::file_size(client.file()), limit / 2 - 100) << "the newest half is kept";

    // A line larger than half the limit is not written at all.
    const auto before = std::filesystem::file_size(client.file());
    // 3000 characters would fit the limit of 4000 but exceed its half, 2000, so the file must stay
    // as it was.
    client.logEvent(std::string(3000, 'x'));
    EXPECT_EQ(std::filesystem::file_size(client.file()), before);
}

TEST(AnalyticsKey, TheLaunchEnvironmentWinsOverTheBuild) {
    const char* saved = std::getenv(game::PlatformIds::ANALYTICS_KEY_VARIABLE);
    // Copied at once, since setenv() may invalidate the pointer that getenv() returned.
    const std::string restore = saved ? saved : "";
    ::setenv(game::PlatformIds::ANALYTICS_KEY_VARIABLE, "LAUNCHKEY", 1);
    EXPECT_EQ(game::PlatformIds::launchAnalyticsKey(), "LAUNCHKEY");
    ::unsetenv(game::PlatformIds::ANALYTICS_KEY_VARIABLE);
    EXPECT_NE(game::PlatformIds::launchAnalyticsKey(), "LAUNCHKEY") << "back to the build's own";
    // The checks above are EXPECTs, which do not end the test, so this is reached even when one
    // fails. A variable that was not set before is already unset again.
    if (saved) ::setenv(game::PlatformIds::ANALYTICS_KEY_VARIABLE, restore.c_str(), 1);
}

}  // namespace
