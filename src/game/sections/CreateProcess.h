#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "game/frontend/LiquidComponent.h"
#include "game/utils/FlowStep.h"

namespace game {

class CreateStep1;
class CreateStep2;
class CreateStep3;

// The section where a riddle is made, in three steps that slide across the
// screen: answer and category, drawing, review and publish. It asks for the
// create header while the drawing step shows and reports each step shown.
// Every operation may be overridden; slide ends, delayed steps and handlers
// reach the overrides.
class CreateProcess : public LiquidComponent {
public:
    static constexpr const char* SHOW_CREATE = "showCreate";
    static constexpr const char* HIDE_CREATE = "hideCreate";
    static constexpr double SLIDE = 0.75;

    // Which step is current (none: the pause after restart).
    enum class Step { None, One, Two, Three };

    CreateProcess();
    ~CreateProcess() override;

    // --- placed in the artwork ---
    std::shared_ptr<CreateStep1> step1;
    std::shared_ptr<CreateStep2> step2;
    std::shared_ptr<CreateStep3> step3;
    platform::Point step1Pos;
    platform::Point step2Pos;
    platform::Point step3Pos;

    virtual void restart();
    virtual void init();
    virtual void showStep1();
    virtual void step1InPlace();
    virtual void showStep1fromStep2();
    virtual void toStep2();
    virtual void hideStep1();
    virtual void showStep2();
    virtual void step2InPlace();
    virtual void showStep2fromStep3();
    virtual void toStep3();
    virtual void hideStep2();
    virtual void showStep3();
    virtual void step3InPlace();
    virtual void removestep3();
    virtual void hideStep3();
    virtual void dispose();

    Step currentStep() const { return step_; }

private:
    // One pending step of the flow at a time: a new transition drops the old
    // one. A step cut off by leaving runs when the section is set up again.
    void later(double seconds, void (CreateProcess::*step)());
    void runPendingStep();
    void enterStep2();
    void slide(platform::DisplayObject* step, double x, double y, double seconds, void (CreateProcess::*done)());
    void listenStep1(bool on);
    void listenStep2(bool on);
    void listenStep3(bool on);
    double width() const;
    double height() const;

    Step step_ = Step::None;
    FlowStep<CreateProcess> flow_;
};

}  // namespace game
