/*
 * Hit-tests the display tree for one pointer and turns position and button changes into events.
 * Press, move, release and wheel each store the position first, let updateOver() send the hover
 * changes, and then send their own event to the target it returns. Objects remembered between
 * calls are weak references, read again after handlers have run, because any handler may rebuild
 * the tree or call back in here. State is therefore changed before the events that report it go
 * out.
 */
#include "platform/input/PointerInput.h"

#include <algorithm>
#include <cmath>

#include "platform/display/Container.h"
#include "platform/display/Stage.h"

namespace platform {

namespace {

// Bounds a chain of masks that are masked themselves; deeper than this the point counts as
// blocked, so masks that refer to each other still end the recursion.
constexpr int kMaxMaskDepth = 32;

bool finitePoint(double x, double y) { return std::isfinite(x) && std::isfinite(y); }

bool contentHit(const DisplayObject& o, const Matrix& toStage, Point p, bool checkVisible, int depth);

// Where the object is masked, only the mask's shapes let the point through.
bool maskLets(const DisplayObject& o, const Matrix& toStage, Point p, int depth) {
    const auto& m = o.mask();
    if (!m) return true;
    if (depth > kMaxMaskDepth) return false;
    // A mask in the tree keeps its own place; one without a parent is placed in the masked
    // object's space, so an unscaled mask at x 5 on an object at stage x 100 starts at 105.
    Matrix maskToStage = m->parent() ? m->concatenatedMatrix() : m->localMatrix().then(toStage);
    // The mask itself is tested without the visibility check, which would reject it for being a
    // mask; its children are still checked.
    return contentHit(*m, maskToStage, p, false, depth + 1);
}

// Any drawn content of `o` or its visible descendants under the point.
bool contentHit(const DisplayObject& o, const Matrix& toStage, Point p, bool checkVisible, int depth) {
    if (checkVisible && (!o.visible() || o.isMask())) return false;
    // A matrix that cannot be inverted, such as a zero scale, has no local point to test.
    if (!toStage.invertible()) return false;
    if (!maskLets(o, toStage, p, depth)) return false;
    if (o.hitOwnContent(toStage.inverted().apply(p))) return true;
    if (auto* c = dynamic_cast<const Container*>(&o))
        for (auto& ch : c->children())
            if (contentHit(*ch, ch->localMatrix().then(toStage), p, true, depth)) return true;
    return false;
}

struct Pick {
    DisplayObject* target = nullptr;  // an object that takes the event
    bool hit = false;                 // something under the point belongs to the container itself
};

Pick pickIn(const Container& c, const Matrix& toStage, Point p) {
    const auto& kids = c.children();
    // Later children are drawn on top, so the search runs backwards and the first taker wins.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        DisplayObject* ch = it->get();
        if (!ch->visible() || ch->isMask()) continue;
        Matrix m = ch->localMatrix().then(toStage);
        if (!m.invertible() || !maskLets(*ch, m, p, 0)) continue;
        if (auto* cc = dynamic_cast<Container*>(ch)) {
            bool hit;
            if (cc->mouseChildren()) {
                Pick inner = pickIn(*cc, m, p);
                if (inner.target) return inner;
                hit = inner.hit;
            } else {
                // With its children's input off, the container answers for everything drawn inside
                // it.
                hit = contentHit(*cc, m, p, true, 0);
            }
            if (hit && cc->mouseEnabled()) return {cc, true};
            continue;  // nothing here, or input off: look below
        }
        if (!ch->mouseEnabled() || !ch->hitOwnContent(m.inverted().apply(p))) continue;
        if (ch->isInteractive()) return {ch, true};
        // The shape ends the search at this level: siblings below it are covered, and the caller
        // decides whether the container takes the hit.
        return {nullptr, true};  // a shape: its parent's hit
    }
    // The container's own drawing lies beneath its children, so it is tested last.
    if (toStage.invertible() && c.hitOwnContent(toStage.inverted().apply(p))) return {nullptr, true};
    return {};
}

bool inside(const DisplayObject* o, const DisplayObject* ancestor) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

// Walks up from `a`, so the first object that also holds `b` is the nearest; null when either is
// null or they share no root.
DisplayObject* commonAncestor(DisplayObject* a, DisplayObject* b) {
    for (DisplayObject* o = a; o; o = o->parent())
        if (inside(b, o)) return o;
    return nullptr;
}

DisplayObject* live(const WeakRef& r) { return static_cast<DisplayObject*>(r.get()); }

}  // namespace

PointerInput::PointerInput(Stage& stage) : stage_(stage) {}

DisplayObject* PointerInput::hitTarget(Stage& stage, Point p) {
    if (!finitePoint(p.x, p.y) || !stage.mouseChildren()) return &stage;
    Pick r = pickIn(stage, Matrix{}, p);
    return r.target ? r.target : &stage;
}

void PointerInput::setPosition(double x, double y) {
    inside_ = true;
    if (!finitePoint(x, y)) return;  // keep the last good position
    pos_ = {x, y};
    stage_.setMousePosition(pos_);
}

DisplayObject* PointerInput::overTarget() const { return inside_ ? live(over_) : nullptr; }

