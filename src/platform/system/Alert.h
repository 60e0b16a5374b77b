#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform {

// The platform's native alert dialog: a message, a title and buttons.
// Dismissing it does nothing. Code asks isSupported() first and goes on
// silently where there is none.
class Alert {
public:
    virtual ~Alert() = default;
    virtual bool supported() const = 0;
    virtual void show(const std::string& message, const std::string& title, const std::vector<std::string>& buttons) = 0;

    static Alert& current();
    // Installs `a` (null: a fresh AlertLog); returns the previous one.
    static std::shared_ptr<Alert> install(std::shared_ptr<Alert> a);

    static bool isSupported() { return current().supported(); }
    // Shows an alert when the platform has them; false when it has none.
    static bool showAlert(const std::string& message, const std::string& title,
                          const std::vector<std::string>& buttons = {"OK"});
};

// Remembers the alerts instead of showing them (tests, no display).
class AlertLog : public Alert {
public:
    struct Shown {
        std::string message;
        std::string title;
        std::vector<std::string> buttons;
    };

    bool supported() const override { return supported_; }
    void setSupported(bool on) { supported_ = on; }
    void show(const std::string& message, const std::string& title, const std::vector<std::string>& buttons) override {
        shown_.push_back({message, title, buttons});
    }
    const std::vector<Shown>& shown() const { return shown_; }

private:
    bool supported_ = true;
    std::vector<Shown> shown_;
};

}  // namespace platform
