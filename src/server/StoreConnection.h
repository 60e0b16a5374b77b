#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace server {

// One SQLite statement, prepared once and reset after each use; throws on
// SQLite errors so a failed query never looks like an empty answer.
class Statement {
public:
    Statement(sqlite3* db, const char* sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int i, std::int64_t v);
    Statement& bind(int i, const std::string& v);
    // True while a row is there.
    bool step();
    // Runs to the end; false on a constraint violation, throws on other errors.
    bool run();
    std::int64_t integer(int col) const;
    std::string text(int col) const;
    // Ready for the next use: bindings cleared, cursor back at the start.
    void reset();

private:
    [[noreturn]] void fail() const;
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// A statement in use; reset when the use ends, even by an exception.
class StatementUse {
public:
    explicit StatementUse(Statement& s) : s_(s) {}
    ~StatementUse() { s_.reset(); }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;
    Statement* operator->() { return &s_; }
    Statement& operator*() { return s_; }

private:
    Statement& s_;
};

// One connection to the database with the statements it has prepared, each
// prepared on first use and kept for the connection's life.
class StoreConnection {
public:
    // Null and `error` set on failure.
    static std::unique_ptr<StoreConnection> open(const std::string& file, std::string& error);
    ~StoreConnection();
    StoreConnection(const StoreConnection&) = delete;
    StoreConnection& operator=(const StoreConnection&) = delete;

    sqlite3* db() const { return db_; }
    // `sql` must be a literal: it is the key of the prepared statement.
    StatementUse use(const char* sql);
    void exec(const char* sql);

private:
    explicit StoreConnection(sqlite3* db) : db_(db) {}
    sqlite3* db_;
    std::map<const char*, std::unique_ptr<Statement>> statements_;
};

// Rolls back unless committed.
class Transaction {
public:
    Transaction(StoreConnection& c, const char* begin);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    StoreConnection& c_;
    bool done_ = false;
};

}  // namespace server
