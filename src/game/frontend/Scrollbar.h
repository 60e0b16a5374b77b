#pragma once

#include <memory>

#include "platform/core/Scheduler.h"
#include "platform/display/MovieClip.h"

namespace platform {
class PointerEvent;
}

namespace game {

// A vertical scroller for a list seen through a mask: the thumb's share of the
// track is the visible share of the list; the thumb, a finger on the list and
// the wheel scroll it, and after each drag the thumb glides to the nearest
// whole item. Children `track` and `dragHandleMC` come from the artwork.
class Scrollbar : public platform::MovieClip {
public:
    static constexpr double GLIDE_SECONDS = 0.2;

    Scrollbar();
    ~Scrollbar() override;

    // Attaches to `target` (filled already), seen through `mask`, items `spacing` apart, `scrollH` visible.
    void init(const std::shared_ptr<platform::DisplayObject>& target, double scrollH, double spacing,
              const std::shared_ptr<platform::DisplayObject>& mask);

    void startScroll();
    void applyUp();
    void applyDown();
    void moveSliderTo(double fraction);
    void putSliderAt(double fraction);

    // State, as the last init set it.
    double top = 0;
    double bottom = 0;
    double range = 0;
    double oneItemDisplacement = 0;
    double wheelDisplacement = 0;
    double ctrl = 0;
    double ratio = 0;
    bool initiated = false;
    double yMouse = 0;

    platform::DisplayObject* track() const;
    platform::DisplayObject* dragHandleMC() const;

private:
    void dragScroll(platform::PointerEvent& e);
    void stopScroll();
    void moveScroll();
    void dragTarget(platform::PointerEvent& e);
    void stopTarget();
    void moveTarget();
    void onMouseWheelEvent(platform::PointerEvent& e);
    void initMouseWheel();
    void removeMouseWheel();
    void glide();
    // End a drag without gliding; false when there was none.
    bool releaseThumb();
    bool releaseList();
    void unhook();
    void setThumbY(double y);
    double clampThumb(double y) const;

    std::weak_ptr<platform::DisplayObject> target_;
    std::weak_ptr<platform::DisplayObject> mask_;
    platform::WeakRef wheelStage_;
    platform::WeakRef dragStage_;
    double grabOffset_ = 0;
    bool draggingThumb_ = false;
    bool draggingList_ = false;
    platform::Scheduler::TaskId listStep_ = 0;
};

}  // namespace game
