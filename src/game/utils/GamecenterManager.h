/*
 * Declares the calls through which a game would report scores and achievements, along with event
 * names and two state flags. The operations are virtual, so a derived class can supply a real
 * service behind the same calls.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/EventDispatcher.h"

namespace game {

// Declarations are enough here, as the types appear only by reference or in shared_ptr.
class GamecenterAchievement;
class GamecenterLeaderboard;

// The interface to an achievement and leaderboard service. No such service
// exists on this platform: every operation does nothing.
class GamecenterManager : public platform::EventDispatcher {
public:
    static constexpr const char* AVAILABLE = "GamecenterManagerAvailable";
    static constexpr const char* UNAVAILABLE = "GamecenterManagerUnavailable";
    static constexpr const char* READY = "GamecenterManagerReady";
    static constexpr const char* LOGIN_ERROR = "GamecenterManagerLoginError";
    static constexpr const char* LOG_PREFIX = "[Gamecenter log] ";

    // Nothing in this class sets either flag, so both stay false unless outside code or a subclass
    // changes them.
    bool available = false;
    bool ready = false;

    virtual void initialize(platform::EventDispatcher* stage,
                            const std::vector<std::shared_ptr<GamecenterAchievement>>& achievements,
                            const std::vector<std::shared_ptr<GamecenterLeaderboard>>& leaderboards);
    virtual void reportScore(double points, GamecenterLeaderboard& leaderboard);
    virtual void reportAchievement(GamecenterAchievement& achievement, double percent = 100);
    virtual void showLeaderboard(GamecenterLeaderboard& leaderboard);
    virtual void showAchievements();

    static void log(const std::string& message);
};

}  // namespace game
