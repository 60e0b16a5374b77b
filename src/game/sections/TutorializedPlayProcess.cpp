/*
 * Lays tutorials over the play section, steered by a stage and two flags in the tutorial file.
 * Stage 0 lasts until the first solve, 1 until the last page of the awards tour, 2 until the end
 * of the button tour, and 3 is done; the flags make the pages on the first miss and the first hint
 * show once. The hooks run the base operation first, then borrow the bubble with take. Each page
 * names the next step as its callback, and giveBack returns the bubble at the end of a chain or
 * when it is cut off.
 */
#include "game/sections/TutorializedPlayProcess.h"

#include <climits>
#include <cmath>

#include "game/Copies.h"
#include "game/Data.h"
#include "game/InteractiveTutorial.h"
#include "game/frontend/MultiLanguageButton.h"
#include "game/frontend/SectionHost.h"
#include "game/sections/play/DrawTolvo.h"
#include "game/sections/play/SolveBox.h"
#include "game/sections/play/Solved.h"
#include "game/utils/FileObject.h"
#include "game/utils/JsonValues.h"
#include "platform/text/TextField.h"
#include "platform/tween/Tweener.h"

namespace game {

using platform::Callback;
using platform::Event;
using platform::Prop;
using platform::Tweener;

namespace {

constexpr double DIMMED = 0.3;

FileObject* progress() { return Data::data ? Data::data->tutorialStatus.get() : nullptr; }

// Off and drawn faint.
void dim(MultiLanguageButton* b) {
    if (!b) return;
    b->disable();
    b->setAlpha(DIMMED);
}

void back(MultiLanguageButton* b) {
    if (b) b->enable();
}

bool showing(const platform::DisplayObject* o) { return o && o->visible(); }

}  // namespace

// hintTutorialStep0 may still be waiting on its delay; dropping it here keeps it from running on a
// destroyed section.
TutorializedPlayProcess::~TutorializedPlayProcess() { tweens().killDelayedCallsTo(this); }

// --- progress ---

int TutorializedPlayProcess::playStage() {
    // A missing file or an unreadable value gives stage 0. Without a file setPlayStage writes
    // nothing, so the stage then stays at 0.
    auto* f = progress();
    return f ? static_cast<int>(json_values::readInteger(f->get("playProcess"), 0, 0, INT_MAX)) : 0;
}

void TutorializedPlayProcess::setPlayStage(int stage) {
    // The stage only ever rises.
    if (auto* f = progress(); f && stage > playStage()) f->set("playProcess", stage);
}

// A flag that was not saved reads as false, so its pages are still due.
bool TutorializedPlayProcess::flag(const char* key) {
    auto* f = progress();
    return f && json_values::readBool(f->get(key), false);
}

void TutorializedPlayProcess::setFlag(const char* key) {
    if (auto* f = progress()) f->set(key, true);
}

void TutorializedPlayProcess::track(const char* name) {
    if (Data::data) Data::data->trackEvent(name);
}

// --- the bubble ---

bool TutorializedPlayProcess::take() {
    // A bubble already held is kept, so a chain that starts during another one takes over the same
    // bubble.
    if (!host()) return false;
    if (!tutorial) tutorial = host()->getTutorial(*this);
    return tutorial != nullptr;
}

// Does nothing when no bubble is held, so the hooks can call it without knowing whether a chain is
// running.
void TutorializedPlayProcess::giveBack() {
    if (!tutorial) return;
    if (host()) host()->removeTutorial(*this);
    tutorial.reset();
}

void TutorializedPlayProcess::show(std::vector<const char*> keys, Callback next, platform::DisplayObject* target,
                                   const std::string& event, int offx, int offy, double angle) {
    // A step that runs after the bubble went back shows nothing, which ends its chain.
    if (!tutorial) return;
    std::vector<std::string> pages;
    for (const char* k : keys) pages.push_back(Copies::getCopy(k));
    tutorial->explain(std::move(pages), std::move(next), target, event, offx, offy, angle);
}

// stage() is the display stage here, not the tutorial's: true only while the section is on display
// with a visible answer panel and an unsolved riddle.
bool TutorializedPlayProcess::answering() const {
    return stage() && solveBox && solveBox->visible() && !solveBox->resolved();
}

// Wanted for one replay only: explainGame removes the listener when it fires, and a solve, a pass
// or a ban removes it earlier.
void TutorializedPlayProcess::listenForReplay(bool on) {
    if (!drawTolvo) return;
    if (on)
        drawTolvo->addEventListener(Event::COMPLETE, this, &TutorializedPlayProcess::explainGame);
    else
        drawTolvo->removeEventListener(Event::COMPLETE, this, &TutorializedPlayProcess::explainGame);
}

// --- hooks ---

void TutorializedPlayProcess::init() {
    PlayProcess::init();
    // Filters stay out of the way before the first solve; showSolveBox asks for them again at
    // stage 2.
    if (playStage() == 0) dispatchEvent(HIDE_FILTERS);
}

void TutorializedPlayProcess::showSolveBox() {
    PlayProcess::showSolveBox();
    // Stages 1 and 3 add nothing here: 1 waits for the result panel, and 3 has finished both
    // tours.
    const int s = playStage();
    if (s == 0) {
        // Until the first solve only the answer counts; OK waits for the whole drawing.
        if (solveBox->bOk) {
            // OK is off but drawn at full strength, unlike the four buttons dimmed below.
            solveBox->bOk->disable();
            solveBox->bOk->setAlpha(1);
        }
        // These come back at different times: Hint at the first miss, Pass after the pages about
        // that miss, and all of them at a solve.
        for (auto* b : {solveBox->bShare, solveBox->bPass, solveBox->bReport, solveBox->bHint}) dim(b);
        listenForReplay(true);
    } else if (s == 2) {
        dispatchEvent(SHOW_FILTERS);
        if (!take()) return;
        show({"tutorialPlay2_1", "tutorialPlay2_2"}, Callback(this, &TutorializedPlayProcess::secondTutorialStep1));
    }
}

void TutorializedPlayProcess::explainGame() {
    listenForReplay(false);
    // OK comes back before the checks below, so the player can answer even when no page is shown.
    back(solveBox->bOk);
    // Only over the riddle it belongs to, and only before the first solve.
    if (playStage() != 0 || !answering() || !take()) return;
    show({"tutorialPlay1_1", "tutorialPlay1_2"}, Callback(this, &TutorializedPlayProcess::tutorialStep2));
}

void TutorializedPlayProcess::tutorialStep2() { giveBack(); }

void TutorializedPlayProcess::cardSolved() {
    // The base runs first, then whatever the tutorial had switched off comes back, also when the
    // solve arrives before the replay has ended.
    PlayProcess::cardSolved();
    listenForReplay(false);
    giveBack();
    for (auto* b : {solveBox->bShare, solveBox->bPass, solveBox->bReport}) back(b);
    solveBox->hintBack();
    if (playStage() == 0) {
        // Stage 1 is what solvedReady looks for, so the first solve leads into the awards tour on
        // the result panel.
        setPlayStage(1);
        track("tutorial/First solved");
    }
}

void TutorializedPlayProcess::cardPassed() {
    PlayProcess::cardPassed();
    listenForReplay(false);
}

void TutorializedPlayProcess::cardBanned() {
    PlayProcess::cardBanned();
    listenForReplay(false);
}

void TutorializedPlayProcess::nextFromSolved() {
    PlayProcess::nextFromSolved();
    // This is what closes the last page of the awards tour, which has no step after it.
    giveBack();
}

void TutorializedPlayProcess::dispose() {
    giveBack();
    PlayProcess::dispose();
}

// --- the awards tour ---

void TutorializedPlayProcess::solvedReady() {
    PlayProcess::solvedReady();
    // Only stage 1 opens the tour. If it is cut off before its last page the stage is still 1, and
    // the next result panel starts it from the beginning.
    if (playStage() != 1 || !showing(solved.get()) || !take()) return;
    show({"tutorialSolved_1"}, Callback(this, &TutorializedPlayProcess::solvedTutorialStep1));
}

void TutorializedPlayProcess::solvedTutorialStep1() {
    show({"tutorialSolved_2", "tutorialSolved_3"}, Callback(this, &TutorializedPlayProcess::solvedTutorialStep2),
         solved->cScore(), "", 10, -70);
}

void TutorializedPlayProcess::solvedTutorialStep2() {
    show({"tutorialSolved_4"}, Callback(this, &TutorializedPlayProcess::solvedTutorialStep3), solved->cBonus(), "", 10,
         -70);
}

void TutorializedPlayProcess::solvedTutorialStep3() {
    std::vector<const char*> pages = {"tutorialSolved_5"};
    // The extra page is added only while the first-hint pages have not been completed.
    if (!flag("someHint")) pages.push_back("tutorialSolved_6");
    // With Share hidden there is nothing to point at, so the tour goes straight to the page on
    // Report.
    auto next = showing(solved->bShare) ? &TutorializedPlayProcess::solvedTutorialStep4
                                        : &TutorializedPlayProcess::solvedTutorialStep5;
    show(pages, Callback(this, next), solved->hintBar(), "", 50, -50);
}

void TutorializedPlayProcess::solvedTutorialStep4() {
    show({"tutorialSolved_7"}, Callback(this, &TutorializedPlayProcess::solvedTutorialStep5), solved->bShare, "", -50,
         -55);
}

void TutorializedPlayProcess::solvedTutorialStep5() {
    show({"tutorialSolved_8"}, Callback(this, &TutorializedPlayProcess::solvedTutorialStep6), solved->bReport, "",
         onSmallScreen ? 20 : -50, -55);
}

void TutorializedPlayProcess::solvedTutorialStep6() {
    // Checked here as well as in show, because the lines below save progress. Without it a step
    // that ran after the bubble went back would mark the tour as done.
    if (!tutorial) return;
    // Saved as the last page appears, not when it closes, since that page has no callback to do
    // it.
    setPlayStage(2);
    // Waits for an event Next never sends: the page stays until Next takes the bubble away.
    show({"tutorialSolved_9"}, {}, solved->bNext, NEVER, -20, -75);
    track("tutorial/Awards screen");
}

// --- the button tour ---

void TutorializedPlayProcess::secondTutorialStep1() {
    // Skips the page on Share when that button is hidden, as the awards tour does.
    auto next = showing(solveBox->bShare) ? &TutorializedPlayProcess::secondTutorialStep2
                                          : &TutorializedPlayProcess::secondTutorialStep3;
    show({"tutorialPlay2_3", "tutorialPlay2_4"}, Callback(this, next), solveBox->bPass, "", -20, -75);
}

void TutorializedPlayProcess::secondTutorialStep2() {
    show({"tutorialPlay2_5"}, Callback(this, &TutorializedPlayProcess::secondTutorialStep3), solveBox->bShare, "", -50,
         -55);
}

void TutorializedPlayProcess::secondTutorialStep3() {
    show({"tutorialPlay2_6"}, Callback(this, &TutorializedPlayProcess::secondTutorialStep4), solveBox->bReport, "", -50,
         -55);
}

void TutorializedPlayProcess::secondTutorialStep4() {
    show({"tutorialPlay2_7"}, Callback(this, &TutorializedPlayProcess::secondTutorialStep5),
         host() ? host()->headerControl("f1") : nullptr, "", -50, 80);
}

void TutorializedPlayProcess::secondTutorialStep5() {
    show({"tutorialPlay2_8"}, Callback(this, &TutorializedPlayProcess::secondTutorialStep6),
         host() ? host()->headerControl("fSafe") : nullptr, "", -60, 70);
}

void TutorializedPlayProcess::secondTutorialStep6() {
    show({"tutorialPlay2_9"}, Callback(this, &TutorializedPlayProcess::secondTutorialStep7),
         host() ? host()->headerControl("headerDecoration") : nullptr, "", 140, 60);
}

void TutorializedPlayProcess::secondTutorialStep7() {
    show({"tutorialPlay2_10"}, Callback(this, &TutorializedPlayProcess::secondTutorialStep8));
}

void TutorializedPlayProcess::secondTutorialStep8() {
    // Stage 3 is saved only at the very end, so leaving halfway makes the tour start again with
    // the next answer panel.
    setPlayStage(3);
    giveBack();
    track("tutorial/Complete");
}

// --- the first miss ---

void TutorializedPlayProcess::moveBadge(double dy, double alpha, platform::Ease ease) {
    // Places the badge relative to OK, turning a position inside the panel into one outside it.
    // With the panel at 400, OK at 100, dy of -40 and a scale of 0.5, the badge goes to 400 + 60 *
    // 0.5 = 430. Tweens already running on the badge are stopped first, so they do not pull it
    // elsewhere.
    auto& badge = solveBox->matchBox;
    if (!badge || !solveBox->bOk) return;
    tweens().killTweensOf(badge.get());
    tweens().to(badge, 0.5,
                       {{Prop::Y, solveBox->y() + (solveBox->bOk->y() + dy) * solveBox->scaleY()}, {Prop::Alpha, alpha}},
                       {.ease = ease});
}

void TutorializedPlayProcess::cardFailed() {
    PlayProcess::cardFailed();
    // Before the first solve a miss brings Hint back, even when the pages on missing have been
    // shown already.
    if (playStage() == 0) solveBox->hintBack();
    if (flag("someFailed") || !answering() || !take()) return;
    // The badge stays up while the pages speak of it.
    moveBadge(-40, 1, platform::Ease::CubicOut);
    show({"tutorialFail_1", "tutorialFail_2"}, Callback(this, &TutorializedPlayProcess::failTutorialStep1));
}

void TutorializedPlayProcess::failTutorialStep1() {
    // The one page here with an angle, 45 degrees in radians; the others use the default.
    show({"tutorialFail_3"}, Callback(this, &TutorializedPlayProcess::failTutorialStep2), solveBox->matchBox.get(), "",
         -40, -105, M_PI / 4);
}

void TutorializedPlayProcess::failTutorialStep2() {
    // As in the awards tour, the check keeps a chain that lost its bubble from saving the flag and
    // sending the event.
    if (!tutorial) return;
    // The pages have finished with the badge, so it now fades out on its way to 20 above OK,
    // measured in the panel's scale.
    moveBadge(-20, 0, platform::Ease::CubicIn);
    // The wording depends on whether the player has already been through the hint pages.
    const char* page = flag("someHint") ? "tutorialFail_4b" : "tutorialFail_4a";
    // The wide answer panel of a small screen leaves no room to point at Hint.
    if (onSmallScreen && !solveBox->compact)
        show({page}, Callback(this, &TutorializedPlayProcess::failTutorialStep3));
    else
        show({page}, Callback(this, &TutorializedPlayProcess::failTutorialStep3), solveBox->bHint, "", 70, -100);
    // Set when the last page appears; a chain cut off earlier plays again at the next miss.
    setFlag("someFailed");
    track("tutorial/First fail");
}

void TutorializedPlayProcess::failTutorialStep3() {
    // Pass was dimmed when the answer panel opened at stage 0 and comes back once the pages are
    // read.
    back(solveBox->bPass);
    giveBack();
}

// --- the first hint ---

void TutorializedPlayProcess::showHintBox() {
    PlayProcess::showHintBox();
    if (flag("someHint")) return;
    // Dropping the earlier call leaves one pending start, however quickly the hint box is asked
    // for again.
    tweens().killDelayedCallsTo(this, &TutorializedPlayProcess::hintTutorialStep0);
    tweens().delayedCall(0.1, this, &TutorializedPlayProcess::hintTutorialStep0);
}

void TutorializedPlayProcess::hintTutorialStep0() {
    // Everything is checked again because the riddle may have been solved or left during the delay
    // of 0.1 seconds.
    if (flag("someHint") || !answering() || !take()) return;
    show({"tutorialHint_1", "tutorialHint_2"}, Callback(this, &TutorializedPlayProcess::hintTutorialStep1));
}

void TutorializedPlayProcess::hintTutorialStep1() {
    show({"tutorialHint_3"}, Callback(this, &TutorializedPlayProcess::hintTutorialStep2),
         host() ? host()->headerControl("cHintPoints") : nullptr, "", -10, 100);
}

void TutorializedPlayProcess::hintTutorialStep2() {
    // Saved only after the last page is done, so a solve or an exit in between leaves the pages
    // due at the next hint.
    setFlag("someHint");
    giveBack();
    track("tutorial/First hint");
}

}  // namespace game
