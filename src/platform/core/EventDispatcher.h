#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Callback.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace platform {

// Synchronous named events in registration order. A listener is identified
// by its callback key: adding it twice is a no-op; removing it during a
// dispatch is safe (it is not called again); listeners added during a
// dispatch wait for the next one.
class EventDispatcher : public Object {
public:
    EventDispatcher() = default;
    ~EventDispatcher() override = default;

    template <class T, class F>
    void addEventListener(const std::string& type, T* owner, F fn) {
        addListener(type, Callback(owner, fn));
    }
    template <class T, class F>
    void removeEventListener(const std::string& type, T* owner, F fn) {
        removeListener(type, Callback(owner, fn).key());
    }

    void addListener(const std::string& type, Callback cb);
    void removeListener(const std::string& type, const CallbackKey& key);
    // Drops every listener that belongs to `owner`.
    void removeListenersOf(const Object* owner);
    bool hasEventListener(const std::string& type) const;
    std::size_t listenerCount(const std::string& type) const;

    // Sends `e` to this object's listeners, then up through bubbleParent()
    // while the event bubbles and nobody stops it; then, unless a listener
    // called preventDefault(), the target's defaultAction(). Stopping the
    // propagation alone does not cancel the default action. Returns
    // !defaultPrevented.
    bool dispatchEvent(Event& e);
    bool dispatchEvent(const std::string& type) {
        Event e(type);
        return dispatchEvent(e);
    }

protected:
    // Next object on the bubbling path (display objects: their parent).
    virtual EventDispatcher* bubbleParent() const { return nullptr; }
    // What the target does with an event nobody prevented, once every
    // listener on the path has had its say.
    virtual void defaultAction(Event&) {}

private:
    struct Entry {
        Callback cb;
        bool removed = false;
    };
    using List = std::vector<std::shared_ptr<Entry>>;
    void deliver(Event& e);
    std::map<std::string, List, std::less<>> listeners_;
};

}  // namespace platform
