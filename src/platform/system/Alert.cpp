#include "platform/system/Alert.h"

#include "platform/system/Utf8.h"

namespace platform {

namespace {
std::shared_ptr<Alert>& slot() {
    static std::shared_ptr<Alert> s;
    return s;
}
}  // namespace

Alert& Alert::current() {
    auto& s = slot();
    if (!s) s = std::make_shared<AlertLog>();
    return *s;
}

std::shared_ptr<Alert> Alert::install(std::shared_ptr<Alert> a) {
    auto old = std::move(slot());
    slot() = a ? std::move(a) : std::make_shared<AlertLog>();
    return old;
}

bool Alert::showAlert(const std::string& message, const std::string& title, const std::vector<std::string>& buttons) {
    auto& a = current();
    if (!a.supported()) return false;
    std::vector<std::string> labels;
    for (auto& b : buttons) labels.push_back(validUtf8(b));
    if (labels.empty()) labels.push_back("OK");  // a dialog nobody can close helps no one
    a.show(validUtf8(message), validUtf8(title), labels);
    return true;
}

}  // namespace platform
