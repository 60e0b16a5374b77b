#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace game {

// The game's two storage folders, resolved once per run by init().
class DataStorage {
public:
    // Makes the one instance and resolves the folders on the first call.
    static DataStorage& init();

    static std::filesystem::path filePrivate;
    static std::filesystem::path fileCache;

    // The game's folder in the system's data and cache folders, and the
    // environment variable that puts both elsewhere (VAR/data, VAR/cache).
    static constexpr const char* FOLDER_NAME = "tolvo";
    static constexpr const char* HOME_VARIABLE = "TOLVO_HOME";

    // Files larger than this are not ours and read as corrupt.
    static constexpr std::uintmax_t MAX_FILE_SIZE = 64u << 20;
    // The whole text of a game file; nullopt when missing, unreadable or over MAX_FILE_SIZE.
    static std::optional<std::string> readText(const std::filesystem::path& file);

    DataStorage(const DataStorage&) = delete;
    DataStorage& operator=(const DataStorage&) = delete;

private:
    // Only init() makes the instance.
    DataStorage();
};

}  // namespace game
