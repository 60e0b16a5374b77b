/*
 * Gives each test process its own storage folder, emptied on request, with small helpers to read
 * and write files there.
 */
#include "TestStorage.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

#include "platform/storage/Storage.h"

namespace testing_support {

namespace fs = std::filesystem;

namespace {
// The process id in the name keeps test programs that run side by side apart. The destructor
// passes an error code, so a failed removal does not throw while the program exits.
struct Root {
    fs::path path;
    Root() {
        path = fs::temp_directory_path() / ("tolvo_game_tests_" + std::to_string(::getpid()));
        fs::create_directories(path);
    }
    ~Root() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};
}  // namespace

const fs::path& testRoot() {
    static Root root;
    return root.path;
}

void freshStorage() {
    platform::Storage::overrideRoot(testRoot());
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(testRoot(), ec)) fs::remove_all(entry.path(), ec);
}

fs::path privateFile(const std::string& name) { return platform::Storage::privateDir() / name; }
fs::path cacheFile(const std::string& name) { return platform::Storage::cacheDir() / name; }

nlohmann::json readJsonFile(const fs::path& p) {
    auto text = platform::Storage::readText(p);
    if (!text) return nullptr;
    // With exceptions turned off, broken JSON comes back as a discarded value, which the next line
    // turns into null.
    auto v = nlohmann::json::parse(*text, nullptr, false);
    return v.is_discarded() ? nlohmann::json(nullptr) : v;
}

void writeFile(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    // The temporary stream closes at the end of the statement, so the text is written out before
    // the function returns.
    std::ofstream(p, std::ios::binary) << text;
}

}  // namespace testing_support
