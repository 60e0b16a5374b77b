/*
 * Follows the shell as it moves between sections: the timing of slides, the history behind going
 * back, the back key, the language screen and the layers above the sections. A change sends the
 * old section down and out for 0.6 s, then brings the new one up for 1 s, so waits of 1700 ms or
 * more let it finish. Section states run from Entering to Current, then Leaving and Gone, and
 * decide whose requests the shell obeys. Many tests interrupt a slide with a resize or another
 * change, then check that work tied to its end runs once or not at all.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "ShellFixture.h"
#include "game/Copies.h"
#include "game/InteractiveTutorial.h"
#include "game/frontend/UnmaskedHeight.h"
#include "game/frontend/Background.h"
#include "game/frontend/TolvoBG.h"
#include "game/header/Header.h"
#include "game/sections/MainMenu.h"
#include "game/sections/Stats.h"
#include "game/sections/play/SolveBox.h"
#include "game/sections/CreateProcess.h"
#include "game/sections/create/CreateStep1.h"
#include "game/sections/create/HeaderCreate.h"
#include "game/frontend/CustomComboBox.h"
#include "platform/text/TextField.h"
#include "game/sections/PlayProcess.h"
#include "game/sections/MyTolvo.h"
#include "riddle/RemoteMethods.h"
#include "game/sections/Trophies.h"
#include "game/sections/play/Filters.h"
#include "game/sections/play/SolveBox.h"
#include "game/sections/play/Solved.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/input/KeyEvent.h"
#include "platform/input/SoftKeyboard.h"
#include "platform/sound/SoundMixer.h"
#include "platform/system/Alert.h"
#include "platform/system/AppLifecycle.h"
#include "platform/text/TextField.h"

using namespace testing_support;
using game::Data;
using game::Tolvo;
using History = std::vector<std::string>;

namespace {

class ShellNavigationTest : public ShellFixture {
protected:
    // The back key is a platform-wide setting, switched on for each test because several of them
    // press it.
    void SetUp() override {
        ShellFixture::SetUp();
        platform::Capabilities::setHasBackKey(true);
    }
    // A section that has slid out is taken off its parent, so this tells whether it is still shown
    // or moving.
    bool inHolder(const game::LiquidComponent* s) const { return s->parent() == main->contentsHolder.get(); }
    // Compared exactly on purpose: a finished or cut-short slide must land on the centre itself,
    // not merely near it.
    bool atCentre(const game::LiquidComponent* s) const {
        return s->x() == main->centerX && s->y() == main->centerY;
    }
};

TEST_F(ShellNavigationTest, ChoosingALanguageBringsHeaderAndMainMenu) {
    startToLanguageScreen();
    ASSERT_TRUE(host->tap(*languageButton(1)));
    EXPECT_EQ(Data::data->lan, 1);
    // At 440 ms the language screen is gone but no section is current yet. The menu is put during
    // the 900 ms that follow.
    advance(400 + 40);  // the fade, then "languageSelected"
    EXPECT_EQ(main->selectLanguage->parent(), nullptr);
    EXPECT_EQ(eventCount("LanguageSelected_ESPAÑOL"), 1);
    EXPECT_EQ(main->currSection, "");
    advance(900);
    EXPECT_EQ(main->currSection, "mainMenu");
    EXPECT_EQ(main->header->parent(), main->headerHolder.get());
    EXPECT_TRUE(main->history.empty()) << "nothing was left";
    EXPECT_EQ(eventCount("section/mainMenu"), 1);
    // Long enough for the 0.6 s wait and the 1 s slide.
    advance(1700);
    EXPECT_TRUE(atCentre(main->mainMenu.get()));
    EXPECT_EQ(main->header->y(), 0);
    // The extra bars wait out of view, above the header's edge.
    EXPECT_LT(main->headerFilters->y(), 0);
    EXPECT_LT(main->headerCreate->y(), 0);
}

// The logo belongs to the background, not to the menu, so it has to be switched on every section
// change.
TEST_F(ShellNavigationTest, TheStudioLogoShowsOnlyBesideTheMainMenu) {
    enterGame();
    auto* logo = main->backgroundClip->getChildByName("logo");
    ASSERT_NE(logo, nullptr);
    EXPECT_TRUE(logo->visible());
    for (const char* name : {"stats", "playProcess", "trophies", "createProcess", "info"}) {
        main->putSection(name);
        advance(2200);
        EXPECT_FALSE(logo->visible()) << name;
    }
    main->putSection("mainMenu");
    advance(2200);
    EXPECT_TRUE(logo->visible());
}

// Each check sits just before or just after a boundary: 580 and 640 ms around the end of the
// slide-out, 1640 ms after the end of the slide-in.
TEST_F(ShellNavigationTest, SlideTimings) {
    enterGame();
    auto* menu = main->mainMenu.get();
    // Despite the variable's name this is the myTolvo section.
    auto* play = main->myTolvo.get();
    // With a riddle of its own the screen starts loading it once it has slid in.
    Data::data->addCreatedTolvo(7);
    auto loads = [&] { return conn->callsTo(riddle::RemoteMethods::GET_MY_TOLVOS).size(); };
    ASSERT_TRUE(menu->tim->running());
    // Later times are counted from this moment, so rounding to whole frames does not add up from
    // one check to the next.
    const double t0 = now();
    main->putSection("myTolvo");
    EXPECT_TRUE(inHolder(play));
    EXPECT_FALSE(menu->mouseChildren()) << "the outgoing section takes no taps at once";
    EXPECT_FALSE(menu->tim->running()) << "the outgoing menu's step before its slide stops its hand";
    const double startY = play->y();

    advanceTo(t0 + 580);
    EXPECT_TRUE(inHolder(menu));
    EXPECT_EQ(play->y(), startY) << "the incoming section waits 0.6 s";
    advanceTo(t0 + 640);
    EXPECT_FALSE(inHolder(menu)) << "the outgoing slide ends at 0.6 s";
    EXPECT_LT(play->y(), startY);
    // The section is already moving but must not load yet. The call appears only after the slide
    // has ended.
    EXPECT_EQ(loads(), 0u);
    advanceTo(t0 + 1640);
    EXPECT_TRUE(atCentre(play));
    EXPECT_EQ(loads(), 1u);
    // Bitmap caching serves the slide only and must be off once the section stands still.
    EXPECT_FALSE(play->cacheAsBitmap());

    // `now` shortens the slide-out to 0.15 s in all.
    const double t1 = now();
    main->putSection("stats", true);
    // The checks at 130 and 190 ms bracket the shortened 150 ms.
    advanceTo(t1 + 130);
    EXPECT_TRUE(inHolder(play));
    advanceTo(t1 + 190);
    EXPECT_FALSE(inHolder(play));
}

// Up from below and down again in a straight line, never past either end.
TEST_F(ShellNavigationTest, SlidesGoStraightUpAndDown) {
    enterGame();
    auto* menu = main->mainMenu.get();
    auto* play = main->createProcess.get();
    main->putSection("createProcess");
    // Both positions are taken before the first frame, so a jump at the very start is caught as
    // well.
    double lastIn = play->y(), lastOut = menu->y();
    // Sixty frames must outlast both slides, because the incoming section is expected at the
    // centre afterwards.
    for (int f = 0; f < 60; ++f) {
        host->runFrames(1);
        EXPECT_NEAR(play->x(), main->centerX, 1e-6);
        EXPECT_LE(play->y(), lastIn);
        EXPECT_GE(play->y(), main->centerY);
        lastIn = play->y();
        // The outgoing menu is measured only while it has a parent. Once removed, its position no
        // longer matters.
        if (menu->parent()) {
            EXPECT_NEAR(menu->x(), main->centerX, 1e-6);
            EXPECT_GE(menu->y(), lastOut);
            EXPECT_LE(menu->y(), main->centerY + main->offY);
            lastOut = menu->y();
        }
    }
    EXPECT_TRUE(atCentre(play));
}

// A change that had started would leave a history entry, an analytics event or a section cached
// for its slide, so all three are checked.
TEST_F(ShellNavigationTest, PuttingTheCurrentSectionDoesNothing) {
    enterGame();
    int events = static_cast<int>(analytics->eventNames().size());
    main->putSection("mainMenu");
    EXPECT_TRUE(main->history.empty());
    EXPECT_EQ(static_cast<int>(analytics->eventNames().size()), events);
    EXPECT_FALSE(main->mainMenu->cacheAsBitmap());
}

TEST_F(ShellNavigationTest, UnknownSectionNameIsIgnored) {
    enterGame();
    main->putSection("noSuchScreen");
    EXPECT_EQ(main->currSection, "mainMenu");
    EXPECT_TRUE(inHolder(main->mainMenu.get()));
}

// Leaving a section records its name. One step back takes two names off the list: from mainMenu,
// myTolvo, createProcess it leads to createProcess and leaves only mainMenu, so the next step back
// passes over myTolvo.
TEST_F(ShellNavigationTest, HistoryScenarios) {
    enterGame();
    go("myTolvo");
    go("createProcess");
    go("stats");
    EXPECT_EQ(main->history, (History{"mainMenu", "myTolvo", "createProcess"}));
    main->backToLastSection();
    advance(1700);
    EXPECT_EQ(main->currSection, "createProcess");
    EXPECT_EQ(main->history, (History{"mainMenu"}));
    main->backToLastSection();
    advance(1700);
    EXPECT_EQ(main->currSection, "mainMenu");
    EXPECT_TRUE(main->history.empty());
    // Going back with nothing recorded leads home.
    go("info");
    main->backToLastSection();
    advance(1700);
    EXPECT_EQ(main->currSection, "mainMenu");
}

// The history is mainMenu, myTolvo when the button is tapped. Going back once leads to myTolvo and
// empties the list; a second step would have ended on the main menu instead.
TEST_F(ShellNavigationTest, CloseButtonGoesBackOnce) {
    enterGame();
    go("myTolvo");
    go("trophies");
    auto* close = main->trophies->getChildByName("bClose");
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(host->tap(*close));
    EXPECT_FALSE(host->tap(*close));  // a second quick tap finds the screen deaf
    advance(1700);
    EXPECT_EQ(main->currSection, "myTolvo");
    EXPECT_EQ(main->history, (History{}));
}

// back() returns false when the game has used the key and true when the platform's own action may
// run.
TEST_F(ShellNavigationTest, BackKey) {
    enterGame();
    go("playProcess");
    EXPECT_FALSE(host->back()) << "consumed: the platform's own action does not run";
    advance(1700);
    EXPECT_EQ(main->currSection, "mainMenu");
    EXPECT_TRUE(main->history.empty());
    EXPECT_FALSE(platform::AppLifecycle::main().quitRequested());
    host->back();
    EXPECT_TRUE(platform::AppLifecycle::main().quitRequested()) << "the back key quits from the main menu";
}

TEST_F(ShellNavigationTest, BackKeyWithSoftKeyboardIsLeftToThePlatform) {
    enterGame();
    go("stats");
    platform::SoftKeyboard::of(host->stage()).show({0, 500, 1280, 300});
    // True means the game left the key alone, so the platform can close the keyboard. The section
    // must not change either.
    EXPECT_TRUE(host->back());
    advance(1700);
    EXPECT_EQ(main->currSection, "stats");
}

TEST_F(ShellNavigationTest, BackKeyWithNoSectionQuitsOnlyFromTheLanguageScreen) {
    enterGame();
    // This clears the current section at once, while the language screen comes in only later. In
    // between, the key is consumed without effect.
    main->goToLanguageScreen();
    // The language screen is not in yet: nothing happens, and nothing goes back behind it.
    EXPECT_FALSE(host->back());
    EXPECT_FALSE(platform::AppLifecycle::main().quitRequested());
    EXPECT_EQ(main->currSection, "");
    // By now the language screen has come in, so the same key press asks to quit.
    advance(2100);
    EXPECT_FALSE(host->back());
    EXPECT_TRUE(platform::AppLifecycle::main().quitRequested());
}

// An alert on the stage takes the back key: it closes, and the screen under it stays.
TEST_F(ShellNavigationTest, BackKeyClosesAnAlertAndNothingUnderIt) {
    enterGame();
    go("stats");
    // This alert is drawn on the game's own stage, so it competes with the sections for the back
    // key.
    auto alert = std::make_shared<platform::StageAlert>(host->stagePtr());
    platform::Alert::install(alert);
    platform::Alert::showAlert("Copied.", "Tolvo!");
    ASSERT_NE(alert->showing(), nullptr);
    EXPECT_FALSE(host->back());
    // As long as a section change would take, so one started under the alert would be seen.
    advance(1700);
    EXPECT_EQ(alert->showing(), nullptr);
    EXPECT_EQ(main->currSection, "stats");
    EXPECT_FALSE(platform::AppLifecycle::main().quitRequested());
    // Then the key goes back a screen again.
    EXPECT_FALSE(host->back());
    advance(1700);
    EXPECT_EQ(main->currSection, "mainMenu");
    // The installed alert is global and was made for this stage, so it must not stay behind for
    // later tests.
    platform::Alert::install(nullptr);
}

// The key is not consumed until a language has been chosen, unlike on a later return to the
// language screen, where the game itself asks to quit.
TEST_F(ShellNavigationTest, BackKeyBeforeTheFirstChoiceIsThePlatforms) {
    startToLanguageScreen();
    EXPECT_TRUE(host->back());
}

// A resize puts a section that is sliding in straight to its place. The work at the slide's end
// then runs on a later frame, exactly once.
TEST_F(ShellNavigationTest, ResizeDuringSlideInCompletesIt) {
    enterGame();
    auto* play = main->myTolvo.get();
    Data::data->addCreatedTolvo(7);
    auto loads = [&] { return conn->callsTo(riddle::RemoteMethods::GET_MY_TOLVOS).size(); };
    main->putSection("myTolvo");
    // The 0.6 s wait plus 0.3 s of the movement.
    advance(900);  // moving
    host->resize(800, 1280);
    EXPECT_TRUE(atCentre(play));
    // The centre is in layout units, not pixels: half of 800 is 400, and three quarters of that is
    // 300. The height gives 480 from 640 in the same way.
    EXPECT_EQ(main->centerX, 300);
    EXPECT_EQ(main->centerY, 480);
    EXPECT_EQ(loads(), 0u) << "not inside the resize: every layout of it comes first";
    advance(40);
    EXPECT_EQ(loads(), 1u);
    EXPECT_FALSE(play->cacheAsBitmap());
    // Goes past the moment when the original slide would have ended, to show that its own end does
    // not load a second time.
    advance(2000);
    EXPECT_EQ(loads(), 1u) << "once only";
    EXPECT_TRUE(atCentre(play));

    // Also during the wait before it moves: the menu starts its hand timer.
    main->putSection("mainMenu");
    // Still inside the 0.6 s wait, so the menu has not begun to move.
    advance(300);
    host->resize(1280, 800);
    EXPECT_TRUE(atCentre(main->mainMenu.get()));
    advance(40);
    EXPECT_TRUE(main->mainMenu->tim->running());

    // Sent out again before that end runs: it never comes (the menu's would start its hand timer).
    go("stats");
    main->putSection("mainMenu");
    advance(700);
    // The resize leaves the slide's end due on a later frame, and the next change comes before any
    // frame runs. That pending end must be dropped with the slide.
    host->resize(800, 1280);
    main->putSection("stats");
    advance(2000);
    EXPECT_FALSE(main->mainMenu->tim->running());
    EXPECT_FALSE(inHolder(main->mainMenu.get()));
}

TEST_F(ShellNavigationTest, SectionPutAgainWhileSlidingOutIsNeverRemoved) {
    enterGame();
    auto* menu = main->mainMenu.get();
    Data::data->addCreatedTolvo(7);
    main->putSection("myTolvo");
    // At 300 ms the menu is halfway through its slide-out and myTolvo is still waiting to move.
    // The second change has to cancel both.
    advance(300);
    main->putSection("mainMenu");
    // Well past the 600 ms mark, when the first slide-out would have removed the menu.
    advance(2000);
    EXPECT_TRUE(inHolder(menu));
    EXPECT_TRUE(atCentre(menu));
    EXPECT_FALSE(inHolder(main->myTolvo.get()));
    EXPECT_TRUE(conn->callsTo(riddle::RemoteMethods::GET_MY_TOLVOS).empty()) << "its slide-in was cut short by its slide-out";
}

TEST_F(ShellNavigationTest, ExtraBarsComeWhenAskedAndGoOnEveryChange) {
    enterGame();
    go("playProcess");
    EXPECT_DOUBLE_EQ(main->headerFilters->y(), 48);
    // Both bars share this one mask, so giving it to one bar takes it from the other.
    EXPECT_EQ(main->headerFilters->mask(), main->extraHeadersMask);
    go("createProcess");
    EXPECT_LT(main->headerFilters->y(), 0);
    EXPECT_LT(main->headerCreate->y(), 0) << "the create header comes with the drawing step only";
    // Through the first step to the drawing step.
    auto& step1 = *main->createProcess->step1;
    // The index is set from code, so the test sends CHANGE itself to let the step react. The
    // category goes first, then the subcategory.
    step1.categoryCombo->setSelectedIndex(0);
    step1.categoryCombo->dispatchEvent(game::CustomComboBox::CHANGE);
    step1.subcategoryCombo->setSelectedIndex(0);
    step1.subcategoryCombo->dispatchEvent(game::CustomComboBox::CHANGE);
    step1.inputBox->setText("cat");
    // The text is also set from code, so the check behind the draw button is run by hand before
    // the tap.
    step1.checkVisible();
    ASSERT_TRUE(host->tap(*step1.bDraw));
    advance(1900);
    EXPECT_DOUBLE_EQ(main->headerCreate->y(), 52);
    EXPECT_EQ(main->headerCreate->mask(), main->extraHeadersMask);
    EXPECT_EQ(main->headerFilters->mask(), nullptr) << "one band masks the bar shown last";
    // The create header's change button.
    main->headerCreate->dispatchEvent(game::HeaderCreate::RESET_CREATE);
    EXPECT_EQ(main->createProcess->currentStep(), game::CreateProcess::Step::One);
    // Going back to step one inside the same section must hide the bar too, not just a change of
    // section.
    advance(1100);
    EXPECT_LT(main->headerCreate->y(), 0);
    // Passes through createProcess without drawing, so the create bar has no reason to come down.
    go("playProcess");
    go("createProcess");
    go("stats");
    EXPECT_LT(main->headerCreate->y(), 0);
}

// A section's events can still arrive while it slides out or after it has gone. The shell must go
// by the section's state, not just by who sent the event.
TEST_F(ShellNavigationTest, OnlyTheSectionOnScreenMovesTheBars) {
    enterGame();
    go("playProcess");
    main->putSection("mainMenu");
    // The states change within the call itself, before a single frame has run.
    EXPECT_EQ(main->sectionState(*main->playProcess), game::SectionState::Leaving);
    EXPECT_EQ(main->sectionState(*main->mainMenu), game::SectionState::Entering);
    // Asked by the leaving section, and by it once gone: the bars stay away.
    main->playProcess->dispatchEvent("showFilters");
    main->playProcess->dispatchEvent("showCreate");
    advance(2000);
    EXPECT_EQ(main->sectionState(*main->playProcess), game::SectionState::Gone);
    EXPECT_EQ(main->sectionState(*main->mainMenu), game::SectionState::Current);
    main->playProcess->dispatchEvent("showFilters");
    advance(2000);
    EXPECT_LT(main->headerFilters->y(), 0);
    EXPECT_LT(main->headerCreate->y(), 0);
    EXPECT_FALSE(main->playProcess->hasEventListener("showFilters")) << "its listeners go with it";

    // The create bar's Change acts on the create section only while it is on screen.
    go("createProcess");
    auto& create = *main->createProcess;
    ASSERT_EQ(create.currentStep(), game::CreateProcess::Step::One);
    // Jumps straight to the drawing step, skipping the form, since only the step number matters
    // here.
    create.toStep2();
    advance(1900);
    ASSERT_EQ(create.currentStep(), game::CreateProcess::Step::Two);
    go("stats");
    // The section is gone but still remembers step two. Obeying the bar would reset it to step
    // one.
    main->headerCreate->dispatchEvent(game::HeaderCreate::RESET_CREATE);
    EXPECT_EQ(create.currentStep(), game::CreateProcess::Step::Two);
}

TEST_F(ShellNavigationTest, ASectionPutBackWhileLeavingComesInAfresh) {
    enterGame();
    go("stats");
    auto& stats = *main->stats;
    // The listeners share ownership of the counters, because they stay on the section, which
    // outlives this function's locals.
    auto added = std::make_shared<int>(0), removed = std::make_shared<int>(0);
    stats.addListener(platform::Event::ADDED_TO_STAGE, platform::Callback::keyed(&stats, &stats, [added] { ++*added; }));
    stats.addListener(platform::Event::REMOVED_FROM_STAGE,
                      platform::Callback::keyed(&stats, &stats, [removed] { ++*removed; }));
    // Four moments within the 600 ms slide-out, from the very start to just before the section
    // would be removed.
    for (double at : {0.0, 100.0, 400.0, 590.0}) {
        SCOPED_TRACE(at);
        *added = *removed = 0;
        main->putSection("mainMenu");
        advance(at);
        ASSERT_EQ(main->sectionState(stats), game::SectionState::Leaving);
        main->putSection("stats");
        // Checked before any time passes: putting the section back takes it off and adds it again
        // within the same call, so each counter reads exactly 1.
        EXPECT_EQ(*removed, 1) << "it left at once";
        EXPECT_EQ(*added, 1) << "and its set-up ran again";
        EXPECT_EQ(main->sectionState(stats), game::SectionState::Entering);
        EXPECT_FALSE(stats.mouseChildren()) << "deaf until its slide-in ends";
        advance(1700);
        EXPECT_EQ(main->sectionState(stats), game::SectionState::Current);
        EXPECT_TRUE(stats.mouseChildren());
        EXPECT_TRUE(atCentre(&stats));
        // The menu that was coming in has left as well, and the section has not been added twice.
        EXPECT_EQ(main->contentsHolder->numChildren(), 1);
    }
}

// The flow has to pause when the player leaves between the riddle's arrival and its answer panel,
// then go on from there on return.
TEST_F(ShellNavigationTest, APlayStepCutOffByLeavingRunsWhenThePlayerComesBack) {
    enterGame();
    auto& play = *main->playProcess;
    auto* loading = play.getChildByName("loadingTolvo");
    ASSERT_NE(loading, nullptr);
    main->putSection("playProcess");
    // The riddle is in and its answer panel is due (1 s after it came): the player leaves.
    advance(800);
    ASSERT_FALSE(play.solveBox->visible());
    main->putSection("mainMenu");
    advance(2000);
    ASSERT_EQ(main->sectionState(play), game::SectionState::Gone);
    ASSERT_FALSE(play.solveBox->visible()) << "nothing of the flow ran while it was away";
    ASSERT_FALSE(loading->visible());
    // Remembered so the end of the test can tell the same riddle from a newly loaded one.
    const std::string riddle = Data::data->currTolvoNode().attribute("id").as_string();
    main->putSection("playProcess");
    // Looks every 50 ms, since a loading sign that flashed briefly would be missed by one check at
    // the end.
    for (int t = 0; t < 2000; t += 50) {
        EXPECT_FALSE(loading->visible()) << "the riddle it had is not loaded again, at " << t;
        advance(50);
    }
    EXPECT_TRUE(play.solveBox->visible()) << "the answer panel it was waiting for";
    EXPECT_EQ(Data::data->currTolvoNode().attribute("id").as_string(), riddle);
}

// While masked, a bar's height counts only the part inside the band. Moving up by that would leave
// some of the bar in view, so the unmasked height is used.
TEST_F(ShellNavigationTest, HiddenBarsGoUpByTheirWholeHeight) {
    enterGame();
    go("playProcess");
    auto& bar = *main->headerFilters;
    ASSERT_EQ(bar.mask(), main->extraHeadersMask);
    double whole = game::unmaskedHeight(bar);
    ASSERT_LT(bar.height(), whole) << "the band clips the bar";
    main->playProcess->dispatchEvent("hideFilters");
    advance(1100);
    EXPECT_DOUBLE_EQ(bar.y(), -whole);
    EXPECT_EQ(bar.height(), 0) << "nothing of it shows through the band";

    main->playProcess->dispatchEvent("showCreate");
    advance(1100);
    auto& create = *main->headerCreate;
    // Measured while the create bar is shown. Its hidden place is twice this height above zero,
    // against once for the filter bar.
    double wholeCreate = game::unmaskedHeight(create);
    main->playProcess->dispatchEvent("hideCreate");
    advance(1100);
    EXPECT_DOUBLE_EQ(create.y(), -2 * wholeCreate);
}

// Going to the language screen records the section that was left, and choosing a language adds
// nothing, as no section is current then. The later steps back therefore reach playProcess from
// before the change.
TEST_F(ShellNavigationTest, RoundTripToTheLanguageScreenKeepsTheHistory) {
    enterGame();
    go("playProcess");
    main->goToLanguageScreen();
    // Counts the event with an empty section name. The menu's own event, section/mainMenu, has
    // already been logged by now and is not included.
    EXPECT_EQ(eventCount("section/"), 1);
    EXPECT_EQ(eventCount("changeLanguage"), 1);
    advance(1000 + 40);
    EXPECT_EQ(main->header->parent(), nullptr);
    EXPECT_EQ(main->headerFilters->parent(), nullptr);
    EXPECT_EQ(main->extraHeadersMask->parent(), nullptr);
    EXPECT_FALSE(main->playProcess->solveBox->visible());
    EXPECT_FALSE(main->playProcess->solved->visible());
    EXPECT_EQ(Data::data->bufferingBuffers, 0);
    EXPECT_EQ(main->backgroundClip->currentFrame(), 1);
    // The last child is drawn on top, so the language screen covers everything else. It is still
    // fully transparent here and fades in afterwards.
    EXPECT_EQ(main->getChildIndex(main->selectLanguage.get()), main->numChildren() - 1);
    EXPECT_DOUBLE_EQ(main->selectLanguage->alpha(), 0);
    advance(2000);
    EXPECT_DOUBLE_EQ(main->selectLanguage->alpha(), 1);
    EXPECT_EQ(main->history, (History{"mainMenu", "playProcess"}));

    chooseLanguage(4);
    EXPECT_EQ(main->currSection, "mainMenu");
    go("myTolvo");
    go("stats");
    // The list is mainMenu, playProcess, mainMenu, myTolvo. This step takes the last two off and
    // shows myTolvo, which leaves playProcess for the next one.
    main->backToLastSection();
    advance(1700);
    EXPECT_EQ(main->currSection, "myTolvo");
    main->backToLastSection();
    advance(1700);
    EXPECT_EQ(main->currSection, "playProcess");
}

// The settings are changed through the data alone. The mixer and the background have to follow at
// once, with no frame in between.
TEST_F(ShellNavigationTest, SoundAndBackgroundFollowTheSettings) {
    enterGame();
    EXPECT_DOUBLE_EQ(platform::SoundMixer::volume(), 1);
    Data::data->setSound(false);
    EXPECT_DOUBLE_EQ(platform::SoundMixer::volume(), 0);
    Data::data->setCurrBg(3);
    EXPECT_EQ(main->backgroundClip->child<game::TolvoBG>("bg")->currentFrame(), 3);
    // The volume is global, so this also leaves the sound on for the tests that follow.
    Data::data->setSound(true);
    EXPECT_DOUBLE_EQ(platform::SoundMixer::volume(), 1);
}

TEST_F(ShellNavigationTest, ResetDataTicksEveryFilterAgain) {
    enterGame();
    Data::data->setScore(500);
    auto* options = main->headerFilters->filterOptions;
    ASSERT_NE(options, nullptr);
    auto ticker = [&](const char* f) {
        return options->child<platform::Container>(f)->getChildByName("ticker");
    };
    // Unticked by hand so that the reset has something to undo.
    for (const char* f : {"f0", "f1", "f2"}) ticker(f)->setVisible(false);
    main->resetData();
    EXPECT_EQ(Data::data->score(), 0);
    for (const char* f : {"f0", "f1", "f2"}) EXPECT_TRUE(ticker(f)->visible()) << f;
}

// The shell owns a single bubble and lends it to the current section. The same object comes back
// each time, so its scale must be restored before the next loan.
TEST_F(ShellNavigationTest, TutorialBubbleIsOneObjectOnTop) {
    enterGame();
    auto& menu = *main->mainMenu;
    EXPECT_NO_THROW(main->removeTutorial(menu));  // none yet: nothing happens
    auto bubble = main->getTutorial(menu);
    ASSERT_TRUE(bubble);
    EXPECT_EQ(main->getChildIndex(bubble.get()), main->numChildren() - 1);
    // Only the section on screen borrows it, and only its borrower gives it back.
    EXPECT_EQ(main->getTutorial(*main->stats), nullptr);
    // Asked by a section that does not hold the bubble, so it has to stay where it is.
    main->removeTutorial(*main->stats);
    advance(200);
    EXPECT_EQ(bubble->parent(), main.get());
    main->removeTutorial(menu);
    advance(200);
    EXPECT_EQ(bubble->parent(), nullptr);
    // The next borrower gets the bubble at full size.
    EXPECT_DOUBLE_EQ(bubble->scaleX(), 1);
    EXPECT_EQ(main->getTutorial(menu), bubble);
    EXPECT_EQ(bubble->parent(), main.get());
}

// The banner appears at 54, slides to 64 while it fades in, stays for three seconds and fades out.
TEST_F(ShellNavigationTest, TrophyBanner) {
    enterGame();
    auto* layer = main->awardsLayer.get();
    auto* name = layer->child<platform::TextField>("trophyName");
    Data::data->awardTropyLocally(3);
    EXPECT_TRUE(layer->visible());
    EXPECT_DOUBLE_EQ(layer->y(), 54);
    EXPECT_EQ(layer->blendMode(), platform::BlendMode::Layer);
    EXPECT_EQ(name->text(), game::Copies::getCopy("trophiesCopies", 3));
    auto* bg = layer->getChildByName("bg");
    // The panel grows with the name, so a name that wraps onto more lines still fits inside it.
    EXPECT_NEAR(bg->height(), name->textHeight() + 90, 1e-6);
    advance(340);
    EXPECT_DOUBLE_EQ(layer->y(), 64);
    EXPECT_DOUBLE_EQ(layer->alpha(), 1);
    advance(2000);
    // A second trophy meanwhile starts over from 54.
    Data::data->awardTropyLocally(5);
    EXPECT_DOUBLE_EQ(layer->y(), 54);
    EXPECT_EQ(name->text(), game::Copies::getCopy("trophiesCopies", 5));
    // The time to come in, the three seconds of rest and the time to go, all counted from the
    // second trophy.
    advance(340 + 3000 + 340);
    EXPECT_FALSE(layer->visible());
}

// With the filter bar down the banner comes under it, hiding none of its words
// (it once covered "CATEGORIES:"), and goes back up by as much as it came down.
TEST_F(ShellNavigationTest, TrophyBannerKeepsClearOfTheFilterBar) {
    for (auto [w, h, dpi] : {std::tuple{1280, 800, 160.0}, {480, 800, 240.0}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        startHost(w, h, dpi);
        enterGame(4);
        go("playProcess");
        advance(1500);
        auto* layer = main->awardsLayer.get();
        auto* label = main->headerFilters->filterOptions->getChildByName("filterTolvos");
        ASSERT_NE(label, nullptr);
        Data::data->awardTropyLocally(2);
        advance(340);
        // Measured in stage coordinates, because the banner, the bar and its label sit in
        // different containers.
        const auto banner = layer->getBounds(&host->stage());
        // One unit of overlap with the bar is tolerated, but none with the label checked next.
        EXPECT_GE(banner.top(), main->headerFilters->getBounds(&host->stage()).bottom() - 1);
        EXPECT_GE(banner.top(), label->getBounds(&host->stage()).bottom());
        // The resting place depends on the bar, so the end is compared with this value and not
        // with the usual 54.
        const double rest = layer->y();
        advance(3000 + 340);
        EXPECT_FALSE(layer->visible());
        EXPECT_DOUBLE_EQ(layer->y(), rest - 10);
        // The next pass starts another host, so the game is taken down by hand: first off the
        // stage, then the shell, then the data its sections read, and last the connection factory.
        host->stage().removeChildren();
        main.reset();
        game::Data::data.reset();
        game::Data::connectionFactory = savedFactory;
    }
}

// Long trophy names stay on a narrow phone, with the banner's margin on the right too
// (the German names are the longest).
TEST_F(ShellNavigationTest, TrophyBannerStaysOnANarrowScreen) {
    startHost(480, 800, 240);
    enterGame(4);
    auto* layer = main->awardsLayer.get();
    for (int trophy : {1, 2, 3}) {
        SCOPED_TRACE(trophy);
        Data::data->awardTropyLocally(trophy);
        advance(340);
        const auto b = layer->getBounds(&host->stage());
        EXPECT_GE(b.x, 0);
        // The right edge must keep the same margin as the left: the screen width less the banner's
        // own x.
        EXPECT_LE(b.x + b.width, 480 - layer->x() + 1e-6);
        // The three seconds of rest and the fade-out take 3340 ms, so each trophy starts with the
        // banner hidden.
        advance(3400);
    }
    // A short name keeps the banner at its own size.
    EXPECT_DOUBLE_EQ(layer->scaleX(), 1);
}

}  // namespace
