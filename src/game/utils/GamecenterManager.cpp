/*
 * Gives the manager's operations empty bodies, so callers can use them unconditionally but get no
 * event back.
 */
#include "game/utils/GamecenterManager.h"

#include "platform/core/Trace.h"

namespace game {

void GamecenterManager::initialize(platform::EventDispatcher*, const std::vector<std::shared_ptr<GamecenterAchievement>>&,
                                   const std::vector<std::shared_ptr<GamecenterLeaderboard>>&) {}
void GamecenterManager::reportScore(double, GamecenterLeaderboard&) {}
void GamecenterManager::reportAchievement(GamecenterAchievement&, double) {}
void GamecenterManager::showLeaderboard(GamecenterLeaderboard&) {}
void GamecenterManager::showAchievements() {}

// The one function here with an effect; being static, it needs no manager instance.
void GamecenterManager::log(const std::string& message) { platform::trace(LOG_PREFIX + message); }

}  // namespace game
