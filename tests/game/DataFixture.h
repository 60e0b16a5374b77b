/*
 * Puts the game data model in a known, repeatable state for tests. SetUp prepares the process-wide
 * services, a fake connection, a stage and an event log, but builds no model, so a test can write
 * stored files first. makeData then builds the model on that connection and stage, makes it the
 * global one and attaches the log. TearDown drops the model and undoes the process-wide changes.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FakeConnection.h"
#include "riddle/RemoteMethods.h"
#include "TestStorage.h"
#include "game/Data.h"
#include "game/PlatformIds.h"
#include "game/TutorialTolvos.h"
#include "game/utils/DataBuffer.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/Random.h"
#include "platform/core/Scheduler.h"
#include "platform/system/Analytics.h"

namespace testing_support {

// Writes down the model's events in order; a trophy with its index.
struct DataEventLog : platform::EventDispatcher {
    std::vector<std::string> events;
    game::Data* data = nullptr;

    void watch(game::Data& d) {
        data = &d;
        for (const char* type :
             {game::Data::TOLVO_READY, game::Data::TOLVO_ERROR, game::Data::BUFFER_START, game::Data::BUFFER_STOP,
              game::Data::BUFFER_ERROR, game::Data::CHANGE_SCORE, game::Data::CHANGE_HINT_POINTS,
              game::Data::CHANGE_SEQUENCE, game::Data::CHANGE_MULTIPLIER, game::Data::CHANGE_MAX_SEQUENCE,
              game::Data::CHANGE_BG, game::Data::SET_SOUND, game::Data::CHANGE_NEW_SOLUTION,
              game::Data::CHANGE_SWATCH, game::Data::TROPHY})
            d.addListener(type, platform::Callback::keyedEvent(this, type, [this](platform::Event& e) {
                              // lastTrophy is read during the event because the next award
                              // overwrites it; trophy 2 is logged as "DataTrophy:2".
                              events.push_back(e.type() == game::Data::TROPHY
                                                   ? e.type() + ":" + std::to_string(data->lastTrophy)
                                                   : e.type());
                          }));
    }
    int count(const std::string& type) const {
        int n = 0;
        for (const auto& e : events) n += e == type;
        return n;
    }
};

inline nlohmann::json record(int id, int category, const std::string& status = "accepted",
                             const std::string& drawing = "0A1,1:2,2", const std::string& solution = "cat") {
    return {{"id", id},         {"category", category}, {"subcategory", 10}, {"solution", solution},
            {"share", "ABC123"}, {"status", status},     {"drawing", drawing}};
}

// Ids run upward from firstId, so records(2000, 3, 2) gives 2000, 2001 and 2002; a count of 0
// gives an empty array, not null.
inline nlohmann::json records(int firstId, int count, int category) {
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < count; ++i) list.push_back(record(firstId + i, category));
    return list;
}

class DataFixture : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Scheduler::main().reset();
        platform::Random::main().seed(20240607);
        freshStorage();
        analytics = std::make_shared<platform::RecordingAnalytics>();
        platform::setAnalyticsClient(analytics);
        // The id is shared by the whole process, so it is saved here and put back in TearDown.
        savedKey = game::PlatformIds::flurryId;
        game::PlatformIds::flurryId = TEST_ANALYTICS_KEY;
        conn = std::make_shared<FakeConnection>();
        stage = std::make_shared<platform::EventDispatcher>();
        log = std::make_shared<DataEventLog>();
        game::TutorialTolvos::restoreBuiltIn();
    }

    void TearDown() override {
        // The model goes first, while the stage and connection it was built on still exist.
        game::Data::data.reset();
        data.reset();
        platform::setAnalyticsClient(nullptr);
        game::PlatformIds::flurryId = savedKey;
        game::TutorialTolvos::restoreBuiltIn();
        platform::Scheduler::main().reset();
    }

    // Events sent during construction stay out of the log, which attaches afterwards. To act out a
    // restart, clear both pointers and call this again.
    void makeData() {
        data = std::make_shared<game::Data>(stage.get(), conn);
        game::Data::data = data;
        log->watch(*data);
    }

    // Indexes of the pending riddle requests, by category id.
    std::size_t pendingRequestFor(int categoryId) const {
        for (auto i : conn->callsTo(riddle::RemoteMethods::GET_TOLVOS, true))
            if (conn->calls()[i].args[1] == categoryId) return i;
        // This marks the test failed without stopping it, so the caller goes on with call 0.
        ADD_FAILURE() << "no pending request for category " << categoryId;
        return 0;
    }

    // Fills every buffer of the current language with `count` records per category.
    void fillBuffers(int count) {
        // Ids start at 1000 times the category, so category 2 gets 2000 upward; each category must
        // have a request pending.
        for (int cat = 1; cat <= 3; ++cat) conn->respond(pendingRequestFor(cat), FakeConnection::ok(records(cat * 1000, count, cat)));
    }

    std::shared_ptr<platform::RecordingAnalytics> analytics;
    std::string savedKey;
    std::shared_ptr<FakeConnection> conn;
    std::shared_ptr<platform::EventDispatcher> stage;
    std::shared_ptr<DataEventLog> log;
    std::shared_ptr<game::Data> data;
};

}  // namespace testing_support
