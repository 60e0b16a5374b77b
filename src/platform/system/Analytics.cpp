/*
 * Passes sessions and events on to a service, with the API key masked in event names and
 * parameters. The base class keeps the gate: startSession, logEvent and endSession check open_ and
 * then call the virtual openSession, writeEvent and closeSession. LocalAnalytics builds one JSON
 * object per call and hands it to append, which keeps the file within its byte limit, while
 * RecordingAnalytics keeps the calls in memory. The process's client sits in a ServiceSlot.
 */
#include "platform/system/Analytics.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include "platform/core/Scheduler.h"
#include "platform/storage/Storage.h"
#include "platform/system/ServiceSlot.h"

namespace platform {

std::string withoutSecret(std::string text, std::string_view secret) {
    if (secret.empty()) return text;
    // The search resumes after the three asterisks just written, so a secret made of asterisks
    // cannot match its own mask and loop without end.
    for (auto p = text.find(secret); p != std::string::npos; p = text.find(secret, p + 3)) text.replace(p, secret.size(), "***");
    return text;
}

bool AnalyticsClient::startSession(const std::string& apiKey) {
    if (open_) return true;
    open_ = openSession(apiKey);
    // Stored only after a successful start. A call while a session is open returns above, so the
    // first key stays in force.
    if (open_) key_ = apiKey;
    return open_;
}

void AnalyticsClient::endSession() {
    if (!open_) return;
    // Marked closed before closeSession() runs, so a logEvent made from inside it is dropped
    // instead of going out with the key already cleared.
    open_ = false;
    key_.clear();
    closeSession();
}

// Copies the value recursively: strings and object keys are masked, while numbers, booleans and
// null come back as they are.
nlohmann::json AnalyticsClient::masked(const nlohmann::json& v) const {
    if (v.is_string()) return withoutSecret(v.get<std::string>(), key_);
    if (!v.is_structured()) return v;
    nlohmann::json out = v.is_object() ? nlohmann::json::object() : nlohmann::json::array();
    for (auto it = v.begin(); it != v.end(); ++it) {
        if (v.is_object())
            out[withoutSecret(it.key(), key_)] = masked(*it);
        else
            out.push_back(masked(*it));
    }
    return out;
}

void AnalyticsClient::logEvent(const std::string& name, const nlohmann::json& params) {
    if (!open_) return;
    writeEvent(withoutSecret(name, key_), params.is_object() ? masked(params) : nlohmann::json::object());
}

// --- LocalAnalytics ---

LocalAnalytics::LocalAnalytics(std::filesystem::path file, std::uintmax_t maxBytes)
    : file_(std::move(file)), maxBytes_(maxBytes) {}

const std::filesystem::path& LocalAnalytics::file() const {
    if (file_.empty()) file_ = Storage::cacheDir() / FILE_NAME;
    return file_;
}

bool LocalAnalytics::append(const nlohmann::json& line) {
    // Invalid UTF-8 is replaced because dump() would otherwise throw on it. With no indent and
    // line breaks in strings escaped, a record stays on one line, which the trimming below relies
    // on.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';
    if (text.size() > maxBytes_ / 2) return false;  // a line that alone would crowd out the rest
    std::error_code ec;
    const auto size = std::filesystem::file_size(file(), ec);
    if (!ec && size + text.size() > maxBytes_) {
        // Keep the newest whole lines that fill at most half the limit, then this one.
        std::string kept = Storage::readText(file()).value_or(std::string());
        std::size_t from = kept.size() > maxBytes_ / 2 ? kept.size() - maxBytes_ / 2 : 0;
        if (from > 0) {
            // Searching from one byte early keeps a line that begins exactly at the cut. With a
            // limit of 100 and 90 bytes read, from is 40: a newline at 39 keeps bytes 40 to 89,
            // otherwise the cut moves past the next newline.
            const auto lineEnd = kept.find('\n', from - 1);
            from = lineEnd == std::string::npos ? kept.size() : lineEnd + 1;
        }
        kept.erase(0, from);
        kept += text;
        return Storage::writeAtomic(file(), kept);
    }
    // The error is not looked at here: without the folder the open below fails and append returns
    // false.
    std::filesystem::create_directories(file().parent_path(), ec);
    std::ofstream out(file(), std::ios::app | std::ios::binary);
    if (!out) return false;
    out << text;
    return static_cast<bool>(out.flush());
}

bool LocalAnalytics::openSession(const std::string& apiKey) {
    // The key only has to be present; it stays out of the file.
    if (apiKey.empty()) return false;
    // Counted before the write, so a start that cannot be written still uses up its number.
    ++session_;
    return append({{"type", "sessionStart"}, {"session", session_}, {"time", Scheduler::main().now()},
                   {"client", VERSION}});
}

void LocalAnalytics::closeSession() {
    append({{"type", "sessionEnd"}, {"session", session_}, {"time", Scheduler::main().now()}});
}

void LocalAnalytics::writeEvent(const std::string& name, const nlohmann::json& params) {
    // nlohmann::json reads a list of pairs that each begin with a string as an object, not as an
    // array.
    append({{"type", "event"},
            {"session", session_},
            {"time", Scheduler::main().now()},
            {"name", name},
            {"params", params}});
}

// --- RecordingAnalytics ---

bool RecordingAnalytics::openSession(const std::string& apiKey) {
    // A refused start leaves no entry, so sessionsStarted() counts successful starts.
    if (failing_) return false;
    entries_.push_back({"start", apiKey, nullptr});
    return true;
}

void RecordingAnalytics::closeSession() { entries_.push_back({"end", {}, nullptr}); }

void RecordingAnalytics::writeEvent(const std::string& name, const nlohmann::json& params) {
    entries_.push_back({"event", name, params});
}

std::vector<std::string> RecordingAnalytics::eventNames() const {
    std::vector<std::string> out;
    for (const auto& e : entries_)
        if (e.kind == "event") out.push_back(e.name);
    return out;
}

int RecordingAnalytics::count(std::string_view kind) const {
    auto ofKind = [&](const Entry& e) { return e.kind == kind; };
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), ofKind));
}

// --- the process's client ---

namespace {
ServiceSlot<AnalyticsClient, LocalAnalytics>& slot() {
    static ServiceSlot<AnalyticsClient, LocalAnalytics> s;
    return s;
}
}  // namespace

std::shared_ptr<AnalyticsClient> analyticsClient() { return slot().shared(); }

void setAnalyticsClient(std::shared_ptr<AnalyticsClient> client) { slot().install(std::move(client)); }

}  // namespace platform
