/*
 * Moves the player through three step components by sliding one out and the next one in. A
 * COMPLETE event from the shown step starts a transition, which clears step_, stops listening to
 * that step and sends it off screen. The next show method is then booked through later(), which
 * keeps it in flow_ until runPendingStep() fetches and runs it. The show methods set step_, place
 * the incoming step outside the screen, listen to it and slide it to the home position recorded in
 * the constructor. step_ and flow_ outlive a stay off the stage, and init() picks the flow up from
 * them.
 */
#include "game/sections/CreateProcess.h"

#include "game/Data.h"
#include "game/art/CreateArt.h"
#include "game/frontend/SectionHost.h"
#include "game/sections/create/CreateStep1.h"
#include "game/sections/create/CreateStep2.h"
#include "game/sections/create/CreateStep3.h"
#include "platform/tween/Tweener.h"

namespace game {

using platform::Callback;
using platform::DisplayObject;
using platform::Ease;
using platform::Event;
using platform::Prop;
using platform::Tweener;

namespace {

void track(const char* name) {
    if (Data::data) Data::data->trackEvent(name);
}

}  // namespace

CreateProcess::CreateProcess() {
    setName("createProcess");
    step1 = std::make_shared<CreateStep1>();
    step2 = std::make_shared<CreateStep2>();
    step3 = std::make_shared<CreateStep3>();
    const platform::Point homes[] = {art::create::STEP1_HOME, art::create::STEP2_HOME, art::create::STEP3_HOME};
    LiquidComponent* steps[] = {step1.get(), step2.get(), step3.get()};
    for (int i = 0; i < 3; ++i) {
        steps[i]->setPosition(homes[i].x, homes[i].y);
        addChild(steps[i]->sharedFromThis());
    }
    step2->setVisible(false);
    // The homes are recorded before any step moves, because every slide in ends at them and the
    // slides out are reckoned from them.
    step1Pos = {step1->x(), step1->y()};
    step2Pos = {step2->x(), step2->y()};
    step3Pos = {step3->x(), step3->y()};
    addEventListener(Event::ADDED_TO_STAGE, this, &CreateProcess::init);
    addEventListener(Event::REMOVED_FROM_STAGE, this, &CreateProcess::dispose);
    // Step 1 is booked from here on. Within a constructor this call runs CreateProcess's own
    // restart(), even where a subclass overrides it.
    restart();
}

CreateProcess::~CreateProcess() = default;

double CreateProcess::width() const { return host() ? host()->screenWidth() : currentWidth; }
double CreateProcess::height() const { return host() ? host()->screenHeight() : currentHeight; }

// The delayed call is aimed at runPendingStep() and not at the step itself, so what runs is
// whatever flow_ holds when the time is up.
void CreateProcess::later(double seconds, void (CreateProcess::*step)()) {
    tweens(flow_.replace(step, seconds)).delayedCall(seconds, Callback(this, &CreateProcess::runPendingStep));
}

void CreateProcess::runPendingStep() {
    if (auto step = flow_.take()) (this->*step)();
}

void CreateProcess::slide(DisplayObject* step, double x, double y, double seconds, void (CreateProcess::*done)()) {
    tweens().to(step, seconds, {{Prop::X, x}, {Prop::Y, y}},
                 {.ease = Ease::CubicInOut, .overwrite = true, .onComplete = Callback(this, done)});
}

void CreateProcess::listenStep1(bool on) {
    if (on)
        step1->addEventListener(Event::COMPLETE, this, &CreateProcess::toStep2);
    else
        step1->removeEventListener(Event::COMPLETE, this, &CreateProcess::toStep2);
}

void CreateProcess::listenStep2(bool on) {
    if (on)
        step2->addEventListener(Event::COMPLETE, this, &CreateProcess::toStep3);
    else
        step2->removeEventListener(Event::COMPLETE, this, &CreateProcess::toStep3);
}

void CreateProcess::listenStep3(bool on) {
    if (on) {
        step3->addEventListener(Event::COMPLETE, this, &CreateProcess::removestep3);
        step3->addEventListener(CreateStep3::CANCEL_PUBLISH, this, &CreateProcess::showStep2fromStep3);
    } else {
        step3->removeEventListener(Event::COMPLETE, this, &CreateProcess::removestep3);
        step3->removeEventListener(CreateStep3::CANCEL_PUBLISH, this, &CreateProcess::showStep2fromStep3);
    }
}

// Ends any state of the flow with all steps hidden and unheard, then books step 1 for 0.75 s
// later. The tweens are killed first, so that no old slide goes on moving a hidden step.
void CreateProcess::restart() {
    step_ = Step::None;
    for (DisplayObject* s : {static_cast<DisplayObject*>(step1.get()), static_cast<DisplayObject*>(step2.get()),
                             static_cast<DisplayObject*>(step3.get())}) {
        tweens().killTweensOf(s);
        s->setVisible(false);
    }
    listenStep1(false);
    listenStep2(false);
    listenStep3(false);
    later(SLIDE, &CreateProcess::showStep1);
}

// Runs each time the section comes onto the stage. A pending step is booked again with the delay
// flow_ holds for it. With nothing pending and step 2 showing, SHOW_CREATE is sent again, since
// showStep2() does not run a second time on return.
void CreateProcess::init() {
    for (LiquidComponent* s : {static_cast<LiquidComponent*>(step1.get()), static_cast<LiquidComponent*>(step2.get()),
                               static_cast<LiquidComponent*>(step3.get())})
        s->setHost(host());
    // A move between steps cut off when the section left ends now it is back.
    if (flow_.pending())
        later(flow_.seconds(), flow_.pending());
    else if (step_ == Step::Two && step2->visible())
        dispatchEvent(SHOW_CREATE);
}

void CreateProcess::showStep1() {
    step_ = Step::One;
    step1->init();
    // Starts beyond the right edge, with x counted from the middle of the screen. On a screen 1000
    // wide, a step 400 wide starts at 500 + 200 + 100 = 800, and toStep2() later sends it out to
    // -500 - 200 = -700.
    step1->setPosition(width() / 2 + step1->width() / 2 + 100, step1Pos.y);
    step1->setVisible(true);
    listenStep1(true);
    slide(step1.get(), step1Pos.x, step1Pos.y, SLIDE, &CreateProcess::step1InPlace);
    track("Create/Step1");
}

void CreateProcess::step1InPlace() {}

void CreateProcess::showStep1fromStep2() {
    // The change button acts only on the drawing step.
    if (step_ != Step::Two) return;
    dispatchEvent(HIDE_CREATE);
    listenStep2(false);
    slide(step2.get(), -width() / 2 - step2->width() / 2, step2Pos.y, SLIDE, &CreateProcess::hideStep2);
    // showStep1() is called directly here and not through later(), so a step still held by flow_
    // has to be dropped by hand.
    flow_.cancel();
    showStep1();
}

void CreateProcess::toStep2() {
    step_ = Step::None;
    listenStep1(false);
    slide(step1.get(), -width() / 2 - step1->width() / 2, step1Pos.y, SLIDE, &CreateProcess::hideStep1);
    later(SLIDE, &CreateProcess::enterStep2);
}

// Only the way from step 1 sets step 2 up. The way back from step 3 books showStep2() alone, so
// step2->init() is not called then.
void CreateProcess::enterStep2() {
    showStep2();
    step2->init();
}

void CreateProcess::hideStep1() { step1->setVisible(false); }

void CreateProcess::showStep2() {
    step_ = Step::Two;
    dispatchEvent(SHOW_CREATE);
    step2->setPosition(width() / 2 + step2->width() / 2, step2Pos.y);
    step2->setVisible(true);
    listenStep2(true);
    slide(step2.get(), step2Pos.x, step2Pos.y, SLIDE, &CreateProcess::step2InPlace);
    track("Create/Step2");
}

void CreateProcess::step2InPlace() { step2->inPlace(); }

void CreateProcess::showStep2fromStep3() {
    step_ = Step::None;
    listenStep3(false);
    slide(step3.get(), step3Pos.x, step3Pos.y + height() + 100, 0.5, &CreateProcess::hideStep3);
    // Booked 0.1 s before the 0.5 s slide of step 3 ends, so the two movements overlap.
    later(0.4, &CreateProcess::showStep2);
}

void CreateProcess::toStep3() {
    step_ = Step::None;
    dispatchEvent(HIDE_CREATE);
    listenStep2(false);
    listenStep3(false);
    slide(step2.get(), -width() / 2 - step2->width() / 2, step2Pos.y, 0.6, &CreateProcess::hideStep2);
    later(0.6, &CreateProcess::showStep3);
}

void CreateProcess::hideStep2() { step2->setVisible(false); }

// Step 3 comes up from below. It starts at step 2's home x and ends at its own, so it also moves
// sideways if the two homes differ.
void CreateProcess::showStep3() {
    step_ = Step::Three;
    step3->init();
    step3->setPosition(step2Pos.x, step2Pos.y + height() + 100);
    step3->setVisible(true);
    listenStep3(true);
    slide(step3.get(), step3Pos.x, step3Pos.y, SLIDE, &CreateProcess::step3InPlace);
    track("Create/Step3");
}

void CreateProcess::step3InPlace() {}

// Step 3's COMPLETE leads round to step 1 again. HIDE_CREATE is not sent here, as toStep3() has
// already sent it.
void CreateProcess::removestep3() {
    step_ = Step::None;
    step1->init();
    listenStep3(false);
    slide(step3.get(), step3Pos.x, step3Pos.y + height() + 100, SLIDE, &CreateProcess::hideStep3);
    later(SLIDE, &CreateProcess::showStep1);
}

void CreateProcess::hideStep3() { step3->setVisible(false); }

// Leaving the stage changes nothing here: the step listeners and step_ stay as they are for init()
// to go on from.
void CreateProcess::dispose() {}

}  // namespace game
