#pragma once

#include <memory>
#include <string>

#include "platform/core/EventDispatcher.h"
#include "platform/system/Analytics.h"

namespace game {

// Named analytics events within a session that follows the application's
// deactivation and activation. The key is kept for restarting and never traced.
class FlurryManager : public platform::EventDispatcher {
public:
    static constexpr const char* BROWSER = "browser";
    static constexpr const char* ANDROID = "android";
    static constexpr const char* IOS = "iOS";
    static constexpr const char* LOG_PREFIX = "[FlurryManager log] ";

    // `lifecycle` sends the application's Event::ACTIVATE / Event::DEACTIVATE (the stage).
    explicit FlurryManager(platform::EventDispatcher* lifecycle = nullptr,
                           std::shared_ptr<platform::AnalyticsClient> client = platform::analyticsClient(),
                           std::string deviceKind = ANDROID);
    ~FlurryManager() override;

    void initialize(const std::string& key);
    void trackEvent(const std::string& name);

    const std::string& deviceKind() const { return deviceKind_; }
    platform::AnalyticsClient* client() const { return client_.get(); }

private:
    void onDeactivate();
    void onActivate();
    void startSession();
    void log(const std::string& line) const;

    platform::WeakRef lifecycle_;
    platform::EventDispatcher* lifecycleRaw_ = nullptr;
    std::shared_ptr<platform::AnalyticsClient> client_;
    std::string deviceKind_;
    std::string key_;
};

}  // namespace game
