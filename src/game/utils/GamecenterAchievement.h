/*
 * Holds an id and an achieved flag and tells listeners how a report ended; it contacts no service
 * itself.
 */
#pragma once

#include <string>

#include "platform/core/EventDispatcher.h"

namespace game {

// An achievement of the game service, by its id.
class GamecenterAchievement : public platform::EventDispatcher {
public:
    static constexpr const char* REPORT_COMPLETE = "GamecenterAchievementReportComplete";
    static constexpr const char* REPORT_ERROR = "GamecenterAchievementReportError";

    explicit GamecenterAchievement(std::string id) : id(std::move(id)) {}

    void achieve() {
        // Set before the event so listeners see it; a second call sends the event again.
        achieved = true;
        dispatchEvent(REPORT_COMPLETE);
    }
    void reportError() { dispatchEvent(REPORT_ERROR); }

    std::string id;
    bool achieved = false;
};

}  // namespace game
