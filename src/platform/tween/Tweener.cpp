#include "platform/tween/Tweener.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace platform {
namespace {

// Frame times are sums of 1000/fps, so a tween due at 600 ms may be seen at
// 599.9999999; this much short of due still counts as due.
constexpr double kDueSlack = 1e-6;

// Indexes the has, start and end arrays of an item, so kFieldCount has to stay last.
enum Field { FX, FY, FScaleX, FScaleY, FRotation, FAlpha, kFieldCount };

double read(const DisplayObject& o, int f) {
    switch (f) {
        case FX: return o.x();
        case FY: return o.y();
        case FScaleX: return o.scaleX();
        case FScaleY: return o.scaleY();
        case FRotation: return o.rotation();
        default: return o.alpha();
    }
}

void write(DisplayObject& o, int f, double v) {
    switch (f) {
        case FX: o.setX(v); break;
        case FY: o.setY(v); break;
        case FScaleX: o.setScaleX(v); break;
        case FScaleY: o.setScaleY(v); break;
        case FRotation: o.setRotation(v); break;
        default: o.setAlpha(v); break;
    }
}

// Rounding can make this miss b slightly at u = 1, which is why apply() writes the end value
// itself on the last step.
double lerp(double a, double b, double u) { return a + (b - a) * u; }

// A tint of `color` that keeps the object's own alpha terms.
ColorTransform tintKeepingAlpha(unsigned color, double amount, const ColorTransform& current) {
    ColorTransform t = ColorTransform::tint(color, amount);
    t.alphaMultiplier = current.alphaMultiplier;
    t.alphaOffset = current.alphaOffset;
    return t;
}

ColorTransform lerp(const ColorTransform& a, const ColorTransform& b, double u) {
    ColorTransform r;
    r.redMultiplier = lerp(a.redMultiplier, b.redMultiplier, u);
    r.greenMultiplier = lerp(a.greenMultiplier, b.greenMultiplier, u);
    r.blueMultiplier = lerp(a.blueMultiplier, b.blueMultiplier, u);
    r.alphaMultiplier = lerp(a.alphaMultiplier, b.alphaMultiplier, u);
    r.redOffset = lerp(a.redOffset, b.redOffset, u);
    r.greenOffset = lerp(a.greenOffset, b.greenOffset, u);
    r.blueOffset = lerp(a.blueOffset, b.blueOffset, u);
    r.alphaOffset = lerp(a.alphaOffset, b.alphaOffset, u);
    return r;
}

double nonNegative(double v) { return v >= 0 ? v : 0; }  // NaN too

}  // namespace

struct Tweener::Item {
    Id id = 0;
    bool isCall = false;
    bool dead = false;

    // Timing: delay and duration in ms, or in ticks with useFrames.
    bool useFrames = false;
    double bornMs = 0;
    // Recorded for millisecond items too: tick() compares it with the current frame to hold back
    // items made during that same tick.
    std::uint64_t bornFrame = 0;
    double delay = 0;
    double duration = 0;

    WeakRef targetRef;
    Ease ease = Ease::QuadOut;
    // Set once the start values are fixed. from() sets it early so that begin() does not read them
    // again.
    bool started = false;
    std::array<bool, kFieldCount> has{};
    std::array<double, kFieldCount> start{};
    std::array<double, kFieldCount> end{};
    bool hasTint = false;
    unsigned tintColor = 0;
    double tintAmount = 0;
    ColorTransform tintStart, tintEnd;
    std::optional<Point> through;
    bool throughIsControl = false;  // `through` is the control point itself
    Point control;

    Callback onUpdate;
    Callback onComplete;
    Callback call;
    WorkGuard guard;

    // The caller supplies the pin so that it lasts as long as the returned pointer is in use.
    // Returns null once the target is gone.
    DisplayObject* pinnedTarget(WeakRef::Pin& pin) const {
        pin = targetRef.pin();
        return pin ? static_cast<DisplayObject*>(pin.get()) : nullptr;
    }

