#include "game/PlatformIds.h"

#include <cstdlib>

// Set by the build (CMake cache variable TOLVO_ANALYTICS_KEY); no key in the source.
#ifndef TOLVO_ANALYTICS_KEY
#define TOLVO_ANALYTICS_KEY ""
#endif

namespace game {

std::string PlatformIds::launchAnalyticsKey() {
    if (const char* v = std::getenv(ANALYTICS_KEY_VARIABLE); v && *v) return v;
    return TOLVO_ANALYTICS_KEY;
}

std::string PlatformIds::flurryId = PlatformIds::launchAnalyticsKey();

const std::array<std::string, Achievements::COUNT> PlatformIds::achievementIds = {
    "10004188", "10004189", "10004190", "10004191", "10004192",
    "10004193", "10004194", "10004195", "10004196",
};

const std::array<std::string, 1> PlatformIds::leaderBoardsIds = {"10001631"};

}  // namespace game
