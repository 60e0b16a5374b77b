/*
 * Keeps the riddles in an SQLite database: it picks random ones to hand out, stores new ones and
 * counts what happens to them. Methods borrow a connection from a small pool through a Lease and
 * wait when all are out. Served counts first gather in memory in served_; a flusher thread moves
 * them into served_count at intervals, the destructor moves the rest, and creatorRecord() adds the
 * stored and the pending parts. open() creates the tables and the samples before the flusher
 * starts, so other calls find a finished store.
 */
#include "server/GameStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <random>
#include <stdexcept>
#include <unordered_set>

#include "server/Catalogue.h"
#include "server/PublishDocument.h"
#include "server/SampleRiddles.h"
#include "server/StoreConnection.h"

namespace server {

namespace {

// Run at each open, hence the IF NOT EXISTS. The UNIQUE on share is what insert() relies on to
// notice a code already in use, and AUTOINCREMENT keeps the id of a deleted riddle from being
// given out again.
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
-- Served counts live apart from the riddle rows, so counting never rewrites a drawing.
CREATE TABLE IF NOT EXISTS served_count (id INTEGER PRIMARY KEY, served INTEGER NOT NULL);
-- The riddles published lately, by a digest of their content and the time (s).
CREATE TABLE IF NOT EXISTS recent_publish (id INTEGER PRIMARY KEY, digest INTEGER NOT NULL, at INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS recent_publish_digest ON recent_publish (digest);
)sql";

constexpr char kShareAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

std::mt19937_64& randomEngine() {
    // One engine per thread, so drawing numbers needs no lock.
    thread_local std::mt19937_64 engine{std::random_device{}()};
    return engine;
}

std::string newShareCode() {
    // The array holds 62 characters and the closing NUL, so sizeof is 63 and the last index to
    // draw is 63 - 2 = 61.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kShareAlphabet - 2);
    std::string code;
    for (int i = 0; i < 6; ++i) code += kShareAlphabet[pick(randomEngine())];
    return code;
}

// FNV-1a over what makes a riddle the same riddle.
std::int64_t contentDigest(const PublishDocument& doc) {
    std::uint64_t h = 14695981039346656037ull;
    auto add = [&h](std::string_view part) {
        for (unsigned char c : part) h = (h ^ c) * 1099511628211ull;
        // Without a separator, category 1 with subcategory 23 would hash the same bytes as
        // category 12 with subcategory 3.
        h = (h ^ 0xFF) * 1099511628211ull;  // a byte no UTF-8 text holds, between the parts
    };
    add(doc.language);
    add(std::to_string(doc.category));
    add(std::to_string(doc.subcategory));
    add(doc.solution);
    add(doc.drawing);
    // SQLite integers are signed 64-bit, so the same bits are stored as a signed value. Digests
    // stay in the database, so after a change to this function the ones already there no longer
    // match.
    return static_cast<std::int64_t>(h);
}

}  // namespace

// A borrowed connection, given back when the lease ends.
class GameStore::Lease {
public:
    Lease(GameStore& store, std::unique_ptr<StoreConnection> c) : store_(store), c_(std::move(c)) {}
    ~Lease() { store_.giveBack(std::move(c_)); }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    StoreConnection& operator*() { return *c_; }
    StoreConnection* operator->() { return c_.get(); }

private:
    GameStore& store_;
    std::unique_ptr<StoreConnection> c_;
};

GameStore::GameStore(std::string file, std::size_t maxConnections)
    : file_(std::move(file)), maxConnections_(maxConnections) {}

std::unique_ptr<GameStore> GameStore::open(const std::string& file, std::string& error) {
    // Every connection to ":memory:" is a database of its own: one connection only.
    const std::size_t max = file == ":memory:" ? 1 : std::max<std::size_t>(4, std::thread::hardware_concurrency());
    std::unique_ptr<GameStore> store(new GameStore(file, max));
    auto first = StoreConnection::open(file, error);
    if (!first) return nullptr;
    try {
        store->setUp(*first);
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
    // Set without poolMutex_, as no other thread knows the store yet; the flusher, which may
    // borrow, starts after this.
    store->opened_ = 1;
    store->idle_.push_back(std::move(first));
    store->flusher_ = std::thread([s = store.get()] { s->flushLoop(); });
    return store;
}

GameStore::~GameStore() {
    {
        // closing_ changes under the mutex so that the flusher cannot check it, miss the change
        // and then sleep through the notification.
        std::lock_guard lock(flushMutex_);
        closing_ = true;
    }
    flushWake_.notify_all();
    if (flusher_.joinable()) flusher_.join();
    // Runs after the join and takes what was counted since the flusher's last move. When open()
    // failed early there is no thread to join and nothing to store.
    storeServedCounts();
}

void GameStore::setUp(StoreConnection& c) {
    c.exec(kSchema);
    // The mark is written in the same transaction as the samples, so a start that broke off
    // halfway leaves neither and the next one seeds again.
    if (c.use("SELECT value FROM meta WHERE key = 'seeded'")->step()) return;

    Transaction t(c, "BEGIN IMMEDIATE");
    // Ids of a real-looking size from the start.
    c.use("INSERT OR IGNORE INTO sqlite_sequence (name, seq) SELECT 'tolvo', 10000 "
          "WHERE NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = 'tolvo')")
        ->run();
    // The sequence stands at 10000 by now in a new database, so the first sample gets id 10001.
    for (const auto& r : SampleRiddles::all())
        if (!insert(c, r.language, r.category, r.subcategory, r.solution, r.status, r.drawing))
            throw std::runtime_error("cannot store the sample riddles");
    c.use("INSERT INTO meta (key, value) VALUES ('seeded', '1')")->run();
    t.commit();
}

GameStore::Lease GameStore::borrow() {
    std::unique_lock lock(poolMutex_);
    for (;;) {
        if (!idle_.empty()) {
            auto c = std::move(idle_.back());
            idle_.pop_back();
            return Lease(*this, std::move(c));
        }
        if (opened_ < maxConnections_) {
            // The place in the pool is taken before the lock is dropped, so others can use the
            // pool during a slow open and the total still stays within maxConnections_. A failed
            // open hands the place back.
            ++opened_;
            lock.unlock();
            std::string error;
            auto c = StoreConnection::open(file_, error);
            if (!c) {
                lock.lock();
                --opened_;
                throw std::runtime_error("database: " + error);
            }
            return Lease(*this, std::move(c));
        }
        // The loop looks again after waking, since another thread may have taken the connection
        // first or the wake may be spurious.
        poolFree_.wait(lock);
    }
}

void GameStore::giveBack(std::unique_ptr<StoreConnection> c) {
    {
        std::lock_guard lock(poolMutex_);
        idle_.push_back(std::move(c));
    }
    poolFree_.notify_one();
}

std::optional<GameStore::Published> GameStore::insert(StoreConnection& c, const std::string& language, int category,
                                                      int subcategory, const std::string& solution,
                                                      const std::string& status, const std::string& drawing) {
    // A clash of share codes is rare; draw again.
    for (int attempt = 0; attempt < 16; ++attempt) {
        auto share = newShareCode();
        auto s = c.use("INSERT INTO tolvo (language, category, subcategory, solution, share, status, drawing) "
                       "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
        s->bind(1, language).bind(2, category).bind(3, subcategory).bind(4, solution).bind(5, share).bind(6, status).bind(7, drawing);
        // The row id is kept per connection, so inserts on other connections do not disturb it,
        // but it has to be read before this one inserts again.
        if (s->run()) return Published{sqlite3_last_insert_rowid(c.db()), share};
    }
    return std::nullopt;
}

nlohmann::json GameStore::counts() {
    auto c = borrow();
    nlohmann::json out = nlohmann::json::object();
    // Languages without a riddle are reported as 0 instead of being absent; rows in a language not
    // on the list are left out below.
    for (auto l : kLanguages) out[std::string(l)] = 0;
    auto s = c->use("SELECT language, COUNT(*) FROM tolvo GROUP BY language");
    while (s->step()) {
        auto lan = s->text(0);
        if (isLanguage(lan)) out[lan] = s->integer(1);
    }
    return out;
}

nlohmann::json GameStore::riddles(const std::string& language, int category, bool safeMode,
                                  const std::vector<std::int64_t>& excluded, int limit, std::size_t maxBytes) {
    const std::unordered_set<std::int64_t> skip(excluded.begin(), excluded.end());
    nlohmann::json out = nlohmann::json::array();
    std::vector<std::int64_t> picked;
    {
        auto c = borrow();
        Transaction t(*c, "BEGIN");  // one snapshot for the pick and the records
        // The ids come from the index alone; the pick is made here, so SQLite sorts nothing.
        std::vector<std::int64_t> ids;
        {
            auto s = c->use("SELECT id FROM tolvo WHERE language = ?1 AND category = ?2 AND (?3 = 0 OR status = 'accepted')");
            s->bind(1, language).bind(2, category).bind(3, safeMode ? 1 : 0);
            while (s->step())
                if (auto id = s->integer(0); !skip.count(id)) ids.push_back(id);
        }
        // A negative limit counts as 0 and picks nothing.
        const std::size_t wanted = static_cast<std::size_t>(std::max(limit, 0));
        std::size_t bytes = 0, tooBig = 0;
        auto& random = randomEngine();
        // Drawn one at a time, so a record over the budget makes room for another.
        for (std::size_t i = 0; i < ids.size() && picked.size() < wanted && tooBig < wanted; ++i) {
            // One step of a Fisher-Yates shuffle: position i gets a random id from those not drawn
            // yet, so no id comes up twice and only as much is shuffled as is used.
            std::uniform_int_distribution<std::size_t> pick(i, ids.size() - 1);
            std::swap(ids[i], ids[pick(random)]);
            const auto id = ids[i];
            auto s = c->use("SELECT category, subcategory, solution, share, status, drawing FROM tolvo WHERE id = ?1");
            s->bind(1, id);
            if (!s->step()) continue;
            auto solution = s->text(2), share = s->text(3), status = s->text(4), drawing = s->text(5);
            const std::size_t size = kRecordOverhead + solution.size() + share.size() + status.size() + drawing.size();
            // With a budget of 1000 and 900 used, a record of 200 is passed over while one of 100
            // still fits. The loop ends once `wanted` records were too big, so a limit of 3 reads
            // at most 5 records.
            if (bytes + size > maxBytes) {
                ++tooBig;
                continue;
            }
            bytes += size;
            picked.push_back(id);
            // Member by member: an initializer list would copy every text, the drawing too.
            auto& record = out.emplace_back(nlohmann::json::object());
            record["id"] = id;
            record["category"] = s->integer(0);
            record["subcategory"] = s->integer(1);
            record["solution"] = std::move(solution);
            record["share"] = std::move(share);
            record["status"] = std::move(status);
            record["drawing"] = std::move(drawing);
        }
        t.commit();
    }
    // Counted in memory after the commit and with the connection given back, so handing out
    // riddles writes nothing to the database and a failed read counts nothing.
    served_.add(picked);
    return out;
}

std::optional<nlohmann::json> GameStore::creatorRecord(std::int64_t id) {
    // Keeps storeServedCounts() from moving counts between the query and pending(), which would
    // miss them or add them twice: 5 in the row, 7 in served_count and 2 pending make 14. The lock
    // is taken before the connection, in the same order as there; reversed, the two could wait for
    // each other.
    std::shared_lock still(servedMove_);
    auto c = borrow();
    auto s = c->use(
        "SELECT t.id, t.language, t.category, t.subcategory, t.solution, t.served + COALESCE(s.served, 0), t.solved, "
        "t.passed, t.reported, t.share, t.drawing FROM tolvo t LEFT JOIN served_count s ON s.id = t.id WHERE t.id = ?1");
    s->bind(1, id);
    if (!s->step()) return std::nullopt;
    return nlohmann::json{{"id", s->integer(0)},       {"language", s->text(1)},
                          {"category", s->integer(2)}, {"subcategory", s->integer(3)},
                          {"solution", s->text(4)},    {"served", s->integer(5) + served_.pending(id)},
                          {"solved", s->integer(6)},   {"passed", s->integer(7)},
                          {"reported", s->integer(8)}, {"share", s->text(9)},
                          {"drawing", s->text(10)}};
}

std::optional<GameStore::Published> GameStore::publish(const PublishDocument& doc) {
    const auto digest = contentDigest(doc);
    const std::int64_t now = std::chrono::duration_cast<std::chrono::seconds>(clock_().time_since_epoch()).count();
    auto c = borrow();
    // The write lock is held from the look-up to the insert, so of two equal publishes at the same
    // time only one can find nothing and insert.
    Transaction t(*c, "BEGIN IMMEDIATE");
    c->use("DELETE FROM recent_publish WHERE at < ?1")->bind(1, now - kRepublishWindow.count()).run();
    std::optional<Published> published;
    {
        // A Retry after a lost answer sends the same riddle again: it gets the first one's id and code.
        auto same = c->use(
            "SELECT t.id, t.share FROM recent_publish r JOIN tolvo t ON t.id = r.id WHERE r.digest = ?1 AND "
            "t.language = ?2 AND t.category = ?3 AND t.subcategory = ?4 AND t.solution = ?5 AND t.drawing = ?6");
        same->bind(1, digest).bind(2, doc.language).bind(3, doc.category).bind(4, doc.subcategory).bind(5, doc.solution).bind(6, doc.drawing);
        if (same->step()) published = Published{same->integer(0), same->text(1)};
    }
    if (!published) {
        published = insert(*c, doc.language, doc.category, doc.subcategory, doc.solution, "pending", doc.drawing);
        if (!published) return std::nullopt;
        // The time is that of the first publish and a repeat does not renew it, so the window runs
        // from there.
        c->use("INSERT INTO recent_publish (id, digest, at) VALUES (?1, ?2, ?3)")->bind(1, published->id).bind(2, digest).bind(3, now).run();
    }
    t.commit();
    return published;
}

// clock_ is read without a lock, so it has to be set before other threads publish.
void GameStore::setClock(WallClock clock) { clock_ = std::move(clock); }

bool GameStore::count(std::int64_t id, Counter which) {
    const char* sql = which == Counter::Solved   ? "UPDATE tolvo SET solved = solved + 1 WHERE id = ?1"
                      : which == Counter::Passed ? "UPDATE tolvo SET passed = passed + 1 WHERE id = ?1"
                                                 : "UPDATE tolvo SET reported = reported + 1 WHERE id = ?1";
    auto c = borrow();
    c->use(sql)->bind(1, id).run();
    // Zero changed rows means there is no riddle with this id. It is read on the connection that
    // ran the update, as SQLite keeps the number per connection.
    return sqlite3_changes(c->db()) > 0;
}

void GameStore::storeServedCounts() {
    // Held until the counts are committed or put back, so creatorRecord() sees them in one place
    // or the other.
    std::unique_lock moving(servedMove_);
    auto counts = served_.take();
    if (counts.empty()) return;
    try {
        auto c = borrow();
        Transaction t(*c, "BEGIN IMMEDIATE");
        // Adds to an existing row: 7 stored and 2 new make 9. A riddle served for the first time
        // gets its row here.
        for (const auto& [id, n] : counts)
            c->use("INSERT INTO served_count (id, served) VALUES (?1, ?2) "
                   "ON CONFLICT (id) DO UPDATE SET served = served + excluded.served")
                ->bind(1, id)
                .bind(2, n)
                .run();
        t.commit();
    } catch (const std::exception&) {
        // Nothing is thrown further, since an exception leaving the flusher's thread would end the
        // process.
        served_.putBack(counts);  // tried again next time
    }
}

void GameStore::flushLoop() {
    std::unique_lock lock(flushMutex_);
    while (!closing_) {
        flushWake_.wait_for(lock, kServedFlushInterval, [this] { return closing_; });
        if (closing_) break;
        // Released while writing, so the destructor can set closing_ in the meantime; the loop
        // then ends at its next check.
        lock.unlock();
        storeServedCounts();
        lock.lock();
    }
}

}  // namespace server
