#pragma once

#include <array>
#include <string>

#include "game/Achievements.h"

namespace game {

// Identifiers of the outside services.
struct PlatformIds {
    // The analytics service's key for this application (capital letters and
    // digits), never traced or written anywhere. It comes from the launch's
    // environment variable ANALYTICS_KEY_VARIABLE, else from the build's
    // cache variable of the same name; empty: the game runs without analytics.
    static std::string flurryId;
    static constexpr const char* ANALYTICS_KEY_VARIABLE = "TOLVO_ANALYTICS_KEY";
    // The key of this launch: the environment's when it is set, else the build's.
    static std::string launchAnalyticsKey();

    // Game-service ids, in trophy-index order.
    static const std::array<std::string, Achievements::COUNT> achievementIds;
    static const std::array<std::string, 1> leaderBoardsIds;
};

}  // namespace game
