/*
 * Checks how the model chooses the next riddle. A test prepares tutorial lists and cache files or
 * filled buffers, starts the model, sets the category filter and asks for a riddle; the answer
 * arrives as a ready or error event, and the chosen record can be read as an XML node. Tutorial
 * records are served before buffered ones, and unsuitable or damaged records cost a try. Traces
 * tell why a record was turned down, so several tests capture them.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "DataFixture.h"
#include "game/Constants.h"
#include "platform/core/Trace.h"
#include "riddle/PackedDrawing.h"

using game::Data;
using game::TutorialTolvoSet;
using game::TutorialTolvos;
using nlohmann::json;
using namespace testing_support;

namespace {

// The record has no category field, which is why the category text of a served tutorial riddle is
// expected to be empty. The default drawing is plain text; a test passes a packed one where
// unpacking matters.
json tutorialRecord(const std::string& id, const std::string& status, const std::string& drawing = "0A1,1:2,2") {
    return {{"id", id}, {"status", status}, {"subcategory", "5"}, {"drawing", drawing}, {"solution", "paris"},
            {"share", "Ab12Cd"}};
}

class SelectionTest : public DataFixture {
protected:
    // The buffer's riddles are the subject here: no language brings tutorial
    // riddles unless a test gives it some.
    void SetUp() override {
        DataFixture::SetUp();
        // The tutorial sets are global, so every language is emptied before each test. A test that
        // wants tutorial riddles puts them in afterwards, before it asks for a riddle.
        for (const auto& code : game::Constants::lanArray) TutorialTolvos::replace(code, {});
    }
    // Makes the model for `lan` with every buffer holding `perCategory` records.
    void start(int lan = 0, int perCategory = 50) {
        makeData();
        data->init(lan);
        if (perCategory > 0) fillBuffers(perCategory);
    }
    std::string retrieve() {
        // Old events are dropped, so the count below covers this one request.
        log->events.clear();
        data->retrieveNewTolvo();
        // Exactly one outcome, besides any refill the selection starts.
        std::vector<std::string> outcomes;
        for (const auto& e : log->events)
            if (e == Data::TOLVO_READY || e == Data::TOLVO_ERROR) outcomes.push_back(e);
        EXPECT_EQ(outcomes.size(), 1u);
        // The count check above does not stop the test, so a missing outcome returns an empty
        // string that matches neither event.
        return outcomes.empty() ? "" : outcomes.back();
    }
    std::string currId() const { return data->currTolvoNode().attribute("id").as_string(); }
    // Writes one cache file of the current language before the model starts.
    void cache(int index, const json& list) {
        // A read pointer of 0 and an unused count equal to the list size mark the whole list as
        // unread. The name carries the "en" prefix, so only a model started for language 0 finds
        // it.
        writeFile(cacheFile("en_tolvos_" + std::to_string(index) + ".txt"),
                  json{{"readPointer", 0}, {"unusedElements", list.size()}, {"buffer", list}}.dump());
    }
};

TEST_F(SelectionTest, TheRiddleDocumentCarriesTheRecordWithItsDrawingUnpacked) {
    const std::string drawing = "1462744A-10,5:-9,5B0A1,1:2,2";
    json r = record(4242, 1, "accepted", riddle::PackedDrawing::pack(drawing), "Big Ben");
    cache(0, json::array({r}));
    makeData();
    data->init(0);
    // With one category enabled the pick has to use buffer 0, the only one with a cached record.
    data->setFilterArray({true, false, false});
    ASSERT_EQ(retrieve(), Data::TOLVO_READY);
    const auto t = data->currTolvoNode();
    EXPECT_STREQ(t.name(), "tolvo");
    EXPECT_STREQ(t.attribute("id").as_string(), "4242");
    EXPECT_STREQ(t.attribute("lan").as_string(), "en");
    std::vector<std::string> children;
    for (auto c : t.children()) children.emplace_back(c.name());
    // The order of the child elements is part of the check, not just their presence.
    EXPECT_EQ(children, (std::vector<std::string>{"category", "subcategory", "solution", "share", "status", "drawing"}));
    EXPECT_STREQ(t.child("category").text().as_string(), "1");
    EXPECT_STREQ(t.child("subcategory").text().as_string(), "10");
    EXPECT_STREQ(t.child("solution").text().as_string(), "Big Ben");
    EXPECT_STREQ(t.child("drawing").text().as_string(), drawing.c_str());
}

TEST_F(SelectionTest, TutorialRecordsComeFirstInOrderWhateverTheirStatus) {
    TutorialTolvoSet en;
    en.category0 = json::array({tutorialRecord("13324", "accepted"), tutorialRecord("13367", "pending")});
    en.category1 = json::array({tutorialRecord("13783", "pending", riddle::PackedDrawing::pack("0A3,3:4,4"))});
    TutorialTolvos::replace("en", en);
    TutorialTolvoSet de;
    // German needs three records: English uses up positions 0 and 1, so only a third one can still
    // be served after the switch.
    de.category0 = json::array({tutorialRecord("14631", "accepted"), tutorialRecord("14123", "accepted"),
                                tutorialRecord("14999", "accepted")});
    TutorialTolvos::replace("de", de);

    start(0);
    data->setSafeMode(true);
    data->setFilterArray({true, false, false});
    ASSERT_EQ(retrieve(), Data::TOLVO_READY);
    EXPECT_EQ(currId(), "13324");
    ASSERT_EQ(retrieve(), Data::TOLVO_READY);
    EXPECT_EQ(currId(), "13367");  // pending, yet served in safe mode
    EXPECT_STREQ(data->currTolvoNode().child("category").text().as_string(), "");
    ASSERT_EQ(retrieve(), Data::TOLVO_READY);
    // Filled buffers number their records by category, so an id from 1000 to 1999 belongs to
    // category 1.
    EXPECT_EQ(data->currTolvoNode().attribute("id").as_int() / 1000, 1);  // now from the buffer
    // The counter stops at 2, the length of the English list; riddles from the buffer do not move
    // it.
    EXPECT_EQ(data->tutorialTolvos(), (std::vector<std::int64_t>{2, 0, 0}));

    data->setFilterArray({false, true, false});
    ASSERT_EQ(retrieve(), Data::TOLVO_READY);
    EXPECT_EQ(currId(), "13783");
    EXPECT_STREQ(data->currTolvoNode().child("drawing").text().as_string(), "0A3,3:4,4");

    // The counters are shared by all languages: German goes on at position 2.
    data->clear();
    data->init(4);
    data->setFilterArray({true, false, false});
    ASSERT_EQ(retrieve(), Data::TOLVO_READY);
    EXPECT_EQ(currId(), "14999");
    EXPECT_STREQ(data->currTolvoNode().attribute("lan").as_string(), "de");
    // The counters are written at the next frame, so one has to run before the file is read. It
    // then holds 3 for the first category, two English records and one German, and 1 for the
    // second.
    platform::Scheduler::main().runFrames(1);
    EXPECT_EQ(readJsonFile(privateFile("tutorial.txt"))["tutorialTolvos"], (json{3, 1, 0}));
}

TEST_F(SelectionTest, ADamagedTutorialRecordIsSkippedForGood) {
    TutorialTolvoSet en;
    en.category2 = json::array({tutorialRecord("13190", "accepted", "ZLIB:not zlib at all"),
                                tutorialRecord("13740", "pending")});
    TutorialTolvos::replace("en", en);
    platform::TraceCapture trace;
    // The buffers stay empty, so a ready answer can come only from the tutorial list.
    start(0, 0);
    data->setFilterArray({false, false, true});
    ASSERT_EQ(retrieve(), Data::TOLVO_READY);
    EXPECT_EQ(currId(), "13740");
    EXPECT_TRUE(trace.contains("Parse error "));
    // The counter has passed both records, the damaged one and the one served, so the damaged one
    // is not tried again.
    EXPECT_EQ(data->tutorialTolvos()[2], 2);
}

TEST_F(SelectionTest, NoEnabledCategoryFailsAtOnce) {
    TutorialTolvoSet en;
    en.category0 = json::array({tutorialRecord("13324", "accepted")});
    TutorialTolvos::replace("en", en);
    start(0);
    data->setFilterArray({false, false, false});
    ASSERT_EQ(retrieve(), Data::TOLVO_ERROR);
    EXPECT_FALSE(data->currTolvo);
    // Neither the tutorial counter nor the read pointer has moved, although riddles were there in
    // both places: the request fails before it takes anything.
    EXPECT_EQ(data->tutorialTolvos(), (std::vector<std::int64_t>{0, 0, 0}));
    EXPECT_EQ(data->buffers()[0]->readPointer(), 0);
}

TEST_F(SelectionTest, EmptyBuffersGiveUpAfterAHundredTries) {
    start(0, 0);
    EXPECT_EQ(retrieve(), Data::TOLVO_ERROR);
    EXPECT_FALSE(data->currTolvo);
    // Empty tutorial lists everywhere: each language still has its entry.
    for (const char* code : {"en", "es", "fr", "pt", "de", "it"})
        EXPECT_TRUE(TutorialTolvos::forLanguage(code).category(1).is_array());
}

TEST_F(SelectionTest, SolvedRiddlesAreRefusedDuringTheFirstFiftyTriesOnly) {
    // A single record makes every try meet the same riddle, so the refusals can be counted.
    cache(0, json::array({record(7, 1)}));
    makeData();
    data->init(0);
    data->addSolvedTolvo(7);
    data->setFilterArray({true, false, false});
    platform::TraceCapture trace;
    ASSERT_EQ(retrieve(), Data::TOLVO_READY);
    EXPECT_EQ(currId(), "7");
    int refused = 0;
    // The comparison adds 1 for each matching line. Fifty refusals followed by a ready answer mean
    // that the solved riddle was accepted once the first fifty tries were over.
    for (const auto& l : trace.lines()) refused += l == "Tolvo 7 cat was solved";
    EXPECT_EQ(refused, 50);
}

TEST_F(SelectionTest, ReportedWrongCategoryAndPendingInSafeModeAreNeverAccepted) {
    struct Case {
        const char* name;
        json record;
        bool safeMode;
        const char* trace;
    };
    const std::vector<Case> cases = {
        {"reported", record(8, 1), false, "Tolvo 8 cat was reported"},
        {"wrong category", record(9, 2), false, "Tolvo 9 cat wrong category 2 instead of 1"},
        {"pending in safe mode", record(10, 1, "pending"), true, "Tolvo 10 cat is pending and we are in safe mode"},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh cache file and model by calling the fixture by hand. The
        // framework runs the same two methods around the whole test, so both must bear being
        // called repeatedly.
        SetUp();
        cache(0, json::array({c.record}));
        makeData();
        data->init(0);
        // Riddle 8 is banned in every round but occurs only in the first case; the others use ids
        // 9 and 10 and must fail for their own reason.
        data->addBannedTolvo(8);
        data->setSafeMode(c.safeMode);
        data->setFilterArray({true, false, false});
        platform::TraceCapture trace;
        EXPECT_EQ(retrieve(), Data::TOLVO_ERROR) << c.name;
        EXPECT_TRUE(trace.contains(c.trace)) << c.name;
        TearDown();
    }
}

TEST_F(SelectionTest, APendingRiddlePlaysOutsideSafeMode) {
    cache(0, json::array({record(10, 1, "pending")}));
    makeData();
    data->init(0);
    data->setFilterArray({true, false, false});
    EXPECT_EQ(retrieve(), Data::TOLVO_READY);
}

TEST_F(SelectionTest, ADamagedRecordFailsOnlyItsTryAndStaysInTheBuffer) {
    // Two kinds of damage: a drawing that cannot be unpacked and a record without an id. Only
    // riddle 13 can be served.
    json bad = record(11, 1, "accepted", "ZLIB:AAAA");
    json noId = record(12, 1);
    noId.erase("id");
    cache(0, json::array({bad, noId, record(13, 1)}));
    makeData();
    data->init(0);
    data->setFilterArray({true, false, false});
    platform::TraceCapture trace;
    ASSERT_EQ(retrieve(), Data::TOLVO_READY);
    EXPECT_EQ(currId(), "13");
    EXPECT_TRUE(trace.contains("Parse error "));
    // All three records are still there, so a failed try does not remove its record.
    EXPECT_EQ(data->buffers()[0]->buffer().size(), 3u);
}

TEST_F(SelectionTest, TheCategoryPickFavoursTheMiddleOfThree) {
    start(0, 60);
    std::map<int, int> picks;
    for (int i = 0; i < 2000; ++i) {
        data->retrieveNewTolvo();
        // Dividing by 1000 turns an id back into its category: 2017 counts for category 2.
        ++picks[data->currTolvoNode().attribute("id").as_int() / 1000];
    }
    // The tolerance of 0.05 is 100 picks out of 2000, so the middle category may have 900 to 1100
    // and the outer ones 400 to 600. For independent picks that is more than four standard
    // deviations, so chance alone should hardly ever fail the test.
    EXPECT_NEAR(picks[2] / 2000.0, 0.5, 0.05);
    EXPECT_NEAR(picks[1] / 2000.0, 0.25, 0.05);
    EXPECT_NEAR(picks[3] / 2000.0, 0.25, 0.05);

    data->setFilterArray({true, false, true});
    picks.clear();
    for (int i = 0; i < 2000; ++i) {
        data->retrieveNewTolvo();
        ++picks[data->currTolvoNode().attribute("id").as_int() / 1000];
    }
    EXPECT_NEAR(picks[1] / 2000.0, 0.5, 0.05);
    // With two categories enabled there is no middle to favour: each is expected about half the
    // time, and the disabled one not even once.
    EXPECT_EQ(picks[2], 0);
}

}  // namespace
