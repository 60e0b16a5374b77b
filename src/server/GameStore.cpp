#include "server/GameStore.h"

#include <sqlite3.h>

#include <stdexcept>

#include "server/Catalogue.h"
#include "server/PublishDocument.h"
#include "server/SampleRiddles.h"

namespace server {

namespace {

// One prepared statement; throws on SQLite errors so a failed query never
// looks like an empty answer.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) fail();
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int i, std::int64_t v) {
        check(sqlite3_bind_int64(stmt_, i, v));
        return *this;
    }
    Statement& bind(int i, const std::string& v) {
        check(sqlite3_bind_text(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT));
        return *this;
    }
    // True while a row is there.
    bool step() {
        int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        fail();
        return false;
    }
    // Runs to the end; false on a constraint violation, throws on other errors.
    bool run() {
        int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
        if ((rc & 0xFF) == SQLITE_CONSTRAINT) return false;
        fail();
        return false;
    }
    std::int64_t integer(int col) const { return sqlite3_column_int64(stmt_, col); }
    std::string text(int col) const {
        auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
        return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, col))) : std::string();
    }

private:
    void check(int rc) {
        if (rc != SQLITE_OK) fail();
    }
    [[noreturn]] void fail() { throw std::runtime_error(std::string("database: ") + sqlite3_errmsg(db_)); }
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

void exec(sqlite3* db, const char* sql) {
    char* msg = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &msg) != SQLITE_OK) {
        std::string text = msg ? msg : "unknown error";
        sqlite3_free(msg);
        throw std::runtime_error("database: " + text);
    }
}

// Rolls back unless committed.
class Transaction {
public:
    explicit Transaction(sqlite3* db) : db_(db) { exec(db_, "BEGIN IMMEDIATE"); }
    ~Transaction() {
        if (!done_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    void commit() {
        exec(db_, "COMMIT");
        done_ = true;
    }

private:
    sqlite3* db_;
    bool done_ = false;
};

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS tolvo (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  language TEXT NOT NULL,
  category INTEGER NOT NULL,
  subcategory INTEGER NOT NULL,
  solution TEXT NOT NULL,
  share TEXT NOT NULL UNIQUE,
  status TEXT NOT NULL,
  drawing TEXT NOT NULL,
  served INTEGER NOT NULL DEFAULT 0,
  solved INTEGER NOT NULL DEFAULT 0,
  passed INTEGER NOT NULL DEFAULT 0,
  reported INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS tolvo_pick ON tolvo (language, category, status);
)sql";

constexpr char kShareAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
}  // namespace

std::unique_ptr<GameStore> GameStore::open(const std::string& file, std::string& error) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        error = db ? sqlite3_errmsg(db) : "cannot open the database";
        sqlite3_close(db);
        return nullptr;
    }
    std::unique_ptr<GameStore> store(new GameStore(db));
    if (!store->setUp(error)) return nullptr;
    return store;
}

GameStore::~GameStore() { sqlite3_close(db_); }

