#pragma once

#include "platform/core/WorkScope.h"

namespace game {

// The one pending step of a section's flow. A new step overtakes the one
// before; a step whose call was dropped because the section left stays
// pending, so the section's next set-up can run it again.
template <class Owner>
class FlowStep {
public:
    using Step = void (Owner::*)();

    // Makes `step`, due in `seconds`, the pending one; its call is to be made in the scope returned.
    const platform::WorkScope& replace(Step step, double seconds) {
        scope_.renew();
        step_ = step;
        seconds_ = seconds;
        return scope_;
    }
    // Nothing pending any more (a newer move runs now).
    void cancel() {
        scope_.renew();
        step_ = nullptr;
    }
    // The pending step, no longer pending.
    Step take() {
        Step s = step_;
        step_ = nullptr;
        return s;
    }
    Step pending() const { return step_; }
    double seconds() const { return seconds_; }

private:
    platform::WorkScope scope_;
    Step step_ = nullptr;
    double seconds_ = 0;
};

}  // namespace game
