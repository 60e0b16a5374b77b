/*
 * Turns the stage size and the screen density into one virtual size and hands it to setScreenSize.
 * Joining the stage subscribes to its resizes and runs the layout once; leaving it, or
 * destruction, drops that subscription through a weak reference to the stage. The free functions
 * climb the display tree from an object to gather work scopes, find a host or choose a pop-up
 * layer, so their answers depend on where the object hangs when they are called. The fitting
 * methods measure the content at scale 1 before they choose a new scale.
 */
#include "game/frontend/LiquidComponent.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <memory>
#include <typeinfo>

#include "game/frontend/ScreenInfo.h"
#include "game/frontend/SectionHost.h"
#include "platform/core/Trace.h"
#include "platform/display/Stage.h"

namespace game {

using platform::Event;
using platform::Rect;
using platform::Stage;

// The guard is built from the ancestors of this moment; moving the object in the tree later does
// not change a guard already returned.
platform::WorkGuard workGuardOf(const platform::DisplayObject& object) {
    platform::WorkGuard guard;
    for (const platform::DisplayObject* o = &object; o; o = o->parent())
        if (auto* c = dynamic_cast<const LiquidComponent*>(o)) guard.within(c->scope_);
    return guard;
}

platform::Tweens tweensOf(const platform::DisplayObject& object) {
    return platform::Tweens(platform::Tweener::main(), workGuardOf(object));
}

platform::WorkScope& LiquidComponent::workScope() { return scope_; }

platform::Tweens LiquidComponent::tweens() const { return tweensOf(*this); }

platform::Tweens LiquidComponent::tweens(const platform::WorkScope& inner) const {
    auto guard = workGuardOf(*this);
    guard.within(inner);
    return platform::Tweens(platform::Tweener::main(), std::move(guard));
}

LiquidComponent::LiquidComponent(int totalFrames) : platform::MovieClip(totalFrames) {
    auto screen = ScreenInfo::current();
    // The size class is settled here, while layout reads the density afresh each time.
    onSmallScreen = isSmallScreen(screen.resX, screen.resY, screen.dpi);
    // Registered before any subclass's own handlers, so the layout runs first on every addition.
    addEventListener(Event::ADDED_TO_STAGE, this, &LiquidComponent::onAddedToStage);
    addEventListener(Event::REMOVED_FROM_STAGE, this, &LiquidComponent::onRemovedFromStage);
}

LiquidComponent::~LiquidComponent() {
    // The stage may itself be mid-destruction (its children die with it), so
    // only its dispatcher part is touched.
    if (auto pin = listenedStage_.pin())
        if (auto* d = dynamic_cast<platform::EventDispatcher*>(pin.get()))
            d->removeEventListener(Event::RESIZE, this, &LiquidComponent::layout);
}

bool LiquidComponent::isSmallScreen(double resX, double resY, double dpi) {
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // densities.
    if (!(dpi > 0) || !std::isfinite(dpi)) return false;
    // For 1280 x 800 pixels the diagonal is about 1509 pixels: at 160 dpi that is 23.96 cm, a big
    // screen, and at 320 dpi 11.98 cm, a small one.
    double inches = std::sqrt(resX * resX + resY * resY) / dpi;
    double cm = 2.54 * inches;
    return cm < SMALL_SCREEN_THRESHOLD;
}

double LiquidComponent::densityRatio(double dpi, bool smallScreen) {
    if (!(dpi > 0) || !std::isfinite(dpi)) return 1;
    // At 240 dpi the ratio is 2 on a big screen and 1 on a small one, so 1280 stage pixels become
    // 640 or 1280 units.
    return dpi / (smallScreen ? TARGET_DPI_SMALL_SCREEN : TARGET_DPI_BIG_SCREEN);
}

void LiquidComponent::onAddedToStage() {
    // A repeated addition event while attached adds no second resize listener and no second
    // layout.
    if (!attached_) attach();
}

void LiquidComponent::attach() {
    Stage* s = stage();
    if (!s) return;
    attached_ = true;
    // Kept so that removal and destruction can reach the stage subscribed to without asking
    // stage() again.
    listenedStage_ = platform::WeakRef(s);
    s->addEventListener(Event::RESIZE, this, &LiquidComponent::layout);
    layout();
}

void LiquidComponent::onRemovedFromStage() {
    if (!attached_) return;
    attached_ = false;
    if (auto pin = listenedStage_.pin())
        if (auto* d = dynamic_cast<platform::EventDispatcher*>(pin.get()))
            d->removeEventListener(Event::RESIZE, this, &LiquidComponent::layout);
    listenedStage_ = {};
}

void LiquidComponent::layout() {
    Stage* s = stage();
    if (!s) return;
    double w = s->stageWidth();
    double h = s->stageHeight();
    double p = densityRatio(ScreenInfo::current().dpi, onSmallScreen);
    // Fractions are cut off, not rounded: 1280 pixels at a ratio of 1.5 give 853 units.
    currentWidth = static_cast<std::int32_t>(std::trunc(w / p));
    currentHeight = static_cast<std::int32_t>(std::trunc(h / p));
    // Only the display root scales: its children are then in virtual units.
    if (parent() == s) setScale(p);
    // Stored in every component, scaled or not, and before the hook runs, so an override can read
    // it.
    rootScaleFactor = p;
    // An exception from an override is traced and stops here instead of passing into the event
    // dispatch; the new size fields stay set.
    try {
        setScreenSize(currentWidth, currentHeight);
    } catch (const std::exception& e) {
        platform::trace(describe() + " resize error " + e.what());
    } catch (...) {
        platform::trace(describe() + " resize error unknown error");
    }
}

void LiquidComponent::setScreenSize(int, int) {}

SectionHost* hostOf(const platform::DisplayObject& o) {
    for (const platform::DisplayObject* p = &o; p; p = p->parent())
        if (const auto* c = dynamic_cast<const LiquidComponent*>(p); c && c->host()) return c->host();
    return nullptr;
}

platform::Container* popUpLayer(platform::DisplayObject& owner) {
    Stage* s = owner.stage();
    if (!s) return nullptr;
    if (auto* h = hostOf(owner))
        if (auto* layer = h->overlayLayer()) return layer;
    // Alone on the display, the owner is the root and holds its pop-ups itself.
    if (owner.parent() == s) return dynamic_cast<platform::Container*>(&owner);
    return owner.parent();
}

void LiquidComponent::center(int width, int height) { setPosition(width / 2.0, height / 2.0); }

void LiquidComponent::centerContents(int width, int height) {
    Rect b = getBounds(this);
    // Bounds are in the component's own units, hence the scaling. With x -10, width 100 and scale
    // 2 in an area 800 wide, the position is 300 + 20 = 320, and the content spans 300 to 500.
    double bx = b.x * scaleX(), bw = b.width * scaleX();
    double by = b.y * scaleY(), bh = b.height * scaleY();
    setPosition((width - bw) / 2 - bx, (height - bh) / 2 - by);
}

// Leaves both scales at 1, which the callers rely on: repeated fits do not compound, and their
// early returns need no reset.
Rect LiquidComponent::drawnSizeAtScaleOne() {
    setScaleX(1);
    setScaleY(1);
    return extentIn(localMatrix());
}

void LiquidComponent::reduceIfNeeded(int width, int height) {
    Rect own = drawnSizeAtScaleOne();
    // No area to fit into, or nothing drawn: leave scale 1.
    if (width <= 0 || height <= 0 || !(own.width > 0) || !(own.height > 0)) return;
    // Content of 400 x 100 in an area of 200 x 100 gives p = 2 and scale 0.5; content of 100 x 50
    // gives p = 0.5, and the cap holds the scale at 1.
    double p = std::max(own.width / width, own.height / height);
    setScale(std::min(1.0, 1 / p));
}

void LiquidComponent::scaleToFit(int width, int height, bool proportional, bool fillAll) {
    Rect own = drawnSizeAtScaleOne();
    if (width <= 0 || height <= 0 || !(own.width > 0) || !(own.height > 0)) return;
    // For content of 400 x 100 in 200 x 100, p1 is 2 and p2 is 1: stretching sets 0.5 by 1,
    // covering sets 1 and containing sets 0.5. fillAll counts only when proportional is set.
    double p1 = own.width / width;
    double p2 = own.height / height;
    if (!proportional) {
        setScaleX(1 / p1);
        setScaleY(1 / p2);
    } else if (fillAll) {
        setScale(1 / std::min(p1, p2));
    } else {
        setScale(1 / std::max(p1, p2));
    }
}

std::string LiquidComponent::describe() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // The demangler allocates its result with malloc, so it is released with free; if it fails,
    // the mangled name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string cls = status == 0 && demangled ? demangled.get() : mangled;
    if (auto colon = cls.rfind("::"); colon != std::string::npos) cls = cls.substr(colon + 2);
    return "[object " + cls + "]";
}

}  // namespace game
