#include "game/utils/DataStorage.h"

#include <system_error>

#include "platform/core/Trace.h"
#include "platform/storage/Storage.h"

namespace game {

std::filesystem::path DataStorage::filePrivate;
std::filesystem::path DataStorage::fileCache;

DataStorage::DataStorage() {
    // The platform's own folders: the private one, and the cache the system may clear.
    platform::Storage::setApplication(FOLDER_NAME, HOME_VARIABLE);
    filePrivate = platform::Storage::privateDir();
    fileCache = platform::Storage::cacheDir();
    platform::trace("DataStorage private folder: " + filePrivate.string());
    platform::trace("DataStorage cache folder: " + fileCache.string());
    // Saves cut short by an earlier run's end leave temporary files behind.
    for (const auto& folder : {filePrivate, fileCache}) platform::Storage::removeLeftovers(folder);
}

std::optional<std::string> DataStorage::readText(const std::filesystem::path& file) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || size > MAX_FILE_SIZE) return std::nullopt;
    return platform::Storage::readText(file);
}

DataStorage& DataStorage::init() {
    static DataStorage instance;
    return instance;
}

}  // namespace game
