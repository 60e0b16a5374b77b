#include "game/PlatformIds.h"

namespace game {

std::string PlatformIds::flurryId = PlatformIds::DEFAULT_FLURRY_ID;

const std::array<std::string, Achievements::COUNT> PlatformIds::achievementIds = {
    "10004188", "10004189", "10004190", "10004191", "10004192",
    "10004193", "10004194", "10004195", "10004196",
};

const std::array<std::string, 1> PlatformIds::leaderBoardsIds = {"10001631"};

}  // namespace game
