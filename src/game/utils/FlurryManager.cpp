/*
 * Passes named events to an analytics client and opens and closes its session. initialize() stores
 * the key and starts the session; for the ANDROID device kind it also listens to the lifecycle
 * object, so deactivation ends the session and activation starts one with the same key. Without a
 * client, events are only traced.
 */
#include "game/utils/FlurryManager.h"

#include <exception>

#include "platform/core/Event.h"
#include "platform/core/Trace.h"

namespace game {

FlurryManager::FlurryManager(platform::EventDispatcher* lifecycle, std::shared_ptr<platform::AnalyticsClient> client,
                             std::string deviceKind)
    : lifecycle_(lifecycle), lifecycleRaw_(lifecycle), client_(std::move(client)), deviceKind_(std::move(deviceKind)) {}

FlurryManager::~FlurryManager() {
    // The weak reference tells whether the lifecycle object still exists; the raw pointer is used
    // only after that check.
    if (lifecycle_.get()) lifecycleRaw_->removeListenersOf(this);
}

void FlurryManager::log(const std::string& line) const {
    // Whatever a caller passes, the key never reaches the trace.
    platform::trace(LOG_PREFIX + platform::withoutSecret(line, key_));
}

void FlurryManager::initialize(const std::string& key) {
    try {
        // Stored before anything is logged, since log() needs it to strip the key from lines,
        // exception texts included.
        key_ = key;
        if (!client_) {
            log("Error: no analytics client; going on without analytics");
            return;
        }
        log("FlurryAgentVersion:" + client_->version());
        startSession();
        if (deviceKind_ == ANDROID && lifecycle_.get()) {
            lifecycleRaw_->addEventListener(platform::Event::DEACTIVATE, this, &FlurryManager::onDeactivate);
            lifecycleRaw_->addEventListener(platform::Event::ACTIVATE, this, &FlurryManager::onActivate);
        }
    } catch (const std::exception& e) {
        log(std::string("Error: ") + e.what());
    }
}

void FlurryManager::startSession() {
    // Before initialize() the key is empty, so no session starts.
    if (!client_ || key_.empty()) return;
    if (!client_->startSession(key_)) log("Error: the analytics session could not be started");
}

void FlurryManager::trackEvent(const std::string& name) {
    log("Event: " + name);
    if (client_) client_->logEvent(name);
}

void FlurryManager::onDeactivate() {
    if (client_) client_->endSession();
}

void FlurryManager::onActivate() { startSession(); }

}  // namespace game
