/*
 * Carries one named occurrence through a dispatch: listeners read it and set flags on it, and
 * EventDispatcher checks those flags between steps. The two flags are independent, one ending the
 * bubbling and the other suppressing the target's default action. Nothing here clears them, so an
 * event sent a second time still has them set.
 */
#pragma once

#include <string>

namespace platform {

class EventDispatcher;

// A plain named event. Subclasses add what a kind of event carries
// (pointer position, key codes); listeners read the rest from the sender.
class Event {
public:
    explicit Event(std::string type, bool bubbles = false) : type_(std::move(type)), bubbles_(bubbles) {}
    virtual ~Event() = default;

    const std::string& type() const { return type_; }
    bool bubbles() const { return bubbles_; }

    EventDispatcher* target() const { return target_; }
    EventDispatcher* currentTarget() const { return currentTarget_; }

    // Takes effect between objects: the current object's remaining listeners still run.
    void stopPropagation() { stopped_ = true; }
    bool propagationStopped() const { return stopped_; }
    void preventDefault() { prevented_ = true; }
    bool isDefaultPrevented() const { return prevented_; }

    // Common event names.
    static constexpr const char* ADDED_TO_STAGE = "addedToStage";
    static constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
    static constexpr const char* ADDED = "added";
    static constexpr const char* REMOVED = "removed";
    static constexpr const char* ENTER_FRAME = "enterFrame";
    static constexpr const char* RESIZE = "resize";
    static constexpr const char* COMPLETE = "complete";
    static constexpr const char* CHANGE = "change";
    static constexpr const char* ACTIVATE = "activate";
    static constexpr const char* DEACTIVATE = "deactivate";

private:
    friend class EventDispatcher;
    std::string type_;
    bool bubbles_;
    bool stopped_ = false;
    bool prevented_ = false;
    // Set by the first dispatch and kept if the same event is sent again.
    EventDispatcher* target_ = nullptr;
    // Null again by the time the default action runs.
    EventDispatcher* currentTarget_ = nullptr;
};

}  // namespace platform
