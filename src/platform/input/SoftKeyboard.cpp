/*
 * Keeps a keyboard object for each stage and turns requests and reports into events, one per real
 * change. Inputs flip requested_ through requestShow() and requestHide(), while the host sets
 * visible_ and area_ through show() and hide(); neither side changes the other's state. State is
 * stored before the event is sent, so listeners read the new values.
 */
#include "platform/input/SoftKeyboard.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "platform/display/Stage.h"

namespace platform {

namespace {

struct KeyboardOfStage {
    WeakRef stage;
    // Held by pointer so that references given out by of() stay valid when the vector grows or
    // shifts.
    std::shared_ptr<SoftKeyboard> keyboard;
};

// One keyboard per live stage; a stage gone takes its keyboard with it at the next lookup.
std::vector<KeyboardOfStage>& registry() {
    static std::vector<KeyboardOfStage> entries;
    return entries;
}

bool finite(const Rect& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height);
}

}  // namespace

SoftKeyboard& SoftKeyboard::of(const Stage& stage) {
    auto& entries = registry();
    std::erase_if(entries, [](const KeyboardOfStage& e) { return e.stage.expired(); });
    for (auto& e : entries)
        if (e.stage.refersTo(&stage)) return *e.keyboard;
    entries.push_back({WeakRef(&stage), std::make_shared<SoftKeyboard>()});
    return *entries.back().keyboard;
}

void SoftKeyboard::requestShow() {
    if (requested_) return;
    requested_ = true;
    dispatchEvent(SHOW_REQUEST);
}

void SoftKeyboard::requestHide() {
    if (!requested_) return;
    requested_ = false;
    dispatchEvent(HIDE_REQUEST);
}

void SoftKeyboard::show(const Rect& area) {
    // Infinite or NaN values and negative widths hide the keyboard as well.
    if (!finite(area) || !(area.height > 0) || area.width < 0) {
        hide();
        return;
    }
    if (visible_ && area == area_) return;
    visible_ = true;
    area_ = area;
    dispatchEvent(ACTIVATE);
}

void SoftKeyboard::hide() {
    if (!visible_) return;
    visible_ = false;
    area_ = {};
    dispatchEvent(DEACTIVATE);
}

}  // namespace platform