    void takeProps(const Props& props) {
        for (const auto& p : props) {
            // A NaN or infinite value is skipped, leaving that property untouched as if it had not
            // been given.
            if (!std::isfinite(p.value)) continue;
            switch (p.prop) {
                case Prop::X: set(FX, p.value); break;
                case Prop::Y: set(FY, p.value); break;
                case Prop::ScaleX: set(FScaleX, p.value); break;
                case Prop::ScaleY: set(FScaleY, p.value); break;
                // Later entries win over earlier ones: Scale 2 followed by ScaleX 3 ends at 3 by
                // 2.
                case Prop::Scale:
                    set(FScaleX, p.value);
                    set(FScaleY, p.value);
                    break;
                case Prop::Rotation: set(FRotation, p.value); break;
                case Prop::Alpha: set(FAlpha, p.value); break;
                case Prop::Tint:
                    hasTint = true;
                    tintAmount = std::clamp(p.value, 0.0, 1.0);
                    break;
            }
        }
    }
    void set(int f, double v) {
        has[f] = true;
        end[f] = v;
    }

    // A path needs both coordinates; an axis not tweened stays where it is.
    void completePathAxes(const DisplayObject& o) {
        if (!through) return;
        for (int f : {FX, FY}) {
            if (has[f]) continue;
            has[f] = true;
            // Equal ends still allow a curve. If just x is tweened, y bends towards the path point
            // and comes back to where it was.
            start[f] = end[f] = read(o, f);
        }
    }
    // The control point that makes the curve pass through `through` at its middle.
    void computeControl() {
        if (!through) return;
        if (throughIsControl) {
            control = *through;
            return;
        }
        // Half way, a quadratic curve is at start/4 + control/2 + end/4; this solves that for
        // control. With start 0, end 100 and through 80, control is 160 - 50 = 110, and 0 + 55 +
        // 25 gives 80.
        control.x = 2 * through->x - (start[FX] + end[FX]) / 2;
        control.y = 2 * through->y - (start[FY] + end[FY]) / 2;
    }

    // Reads the start values of a `to` tween.
    void begin(const DisplayObject& o) {
        // Callers run this before every step, so repeat calls must leave the first start values
        // alone.
        if (started) return;
        started = true;
        completePathAxes(o);
        for (int f = 0; f < kFieldCount; ++f)
            if (has[f]) start[f] = read(o, f);
        if (hasTint) {
            tintStart = o.colorTransform();
            tintEnd = tintKeepingAlpha(tintColor, tintAmount, tintStart);
        }
        // Comes last because it needs the start and end values of both axes.
        computeControl();
    }

    // u is eased progress and may leave 0..1 for the back and elastic curves, which carries values
    // past their ends. With final set, u is ignored and the stored end values are written.
    void apply(DisplayObject& o, double u, bool final) {
        for (int f = 0; f < kFieldCount; ++f) {
            if (!has[f]) continue;
            double v = final ? end[f] : lerp(start[f], end[f], u);
            if (through && !final && (f == FX || f == FY)) {
                const double c = f == FX ? control.x : control.y;
                const double k = 1 - u;
                v = k * k * start[f] + 2 * k * u * c + u * u * end[f];
            }
            write(o, f, v);
        }
        if (hasTint) o.setColorTransform(final ? tintEnd : lerp(tintStart, tintEnd, u));
    }
};

Tweener& Tweener::main() {
    static Tweener t(Scheduler::main());
    return t;
}

Tweener::Tweener(Scheduler& scheduler) : scheduler_(scheduler) {}

// The frame handler belongs to this object, so the scheduler drops it by itself.
Tweener::~Tweener() = default;

bool Tweener::clockLost() const { return handlerRegistered_ && handlerAlive_.expired(); }

void Tweener::ensureTicking() {
    if (clockLost()) {
        // The scheduler was reset: what we hold was timed on a clock that is gone.
        for (auto& it : items_) it->dead = true;
        items_.clear();
        handlerRegistered_ = false;
    }
    if (handlerRegistered_) return;
    auto alive = std::make_shared<int>(0);
    handlerAlive_ = alive;
    // Known by the token it keeps: the scheduler's reset drops both.
    scheduler_.addFrameHandler(Scheduler::Phase::Tweens, Callback::keyed(this, &handlerAlive_, [this, alive] { tick(); }),
                               [this] { return nextWork(); });
    handlerRegistered_ = true;
}

Tweener::Id Tweener::add(std::shared_ptr<Item> item) {
    // Counting up before use makes the first id 1, which leaves 0 free to mean that nothing was
    // made.
    item->id = ++nextId_;
    item->bornMs = scheduler_.now();
    item->bornFrame = scheduler_.frameCount();
    items_.push_back(item);
    return item->id;
}

