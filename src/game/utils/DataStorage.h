#pragma once

#include <filesystem>

namespace game {

// The game's two storage folders, resolved once per run by init().
class DataStorage {
public:
    // Makes the one instance and resolves the folders on the first call.
    static DataStorage& init();

    static std::filesystem::path filePrivate;
    static std::filesystem::path fileCache;

    DataStorage(const DataStorage&) = delete;
    DataStorage& operator=(const DataStorage&) = delete;

private:
    // Only init() makes the instance.
    DataStorage();
};

}  // namespace game