bool GameStore::setUp(std::string& error) {
    try {
        sqlite3_busy_timeout(db_, 5000);
        exec(db_, "PRAGMA journal_mode=WAL");
        exec(db_, kSchema);
        Statement seeded(db_, "SELECT value FROM meta WHERE key = 'seeded'");
        if (seeded.step()) return true;

        Transaction t(db_);
        // Ids of a real-looking size from the start.
        Statement(db_, "INSERT OR IGNORE INTO sqlite_sequence (name, seq) SELECT 'tolvo', 10000 "
                       "WHERE NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = 'tolvo')")
            .run();
        for (const auto& r : SampleRiddles::all())
            if (!insert(r.language, r.category, r.subcategory, r.solution, r.status, r.drawing))
                throw std::runtime_error("cannot store the sample riddles");
        Statement(db_, "INSERT INTO meta (key, value) VALUES ('seeded', '1')").run();
        t.commit();
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

std::string GameStore::newShareCode() {
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kShareAlphabet - 2);
    std::string code;
    for (int i = 0; i < 6; ++i) code += kShareAlphabet[pick(random_)];
    return code;
}

std::optional<GameStore::Published> GameStore::insert(const std::string& language, int category, int subcategory,
                                                      const std::string& solution, const std::string& status,
                                                      const std::string& drawing) {
    // A clash of share codes is rare; draw again.
    for (int attempt = 0; attempt < 16; ++attempt) {
        auto share = newShareCode();
        Statement s(db_, "INSERT INTO tolvo (language, category, subcategory, solution, share, status, drawing) "
                         "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
        s.bind(1, language).bind(2, category).bind(3, subcategory).bind(4, solution).bind(5, share).bind(6, status).bind(7, drawing);
        if (s.run()) return Published{sqlite3_last_insert_rowid(db_), share};
    }
    return std::nullopt;
}

nlohmann::json GameStore::counts() {
    std::lock_guard lock(mutex_);
    nlohmann::json out = nlohmann::json::object();
    for (auto l : kLanguages) out[std::string(l)] = 0;
    Statement s(db_, "SELECT language, COUNT(*) FROM tolvo GROUP BY language");
    while (s.step()) {
        auto lan = s.text(0);
        if (isLanguage(lan)) out[lan] = s.integer(1);
    }
    return out;
}

nlohmann::json GameStore::riddles(const std::string& language, int category, bool safeMode,
                                  const std::vector<std::int64_t>& excluded, int limit) {
    std::lock_guard lock(mutex_);
    Transaction t(db_);
    Statement s(db_,
                "SELECT id, category, subcategory, solution, share, status, drawing FROM tolvo "
                "WHERE language = ?1 AND category = ?2 AND (?3 = 0 OR status = 'accepted') "
                "AND id NOT IN (SELECT value FROM json_each(?4)) ORDER BY random() LIMIT ?5");
    s.bind(1, language).bind(2, category).bind(3, safeMode ? 1 : 0).bind(4, nlohmann::json(excluded).dump()).bind(5, limit);
    nlohmann::json out = nlohmann::json::array();
    std::vector<std::int64_t> ids;
    while (s.step()) {
        ids.push_back(s.integer(0));
        out.push_back({{"id", s.integer(0)},
                       {"category", s.integer(1)},
                       {"subcategory", s.integer(2)},
                       {"solution", s.text(3)},
                       {"share", s.text(4)},
                       {"status", s.text(5)},
                       {"drawing", s.text(6)}});
    }
    if (!ids.empty()) {
        Statement u(db_, "UPDATE tolvo SET served = served + 1 WHERE id IN (SELECT value FROM json_each(?1))");
        u.bind(1, nlohmann::json(ids).dump()).run();
    }
    t.commit();
    return out;
}

std::optional<nlohmann::json> GameStore::creatorRecord(std::int64_t id) {
    std::lock_guard lock(mutex_);
    Statement s(db_,
                "SELECT id, language, category, subcategory, solution, served, solved, passed, reported, share, drawing "
                "FROM tolvo WHERE id = ?1");
    s.bind(1, id);
    if (!s.step()) return std::nullopt;
    return nlohmann::json{{"id", s.integer(0)},       {"language", s.text(1)}, {"category", s.integer(2)},
                          {"subcategory", s.integer(3)}, {"solution", s.text(4)}, {"served", s.integer(5)},
                          {"solved", s.integer(6)},   {"passed", s.integer(7)}, {"reported", s.integer(8)},
                          {"share", s.text(9)},       {"drawing", s.text(10)}};
}

std::optional<GameStore::Published> GameStore::publish(const PublishDocument& doc) {
    std::lock_guard lock(mutex_);
    return insert(doc.language, doc.category, doc.subcategory, doc.solution, "pending", doc.drawing);
}

bool GameStore::count(std::int64_t id, Counter which) {
    std::lock_guard lock(mutex_);
    const char* sql = which == Counter::Solved   ? "UPDATE tolvo SET solved = solved + 1 WHERE id = ?1"
                      : which == Counter::Passed ? "UPDATE tolvo SET passed = passed + 1 WHERE id = ?1"
                                                 : "UPDATE tolvo SET reported = reported + 1 WHERE id = ?1";
    Statement s(db_, sql);
    s.bind(1, id).run();
    return sqlite3_changes(db_) > 0;
}

}  // namespace server