Tweener::Id Tweener::to(DisplayObject* target, double duration, const Props& props, TweenOptions options) {
    ensureTicking();
    if (!target) return 0;
    if (options.overwrite) killTweensOf(target);
    auto item = std::make_shared<Item>();
    item->targetRef = WeakRef(target);
    item->useFrames = options.useFrames;
    const double unit = options.useFrames ? 1 : 1000;
    item->delay = nonNegative(options.delay) * unit;
    item->duration = nonNegative(duration) * unit;
    item->ease = options.ease;
    item->tintColor = options.tintColor & 0xFFFFFFu;
    item->through = options.bezierThrough;
    if (!item->through && options.bezier) {
        item->through = options.bezier;
        item->throughIsControl = true;
    }
    if (item->through && !(std::isfinite(item->through->x) && std::isfinite(item->through->y))) item->through.reset();
    item->onUpdate = std::move(options.onUpdate);
    item->onComplete = std::move(options.onComplete);
    item->guard = std::move(options.guard);
    item->takeProps(props);
    return add(std::move(item));
}

Tweener::Id Tweener::from(DisplayObject* target, double duration, const Props& props, TweenOptions options) {
    const Id id = to(target, duration, props, std::move(options));
    if (!id) return 0;
    // to() has just appended the item and runs no callback afterwards, so the last entry is the
    // new one.
    auto& item = *items_.back();
    // The given values are the start; the current ones the end.
    for (int f = 0; f < kFieldCount; ++f) {
        if (!item.has[f]) continue;
        // takeProps() stored the given values as the end; they move to the start before the
        // current value replaces them.
        item.start[f] = item.end[f];
        item.end[f] = read(*target, f);
    }
    item.completePathAxes(*target);
    if (item.hasTint) {
        item.tintEnd = target->colorTransform();
        item.tintStart = tintKeepingAlpha(item.tintColor, item.tintAmount, item.tintEnd);
    }
    item.computeControl();
    // Without this the first step in tick() would call begin() and replace the given start values
    // with the current ones.
    item.started = true;
    item.apply(*target, 0, false);
    return id;
}

Tweener::Id Tweener::delayedCall(double delay, Callback cb, bool useFrames) {
    ensureTicking();
    auto item = std::make_shared<Item>();
    item->isCall = true;
    item->useFrames = useFrames;
    item->delay = nonNegative(delay) * (useFrames ? 1 : 1000);
    item->guard = cb.guard();
    item->call = std::move(cb);
    return add(std::move(item));
}

// Works in two passes: matching items are first flagged and taken out of items_, and then, with
// complete set, they are finished. Callbacks in the second pass can therefore add or cancel items
// without disturbing the search.
void Tweener::cancelWhere(bool complete, const std::function<bool(const Item&)>& match) {
    ensureTicking();
    std::vector<std::shared_ptr<Item>> hit;
    for (auto& it : items_) {
        if (it->dead || !match(*it)) continue;
        it->dead = true;
        hit.push_back(it);
    }
    if (hit.empty()) return;
    std::erase_if(items_, [](const auto& it) { return it->dead; });
    if (!complete) return;
    for (auto& it : hit) {
        if (it->isCall) {
            it->call();
            continue;
        }
        WeakRef::Pin pin;
        DisplayObject* o = it->pinnedTarget(pin);
        if (!o) continue;
        // Needed even though the tween jumps to its end: one still waiting for its delay has no
        // tint end or untweened path axis worked out yet.
        it->begin(*o);
        it->apply(*o, 1, true);
        it->onUpdate();
        it->onComplete();
    }
}

void Tweener::killTweensOf(const DisplayObject* target, bool complete) {
    if (!target) return;
    cancelWhere(complete, [target](const Item& it) { return !it.isCall && it.targetRef.refersTo(target); });
}

bool Tweener::ended(const Item& item) { return item.dead || !item.guard.alive(); }

bool Tweener::isTweening(const DisplayObject* target) const {
    if (!target || clockLost()) return false;
    return std::any_of(items_.begin(), items_.end(), [target](const auto& it) {
        return !ended(*it) && !it->isCall && it->targetRef.refersTo(target);
    });
}

