#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/EventDispatcher.h"
#include "platform/core/Scheduler.h"
#include "platform/net/RemotingConnection.h"

namespace game {

// A shuffled queue of riddle records for one category, refilled from the
// server whenever fewer than bufferSize remain unplayed, kept in a cache file.
// At most one request is in flight; each ends exactly once, and outcomes of
// an ended request (or of a disposed buffer) are ignored.
class DataBuffer : public platform::EventDispatcher {
public:
    static constexpr const char* BUFFER_START = "DataBufferBufferStart";
    static constexpr const char* BUFFER_STOP = "DataBufferBufferStop";
    static constexpr const char* BUFFER_ERROR = "DataBufferBufferError";
    static constexpr const char* LOAD_COMPLETE = "DataBufferLoadComplete";
    static constexpr const char* LOAD_ERROR = "DataBufferLoadError";
    static constexpr const char* SAVE_COMPLETE = "DataBufferSaveComplete";
    static constexpr const char* SAVE_ERROR = "DataBufferSaveError";

    static constexpr int DEFAULT_BUFFER_SIZE = 50;
    static constexpr double RETRY_DELAY = 5000;
    // Each further failure of the same kind doubles the wait, up to this.
    static constexpr double MAX_RETRY_DELAY = 320000;
    static constexpr std::size_t MAX_ARGUMENTS = 10;

    // The remote call that refills the buffer. The arguments are made at each
    // send, so they follow the settings and history of that moment.
    struct DataSource {
        std::shared_ptr<platform::RemotingConnection> connection;
        std::string method;
        std::function<nlohmann::json()> parameters;
    };

    DataBuffer() = default;
    ~DataBuffer() override;

    // Attaching loads the cache file, or writes the current state when there is none.
    void setFile(const std::filesystem::path& path);
    void clearFile();
    const std::optional<std::filesystem::path>& file() const { return file_; }

    // Setting a source starts a request when the buffer is short and idle.
    void setDataSource(std::optional<DataSource> source);
    const std::optional<DataSource>& dataSource() const { return source_; }

    int bufferSize() const { return bufferSize_; }
    void setBufferSize(int size);

    // The next record, or nullopt when the buffer is empty.
    std::optional<nlohmann::json> consume();

    // Sends one request; the buffer calls it itself.
    void loadFromConnection(const std::shared_ptr<platform::RemotingConnection>& connection, const std::string& method,
                            const nlohmann::json& parameters);

    // Drops the file and the source; a request in flight and the retry timer come to nothing.
    void dispose();

    int readPointer() const { return readPointer_; }
    int unusedElements() const { return unusedElements_; }
    const std::vector<nlohmann::json>& buffer() const { return buffer_; }
    bool buffering() const { return inFlight_ != 0; }
    bool retryPending() const;
    // The wait of the running (or next) retry: RETRY_DELAY, doubled for each repeat of the same failure.
    double retryDelay() const;
    bool disposed() const { return disposed_; }

    // The cache file's content, and reading it back: a missing buffer, a
    // non-object record or a position out of range make it corrupt (false, state kept).
    nlohmann::json state() const;
    bool loadText(std::string_view text);

private:
    using Token = std::uint64_t;

    void requestIfShort();
    void send();
    void onResult(Token token, const nlohmann::json& result);
    void onFault(Token token, const nlohmann::json& fault);
    void onNetStatus(platform::NetStatusEvent& e);
    void fail(const nlohmann::json* fault, const std::string& kind);
    void endRequest();
    void startRetryTimer();
    void onRetryTimer();
    void shuffle(std::vector<nlohmann::json>& records);
    void save();

    std::vector<nlohmann::json> buffer_;
    int readPointer_ = 0;
    int unusedElements_ = 0;
    int bufferSize_ = DEFAULT_BUFFER_SIZE;
    std::optional<DataSource> source_;
    std::optional<std::filesystem::path> file_;

    Token nextToken_ = 0;
    Token inFlight_ = 0;  // the request in flight, 0 when idle
    std::weak_ptr<platform::RemotingConnection> statusSource_;
    platform::Scheduler::TaskId retryTask_ = 0;
    // The last failure's kind and how many came in a row; a success clears them.
    std::string failureKind_;
    int sameFailures_ = 0;
    bool disposed_ = false;
};

}  // namespace game
