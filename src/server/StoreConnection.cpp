/*
 * Wraps SQLite so that failed prepares, binds and steps become exceptions, while a failed open
 * gives null and an error text. A caller opens a connection, borrows a statement through `use`,
 * binds values, steps and reads columns; the borrowed handle resets the statement when it goes.
 * Statements hold the connection's raw handle, so they must not outlive it.
 */
#include "server/StoreConnection.h"

#include <sqlite3.h>

#include <mutex>
#include <stdexcept>

namespace server {

Statement::Statement(sqlite3* db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) != SQLITE_OK) fail();
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

Statement& Statement::bind(int i, std::int64_t v) {
    if (sqlite3_bind_int64(stmt_, i, v) != SQLITE_OK) fail();
    return *this;
}

Statement& Statement::bind(int i, const std::string& v) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so `v` may be a temporary. Parameter numbers
    // start at 1.
    if (sqlite3_bind_text(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT) != SQLITE_OK) fail();
    return *this;
}

bool Statement::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    fail();
}

bool Statement::run() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
    // Extended result codes keep the primary code in the low byte: a unique violation, 2067, masks
    // to 19, which is SQLITE_CONSTRAINT.
    if ((rc & 0xFF) == SQLITE_CONSTRAINT) return false;
    fail();
}

std::int64_t Statement::integer(int col) const { return sqlite3_column_int64(stmt_, col); }

std::string Statement::text(int col) const {
    auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
    // The length is asked for after the text, because fetching the text may convert the value. SQL
    // NULL reads as an empty string.
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, col))) : std::string();
}

void Statement::reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

void Statement::fail() const { throw std::runtime_error(std::string("database: ") + sqlite3_errmsg(db_)); }

std::unique_ptr<StoreConnection> StoreConnection::open(const std::string& file, std::string& error) {
    // SQLite's memory statistics take one process-wide lock on every allocation,
    // which readers on many threads then queue for. Must come before SQLite starts.
    static std::once_flag configured;
    std::call_once(configured, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
    sqlite3* db = nullptr;
    // Each connection is used by one thread at a time: no locking inside SQLite.
    const int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        error = db ? sqlite3_errmsg(db) : "cannot open the database";
        // SQLite can hand out a handle even when opening fails, and it must still be closed, after
        // its message has been copied.
        sqlite3_close(db);
        return nullptr;
    }
    std::unique_ptr<StoreConnection> c(new StoreConnection(db));
    try {
        sqlite3_busy_timeout(db, 5000);
        c->exec("PRAGMA journal_mode=WAL");
        // In WAL mode NORMAL keeps the database whole on a crash without a sync per commit.
        c->exec("PRAGMA synchronous=NORMAL");
        c->exec("PRAGMA temp_store=MEMORY");
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
    return c;
}

StoreConnection::~StoreConnection() {
    // Statements are finalized first: sqlite3_close refuses to close a connection that still has
    // some.
    statements_.clear();
    sqlite3_close(db_);
}

StatementUse StoreConnection::use(const char* sql) {
    // The map compares addresses, not text. Two overlapping uses of one literal would share a
    // cursor and bindings.
    auto& s = statements_[sql];
    if (!s) s = std::make_unique<Statement>(db_, sql);
    return StatementUse(*s);
}

void StoreConnection::exec(const char* sql) {
    char* msg = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &msg) != SQLITE_OK) {
        std::string text = msg ? msg : "unknown error";
        sqlite3_free(msg);
        throw std::runtime_error("database: " + text);
    }
}

Transaction::Transaction(StoreConnection& c, const char* begin) : c_(c) { c_.exec(begin); }

Transaction::~Transaction() {
    // Calls SQLite directly because `exec` throws, which a destructor must not do.
    if (!done_) sqlite3_exec(c_.db(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::commit() {
    c_.exec("COMMIT");
    // Reached only if COMMIT succeeded; when it throws, the destructor still rolls back.
    done_ = true;
}

}  // namespace server
