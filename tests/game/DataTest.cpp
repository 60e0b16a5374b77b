/*
 * Runs game::Data against real files in a private folder, with recorded events, server calls and
 * analytics, and checks what each start, setter and reset leaves behind. Stored files take effect
 * when makeData() builds the store, so tests that need special contents write them first. Setters
 * change the value and send their event at once, while the files follow when the main scheduler
 * runs a frame or the stage is deactivated. A restart is played by dropping both handles to the
 * store and calling makeData() again. The last tests cover the static helpers and counters at the
 * edge of the int range.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "DataFixture.h"
#include "game/Achievements.h"
#include "game/PlatformIds.h"
#include "platform/core/Event.h"
#include "platform/core/Trace.h"
#include "platform/storage/Storage.h"

using game::Data;
using nlohmann::json;
using namespace testing_support;

namespace {

// googletest builds a new fixture object for each test, so members changed by one test are not
// seen by the next.
class DataTest : public DataFixture {};

TEST_F(DataTest, FirstStartWritesEachFileWithExactlyItsDefaults) {
    makeData();
    // The files are read straight after makeData(), with no frame run in between, so the first
    // start has to write its defaults itself.
    const json settings = readJsonFile(privateFile("settings.txt"));
    const std::string id = settings.value("userID", "");
    EXPECT_EQ(id.size(), 25u);
    EXPECT_EQ(id.find_first_not_of(Data::ID_POOL), std::string::npos);
    // The id is random, so the one just read goes into the expected object. Comparing whole
    // objects also fails on a missing or an extra key, which separate checks would let through.
    EXPECT_EQ(settings, (json{{"userID", id}, {"sound", true}, {"filterArray", {true, true, true}}, {"currBg", 1},
                              {"safeMode", false}}));
    EXPECT_EQ(readJsonFile(privateFile("stats.txt")),
              (json{{"sharedTolvo", 0}, {"score", 0}, {"hintPoints", 100}, {"sequence", 0}, {"multiplier", 0},
                    {"solved", 0}, {"attempts", 0}, {"maxAttempts", 0}, {"currTolvoAttempts", 0}, {"atFirstTry", 0},
                    {"passed", 0}, {"maxSequence", 1}, {"fastestTolvo", 500},
                    {"trophyList", std::vector<bool>(9, false)}}));
    EXPECT_EQ(readJsonFile(privateFile("history.txt")),
              (json{{"createdTolvo", json::array()}, {"bannedTolvo", json::array()}, {"solvedTolvo", json::array()},
                    {"passedTolvo", json::array()}}));
    EXPECT_EQ(readJsonFile(privateFile("tutorial.txt")),
              (json{{"main", 0}, {"playProcess", 0}, {"someSolved", false}, {"someFailed", false}, {"someHint", false},
                    {"createProcess", 0}, {"tutorialTolvos", {0, 0, 0}}}));

    // The player id is written once: the next start keeps it.
    data.reset();
    // The store is held both by the test and by the static handle. Both let go here, so that the
    // next makeData() has to read the id back from settings.txt.
    Data::data.reset();
    makeData();
    EXPECT_EQ(data->userID(), id);
}

TEST_F(DataTest, StoredValuesOfTheWrongFormReadAsDefaults) {
    // Each value is wrong in its own way: a text for a bool, two filters instead of three, a
    // background that is not whole, and a number where a bool belongs.
    writeFile(privateFile("settings.txt"),
              R"({"sound":"yes","filterArray":[true,false],"currBg":2.5,"safeMode":1,"userID":42})");
    // -5 is below the range of a score, 3.5 is not whole and 1e300 does not fit an int. "passed"
    // is valid and must survive beside its bad neighbours, which shows that fields are judged one
    // by one.
    writeFile(privateFile("stats.txt"),
              R"({"score":-5,"hintPoints":"lots","sequence":3.5,"solved":1e300,"maxSequence":null,)"
              R"("fastestTolvo":"fast","trophyList":[true,true],"passed":7})");
    // An object in place of a list has no ids to rescue, so bannedTolvo becomes empty, while the
    // mixed list keeps its whole numbers.
    writeFile(privateFile("history.txt"), R"({"solvedTolvo":[1,"two",3.5,4,null,5],"bannedTolvo":{"a":1}})");
    writeFile(privateFile("tutorial.txt"), R"({"tutorialTolvos":[1,2],"main":1})");
    makeData();
    EXPECT_TRUE(data->sound());
    EXPECT_EQ(data->filterArray(), std::vector<bool>(3, true));
    EXPECT_EQ(data->currBg(), 1);
    EXPECT_FALSE(data->safeMode());
    EXPECT_EQ(data->score(), 0);
    EXPECT_EQ(data->hintPoints(), 100);
    EXPECT_EQ(data->sequence(), 0);
    EXPECT_EQ(data->solved(), 0);
    EXPECT_EQ(data->maxSequence(), 1);
    EXPECT_EQ(data->fastestTolvo(), 500);
    EXPECT_EQ(data->trophyList(), std::vector<bool>(9, false));
    EXPECT_EQ(data->passed(), 7);
    // One bad entry loses no history: the good ids stay.
    EXPECT_EQ(data->solvedTolvo(), (std::vector<int>{1, 4, 5}));
    EXPECT_TRUE(data->bannedTolvo().empty());
    EXPECT_EQ(data->tutorialTolvos(), (std::vector<std::int64_t>{0, 0, 0}));

    // currBg is range-checked against the number of backgrounds once known.
    data->setCurrBg(7);
    // The 7 was accepted while this limit was not yet set. The getter then answers 1 for it, so
    // the check happens on reading and not just on writing.
    data->totalBg = 5;
    EXPECT_EQ(data->currBg(), 1);
    // The limit itself is a valid number: with five backgrounds, 5 is the last one.
    data->setCurrBg(5);
    EXPECT_EQ(data->currBg(), 5);
}

TEST_F(DataTest, CorruptFilesReadAsDefaults) {
    // The text breaks off before a value, so it fails as JSON as a whole and no single field can
    // be kept.
    for (const char* name : {"settings.txt", "stats.txt", "history.txt", "tutorial.txt"})
        writeFile(privateFile(name), "{\"truncated\":");
    makeData();
    EXPECT_EQ(data->hintPoints(), 100);
    EXPECT_EQ(data->maxSequence(), 1);
    EXPECT_TRUE(data->sound());
    EXPECT_TRUE(data->solvedTolvo().empty());
    EXPECT_EQ(data->tutorialStatus->get("main"), 0);
}

TEST_F(DataTest, ACutShortStatsFileIsKeptAsideNotWrittenOver) {
    // The text ends inside a key, as after an interrupted write, so even the complete score in
    // front of it is not read.
    const std::string old = R"({"score":12345,"hintPoints":80,"solved":40,"maxSeq)";
    writeFile(privateFile("stats.txt"), old);
    makeData();
    EXPECT_EQ(data->score(), 0);
    data->setScore(1);
    // The new stats.txt is written in this frame. The old text must be in stats.txt.bad by then,
    // or the write would destroy the last copy of it.
    platform::Scheduler::main().runFrames(1);
    EXPECT_EQ(readJsonFile(privateFile("stats.txt"))["score"], 1);
    EXPECT_EQ(platform::Storage::readText(privateFile("stats.txt.bad")), old) << "the player's 12345 can still be had back";
}

TEST_F(DataTest, TrophiesAreAwardedInsideTheSetterBeforeItsEvent) {
    makeData();
    // A sequence of 4 is below every trophy's threshold, so the setter's own event stands alone.
    data->setSequence(4);
    EXPECT_EQ(log->events, (std::vector<std::string>{"changeSequence"}));
    log->events.clear();
    // The jump from 4 to 10 passes two thresholds in one call. Both trophies are sent in index
    // order, ahead of changeSequence, so a listener to that event already finds them awarded.
    data->setSequence(10);
    EXPECT_EQ(log->events, (std::vector<std::string>{"DataTrophy:1", "DataTrophy:2", "changeSequence"}));
    EXPECT_EQ(data->lastTrophy, 2);
    log->events.clear();
    data->setSequence(11);  // earned already: no second award
    EXPECT_EQ(log->events, (std::vector<std::string>{"changeSequence"}));

    log->events.clear();
    // setSolved has no event of its own, so the log holds just the trophies. One call can earn
    // three.
    data->setSolved(1000);
    EXPECT_EQ(log->events, (std::vector<std::string>{"DataTrophy:6", "DataTrophy:7", "DataTrophy:8"}));

    log->events.clear();
    // Trophies 1, 2, 6, 7 and 8 are earned by now; these calls bring the four that are left, which
    // makes the list of nine full.
    data->setAtFirstTry(1);
    data->setSharedTolvo(1);
    for (int i = 0; i < 5; ++i) data->addCreatedTolvo(100 + i);
    EXPECT_EQ(log->events, (std::vector<std::string>{"DataTrophy:0", "DataTrophy:3", "DataTrophy:4", "DataTrophy:5"}));
    EXPECT_EQ(data->trophyList(), std::vector<bool>(9, true));
    EXPECT_TRUE(conn->calls().empty());  // no game service, no server call for creations

    platform::Scheduler::main().runFrames(1);
    EXPECT_EQ(readJsonFile(privateFile("stats.txt"))["trophyList"], std::vector<bool>(9, true));
}

TEST_F(DataTest, EveryWriteSendsItsEventAlsoWhenUnchanged) {
    makeData();
    // 1 is the default background, so neither call changes anything, yet both must be logged.
    // Listeners may rely on the event to redraw.
    data->setCurrBg(1);
    data->setCurrBg(1);
    data->setSound(true);
    data->setScore(0);
    data->setHintPoints(100);
    data->setMultiplier(2);
    data->setMaxSequence(3);
    data->setNewSolution("tree");
    data->setCurrSwatch(4);
    data->setSafeMode(true);
    data->setAttempts(3);
    // The calls to setSafeMode and setAttempts leave no entry, as those two setters send no event.
    EXPECT_EQ(log->events, (std::vector<std::string>{"changeBg", "changeBg", "setSound", "changeScore",
                                                     "changeHintPoints", "changeMultiplier", "changeMaxSequence",
                                                     "changeNewSolution", "changeSwatch"}));
}

TEST_F(DataTest, HistoryHoldsAtMost1001IdsAndReportsEachOne) {
    makeData();
    json stored = json::array();
    for (int i = 1; i <= 1001; ++i) stored.push_back(i);
    // The list is filled through the file, because adding 1001 ids one by one would also count
    // them as solved and send 1001 server calls.
    writeFile(privateFile("history.txt"), json{{"solvedTolvo", stored}}.dump());
    data.reset();
    Data::data.reset();
    makeData();

    data->addSolvedTolvo(1002);
    auto list = data->solvedTolvo();
    ASSERT_EQ(list.size(), 1001u);
    // The stored list ran from 1 to 1001 and was full, so adding 1002 pushes out the oldest id, 1.
    EXPECT_EQ(list.front(), 2);
    EXPECT_EQ(list.back(), 1002);
    EXPECT_EQ(data->solved(), 1);

    data->addSolvedTolvo(1002);  // the same riddle again: listed twice, counted twice
    EXPECT_EQ(data->solvedTolvo().back(), 1002);
    // With 1001 entries the last index is 1000, so 999 is the place of the first 1002. Duplicates
    // are not merged.
    EXPECT_EQ(data->solvedTolvo()[999], 1002);
    EXPECT_EQ(data->solved(), 2);

    data->addPassedTolvo(7);
    data->addBannedTolvo(8);
    EXPECT_EQ(data->passed(), 1);
    EXPECT_EQ(data->passedTolvo(), std::vector<int>{7});
    EXPECT_EQ(data->bannedTolvo(), std::vector<int>{8});

    std::vector<std::pair<std::string, json>> sent;
    // Method and arguments are copied into plain pairs, so that one comparison checks the number,
    // the order and the contents of the calls.
    for (const auto& c : conn->calls()) sent.emplace_back(c.method, c.args);
    EXPECT_EQ(sent, (std::vector<std::pair<std::string, json>>{{"Main/solved_tolvo", {1002}},
                                                               {"Main/solved_tolvo", {1002}},
                                                               {"Main/passed_tolvo", {7}},
                                                               {"Main/report_abuse", {8}}}));
    // Offline: the failure changes nothing and nothing is sent again.
    for (std::size_t i = 0; i < conn->calls().size(); ++i) conn->fail(i, {{"code", "NetConnection.Call.Failed"}});
    EXPECT_EQ(data->solved(), 2);
    EXPECT_EQ(conn->calls().size(), 4u);
}

TEST_F(DataTest, ALongerStoredHistoryIsTrimmedToTheLimit) {
    json stored = json::array();
    for (int i = 1; i <= 1500; ++i) stored.push_back(i);
    writeFile(privateFile("history.txt"), json{{"bannedTolvo", stored}}.dump());
    makeData();
    data->addBannedTolvo(9999);
    const auto list = data->bannedTolvo();
    ASSERT_EQ(list.size(), 1001u);
    // 1500 stored ids and one new one make 1501. Keeping the newest 1001 drops the 500 oldest, so
    // the list starts at 501.
    EXPECT_EQ(list.front(), 501);
    EXPECT_EQ(list.back(), 9999);
}

TEST_F(DataTest, ResetKeepsHintPointsTutorialAndSettings) {
    makeData();
    data->setHintPoints(7);
    data->setScore(900);
    data->setSequence(12);
    data->setFastestTolvo(3.25);
    data->setSound(false);
    data->setSafeMode(true);
    data->setFilterArray({false, true, false});
    data->addSolvedTolvo(5);
    data->addCreatedTolvo(6);
    data->tutorialStatus->set("main", 1);
    // The setters above logged events of their own; clearing leaves just those of reset().
    log->events.clear();

    data->reset();
    // The solved and created lists, the trophies and the fastest time are reset without an event,
    // so a view that shows them cannot wait for one.
    EXPECT_EQ(log->events, (std::vector<std::string>{"changeScore", "changeSequence", "changeMultiplier",
                                                     "changeMaxSequence", "changeBg"}));
    EXPECT_EQ(data->hintPoints(), 7);
    EXPECT_EQ(data->score(), 0);
    EXPECT_EQ(data->maxSequence(), 1);
    EXPECT_EQ(data->fastestTolvo(), 500);
    EXPECT_EQ(data->trophyList(), std::vector<bool>(9, false));
    EXPECT_EQ(data->filterArray(), std::vector<bool>(3, true));
    EXPECT_TRUE(data->solvedTolvo().empty());
    EXPECT_TRUE(data->createdTolvo().empty());
    EXPECT_FALSE(data->sound());
    EXPECT_TRUE(data->safeMode());
    EXPECT_EQ(data->tutorialStatus->get("main"), 1);
}

TEST_F(DataTest, WritesOfOneFrameAreSavedTogetherAndFlushedOnDeactivation) {
    makeData();
    data->setScore(50);
    data->setHintPoints(90);
    // The file still holds the default from the first start: a setter marks the change, and one
    // write per frame covers both setters.
    EXPECT_EQ(readJsonFile(privateFile("stats.txt"))["score"], 0);
    platform::Scheduler::main().runFrames(1);
    EXPECT_EQ(readJsonFile(privateFile("stats.txt"))["score"], 50);
    EXPECT_EQ(readJsonFile(privateFile("stats.txt"))["hintPoints"], 90);

    data->setScore(60);
    // No frame has run since the score became 60. An application sent to the background may get no
    // further frame, so deactivation has to write at once.
    stage->dispatchEvent(platform::Event::DEACTIVATE);
    EXPECT_EQ(readJsonFile(privateFile("stats.txt"))["score"], 60);
}

TEST_F(DataTest, AnalyticsSessionFollowsTheApplicationAndTheKeyIsNeverTraced) {
    // The capture starts before makeData(), because the session is opened there and its trace
    // lines would otherwise be missed.
    platform::TraceCapture trace;
    makeData();
    ASSERT_EQ(analytics->sessionsStarted(), 1);
    EXPECT_EQ(analytics->entries().front().name, game::PlatformIds::flurryId);
    EXPECT_TRUE(trace.contains("[FlurryManager log] FlurryAgentVersion:recording"));

    data->trackEvent("GameStart");
    stage->dispatchEvent(platform::Event::DEACTIVATE);
    stage->dispatchEvent(platform::Event::DEACTIVATE);  // ended only once
    data->trackEvent("section/stats");                  // no session: dropped
    stage->dispatchEvent(platform::Event::ACTIVATE);
    stage->dispatchEvent(platform::Event::ACTIVATE);    // started only once
    data->trackEvent(std::string("play/") + game::PlatformIds::flurryId);

    EXPECT_EQ(analytics->sessionsStarted(), 2);
    EXPECT_EQ(analytics->sessionsEnded(), 1);
    // Entry 0 is the first start, 1 the event, 2 the end and 3 the second start. The index fits
    // because the repeated deactivation and the dropped event leave no entry.
    EXPECT_EQ(analytics->entries()[3].name, game::PlatformIds::flurryId);  // restarted with the same key
    // An event name holding the key goes out with it masked.
    EXPECT_EQ(analytics->eventNames(), (std::vector<std::string>{"GameStart", "play/***"}));
    EXPECT_TRUE(trace.contains("[FlurryManager log] Event: GameStart"));
    for (const auto& line : trace.lines()) EXPECT_EQ(line.find(game::PlatformIds::flurryId), std::string::npos) << line;
}

TEST_F(DataTest, AFailingAnalyticsServiceIsTracedAndIgnored) {
    // The failure is switched on before makeData(), so that opening the session already meets it;
    // the store must still come up.
    analytics->setFailing(true);
    platform::TraceCapture trace;
    makeData();
    EXPECT_TRUE(trace.contains("[FlurryManager log] Error"));
    data->trackEvent("GameStart");
    EXPECT_TRUE(analytics->eventNames().empty());
}

TEST_F(DataTest, ConnectionErrorsAreTraced) {
    platform::TraceCapture trace;
    makeData();
    conn->sendError(platform::NetErrorEvent::IO_ERROR, "socket closed");
    EXPECT_TRUE(trace.contains("netconnectionErrorHandler: socket closed"));
}

TEST_F(DataTest, PlayerIdsComeFromThePool) {
    // Length 0 must give an empty string, and 200 makes a character from outside the pool likely
    // to show.
    for (int n : {0, 1, 25, 200}) {
        const auto id = Data::generateRandomAN(n);
        EXPECT_EQ(id.size(), static_cast<std::size_t>(n));
        EXPECT_EQ(id.find_first_not_of(Data::ID_POOL), std::string::npos);
    }
}

TEST_F(DataTest, CategoryTablesFollowTheIdsInTheCurrentLanguage) {
    makeData();
    data->init(0);
    ASSERT_EQ(data->categoryArray().size(), 3u);
    EXPECT_EQ(data->categoryArray()[0].name, "Places");
    EXPECT_EQ(data->categoryArray()[2].id, 3);
    std::vector<std::string> places;
    for (const auto& s : data->subcategoryArray()[0]) places.push_back(s.name);
    EXPECT_EQ(places, (std::vector<std::string>{"A geographical place", "A city", "A country", "A region",
                                                "A fictional place", "A famous building"}));
    // Subcategory tables stand in the order of the categories, so index 2 belongs to the category
    // with id 3.
    EXPECT_EQ(data->subcategoryArray()[2].front().id, 13);
    EXPECT_EQ(data->getNameOfSubCategoryById(16), "A famous brand/logo");
    EXPECT_EQ(data->getNameOfSubCategoryById(99), "");
    data->clear();
    data->init(1);
    // Ids stay the same across languages and just the names change, so 16 can be looked up in
    // either table.
    EXPECT_EQ(data->categoryArray()[1].name, "Entretenimiento");
    EXPECT_EQ(data->getNameOfSubCategoryById(16), "Una marca/logo famosa");
    data->clear();
    data->init(17);  // out of range: English
    EXPECT_EQ(data->lan, 0);
}

}  // namespace

// A signed overflow is undefined in C++, so the limit has to be applied without first forming the
// int sum. The result is held between 0 and INT_MAX: 5 and -10 give 0, not -5.
TEST(DataCounters, AddingStaysWithinTheStoredRange) {
    struct Case {
        int a, b, sum;
    };
    const std::vector<Case> cases = {
        {2, 3, 5},         {INT_MAX, 1, INT_MAX},  {INT_MAX - 1, 1, INT_MAX}, {INT_MAX, INT_MAX, INT_MAX},
        {5, -10, 0},       {0, INT_MIN, 0},        {INT_MAX, -1, INT_MAX - 1},
    };
    for (const auto& c : cases) EXPECT_EQ(Data::addCounter(c.a, c.b), c.sum) << c.a << " + " << c.b;
}

TEST_F(DataTest, CountersOfAnEditedFileStopAtTheTopOfTheirRange) {
    // Two counters already stand at INT_MAX, where one more step would overflow. The score is 47
    // below it, so adding 550 has to stop at the top.
    writeFile(privateFile("stats.txt"), R"({"solved":2147483647,"passed":2147483647,"score":2147483600})");
    makeData();
    data->addSolvedTolvo(5);
    data->addPassedTolvo(6);
    EXPECT_EQ(data->solved(), INT_MAX);
    EXPECT_EQ(data->passed(), INT_MAX);
    data->setScore(Data::addCounter(data->score(), 550));
    EXPECT_EQ(data->score(), INT_MAX);
}
