/*
 * Queues alerts and puts them on the stage one at a time, each drawn as a layer that the
 * application's look builds. show() queues a notice and present() brings up the front one; a
 * button click or the back key leads to close(), which takes the layer down, removes its notice
 * and presents the next. The front notice stays in queue_ while its layer is up, so a resize can
 * build the layer again from the same text.
 */
#include "platform/system/Alert.h"

#include <string_view>

#include "platform/core/Event.h"
#include "platform/core/Trace.h"
#include "platform/core/Utf8.h"
#include "platform/display/Container.h"
#include "platform/display/Stage.h"
#include "platform/input/KeyEvent.h"
#include "platform/input/PointerEvent.h"
#include "platform/system/ServiceSlot.h"

namespace platform {

namespace {
ServiceSlot<Alert, AlertLog>& slot() {
    static ServiceSlot<Alert, AlertLog> s;
    return s;
}

StageAlert::Look& look() {
    static StageAlert::Look l;
    return l;
}

// Passed by address to tell the listeners apart, so it does not matter that all three hold 0.
const char kResizeKey = 0;
const char kButtonKey = 0;
const char kBackKey = 0;

// Walks the whole tree below the container, matching names only at their start. The callback must
// not add or remove children, since the lists are being iterated.
void eachNamed(Container& c, std::string_view prefix, const std::function<void(DisplayObject&)>& f) {
    for (auto& child : c.children()) {
        if (child->name().rfind(prefix, 0) == 0) f(*child);
        if (auto* inner = dynamic_cast<Container*>(child.get())) eachNamed(*inner, prefix, f);
    }
}
}  // namespace

Alert& Alert::current() { return slot().current(); }

std::shared_ptr<Alert> Alert::install(std::shared_ptr<Alert> a) { return slot().install(std::move(a)); }

bool Alert::showAlert(const std::string& message, const std::string& title, const std::vector<std::string>& buttons) {
    auto& a = current();
    if (!a.supported()) return false;
    auto clean = [](std::string_view s) { return utf8::repair(s, utf8::Malformed::Drop, utf8::Nul::Drop); };
    std::vector<std::string> labels;
    for (auto& b : buttons) labels.push_back(clean(b));
    if (labels.empty()) labels.push_back("OK");  // a dialog nobody can close helps no one
    a.show(clean(message), clean(title), labels);
    return true;
}

StageAlert::StageAlert(const std::shared_ptr<Stage>& stage) : stage_(stage) {
    if (stage) stage->addListener(Event::RESIZE, Callback::keyed(this, &kResizeKey, [this] { layOut(); }));
}

StageAlert::~StageAlert() {
    drop();
    // The resize listener captures this, so it must be gone from the stage before the object is.
    if (auto s = stage_.lock()) s->removeListenersOf(this);
}

void StageAlert::setLook(Look l) { look() = std::move(l); }

void StageAlert::show(const std::string& message, const std::string& title, const std::vector<std::string>& buttons) {
    trace("[alert] " + title + ": " + message);
    if (!look() || stage_.expired()) return;
    queue_.push_back({message, title, buttons});
    // While a layer is up the notice only waits; close() gets to it.
    if (!layer_) present();
}

Container* StageAlert::showing() const { return layer_.get(); }

void StageAlert::present() {
    // Each pass either sets layer_ or removes a notice, so the loop ends. With the stage gone or
    // no look set, it empties the queue.
    while (!queue_.empty() && !layer_) {
        layOut();
        if (!layer_) queue_.pop_front();  // the look gave nothing: on to the next
    }
}

void StageAlert::layOut() {
    auto s = stage_.lock();
    if (!s || queue_.empty() || !look()) return;
    // Built again for every stage size, so the look can fit the screen.
    auto fresh = look()(queue_.front(), s->stageWidth(), s->stageHeight());
    // The old layer goes even when the look returned null, so layer_ is then empty and present()
    // knows to move on.
    drop();
    if (!fresh) return;
    fresh->setName(LAYER_NAME);
    layer_ = fresh;
    take(layer_.get());
    s->addChild(layer_);
    // Keys go to the alert, not to the screen under it; the focus comes back when the last one closes.
    if (DisplayObject* f = s->focus(); f && f->stage() == s.get() && !layer_->contains(f))
        focusBefore_ = WeakRef(f);
    // A layer just dropped is no longer on the stage, so the check above does not record it, and
    // focusBefore_ survives rebuilds and queued alerts.
    s->setFocus(layer_.get());
}

void StageAlert::take(Container* layer) {
    eachNamed(*layer, BUTTON_PREFIX, [this](DisplayObject& b) {
        b.addListener(PointerEvent::CLICK, Callback::keyed(this, &kButtonKey, [this] { close(); }));
    });
    // The back key closes it as its button does, and goes no further.
    auto back = [this](Event& e) {
        auto* k = dynamic_cast<KeyEvent*>(&e);
        if (!k || k->keyCode() != Keyboard::BACK) return;
        e.stopPropagation();
        e.preventDefault();
        // Press and release are both stopped but only the press closes, so the release cannot
        // close the next alert in the queue.
        if (e.type() == KeyEvent::KEY_DOWN) close();
    };
    layer->addListener(KeyEvent::KEY_DOWN, Callback::keyedEvent(this, &kBackKey, back));
    layer->addListener(KeyEvent::KEY_UP, Callback::keyedEvent(this, &kBackKey, back));
}

void StageAlert::drop() {
    if (!layer_) return;
    // layer_ is already empty when the removal runs, and the local pointer keeps the layer alive
    // through it.
    auto old = std::move(layer_);
    if (auto* p = old->parent()) p->removeChild(old.get());
}

void StageAlert::close() {
    if (!layer_) return;
    drop();
    if (!queue_.empty()) queue_.pop_front();
    present();
    // With another alert up, the focus stays there and focusBefore_ is kept for the last close.
    if (layer_) return;
    auto s = stage_.lock();
    auto before = focusBefore_.pin();
    focusBefore_ = {};
    auto* f = dynamic_cast<DisplayObject*>(before.get());
    if (!s) return;
    // Gives the focus back only if nothing on the stage holds it by now; if the earlier holder has
    // left the stage, the focus is cleared.
    if (DisplayObject* now = s->focus(); !now || now->stage() != s.get())
        s->setFocus(f && f->stage() == s.get() ? f : nullptr);
}

}  // namespace platform
