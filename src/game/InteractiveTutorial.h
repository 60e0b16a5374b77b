#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "game/frontend/LiquidComponent.h"
#include "platform/core/Callback.h"
#include "platform/core/Object.h"
#include "platform/tween/Tweener.h"

namespace platform {
class Sprite;
class TextField;
}  // namespace platform

namespace game {

// The one speech bubble of the tutorial, lent to the sections by the main
// class. explain() shows a list of pages; the bubble flies to the middle of
// the screen or 210 units back from a target it points at. In blocking mode
// a cover stops input to the rest of the screen and a tap on the bubble turns
// the page; in event mode (a target and an event name) the screen stays usable
// and the target's event turns it. After the last page the callback runs.
class InteractiveTutorial : public LiquidComponent {
public:
    // Visible characters on one line of a page.
    static constexpr int WRAP = 22;
    // How far the bubble stays back from the middle of its target.
    static constexpr double DISTANCE = 210;
    // How far the fingertip reaches past the edge of the target it points at.
    static constexpr double EDGE_TOUCH = 6;
    // Units kept free between the bubble and the screen's edges.
    static constexpr double SCREEN_MARGIN = 6;

    InteractiveTutorial();
    ~InteractiveTutorial() override;

    // --- placed children ---
    std::shared_ptr<platform::Sprite> background;
    std::shared_ptr<platform::Sprite> holder;
    platform::TextField* message = nullptr;
    std::shared_ptr<platform::Sprite> arrow;
    std::shared_ptr<platform::Sprite> cover;

    // --- the current step, kept after the bubble is given back ---
    std::vector<std::string> messages;
    platform::Callback callback;
    std::int32_t cnt = 0;
    std::int32_t offx = 0;
    std::int32_t offy = 0;
    double angle = std::numeric_limits<double>::quiet_NaN();
    std::string event;

    // One step of a chain; the first page shows 0.1 s later.
    void explain(std::vector<std::string> pages, platform::Callback done = {}, platform::DisplayObject* target = nullptr,
                 const std::string& eventName = "", std::int32_t offsetX = 0, std::int32_t offsetY = 0,
                 double fixedAngle = std::numeric_limits<double>::quiet_NaN());
    // Gives the bubble up: it shrinks away in 0.1 s and leaves the display.
    void disappear();
    // The bubble is wanted again: a shrink under way stops and it stays.
    void stay();
    // The section it was lent to has gone: it disappears and its step's callback never runs.
    void endLoan();

    // Direction from p1 to p2 in radians, -pi..pi.
    static double getAngleRadians(platform::Point p1, platform::Point p2);
    // A page's text with "<br>" before every word that would take a line past WRAP visible characters.
    static std::string wrap(const std::string& page);
    // Characters of a word that show: our markup tags are not counted.
    static int visibleLength(const std::string& word);

    void setScreenSize(int width, int height) override;

    // The control pointed at, while it exists.
    platform::DisplayObject* target() const;
    bool eventMode() const;
    bool coverUp() const;
    bool disappearing() const { return shrinking_; }

    // Runs one placement now (the delayed start and every resize do).
    void place();
    // Turns the page (a tap on the bubble, the target's event).
    void cOk();

private:
    void init();
    void delayedInit();
    void updateArrow();
    // Where the bubble's origin goes for it to lie whole on the screen, as near to `p` as it can.
    platform::Point keptOnScreen(platform::Point p) const;
    // Moves the bubble at rest to lie whole on the screen, its arrow's pivot kept.
    void keepWhole();
    void tutorialRemoved();
    void onRemoved();
    void showPage(const std::string& page);
    void listenToTarget(bool on);
    void takeCoverDown();

    platform::WeakRef target_;
    // The target and event that carry the advance listener, if any.
    platform::WeakRef listenedTarget_;
    std::string listenedEvent_;
    // Taps count only once the step's first page shows; its callback runs once.
    bool ready_ = false;
    bool called_ = false;
    bool shrinking_ = false;
    platform::Tweener::Id moveId_ = 0;
    platform::Tweener::Id shrinkId_ = 0;
};

}  // namespace game
