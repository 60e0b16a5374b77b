/*
 * Picks the folders for lasting data and for cache, and reads and replaces whole files in them. A
 * write goes to a temporary file beside its target and is renamed over it, so a reader sees the
 * old content or the new, never a part. The temporary name carries the writer's process id, which
 * lets removeLeftovers tell an abandoned file from one still being written. Folder settings live
 * in process-wide statics and are looked up on each call, so changing them affects later paths
 * only.
 */
#include "platform/storage/Storage.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace platform {

namespace fs = std::filesystem;

namespace {

fs::path& forcedRoot() {
    static fs::path p;
    return p;
}

struct Application {
    std::string folder = "app";
    std::string homeVariable;
};

Application& application() {
    static Application a;
    return a;
}

// An empty variable counts as unset. With folder "app" and HOME "/home/u", the data fallback gives
// /home/u/.local/share/app.
fs::path xdg(const char* var, const char* fallback) {
    const std::string& folder = application().folder;
    if (const char* v = std::getenv(var); v && *v) return fs::path(v) / folder;
    const char* home = std::getenv("HOME");
    return fs::path(home && *home ? home : "/tmp") / fallback / folder;
}

// The forced root wins, then the application's own home variable, then the XDG folders. The first
// two append `sub`, which keeps data and cache apart under one root.
fs::path root(const char* sub, const char* var, const char* fallback) {
    if (!forcedRoot().empty()) return forcedRoot() / sub;
    const std::string& homeVar = application().homeVariable;
    if (!homeVar.empty())
        if (const char* h = std::getenv(homeVar.c_str()); h && *h) return fs::path(h) / sub;
    return xdg(var, fallback);
}

// write may take only part of the data or be interrupted by a signal, so it loops until nothing is
// left.
bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

const std::string_view kTmpMark = ".tmp";

std::string tempSuffix(unsigned n) { return std::string(kTmpMark) + std::to_string(::getpid()) + "_" + std::to_string(n); }

bool allDigits(std::string_view s) { return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos; }

// The writer's process id of a temporary name "NAME.tmpPID_N"; 0 for any other name.
pid_t writerOf(std::string_view name) {
    // For "a.xml.tmp412_3" the rest after the mark is "412_3" and the process id 412. The last
    // mark counts, as the name itself may contain ".tmp".
    const auto mark = name.rfind(kTmpMark);
    if (mark == std::string_view::npos || mark == 0) return 0;
    const std::string_view rest = name.substr(mark + kTmpMark.size());
    const auto bar = rest.find('_');
    // Nine digits at most keep the number within the range of stol and pid_t.
    if (bar == std::string_view::npos || !allDigits(rest.substr(0, bar)) || !allDigits(rest.substr(bar + 1)) ||
        bar > 9)
        return 0;
    return static_cast<pid_t>(std::stol(std::string(rest.substr(0, bar))));
}

// A write of a live process (this one, or another game beside it) may be under way.
bool alive(pid_t pid) { return pid == ::getpid() || ::kill(pid, 0) == 0 || errno == EPERM; }

}  // namespace

// An unsuitable folder name is ignored and the earlier one stays, while the home variable is
// replaced either way.
void Storage::setApplication(std::string folder, std::string homeVariable) {
    // A folder name, never a path that leads elsewhere.
    if (!folder.empty() && folder != "." && folder != ".." && folder.find('/') == std::string::npos)
        application().folder = std::move(folder);
    application().homeVariable = std::move(homeVariable);
}

fs::path Storage::privateDir() { return root("data", "XDG_DATA_HOME", ".local/share"); }
fs::path Storage::cacheDir() { return root("cache", "XDG_CACHE_HOME", ".cache"); }
void Storage::overrideRoot(const fs::path& r) { forcedRoot() = r; }

std::optional<std::string> Storage::readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    // An empty file gives an empty string; nullopt is kept for files that cannot be opened or
    // read.
    if (in.bad()) return std::nullopt;
    return ss.str();
}

bool Storage::writeAtomic(const fs::path& file, std::string_view content) {
    static std::atomic<unsigned> counter{0};
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    fs::path tmp = file;
    // Process id and counter keep writers apart, even two writing the same target. Staying in the
    // target's folder keeps the rename on one file system, where it is atomic.
    tmp += tempSuffix(counter++);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    // Synced before the rename, so the new name does not come to stand for content that has not
    // reached the disk.
    bool ok = writeAll(fd, content) && ::fsync(fd) == 0;
    // close comes first in the expression so that it runs even after a failed write.
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = ::rename(tmp.c_str(), file.c_str()) == 0;
    if (!ok) ::unlink(tmp.c_str());
    return ok;
}

bool Storage::exists(const fs::path& file) {
    std::error_code ec;
    return fs::is_regular_file(file, ec);
}

bool Storage::rename(const fs::path& from, const fs::path& to) { return ::rename(from.c_str(), to.c_str()) == 0; }

int Storage::removeLeftovers(const fs::path& folder) {
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const pid_t pid = writerOf(it->path().filename().string());
        // Skips names not made by writeAtomic and those whose process still runs. A process id
        // that has since been reused also counts as running, so such a file stays for a later
        // call.
        if (pid <= 0 || alive(pid) || !it->is_regular_file(ec)) continue;
        std::error_code gone;
        if (fs::remove(it->path(), gone)) ++removed;
    }
    return removed;
}

}  // namespace platform
