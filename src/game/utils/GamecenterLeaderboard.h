/*
 * Pairs a leaderboard id with two events that the caller triggers to tell listeners how a report
 * ended; no score is kept and no state changes.
 */
#pragma once

#include <string>

#include "platform/core/EventDispatcher.h"

namespace game {

// A leaderboard of the game service, by its id.
class GamecenterLeaderboard : public platform::EventDispatcher {
public:
    static constexpr const char* REPORT_COMPLETE = "GamecenterLeaderboardReportComplete";
    static constexpr const char* REPORT_ERROR = "GamecenterLeaderboardReportError";

    explicit GamecenterLeaderboard(std::string id) : id(std::move(id)) {}

    void reportComplete() { dispatchEvent(REPORT_COMPLETE); }
    void reportError() { dispatchEvent(REPORT_ERROR); }

    std::string id;
};

}  // namespace game