bool PointerInput::handCursor() const {
    for (DisplayObject* o = overTarget(); o; o = o->parent())
        if (o->useHandCursor() && o->mouseEnabled()) return true;
    return false;
}

void PointerInput::send(DisplayObject* target, const char* type, int delta, bool bubbles) {
    if (!target) return;
    // The local reference keeps the target alive until dispatchEvent() returns.
    auto keep = target->weak_from_this().lock();  // handlers may drop it from the tree
    PointerEvent e(type, pos_, down_, delta, bubbles);
    target->dispatchEvent(e);
}

DisplayObject* PointerInput::updateOver() {
    DisplayObject* now = inside_ ? hitTarget(stage_, pos_) : nullptr;
    DisplayObject* was = live(over_);
    // With no target now or before, rolled_ can still hold ancestors of a destroyed target, and
    // those are owed their ROLL_OUT.
    if (now == was && (now || rolled_.empty())) return now;
    auto keepNow = now ? now->weak_from_this().lock() : nullptr;  // the OUT handlers run first

    std::vector<WeakRef> chain;
    for (DisplayObject* o = now; o; o = o->parent()) chain.emplace_back(o);
    auto inChain = [&](const std::vector<WeakRef>& list, Object* o) {
        return std::any_of(list.begin(), list.end(), [&](const WeakRef& r) { return r.refersTo(o); });
    };
    // Both members are replaced before any handler runs, so a nested call starts from the new
    // state; the loops below use the local lists.
    auto oldChain = std::move(rolled_);
    over_ = WeakRef(now);
    rolled_ = chain;

    if (was) send(was, PointerEvent::MOUSE_OUT);
    // Objects in both chains hear nothing: going from one button to another in the same panel
    // rolls out of the first and over the second, but not the panel.
    for (auto& r : oldChain)
        if (auto* o = live(r); o && !inChain(chain, o)) send(o, PointerEvent::ROLL_OUT, 0, false);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if (auto* o = live(*it); o && !inChain(oldChain, o)) send(o, PointerEvent::ROLL_OVER, 0, false);
    // A handler above may have moved the pointer on through a nested call; this MOUSE_OVER would
    // then be out of date.
    if (now && over_.refersTo(now)) send(now, PointerEvent::MOUSE_OVER);
    // Handlers may have changed the tree; the target is whatever is under the point now.
    return inside_ ? hitTarget(stage_, pos_) : nullptr;
}

void PointerInput::down(double x, double y) {
    setPosition(x, y);
    // Set before updateOver(), so the hover events of a press already report the button as down.
    down_ = true;
    clicked_.clear();
    DisplayObject* target = updateOver();
    pressed_ = WeakRef(target);
    send(target, PointerEvent::MOUSE_DOWN);
}

void PointerInput::move(double x, double y) {
    setPosition(x, y);
    send(updateOver(), PointerEvent::MOUSE_MOVE);
}

void PointerInput::up(double x, double y) {
    setPosition(x, y);
    bool wasDown = down_;
    down_ = false;
    DisplayObject* target = updateOver();
    auto keepTarget = target ? target->weak_from_this().lock() : nullptr;
    send(target, PointerEvent::MOUSE_UP);
    DisplayObject* pressed = live(pressed_);
    pressed_ = WeakRef();
    // A release without a press, or after cancel(), ends with its MOUSE_UP.
    if (!wasDown || !pressed || !target) return;
    auto keepPressed = pressed->weak_from_this().lock();
    // An object taken off the stage (by its press or release handlers) gets neither notice.
    if (pressed->stage() != &stage_) return;
    if (!inside(target, pressed)) send(pressed, PointerEvent::RELEASE_OUTSIDE);
    // Checked again because the RELEASE_OUTSIDE handlers may have removed either object.
    if (pressed->stage() != &stage_ || target->stage() != &stage_) return;
    // Pressing one button and releasing on its neighbour gives their common panel the CLICK, if
    // its input is on, after the first button's RELEASE_OUTSIDE.
    DisplayObject* clicked = commonAncestor(pressed, target);
    while (clicked && !clicked->mouseEnabled()) clicked = clicked->parent();
    if (!clicked) return;
    // Kept before the handlers run: they may take the target out of the tree.
    for (DisplayObject* o = clicked; o; o = o->parent()) clicked_.emplace_back(o);
    send(clicked, PointerEvent::CLICK);
}

bool PointerInput::clicked(const DisplayObject& o) const {
    return std::any_of(clicked_.begin(), clicked_.end(), [&](const WeakRef& r) { return r.refersTo(&o); });
}

void PointerInput::wheel(double x, double y, int delta) {
    setPosition(x, y);
    send(updateOver(), PointerEvent::MOUSE_WHEEL, delta);
}

void PointerInput::leave() {
    // Makes updateOver() see no target, so only out events follow; the press is kept, and the next
    // positioned call brings the pointer back inside.
    inside_ = false;
    updateOver();
}

void PointerInput::cancel() {
    if (!down_) return;
    down_ = false;
    // Forgotten before the event goes out, so a later up() cannot complete this press into a
    // click.
    pressed_ = WeakRef();
    send(inside_ ? hitTarget(stage_, pos_) : &stage_, PointerEvent::MOUSE_UP);
}

void PointerInput::refresh() {
    if (inside_) updateOver();
}

}  // namespace platform
