/*
 * Keeps a thumb on a track and a masked list in step: the thumb's position leads, and startScroll
 * works out the list's y from it. Until init finds a list taller than its opening, the scroller
 * stays hidden and startScroll does nothing. Thumb drags, list drags and the wheel move the thumb
 * between top and bottom, then call startScroll. Both drags end in glide, a tween that calls
 * startScroll on every update.
 */
#include "game/frontend/Scrollbar.h"

#include <algorithm>
#include <cmath>

#include "game/art/WidgetArt.h"
#include "game/frontend/UnmaskedHeight.h"
#include "platform/display/Container.h"
#include "platform/display/Stage.h"
#include "platform/input/PointerEvent.h"
#include "platform/tween/Tweener.h"

namespace game {

using platform::Callback;
using platform::DisplayObject;
using platform::Event;
using platform::PointerEvent;
using platform::Prop;
using platform::Scheduler;
using platform::Stage;
using platform::Tweener;

namespace {
// Halves go up even below zero: -2.5 gives -2, where std::round would give -3.
double roundHalfUp(double v) { return std::floor(v + 0.5); }
}  // namespace

Scrollbar::Scrollbar() {
    art::widgets::buildScrollbar(*this);
    setVisible(false);
    if (auto* thumb = dragHandleMC()) {
        thumb->setUseHandCursor(true);
        if (auto* c = dynamic_cast<platform::Container*>(thumb)) c->setMouseChildren(false);
    }
    if (auto* t = track()) t->setMouseEnabled(false);
    addEventListener(Event::ADDED_TO_STAGE, this, &Scrollbar::initMouseWheel);
    addEventListener(Event::REMOVED_FROM_STAGE, this, &Scrollbar::removeMouseWheel);
}

Scrollbar::~Scrollbar() {
    if (listStep_) Scheduler::main().removeFrameHandler(listStep_);
    removeMouseWheel();
}

DisplayObject* Scrollbar::track() const { return getChildByName("track"); }
DisplayObject* Scrollbar::dragHandleMC() const { return getChildByName("dragHandleMC"); }

// std::clamp needs a low bound no greater than the high one, hence the max; with bottom below top
// the thumb stays at top.
double Scrollbar::clampThumb(double y) const { return std::clamp(y, top, std::max(top, bottom)); }

void Scrollbar::setThumbY(double y) {
    if (auto* thumb = dragHandleMC()) thumb->setY(y);
}

// Must run before init replaces target_, since the old list's listeners are reached through it; a
// list already destroyed is skipped.
void Scrollbar::unhook() {
    if (auto* thumb = dragHandleMC()) {
        thumb->removeEventListener(PointerEvent::MOUSE_DOWN, this, &Scrollbar::dragScroll);
        thumb->removeEventListener(PointerEvent::MOUSE_UP, this, &Scrollbar::stopScroll);
    }
    if (auto t = target_.lock()) {
        t->removeEventListener(PointerEvent::MOUSE_DOWN, this, &Scrollbar::dragTarget);
        t->removeEventListener(PointerEvent::MOUSE_UP, this, &Scrollbar::stopTarget);
    }
    // A new attachment starts at rest: drags end without a glide, a glide stops.
    releaseThumb();
    releaseList();
    if (auto* thumb = dragHandleMC()) Tweener::main().killTweensOf(thumb);
}

void Scrollbar::init(const std::shared_ptr<DisplayObject>& target, double scrollH, double spacing,
                     const std::shared_ptr<DisplayObject>& mask) {
    unhook();
    initiated = false;
    target_ = target;
    mask_ = mask;
    auto* tr = track();
    auto* thumb = dragHandleMC();
    if (!target || !tr || !thumb) {
        setVisible(false);
        return;
    }
    if (mask) target->setMask(mask);
    if (scrollH > 0) tr->setHeight(scrollH);
    double T = unmaskedHeight(*target);
    double M = mask ? mask->height() : scrollH;
    // The negated comparisons also turn away NaN. A list that just fits needs no scroller.
    if (!(T > M) || !(scrollH > 0) || !(spacing > 0)) {
        setVisible(false);
        return;
    }
    // The thumb is to the track as the opening is to the list, with one item's spacing as the
    // least size. With scrollH 400, T 1000 and spacing 50 it is 400 * 400 / 1000 = 160, which
    // leaves 240 of travel.
    double H = roundHalfUp(std::max(spacing, scrollH * scrollH / T));
    double thumbTop = tr->y();
    double thumbBottom = tr->y() + scrollH - H;
    // A thumb as tall as the track has nowhere to go: nothing scrolls.
    if (!(thumbBottom > thumbTop)) {
        setVisible(false);
        return;
    }
    setVisible(true);
    thumb->setHeight(H);
    // Travel divided by the number of items out of view: 240 / ((1000 - 400) / 50) = 20 of thumb
    // per item, and a third of that per wheel event.
    oneItemDisplacement = (scrollH - H) / ((T - scrollH) / spacing);
    wheelDisplacement = oneItemDisplacement / 3;
    top = thumbTop;
    setThumbY(top);
    bottom = thumbBottom;
    range = bottom - top;
    // The list's present y becomes its unscrolled position, so a list left scrolled must be put
    // back before init.
    ctrl = target->y();
    initiated = true;
    thumb->addEventListener(PointerEvent::MOUSE_DOWN, this, &Scrollbar::dragScroll);
    thumb->addEventListener(PointerEvent::MOUSE_UP, this, &Scrollbar::stopScroll);
    target->addEventListener(PointerEvent::MOUSE_DOWN, this, &Scrollbar::dragTarget);
    target->addEventListener(PointerEvent::MOUSE_UP, this, &Scrollbar::stopTarget);
}

void Scrollbar::startScroll() {
    auto t = target_.lock();
    auto* thumb = dragHandleMC();
    auto* tr = track();
    if (!initiated || !t || !thumb || !tr || !(range > 0)) return;
    auto m = mask_.lock();
    double M = m ? m->height() : tr->height();
    // Worked out on each call, so a later change in the list's height counts at once, though the
    // thumb keeps its size until the next init. In the example from init, (1000 - 400) / 240 =
    // 2.5, so 20 of thumb moves the list by 50, one item.
    ratio = (unmaskedHeight(*t) - M) / range;
    t->setY(roundHalfUp(ctrl - (thumb->y() - tr->y()) * ratio));
}

void Scrollbar::applyUp() {
    auto* thumb = dragHandleMC();
    if (!initiated || !thumb) return;
    setThumbY(std::max(top, thumb->y() - wheelDisplacement));
    startScroll();
}

void Scrollbar::applyDown() {
    auto* thumb = dragHandleMC();
    if (!initiated || !thumb) return;
    setThumbY(std::min(bottom, thumb->y() + wheelDisplacement));
    startScroll();
}

void Scrollbar::moveSliderTo(double fraction) {
    putSliderAt(fraction);
    startScroll();
}

// Moves the thumb alone; the list follows at the next startScroll. A fraction outside 0 to 1 is
// clamped, and NaN or infinity is ignored.
void Scrollbar::putSliderAt(double fraction) {
    if (!std::isfinite(fraction)) return;
    setThumbY(clampThumb(top + range * fraction));
}

// --- the thumb ---

void Scrollbar::dragScroll(PointerEvent&) {
    auto* thumb = dragHandleMC();
    Stage* s = stage();
    if (!initiated || !thumb || !s) return;
    Tweener::main().killTweensOf(thumb);
    // Keeps the thumb from jumping to the pointer: grabbed at 55 with the thumb at 40 gives -15,
    // so a pointer at 75 puts the thumb at 60.
    grabOffset_ = thumb->y() - mouseY();
    draggingThumb_ = true;
    dragStage_ = platform::WeakRef(s);
    s->addEventListener(PointerEvent::MOUSE_MOVE, this, &Scrollbar::moveScroll);
    s->addEventListener(PointerEvent::MOUSE_UP, this, &Scrollbar::stopScroll);
}

void Scrollbar::moveScroll() {
    auto* thumb = dragHandleMC();
    if (!draggingThumb_ || !thumb) return;
    thumb->setX(0);
    setThumbY(clampThumb(mouseY() + grabOffset_));
    startScroll();
}

void Scrollbar::stopScroll() {
    // One release can arrive from both the thumb and the stage; the first call ends the drag and
    // the second stops here.
    if (!releaseThumb()) return;
    glide();
    startScroll();
}

bool Scrollbar::releaseThumb() {
    if (!draggingThumb_) return false;
    draggingThumb_ = false;
    if (auto pin = dragStage_.pin()) {
        auto* s = static_cast<Stage*>(pin.get());
        s->removeEventListener(PointerEvent::MOUSE_MOVE, this, &Scrollbar::moveScroll);
        s->removeEventListener(PointerEvent::MOUSE_UP, this, &Scrollbar::stopScroll);
    }
    return true;
}

// --- a finger on the list ---

void Scrollbar::dragTarget(PointerEvent&) {
    Stage* s = stage();
    // A second press during a drag would add another frame step and lose the id of the first.
    if (!initiated || !s || draggingList_) return;
    yMouse = mouseY();
    if (auto* thumb = dragHandleMC()) Tweener::main().killTweensOf(thumb);
    draggingList_ = true;
    listStep_ = Scheduler::main().addFrameHandler(Scheduler::Phase::EnterFrame, Callback(this, &Scrollbar::moveTarget));
    dragStage_ = platform::WeakRef(s);
    s->addEventListener(PointerEvent::MOUSE_UP, this, &Scrollbar::stopTarget);
}

void Scrollbar::moveTarget() {
    auto* thumb = dragHandleMC();
    auto t = target_.lock();
    if (!draggingList_ || !thumb || !t) return;
    double y = mouseY();
    if (y != yMouse) {
        // The list's children are cut off from the pointer only after real movement, so a plain
        // tap still reaches an item.
        if (auto* c = dynamic_cast<platform::Container*>(t.get())) c->setMouseChildren(false);
        // The thumb goes against the finger, so that the list goes with it.
        setThumbY(clampThumb(thumb->y() - (y - yMouse)));
        yMouse = y;
    }
    startScroll();
}

void Scrollbar::stopTarget() {
    if (!releaseList()) return;
    glide();
    startScroll();
}

bool Scrollbar::releaseList() {
    if (!draggingList_) return false;
    draggingList_ = false;
    if (auto t = target_.lock())
        if (auto* c = dynamic_cast<platform::Container*>(t.get())) c->setMouseChildren(true);
    if (listStep_) Scheduler::main().removeFrameHandler(listStep_);
    listStep_ = 0;
    if (auto pin = dragStage_.pin())
        static_cast<Stage*>(pin.get())->removeEventListener(PointerEvent::MOUSE_UP, this, &Scrollbar::stopTarget);
    return true;
}

void Scrollbar::glide() {
    auto* thumb = dragHandleMC();
    if (!thumb || !(oneItemDisplacement > 0)) return;
    // With 20 per item, a thumb at 47 goes to 40 and one at 50 goes to 60.
    double d = oneItemDisplacement;
    // To the nearest whole item from the scroller's origin; halves go down the list.
    double to = roundHalfUp(thumb->y() / d) * d;
    Tweener::main().to(thumb, GLIDE_SECONDS, {{Prop::Y, to}},
                       {.ease = platform::Ease::SineInOut, .overwrite = true,
                        .onUpdate = Callback(this, &Scrollbar::startScroll)});
}

// --- the wheel ---

void Scrollbar::initMouseWheel() {
    if (Stage* s = stage()) {
        wheelStage_ = platform::WeakRef(s);
        s->addEventListener(PointerEvent::MOUSE_WHEEL, this, &Scrollbar::onMouseWheelEvent);
    }
}

void Scrollbar::removeMouseWheel() {
    if (auto pin = wheelStage_.pin())
        static_cast<Stage*>(pin.get())->removeEventListener(PointerEvent::MOUSE_WHEEL, this, &Scrollbar::onMouseWheelEvent);
    wheelStage_ = {};
}

void Scrollbar::onMouseWheelEvent(PointerEvent& e) {
    if (!initiated) return;
    // Only the sign of delta counts, not its size, and the stage listener hears the wheel wherever
    // the pointer is.
    if (e.delta() > 0)
        applyUp();
    else if (e.delta() < 0)
        applyDown();
}

}  // namespace game
