#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "game/frontend/LiquidComponent.h"
#include "game/frontend/SectionHooks.h"
#include "platform/core/Timer.h"
#include "platform/net/RemotingConnection.h"

namespace platform {
class NetErrorEvent;
class NetStatusEvent;
class PointerEvent;
class Sprite;
}  // namespace platform

namespace game {

class OptionsInMain;

// The home screen: Play, Create and the player's own riddles, the number of
// riddles on-line in the current language, and the mascot hand idling every 6 s.
class MainMenu : public LiquidComponent, public SectionHooks {
public:
    static constexpr double HAND_INTERVAL_MS = 6000;

    MainMenu();
    ~MainMenu() override;

    // The block of buttons and the footer, placed in the artwork.
    std::shared_ptr<OptionsInMain> options;
    std::shared_ptr<platform::Sprite> footer;
    // The `data` of the last successful "Main/init" answer.
    std::optional<nlohmann::json> onlineTolvo;
    // The hand timer, made anew on every entry.
    std::shared_ptr<platform::Timer> tim;

    // Overridable steps, in this order.
    void beforeTweening() override;
    void afterTweeningIn() override;
    void afterTweeningOut() override;
    void setScreenSize(int width, int height) override;
    virtual void init(platform::Event& e);
    virtual void checkTolvos();
    virtual void netStatusHandler(platform::NetStatusEvent& e);
    virtual void anyConnectionErrorHandler(platform::NetErrorEvent& e);
    virtual void initSessionLoadedHandler(const nlohmann::json& result);
    virtual void initSessionErrorHandler(const nlohmann::json& error);
    virtual void connectionError(const std::string& text);
    virtual void clic(platform::PointerEvent& e);
    virtual void dispose(platform::Event& e);

private:
    void listenToConnection(bool on);
    std::weak_ptr<platform::RemotingConnection> listened_;
    void onHandTimer();
    // The count of riddles for the current language in an answer's data, if it holds one.
    static std::optional<double> countFor(const nlohmann::json& data, const std::string& lanCode);
};

}  // namespace game
