#include "game/utils/DataStorage.h"

#include "platform/core/Trace.h"
#include "platform/storage/Storage.h"

namespace game {

std::filesystem::path DataStorage::filePrivate;
std::filesystem::path DataStorage::fileCache;

DataStorage::DataStorage() {
    // The platform's own folders: the private one, and the cache the system may clear.
    filePrivate = platform::Storage::privateDir();
    fileCache = platform::Storage::cacheDir();
    platform::trace("DataStorage private folder: " + filePrivate.string());
    platform::trace("DataStorage cache folder: " + fileCache.string());
}

DataStorage& DataStorage::init() {
    static DataStorage instance;
    return instance;
}

}  // namespace game
