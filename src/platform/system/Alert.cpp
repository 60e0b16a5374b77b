/*
 * Passes a message to whichever Alert the slot currently holds. showAlert() first asks whether
 * dialogs are supported and returns false if not; otherwise it cleans the texts and calls show().
 */
#include "platform/system/Alert.h"

#include "platform/core/Utf8.h"
#include "platform/system/ServiceSlot.h"

namespace platform {

namespace {
ServiceSlot<Alert, AlertLog>& slot() {
    static ServiceSlot<Alert, AlertLog> s;
    return s;
}
}  // namespace

Alert& Alert::current() { return slot().current(); }

std::shared_ptr<Alert> Alert::install(std::shared_ptr<Alert> a) { return slot().install(std::move(a)); }

bool Alert::showAlert(const std::string& message, const std::string& title, const std::vector<std::string>& buttons) {
    auto& a = current();
    if (!a.supported()) return false;
    // Drops malformed UTF-8 and NUL characters from the message, the title and each label.
    auto clean = [](std::string_view s) { return utf8::repair(s, utf8::Malformed::Drop, utf8::Nul::Drop); };
    std::vector<std::string> labels;
    // Labels keep the order and number of the buttons, so positions still match the caller's list.
    for (auto& b : buttons) labels.push_back(clean(b));
    if (labels.empty()) labels.push_back("OK");  // a dialog nobody can close helps no one
    a.show(clean(message), clean(title), labels);
    return true;
}

}  // namespace platform
