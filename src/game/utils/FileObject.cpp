#include "game/utils/FileObject.h"

#include <algorithm>
#include <vector>

#include "game/utils/DataStorage.h"
#include "game/utils/JsonValues.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Trace.h"
#include "platform/storage/Storage.h"

namespace game {

namespace {

// The one class-level subscription: every object with a pending save, and
// the scheduled task that saves them at the next frame tick.
std::vector<FileObject*>& pendingObjects() {
    static std::vector<FileObject*> list;
    return list;
}
platform::Scheduler::TaskId& saveTask() {
    static platform::Scheduler::TaskId id = 0;
    return id;
}

}  // namespace

FileObject::~FileObject() {
    if (pending_ && file_) writeFile();  // no events from a dying object
    std::erase(pendingObjects(), this);
}

void FileObject::setDefaultValues(nlohmann::json defaults) {
    defaults_ = defaults.is_object() ? std::move(defaults) : nlohmann::json::object();
}

void FileObject::setFile(const std::filesystem::path& path) {
    file_ = path;
    damaged_ = false;
    if (platform::Storage::exists(path)) {
        load();
        return;
    }
    for (const auto& [k, v] : defaults_.items())
        if (!properties_.contains(k)) properties_[k] = v;
    save();
}

void FileObject::clearFile() {
    file_.reset();
    pending_ = false;
    damaged_ = false;
    std::erase(pendingObjects(), this);
}

nlohmann::json FileObject::get(const std::string& key) const {
    if (auto it = properties_.find(key); it != properties_.end() && json_values::usable(*it)) return *it;
    if (auto it = defaults_.find(key); it != defaults_.end() && json_values::usable(*it)) return *it;
    return nullptr;
}

void FileObject::set(const std::string& key, nlohmann::json value) {
    properties_[key] = std::move(value);
    if (file_) schedule();
}

bool FileObject::loadText(std::string_view text) {
    auto obj = json_values::parseObject(text);
    if (!obj) return false;
    properties_ = std::move(*obj);
    return true;
}

void FileObject::load() {
    const auto text = DataStorage::readText(*file_);
    if (text && loadText(*text)) {
        dispatchEvent(LOAD_COMPLETE);
        return;
    }
    // Unreadable, too large or cut short: the values start from the defaults, and the old bytes are kept.
    damaged_ = true;
    platform::trace("FileObject: cannot read " + file_->string() + "; it goes aside as " + badName().string() +
                    " at the next save");
    dispatchEvent(LOAD_ERROR);
}

std::filesystem::path FileObject::badName() const {
    auto bad = *file_;
    bad += ".bad";
    return bad;
}

bool FileObject::setDamagedFileAside() {
    if (!damaged_) return true;
    if (platform::Storage::exists(*file_)) {
        if (!platform::Storage::rename(*file_, badName())) {
            platform::trace("FileObject: cannot move " + file_->string() + " aside; it is not written over");
            return false;
        }
        platform::trace("FileObject: moved the unreadable " + file_->string() + " aside to " + badName().string());
    }
    damaged_ = false;
    return true;
}

void FileObject::flush() {
    if (pending_) save();
}

void FileObject::flushAll() {
    // Saving sends events whose listeners may write again; take the list first.
    auto list = pendingObjects();
    for (auto* o : list)
        if (std::find(pendingObjects().begin(), pendingObjects().end(), o) != pendingObjects().end()) o->flush();
}

bool FileObject::writeFile() {
    return setDamagedFileAside() && platform::Storage::writeAtomic(*file_, json_values::dump(properties_));
}

void FileObject::save() {
    pending_ = false;
    std::erase(pendingObjects(), this);
    if (!file_) return;
    dispatchEvent(writeFile() ? SAVE_COMPLETE : SAVE_ERROR);
}

void FileObject::schedule() {
    if (!pending_) {
        pending_ = true;
        pendingObjects().push_back(this);
    }
    // Checked on every write: a scheduler reset drops the task, not the pending saves.
    auto& sched = platform::Scheduler::main();
    if (sched.pending(saveTask())) return;
    // Due at the next frame tick's time; the tick itself runs first.
    const double delay = std::max(0.0, sched.nextFrameTime() - sched.now());
    // Known by the one slot it fills.
    saveTask() = sched.callLater(delay, platform::Callback::keyed(nullptr, &saveTask(), [] { runScheduledSaves(); }));
}

void FileObject::runScheduledSaves() { flushAll(); }

}  // namespace game
