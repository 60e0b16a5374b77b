/*
 * Keeps an ordered, owning list of child display objects together with the parent link each child
 * carries. Every new child goes in through attach and every removal through detach, and both send
 * their events synchronously. Listeners can therefore change the tree in the middle of an
 * operation, so both methods check the child's place again afterwards. Extents and broadcasts walk
 * the same list recursively.
 */
#include "platform/display/Container.h"

#include <algorithm>

#include "platform/display/Stage.h"

namespace platform {

Container::~Container() {
    // Children held elsewhere outlive the container, so their parent link must not stay behind; no
    // removal events are sent here.
    for (auto& c : children_) c->setParentInternal(nullptr);
}

DisplayObject* Container::addChild(const Ptr& child) { return addChildAt(child, numChildren()); }

DisplayObject* Container::addChildAt(const Ptr& child, int index) {
    if (!child || child.get() == this) return child.get();
    // An ancestor cannot become its own descendant.
    for (DisplayObject* p = this; p; p = p->parent())
        if (p == child.get()) return child.get();
    if (child->parent() == this) {
        // Already here: only the stacking order changes, no notices.
        setChildIndex(child.get(), std::min(index, numChildren() - 1));
        return child.get();
    }
    if (child->parent()) child->parent()->removeChild(child.get());
    // Clamped only now, as listeners to the removal above may have changed this list: index 5 with
    // 3 children becomes 3, the end.
    index = std::clamp(index, 0, numChildren());
    attach(child, static_cast<std::size_t>(index));
    return child.get();
}

void Container::attach(const Ptr& child, std::size_t index) {
    children_.insert(children_.begin() + static_cast<long>(index), child);
    child->setParentInternal(this);
    invalidate();
    // Holds the child through the events, since a listener may drop the last other reference to
    // it.
    Ptr keep = child;
    Event added(Event::ADDED, true);
    child->dispatchEvent(added);
    if (stage() && child->parent() == this) child->broadcast(Event::ADDED_TO_STAGE);
}

void Container::detach(std::size_t index) {
    Ptr child = children_[index];
    Event removed(Event::REMOVED, true);
    // Sent while the child is still in the list with its parent set, so listeners see it in its
    // old place.
    child->dispatchEvent(removed);
    if (stage()) child->broadcast(Event::REMOVED_FROM_STAGE);
    // Handlers may have moved the child already.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    children_.erase(it);
    child->setParentInternal(nullptr);
    invalidate();
}

void Container::removeChild(const DisplayObject* child) {
    int i = getChildIndex(child);
    if (i >= 0) detach(static_cast<std::size_t>(i));
}

void Container::removeChildAt(int index) {
    if (index >= 0 && index < numChildren()) detach(static_cast<std::size_t>(index));
}

void Container::removeChildren() {
    while (!children_.empty()) detach(children_.size() - 1);
}

bool Container::contains(const DisplayObject* o) const {
    for (const DisplayObject* p = o; p; p = p->parent())
        if (p == this) return true;
    return false;
}

DisplayObject* Container::getChildAt(int index) const { return childAt(index).get(); }

Container::Ptr Container::childAt(int index) const {
    if (index < 0 || index >= numChildren()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

DisplayObject* Container::getChildByName(std::string_view n) const { return childByName(n).get(); }

Container::Ptr Container::childByName(std::string_view n) const {
    for (auto& c : children_)
        if (c->name() == n) return c;
    return nullptr;
}

int Container::getChildIndex(const DisplayObject* child) const {
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) return static_cast<int>(i);
    return -1;
}

void Container::setChildIndex(const DisplayObject* child, int index) {
    int cur = getChildIndex(child);
    if (cur < 0) return;
    index = std::clamp(index, 0, numChildren() - 1);
    if (cur == index) return;
    Ptr keep = children_[static_cast<std::size_t>(cur)];
    children_.erase(children_.begin() + cur);
    // The index is the final position: moving A to 2 in A, B, C leaves B, C after the erase, then
    // gives B, C, A.
    children_.insert(children_.begin() + index, keep);
    invalidate();
}

Rect Container::extentIn(const Matrix& toSpace, bool ink) const {
    Rect r = DisplayObject::extentIn(toSpace, ink);
    for (auto& c : children_) {
        if (!c->visible() || c->isMask()) continue;
        r = r.united(c->extentIn(c->localMatrix().then(toSpace), ink));
    }
    if (mask() && !r.isEmptyExtent()) {
        // Only what the mask lets through counts.
        Matrix maskToLocal = mask()->parent() ? mask()->transformTo(this) : mask()->localMatrix();
        // Both extents are in the target space: children spanning x 0 to 100 under a mask spanning
        // 20 to 50 count as 20 to 50.
        r = r.intersected(mask()->extentIn(maskToLocal.then(toSpace), ink));
    }
    return r;
}

void Container::broadcast(const std::string& type) {
    DisplayObject::broadcast(type);
    // A copy, since handlers may add or remove children; it also keeps each one alive, and the
    // parent check skips those that have left.
    auto snapshot = children_;
    for (auto& c : snapshot)
        if (c->parent() == this) c->broadcast(type);
}

}  // namespace platform
