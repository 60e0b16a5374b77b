#include "platform/system/Analytics.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include "platform/core/Scheduler.h"
#include "platform/storage/Storage.h"
#include "platform/system/ServiceSlot.h"

namespace platform {

bool AnalyticsClient::startSession(const std::string& apiKey) {
    if (open_) return true;
    open_ = openSession(apiKey);
    return open_;
}

void AnalyticsClient::endSession() {
    if (!open_) return;
    open_ = false;
    closeSession();
}

void AnalyticsClient::logEvent(const std::string& name, const nlohmann::json& params) {
    if (open_) writeEvent(name, params.is_object() ? params : nlohmann::json::object());
}

// --- LocalAnalytics ---

LocalAnalytics::LocalAnalytics(std::filesystem::path file) : file_(std::move(file)) {}

const std::filesystem::path& LocalAnalytics::file() const {
    if (file_.empty()) file_ = Storage::cacheDir() / FILE_NAME;
    return file_;
}

bool LocalAnalytics::append(const nlohmann::json& line) {
    std::error_code ec;
    std::filesystem::create_directories(file().parent_path(), ec);
    std::ofstream out(file(), std::ios::app | std::ios::binary);
    if (!out) return false;
    out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    return static_cast<bool>(out.flush());
}

bool LocalAnalytics::openSession(const std::string& apiKey) {
    // The key only has to be present; it stays out of the file.
    if (apiKey.empty()) return false;
    ++session_;
    return append({{"type", "sessionStart"}, {"session", session_}, {"time", Scheduler::main().now()},
                   {"client", VERSION}});
}

void LocalAnalytics::closeSession() {
    append({{"type", "sessionEnd"}, {"session", session_}, {"time", Scheduler::main().now()}});
}

void LocalAnalytics::writeEvent(const std::string& name, const nlohmann::json& params) {
    append({{"type", "event"},
            {"session", session_},
            {"time", Scheduler::main().now()},
            {"name", name},
            {"params", params}});
}

// --- RecordingAnalytics ---

bool RecordingAnalytics::openSession(const std::string& apiKey) {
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
