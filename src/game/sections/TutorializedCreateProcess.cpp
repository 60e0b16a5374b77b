/*
 * Adds three chains of tutorial pages to the create section, one for each step of making a riddle.
 * Each step hook runs the base first, then start opens the chain whose number equals the saved
 * stage. The pages' callbacks lead from one step to the next until finish raises the stage and
 * returns the bubble. Going back to step 2 or leaving returns the bubble early without raising the
 * stage.
 */
#include "game/sections/TutorializedCreateProcess.h"

#include <climits>
#include <string>

#include "game/Copies.h"
#include "game/Data.h"
#include "game/InteractiveTutorial.h"
#include "game/frontend/SectionHost.h"
#include "game/utils/FileObject.h"
#include "game/utils/JsonValues.h"

namespace game {

using platform::Callback;

namespace {

FileObject* progress() { return Data::data ? Data::data->tutorialStatus.get() : nullptr; }

}  // namespace

// With no tutorial file the result is 3, which none of the chains asks for, so no tutorial runs.
int TutorializedCreateProcess::createStage() {
    auto* f = progress();
    // Anything but a whole number from 0 up reads as beyond the chains.
    return f ? static_cast<int>(json_values::readInteger(f->get("createProcess"), 3, 0, INT_MAX)) : 3;
}

void TutorializedCreateProcess::step1InPlace() {
    CreateProcess::step1InPlace();
    start(0, {"tutorialCreate_1", "tutorialCreate_2"}, &TutorializedCreateProcess::firstTutorialStep1);
}

void TutorializedCreateProcess::step2InPlace() {
    CreateProcess::step2InPlace();
    start(1, {"tutorialCreate_4", "tutorialCreate_5"}, &TutorializedCreateProcess::secondTutorialStep1);
}

void TutorializedCreateProcess::step3InPlace() {
    CreateProcess::step3InPlace();
    start(2, {"tutorialCreate_6"}, &TutorializedCreateProcess::thirdTutorialStep1);
}

// A chain cut off here has not reached finish, so it starts from its first page when step 3 comes
// into place again.
void TutorializedCreateProcess::showStep2fromStep3() {
    CreateProcess::showStep2fromStep3();
    giveBack();
}

void TutorializedCreateProcess::dispose() {
    giveBack();
    CreateProcess::dispose();
}

// The stage must match exactly: at stage 1, step 1 asks for 0 and gets nothing, while step 2 asks
// for 1 and opens its chain.
void TutorializedCreateProcess::start(int at, std::vector<const char*> keys, void (TutorializedCreateProcess::*next)()) {
    // Lent only while the section is on screen.
    if (!host() || createStage() != at) return;
    if (!tutorial) tutorial = host()->getTutorial(*this);
    show(std::move(keys), Callback(this, next));
}

// Without a bubble the chain stops here, and next is not passed on.
void TutorializedCreateProcess::show(std::vector<const char*> keys, Callback next) {
    if (!tutorial) return;
    std::vector<std::string> pages;
    for (const char* k : keys) pages.push_back(Copies::getCopy(k));
    tutorial->explain(std::move(pages), std::move(next));
}

// Finishing with 2 when the stage is already 2 writes nothing, but the event is still sent.
void TutorializedCreateProcess::finish(int stage, const char* event) {
    // The stage only ever rises.
    if (auto* f = progress(); f && stage > createStage()) f->set("createProcess", stage);
    giveBack();
    if (Data::data) Data::data->trackEvent(event);
}

// Does nothing when no bubble is held, so dispose can call it whether or not a chain is running.
void TutorializedCreateProcess::giveBack() {
    if (!tutorial) return;
    if (host()) host()->removeTutorial(*this);
    tutorial.reset();
}

void TutorializedCreateProcess::firstTutorialStep1() {
    show({"tutorialCreate_3"}, Callback(this, &TutorializedCreateProcess::firstTutorialStep2));
}

void TutorializedCreateProcess::firstTutorialStep2() { finish(1, "tutorial/Create step 1"); }

void TutorializedCreateProcess::secondTutorialStep1() { finish(2, "tutorial/Create step 2"); }

void TutorializedCreateProcess::thirdTutorialStep1() {
    show({"tutorialCreate_7"}, Callback(this, &TutorializedCreateProcess::thirdTutorialStep3));
}

void TutorializedCreateProcess::thirdTutorialStep3() { finish(3, "tutorial/Create step 3"); }

}  // namespace game
