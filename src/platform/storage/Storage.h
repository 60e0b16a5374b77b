#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The application's two folders and whole-file access to them.
// Linux: $XDG_DATA_HOME/FOLDER and $XDG_CACHE_HOME/FOLDER (defaults
// ~/.local/share and ~/.cache), FOLDER the name the application gives. The
// environment variable it names overrides both with VAR/data and VAR/cache
// (tests, several players side by side).
class Storage {
public:
    // The application's folder name and the variable that overrides both roots
    // (none: no override); given once by the application before any file is used.
    static void setApplication(std::string folder, std::string homeVariable = {});
    static std::filesystem::path privateDir();
    static std::filesystem::path cacheDir();
    // Forces both roots (tests); an empty path goes back to the environment.
    static void overrideRoot(const std::filesystem::path& root);

    // Whole-file UTF-8 read; nullopt when missing or unreadable.
    static std::optional<std::string> readText(const std::filesystem::path& file);
    // Writes to a temporary file in the same folder, flushes it, then renames
    // it over `file`, so readers see the old or the new content, never a part.
    // Creates the folder if needed. False on any failure (the old file stays).
    static bool writeAtomic(const std::filesystem::path& file, std::string_view content);
    static bool exists(const std::filesystem::path& file);
    // Renames `from` to `to` in the same folder, replacing a file `to` held. False on failure (nothing moved).
    static bool rename(const std::filesystem::path& from, const std::filesystem::path& to);

    // Opening a folder for a run: removes the temporary files of writes that an
    // earlier run was killed in ("NAME.tmpPID_N" of a process no longer alive).
    // Returns how many went. A missing folder is fine.
    static int removeLeftovers(const std::filesystem::path& folder);
};

}  // namespace platform
