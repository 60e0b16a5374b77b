/*
 * Keeps a list of JSON records to hand out one at a time, refills it by remote call when too few
 * are unused, and mirrors it to a cache file. A refill runs from requestIfShort() through send()
 * and loadFromConnection() to onResult() or fail(), and endRequest() closes it before its
 * listeners hear of it. Unused records lie at or after readPointer_, and fresh ones are appended
 * at the end. Since listeners may dispose the buffer or start another request, state is checked
 * again after events. Failures and empty replies lead to a timer that sends again.
 */
#include "game/utils/DataBuffer.h"

#include <algorithm>
#include <utility>

#include "game/utils/DataStorage.h"
#include "game/utils/JsonValues.h"
#include "platform/core/Random.h"
#include "platform/core/Trace.h"
#include "platform/storage/Storage.h"

namespace game {

namespace {
constexpr std::size_t kMaxTracedValue = 500;

// What tells failures apart: a fault's code, a reply's error code, a status error.
std::string faultKind(const nlohmann::json& fault) {
    // A code that is missing or not a string gives "fault ?", so such faults count as repeats of
    // one another.
    const auto code = fault.is_object() ? fault.find("code") : fault.end();
    return "fault " + (code != fault.end() && code->is_string() ? code->get<std::string>() : std::string("?"));
}

std::string resultKind(const nlohmann::json& result) {
    const auto code = result.is_object() ? result.find("errorcode") : result.end();
    return "result " + (code != result.end() ? json_values::toText(*code) : std::string("?"));
}
}  // namespace

DataBuffer::~DataBuffer() {
    // The connection and the scheduler may outlive the buffer, and both hold callbacks into it.
    if (auto conn = statusSource_.lock()) conn->removeListenersOf(this);
    if (retryTask_) platform::Scheduler::main().cancel(retryTask_);
}

// --- cache file ---

void DataBuffer::setFile(const std::filesystem::path& path) {
    if (disposed_) return;
    file_ = path;
    if (!platform::Storage::exists(path)) {
        // Without a file the state in memory is written, so listeners get a save event here, not a
        // load event.
        save();
        return;
    }
    const auto text = DataStorage::readText(path);
    // After a failed load the path stays attached, so the next save() replaces the unreadable
    // file.
    dispatchEvent(text && loadText(*text) ? LOAD_COMPLETE : LOAD_ERROR);
}

void DataBuffer::clearFile() { file_.reset(); }

nlohmann::json DataBuffer::state() const {
    return {{"readPointer", readPointer_}, {"unusedElements", unusedElements_}, {"buffer", buffer_}};
}

// Every check comes before the first assignment, so a rejected text leaves all three fields as
// they were.
bool DataBuffer::loadText(std::string_view text) {
    auto obj = json_values::parseObject(text);
    if (!obj) return false;
    const auto buf = obj->find("buffer");
    if (buf == obj->end() || !buf->is_array()) return false;
    for (const auto& r : *buf)
        if (!r.is_object()) return false;
    const auto len = static_cast<std::int64_t>(buf->size());
    if (len > INT32_MAX) return false;
    const auto rp = json_values::integer(obj->value("readPointer", nlohmann::json()));
    const auto unused = json_values::integer(obj->value("unusedElements", nlohmann::json()));
    // consume() keeps readPointer below the length and unusedElements within what lies ahead of it.
    if (!rp || !unused || *rp < 0 || *unused < 0) return false;
    // With 3 records the pointer may be 0 to 2, and at 2 at most 1 record can be unused. An empty
    // buffer allows only 0 for both.
    if (len == 0 ? *rp != 0 : *rp >= len) return false;
    if (*unused > len - *rp) return false;
    buffer_ = buf->get<std::vector<nlohmann::json>>();
    readPointer_ = static_cast<int>(*rp);
    unusedElements_ = static_cast<int>(*unused);
    return true;
}

// Runs when a file is first created and after a refill that reaches bufferSize_, not on each
// consume(), so the file's position may lag behind memory.
void DataBuffer::save() {
    if (!file_) return;
    const bool ok = platform::Storage::writeAtomic(*file_, json_values::dump(state()));
    dispatchEvent(ok ? SAVE_COMPLETE : SAVE_ERROR);
}

// --- requests ---

void DataBuffer::setDataSource(std::optional<DataSource> source) {
    if (disposed_) return;
    source_ = std::move(source);
    requestIfShort();
}

void DataBuffer::setBufferSize(int size) {
    // At size 0 no shortage can arise, because unusedElements_ is never below 0.
    bufferSize_ = std::max(0, size);
    requestIfShort();
}

bool DataBuffer::retryPending() const { return retryTask_ && platform::Scheduler::main().pending(retryTask_); }

// One failure waits 5000 ms, three wait 20000, and from the seventh on the wait is 5000 * 64 =
// 320000, the cap.
double DataBuffer::retryDelay() const {
    double delay = RETRY_DELAY;
    for (int i = 1; i < sameFailures_ && delay < MAX_RETRY_DELAY; ++i) delay *= 2;
    return std::min(delay, MAX_RETRY_DELAY);
}

void DataBuffer::requestIfShort() {
    // After repeated failures of one kind only the retry timer asks again, not every riddle served.
    if (sameFailures_ > 1 && retryPending()) return;
    if (source_ && !disposed_ && !inFlight_ && unusedElements_ < bufferSize_) send();
}

void DataBuffer::send() {
    // Callers make sure source_ is set. A source without a parameters function sends no arguments.
    nlohmann::json params = source_->parameters ? source_->parameters() : nlohmann::json::array();
    loadFromConnection(source_->connection, source_->method, params);
}

void DataBuffer::loadFromConnection(const std::shared_ptr<platform::RemotingConnection>& connection,
                                    const std::string& method, const nlohmann::json& parameters) {
    if (!connection || disposed_ || inFlight_) return;
    // Keeps a shared buffer alive if a listener of the event below drops the last outside
    // reference.
    auto self = weak_from_this().lock();
    // Counting starts at 1 because 0 in inFlight_ means idle.
    const Token token = ++nextToken_;
    inFlight_ = token;
    dispatchEvent(BUFFER_START);
    // A BUFFER_START listener may have called dispose(), which clears inFlight_; then no call must
    // go out.
    if (disposed_ || inFlight_ != token) return;

    connection->addEventListener(platform::NetStatusEvent::NET_STATUS, this, &DataBuffer::onNetStatus);
    // Held weakly: it is needed only to detach the listener in endRequest() and must not prolong
    // the connection's life.
    statusSource_ = connection;

    nlohmann::json args = nlohmann::json::array();
    if (parameters.is_array())
        for (std::size_t i = 0; i < parameters.size() && i < MAX_ARGUMENTS; ++i) args.push_back(parameters[i]);
    // Each answer carries its own token, so one that arrives after its request ended no longer
    // matches inFlight_.
    connection->call(
        method, args, this, [this, token](const nlohmann::json& r) { onResult(token, r); },
        [this, token](const nlohmann::json& f) { onFault(token, f); });
}

// Sends no events itself. Callers run it before BUFFER_STOP, so a listener already finds the
// buffer idle and can start a new request.
void DataBuffer::endRequest() {
    inFlight_ = 0;
    if (auto conn = statusSource_.lock()) conn->removeEventListener(platform::NetStatusEvent::NET_STATUS, this, &DataBuffer::onNetStatus);
    statusSource_.reset();
}

void DataBuffer::onResult(Token token, const nlohmann::json& result) {
    if (token != inFlight_ || disposed_) return;  // ended already, or disposed
    const auto data = result.is_object() ? result.find("data") : result.end();
    // A reply counts as a failure unless it reports success and holds a data array; an empty array
    // is still a success.
    if (!platform::isSuccess(result) || data == result.end() || !data->is_array()) {
        fail(nullptr, resultKind(result));
        return;
    }
    failureKind_.clear();
    sameFailures_ = 0;
    std::vector<nlohmann::json> records;
    records.reserve(data->size());
    for (const auto& r : *data)
        if (r.is_object()) records.push_back(r);

    auto self = weak_from_this().lock();
    endRequest();
    dispatchEvent(BUFFER_STOP);
    if (disposed_) return;

    shuffle(records);
    // Positions are ints, so records that would take the total past INT32_MAX are left out.
    const int added = static_cast<int>(std::min<std::size_t>(records.size(), INT32_MAX - buffer_.size()));
    buffer_.insert(buffer_.end(), std::make_move_iterator(records.begin()),
                   std::make_move_iterator(records.begin() + added));
    unusedElements_ += added;
    // The unused records are the tail. With 50 records, 49 of them unused, 30 arrivals give 80 -
    // 79 = 1; at bufferSize_ 50 that one played record is then dropped and 79 stay.
    readPointer_ = static_cast<int>(buffer_.size()) - unusedElements_;

    if (unusedElements_ >= bufferSize_) {
        // Drop the records already played; only the unplayed ones are kept.
        const auto drop = static_cast<std::ptrdiff_t>(buffer_.size()) - unusedElements_;
        if (drop > 0) buffer_.erase(buffer_.begin(), buffer_.begin() + drop);
        readPointer_ = 0;
        save();
    } else if (source_ && !inFlight_) {
        // Ask again at once, unless the server had nothing: then not before the retry interval.
        if (added > 0)
            send();
        else
            startRetryTimer();
    }
}

void DataBuffer::onFault(Token token, const nlohmann::json& fault) {
    if (token != inFlight_ || disposed_) return;
    fail(&fault, faultKind(fault));
}

// Ending the request here also makes a later fault of the same call stale, so one breakdown is
// counted once.
void DataBuffer::onNetStatus(platform::NetStatusEvent& e) {
    // The status names no call: an error while ours is in flight fails ours.
    if (inFlight_ && !disposed_ && e.level() == "error") fail(nullptr, "status");
}

void DataBuffer::fail(const nlohmann::json* fault, const std::string& kind) {
    auto self = weak_from_this().lock();
    // Kinds A, A, B count 1, 2, 1. This must precede startRetryTimer(), whose delay depends on the
    // count.
    sameFailures_ = kind == failureKind_ ? sameFailures_ + 1 : 1;
    failureKind_ = kind;
    if (fault && fault->is_object()) {
        for (const auto& [name, value] : fault->items()) {
            std::string text = value.is_string() ? value.get<std::string>() : json_values::dump(value);
            if (text.size() > kMaxTracedValue) text.resize(kMaxTracedValue);
            platform::trace(name + " " + text);
        }
    }
    endRequest();
    dispatchEvent(BUFFER_STOP);
    if (disposed_) return;
    dispatchEvent(BUFFER_ERROR);
    if (disposed_) return;
    startRetryTimer();
}

void DataBuffer::startRetryTimer() {
    if (disposed_ || retryPending()) return;  // a running timer goes on unchanged
    retryTask_ = platform::Scheduler::main().callLater(retryDelay(), platform::Callback(this, &DataBuffer::onRetryTimer));
}

void DataBuffer::onRetryTimer() {
    // The task has run, so its id is cleared before send() can lead to a new timer.
    retryTask_ = 0;
    // A request already in flight (sent by consume() meanwhile) stands for the retry.
    if (disposed_ || !source_ || inFlight_) return;
    send();
}

// --- handing out ---

std::optional<nlohmann::json> DataBuffer::consume() {
    const int length = static_cast<int>(buffer_.size());
    if (readPointer_ < 0 || readPointer_ >= length) return std::nullopt;
    // Copied out first, because the shuffle below may move the records and a request may run
    // listeners.
    nlohmann::json record = buffer_[static_cast<std::size_t>(readPointer_)];
    ++readPointer_;
    if (readPointer_ >= length) {
        // Every record comes round again, in a new order.
        readPointer_ = 0;
        shuffle(buffer_);
    }
    // Caps the count at what lies ahead: 50 unused of 50 at pointer 0 become min(50, 49) = 49
    // after one call.
    unusedElements_ = std::min(unusedElements_, length - readPointer_);
    requestIfShort();
    return record;
}

// Fisher-Yates from the back: slot i - 1 swaps with the drawn slot, so 3 records take two swaps
// and 0 or 1 take none.
void DataBuffer::shuffle(std::vector<nlohmann::json>& records) {
    auto& rnd = platform::Random::main();
    for (std::size_t i = records.size(); i > 1; --i) {
        const auto j = static_cast<std::size_t>(rnd.nextInt(static_cast<int>(i)));
        std::swap(records[i - 1], records[j]);
    }
}

void DataBuffer::dispose() {
    // Set first, so whatever still arrives is ignored. Records already held stay and consume()
    // still hands them out; no BUFFER_STOP is sent for a request cut off here.
    disposed_ = true;
    clearFile();
    source_.reset();
    if (retryTask_) platform::Scheduler::main().cancel(retryTask_);
    retryTask_ = 0;
    endRequest();
}

}  // namespace game
