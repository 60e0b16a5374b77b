#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct sqlite3;

namespace server {

struct PublishDocument;

// The riddles and their counters, in SQLite. Safe to use from several
// threads: one connection, one lock.
class GameStore {
public:
    enum class Counter { Solved, Passed, Reported };
    struct Published {
        std::int64_t id = 0;
        std::string share;
    };

    // Opens or creates the database (":memory:" for a private one) and seeds
    // a new one with the sample riddles. Null and `error` set on failure.
    static std::unique_ptr<GameStore> open(const std::string& file, std::string& error);
    ~GameStore();
    GameStore(const GameStore&) = delete;
    GameStore& operator=(const GameStore&) = delete;

    // Riddles per language code, every language present.
    nlohmann::json counts();
    // Up to `limit` riddle records of a language and category in random
    // order, leaving out the `excluded` ids and, in safe mode, all that are
    // not accepted. Each one handed out counts as served.
    nlohmann::json riddles(const std::string& language, int category, bool safeMode,
                           const std::vector<std::int64_t>& excluded, int limit);
    // The creator record of a riddle.
    std::optional<nlohmann::json> creatorRecord(std::int64_t id);
    // Stores a new riddle ("pending") with a new id and share code.
    std::optional<Published> publish(const PublishDocument& doc);
    // Adds one to a counter; false for an unknown id.
    bool count(std::int64_t id, Counter which);

private:
    explicit GameStore(sqlite3* db) : db_(db) {}
    bool setUp(std::string& error);
    std::string newShareCode();
    std::optional<Published> insert(const std::string& language, int category, int subcategory,
                                    const std::string& solution, const std::string& status, const std::string& drawing);

    std::mutex mutex_;
    sqlite3* db_;
    std::mt19937_64 random_{std::random_device{}()};
};

}  // namespace server
