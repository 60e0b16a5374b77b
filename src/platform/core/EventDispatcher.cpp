/*
 * Keeps a list of listeners per event type and runs them synchronously along a path of objects.
 * Each dispatch walks a copy of the list whose entries are shared with the live one, so removal
 * flags an entry as well as erasing it: the flag is what a dispatch in progress sees. Listeners
 * whose owner is gone are skipped and swept out after delivery.
 */
#include "platform/core/EventDispatcher.h"

#include <algorithm>

namespace platform {

void EventDispatcher::addListener(const std::string& type, Callback cb) {
    auto& list = listeners_[type];
    for (auto& e : list)
        if (!e->removed && e->cb.key() == cb.key()) return;
    list.push_back(std::make_shared<Entry>(Entry{std::move(cb), false}));
}

void EventDispatcher::removeListener(const std::string& type, const CallbackKey& key) {
    auto it = listeners_.find(type);
    if (it == listeners_.end()) return;
    auto& list = it->second;
    for (auto& e : list)
        if (e->cb.key() == key) e->removed = true;
    std::erase_if(list, [](const auto& e) { return e->removed; });
}

void EventDispatcher::removeListenersOf(const Object* owner) {
    for (auto& [type, list] : listeners_) {
        for (auto& e : list)
            if (e->cb.key().sameOwner(owner)) e->removed = true;
        std::erase_if(list, [](const auto& e) { return e->removed; });
    }
}

bool EventDispatcher::hasEventListener(const std::string& type) const { return listenerCount(type) > 0; }

std::size_t EventDispatcher::listenerCount(const std::string& type) const {
    auto it = listeners_.find(type);
    if (it == listeners_.end()) return 0;
    // An expired listener can stay in the list until the next delivery of its type, so the list's
    // size would count too many.
    return std::count_if(it->second.begin(), it->second.end(),
                         [](const auto& e) { return !e->removed && e->cb.alive(); });
}

void EventDispatcher::deliver(Event& e) {
    auto it = listeners_.find(e.type());
    if (it == listeners_.end()) return;
    List snapshot = it->second;  // listeners added now wait for the next dispatch
    for (auto& entry : snapshot) {
        if (entry->removed) continue;
        if (!entry->cb.alive()) {
            // Only flagged here; the sweep after the loop erases it from the live list.
            entry->removed = true;
            continue;
        }
        e.currentTarget_ = this;
        entry->cb(&e);
    }
    // `this` may have lost listeners meanwhile; tidy expired ones.
    auto again = listeners_.find(e.type());
    if (again != listeners_.end())
        std::erase_if(again->second, [](const auto& x) { return x->removed; });
}

bool EventDispatcher::dispatchEvent(Event& e) {
    // The bubbling path is fixed before any handler runs, and kept alive:
    // handlers may detach objects from the tree.
    std::vector<EventDispatcher*> path{this};
    if (e.bubbles())
        for (auto* p = bubbleParent(); p; p = p->bubbleParent()) path.push_back(p);
    std::vector<std::shared_ptr<Object>> keep;
    for (auto* n : path)
        if (auto s = n->weak_from_this().lock()) keep.push_back(std::move(s));
    // `keep` can hold only objects owned by a shared_ptr. For the others these references tell
    // whether the raw pointer in `path` may still be used.
    std::vector<WeakRef> refs(path.begin(), path.end());

    if (!e.target_) e.target_ = this;
    for (std::size_t i = 0; i < path.size(); ++i) {
        // A destroyed object ends the walk, so the ancestors after it do not get the event either.
        if (!refs[i].get()) break;
        path[i]->deliver(e);
        if (e.propagationStopped()) break;
    }
    e.currentTarget_ = nullptr;
    if (!e.isDefaultPrevented() && refs[0].get()) defaultAction(e);  // unless a listener destroyed the target
    return !e.isDefaultPrevented();
}

}  // namespace platform
