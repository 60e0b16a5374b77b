#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"

namespace platform {

class Container;
class Stage;

// An alert: a message, a title and buttons. Dismissing it does nothing.
// Code asks isSupported() first and goes on silently where there is none.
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

// Alerts drawn on the stage above everything else, one at a time (later ones
// wait their turn), while the loop goes on: frames, timers and the system
// clipboard keep running behind them. The application gives the look
// (setLook): a layer over the whole stage, in stage pixels, whose descendants
// named BUTTON_PREFIX + index ("alertButton0", ...) close it, and so does
// the back key, which (like every key) goes to the alert while it shows. Every alert is
// also written to the trace; without a look that is all it does.
class StageAlert : public Alert, public Object {
public:
    static constexpr const char* BUTTON_PREFIX = "alertButton";
    static constexpr const char* LAYER_NAME = "alert";

    struct Notice {
        std::string message;
        std::string title;
        std::vector<std::string> buttons;
    };
    using Look = std::function<std::shared_ptr<Container>(const Notice&, double stageWidth, double stageHeight)>;

    explicit StageAlert(const std::shared_ptr<Stage>& stage);
    ~StageAlert() override;

    // The look of every stage alert from now on (the one showing keeps its own).
    static void setLook(Look look);

    bool supported() const override { return true; }
    void show(const std::string& message, const std::string& title, const std::vector<std::string>& buttons) override;

    // The layer on the stage, or null.
    Container* showing() const;
    std::size_t waiting() const { return queue_.size(); }
    // Closes the alert on screen, as its button would; the next one shows.
    void close();

private:
    void present();
    void layOut();
    void take(Container* layer);
    void drop();

    std::weak_ptr<Stage> stage_;
    std::deque<Notice> queue_;  // the first one is on screen while layer_ is
    std::shared_ptr<Container> layer_;
    WeakRef focusBefore_;  // what had the keys before the first alert took them
};

}  // namespace platform
