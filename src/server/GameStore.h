#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/PublishDocument.h"
#include "server/ServedCounts.h"

namespace server {

class StoreConnection;

// The riddles and their counters, in SQLite (WAL). Safe to use from many
// threads: each call borrows one of a few connections, so reads run side by
// side and only writes wait for each other. Handing riddles out writes
// nothing: the served counts gather in memory and are stored every
// kServedFlushInterval and when the store closes.
class GameStore {
public:
    enum class Counter { Solved, Passed, Reported };
    struct Published {
        std::int64_t id = 0;
        std::string share;
    };
    static constexpr auto kServedFlushInterval = std::chrono::seconds(1);
    // What a record takes in a reply besides its texts (names, numbers, framing), with room to spare.
    static constexpr std::size_t kRecordOverhead = 128;
    // A riddle published again within this is the first one.
    static constexpr std::chrono::seconds kRepublishWindow = std::chrono::minutes(10);

    // Opens or creates the database and seeds a new one with the sample
    // riddles. Null and `error` set on failure.
    static std::unique_ptr<GameStore> open(const std::string& file, std::string& error);
    ~GameStore();
    GameStore(const GameStore&) = delete;
    GameStore& operator=(const GameStore&) = delete;

    // Riddles per language code, every language present.
    nlohmann::json counts();
    // Up to `limit` riddle records of a language and category in random
    // order, leaving out the `excluded` ids and, in safe mode, all that are
    // not accepted; their texts and kRecordOverhead each add up to at most
    // `maxBytes` (big ones make room for fewer). Each one handed out counts as served.
    nlohmann::json riddles(const std::string& language, int category, bool safeMode,
                           const std::vector<std::int64_t>& excluded, int limit, std::size_t maxBytes);
    // The creator record of a riddle.
    std::optional<nlohmann::json> creatorRecord(std::int64_t id);
    // Stores a new riddle ("pending") with a new id and share code; the same
    // riddle (every field alike) published again within kRepublishWindow gets
    // the first one's id and code and is not stored twice.
    std::optional<Published> publish(const PublishDocument& doc);
    // Adds one to a counter; false for an unknown id.
    bool count(std::int64_t id, Counter which);
    // Stores the served counts gathered so far.
    void storeServedCounts();
    // The time publishes are stamped with (the system clock unless a test sets another).
    using WallClock = std::function<std::chrono::system_clock::time_point()>;
    void setClock(WallClock clock);

private:
    class Lease;
    GameStore(std::string file, std::size_t maxConnections);
    void setUp(StoreConnection& c);
    Lease borrow();
    void giveBack(std::unique_ptr<StoreConnection> c);
    std::optional<Published> insert(StoreConnection& c, const std::string& language, int category, int subcategory,
                                    const std::string& solution, const std::string& status, const std::string& drawing);
    void flushLoop();

    const std::string file_;
    const std::size_t maxConnections_;
    WallClock clock_ = [] { return std::chrono::system_clock::now(); };
    std::mutex poolMutex_;
    std::condition_variable poolFree_;
    std::vector<std::unique_ptr<StoreConnection>> idle_;
    std::size_t opened_ = 0;

    ServedCounts served_;
    // Held while counts move from memory to the database, so a reader sees them in one place or the other.
    std::shared_mutex servedMove_;
    std::mutex flushMutex_;
    std::condition_variable flushWake_;
    bool closing_ = false;
    std::thread flusher_;
};

}  // namespace server