void Tweener::killDelayedCallsTo(const CallbackKey& key) {
    cancelWhere(false, [&key](const Item& it) { return it.isCall && it.call.key() == key; });
}

void Tweener::killDelayedCallsTo(const Object* owner) {
    if (!owner) return;
    cancelWhere(false, [owner](const Item& it) { return it.isCall && it.call.key().sameOwner(owner); });
}

void Tweener::kill(Id id, bool complete) {
    if (!id) return;
    cancelWhere(complete, [id](const Item& it) { return it.id == id; });
}

bool Tweener::active(Id id) const {
    if (!id || clockLost()) return false;
    return std::any_of(items_.begin(), items_.end(), [id](const auto& it) { return it->id == id && !ended(*it); });
}

void Tweener::killAll() {
    // The flag stops a tick in progress from running items it has already copied.
    for (auto& it : items_) it->dead = true;
    items_.clear();
}

std::size_t Tweener::size() const { return clockLost() ? 0 : items_.size(); }

// Writes the end values, removes the item and then runs its last callback. The caller must hold a
// shared_ptr to the item, because erasing it from items_ could otherwise destroy it while it is
// still in use here. A tween whose target is gone is removed without any callback.
void Tweener::finish(Item& item) {
    if (!item.isCall) {
        WeakRef::Pin pin;
        DisplayObject* o = item.pinnedTarget(pin);
        if (!o) {
            item.dead = true;
            std::erase_if(items_, [](const auto& it) { return it->dead; });
            return;
        }
        // The tween may not have had an earlier step, for instance with duration 0 or when one
        // long frame covers both delay and duration.
        item.begin(*o);
        item.apply(*o, 1, true);
        item.onUpdate();
        if (item.dead) return;  // killed by its own update
    }
    // Removed before the completion runs, so it may start a new tween of the target.
    item.dead = true;
    std::erase_if(items_, [](const auto& it) { return it->dead; });
    if (item.isCall)
        item.call();
    else
        item.onComplete();
}

double Tweener::nextWork() const {
    double next = std::numeric_limits<double>::infinity();
    for (const auto& it : items_) {
        if (it->dead) continue;
        // A tween whose scope closed is swept at the next tick.
        if (it->useFrames || !it->guard.alive()) return -std::numeric_limits<double>::infinity();
        next = std::min(next, it->bornMs + it->delay);
    }
    return next;
}

void Tweener::tick() {
    if (ticking_) return;  // the clock advanced from inside one of our callbacks
    ticking_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{ticking_};

    const std::uint64_t frame = scheduler_.frameCount();
    const double now = scheduler_.now();
    struct Due {
        double at;
        std::shared_ptr<Item> item;
    };
    std::vector<Due> due;
    const auto snapshot = items_;
    for (const auto& it : snapshot) {
        // Items made during this tick (in any phase) wait for the next one.
        if (it->dead) continue;
        if (!it->guard.alive()) {
            // Its scope closed: a call is dropped, a tween finishes now.
            if (it->isCall)
                it->dead = true;
            else
                due.push_back({now, it});
            continue;
        }
        if (it->bornFrame >= frame) continue;
        if (!it->isCall && it->targetRef.expired()) {
            it->dead = true;  // the target was destroyed: just stop
            continue;
        }
        const double elapsed = it->useFrames ? static_cast<double>(frame - it->bornFrame) : now - it->bornMs;
        if (elapsed + kDueSlack < it->delay) continue;
        if (elapsed + kDueSlack >= it->delay + it->duration) {
            due.push_back({it->useFrames ? now : it->bornMs + it->delay + it->duration, it});
            continue;
        }
        WeakRef::Pin pin;
        DisplayObject* o = it->pinnedTarget(pin);
        if (!o) {
            it->dead = true;  // the target was destroyed: just stop
            continue;
        }
        it->begin(*o);
        it->apply(*o, applyEase(it->ease, (elapsed - it->delay) / it->duration), false);
        it->onUpdate();
    }
    std::erase_if(items_, [](const auto& it) { return it->dead; });

    std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) {
        return a.at < b.at || (a.at == b.at && a.item->id < b.item->id);
    });
    for (auto& d : due) {
        if (d.item->dead) continue;  // killed by an earlier completion
        finish(*d.item);
    }
}

}  // namespace platform
