#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/core/EventDispatcher.h"

namespace game {

// A key-value object with a default per key, backed by one JSON file.
// Writes are saved together at the next frame tick; files are replaced
// atomically, so a killed game leaves the old or the new file, never a part.
// A file that cannot be read is moved aside to "NAME.bad" (replacing an older
// one) before the first save writes a new file over it.
class FileObject : public platform::EventDispatcher {
public:
    static constexpr const char* LOAD_COMPLETE = "FileObjectLoadComplete";
    static constexpr const char* SAVE_COMPLETE = "FileObjectSaveComplete";
    static constexpr const char* LOAD_ERROR = "FileObjectLoadError";
    static constexpr const char* SAVE_ERROR = "FileObjectSaveError";

    FileObject() = default;
    // Writes a pending save (quitting must not lose the last frame's changes).
    ~FileObject() override;

    // Replaces the defaults (a JSON object). Set it before attaching a file.
    void setDefaultValues(nlohmann::json defaults);
    const nlohmann::json& defaultValues() const { return defaults_; }

    // Attaches the backing file: loads it when it exists, otherwise writes the defaults at once.
    void setFile(const std::filesystem::path& path);
    // Detaches: later writes stay in memory.
    void clearFile();
    const std::optional<std::filesystem::path>& file() const { return file_; }

    // The stored value, else the default, else null. Null and NaN are not values.
    nlohmann::json get(const std::string& key) const;
    // Stores the value and schedules one save at the next frame tick.
    void set(const std::string& key, nlohmann::json value);

    // What is saved: the keys loaded or written, never the defaults.
    const nlohmann::json& properties() const { return properties_; }
    bool savePending() const { return pending_; }

    // Replaces the properties with the object in `text`; false (properties kept) otherwise.
    bool loadText(std::string_view text);
    // Saves now when a save is pending.
    void flush();
    // Saves every file object with a pending save (on deactivation and quit).
    static void flushAll();

private:
    void load();
    void save();
    bool writeFile();
    // Moves an unreadable file out of the way of the next write; false when it stays.
    bool setDamagedFileAside();
    std::filesystem::path badName() const;
    void schedule();
    static void runScheduledSaves();

    std::optional<std::filesystem::path> file_;
    nlohmann::json defaults_ = nlohmann::json::object();
    nlohmann::json properties_ = nlohmann::json::object();
    bool pending_ = false;
    bool damaged_ = false;  // the attached file exists and could not be read
};

}  // namespace game
