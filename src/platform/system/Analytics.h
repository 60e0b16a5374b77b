#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

// `text` with every occurrence of `secret` written as "***" (an empty secret changes nothing).
std::string withoutSecret(std::string text, std::string_view secret);

// An analytics service client: sessions opened with an API key, and named
// events with parameters. A session starts only when none is open and ends
// only when one is; events outside a session are dropped. The API key is
// handed to the service and never written to the trace or to any file: an
// event name or parameter text that holds it goes out with the key masked.
class AnalyticsClient {
public:
    virtual ~AnalyticsClient() = default;

    // False when the service could not start a session (the game goes on without).
    bool startSession(const std::string& apiKey);
    void endSession();
    void logEvent(const std::string& name, const nlohmann::json& params = nlohmann::json::object());

    bool sessionOpen() const { return open_; }
    virtual std::string version() const = 0;

protected:
    virtual bool openSession(const std::string& apiKey) = 0;
    virtual void closeSession() = 0;
    virtual void writeEvent(const std::string& name, const nlohmann::json& params) = 0;

private:
    nlohmann::json masked(const nlohmann::json& v) const;

    bool open_ = false;
    std::string key_;  // the open session's, for masking
};

// Writes sessions and events as JSON lines to a file (by default
// "analytics.jsonl" in the cache folder), stamped with the scheduler's clock.
// The file stays within `maxBytes`: when a line would take it past that, the
// oldest lines go, so that the newest half of the limit is kept.
class LocalAnalytics : public AnalyticsClient {
public:
    static constexpr const char* FILE_NAME = "analytics.jsonl";
    static constexpr const char* VERSION = "tolvo-local-analytics 1";
    static constexpr std::uintmax_t MAX_FILE_BYTES = 1u << 20;

    explicit LocalAnalytics(std::filesystem::path file = {}, std::uintmax_t maxBytes = MAX_FILE_BYTES);
    std::string version() const override { return VERSION; }
    const std::filesystem::path& file() const;

protected:
    bool openSession(const std::string& apiKey) override;
    void closeSession() override;
    void writeEvent(const std::string& name, const nlohmann::json& params) override;

private:
    bool append(const nlohmann::json& line);
    mutable std::filesystem::path file_;
    std::uintmax_t maxBytes_;
    int session_ = 0;
};

// Keeps what it is told, for tests.
class RecordingAnalytics : public AnalyticsClient {
public:
    struct Entry {
        std::string kind;  // "start", "event", "end"
        std::string name;  // event name; the key for "start"
        nlohmann::json params;
    };
    std::string version() const override { return "recording"; }
    const std::vector<Entry>& entries() const { return entries_; }
    std::vector<std::string> eventNames() const;
    int sessionsStarted() const { return count("start"); }
    int sessionsEnded() const { return count("end"); }
    void clear() { entries_.clear(); }
    // Makes the next starts fail, as an unreachable service would.
    void setFailing(bool f) { failing_ = f; }

protected:
    bool openSession(const std::string& apiKey) override;
    void closeSession() override;
    void writeEvent(const std::string& name, const nlohmann::json& params) override;

private:
    int count(std::string_view kind) const;
    std::vector<Entry> entries_;
    bool failing_ = false;
};

// The process's client: a LocalAnalytics unless one is installed.
std::shared_ptr<AnalyticsClient> analyticsClient();
void setAnalyticsClient(std::shared_ptr<AnalyticsClient> client);

}  // namespace platform
