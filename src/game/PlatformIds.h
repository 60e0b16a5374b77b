#pragma once

#include <array>
#include <string>

#include "game/Achievements.h"

namespace game {

// Identifiers of the outside services.
struct PlatformIds {
    // The analytics service's key for this application: a build setting
    // (20 upper-case letters and digits). Never traced or written anywhere.
    static std::string flurryId;
    static constexpr const char* DEFAULT_FLURRY_ID = "TOLVOANALYTICSKEY001";

    // Game-service ids, in trophy-index order.
    static const std::array<std::string, Achievements::COUNT> achievementIds;
    static const std::array<std::string, 1> leaderBoardsIds;
};

}  // namespace game
