#include <gtest/gtest.h>

#include "NavigationSoak.h"
#include "game/InteractiveTutorial.h"
#include "game/art/ShareArt.h"
#include "game/sections/CreateProcess.h"
#include "game/sections/MyTolvo.h"
#include "game/sections/ShareTolvo.h"
#include "game/sections/create/HeaderCreate.h"
#include "game/sections/mytolvo/OneMyTolvo.h"
#include "game/sections/play/DrawTolvo.h"
#include "game/sections/play/Filters.h"
#include "game/frontend/MultiLanguageButton.h"
#include "platform/display/Sprite.h"
#include "platform/system/Url.h"

using namespace testing_support;
using game::Data;

// A section that is leaving, or put back before it has left, never shows
// anything over another screen or takes its taps: each case is one way it did.
namespace {

class NavigationFaults : public NavigationSoak {
protected:
    // Steps frame by frame for `ms`, telling whether the tutorial bubble was up at any of them.
    bool bubbleShowsWithin(double ms) {
        bool up = false;
        for (double t = 0; t < ms; t += 1000.0 / 30) {
            host->runFrames(1);
            up = up || bubbleUp();
        }
        return up;
    }
    // The My Tolvo list of two riddles, loaded and shown.
    void myTolvoWithTwoRiddles() {
        launch({.mine = {7, 8}});
        ASSERT_TRUE(tap("bMyTolvos"));
        wait(4000);
        ASSERT_EQ(main->currSection, "myTolvo");
        ASSERT_EQ(myTolvoRows().size(), 2u);
    }
    // The tutorial file of a player past the welcome, in the play tour of `stage`.
    static std::string inPlayTour(int stage) {
        return R"({"main":1,"someFailed":true,"someHint":true,"playProcess":)" + std::to_string(stage) + "}";
    }
};

// Back within 0.75 s of DRAW: the section's own delayed drawing step still asks for the create bar.
TEST_F(NavigationFaults, CreateBarStaysAwayAfterLeavingJustAfterDraw) {
    launch({.preset = "tablet"});
    ASSERT_TRUE(tap("bCreate"));
    wait(2500);
    ASSERT_TRUE(type("volcano"));
    ASSERT_TRUE(pick("categoryCombo", 1));
    ASSERT_TRUE(pick("subcategoryCombo", 1));
    ASSERT_TRUE(tap("bDraw"));
    wait(100);
    back();
    wait(3000);
    ASSERT_EQ(main->currSection, "mainMenu");
    EXPECT_LT(main->headerCreate->y(), 0) << "the create bar is in view over the main menu";
    // Its change button acts on nothing: the hidden section keeps its step.
    const auto step = main->createProcess->currentStep();
    EXPECT_FALSE(takesTapAtMiddle(*main->headerCreate->bChange)) << "the change button takes taps over the main menu";
    tap(*main->headerCreate->bChange);
    wait(1000);
    EXPECT_EQ(main->createProcess->currentStep(), step) << "a tap on the bar changed the hidden section";
    EXPECT_EQ(main->currSection, "mainMenu");
}

// In the button tour, back 1.2 s after Play: the answer panel comes during the slide-out and asks for the filter
// bar and the bubble.
TEST_F(NavigationFaults, FilterBarAndBubbleStayAwayAfterLeavingPlayInTheButtonTour) {
    launch({.firstTime = true, .tutorialFile = inPlayTour(2)});
    ASSERT_TRUE(tap("bPlay"));
    wait(1200);
    back();
    EXPECT_FALSE(bubbleShowsWithin(2000)) << "the bubble showed over the incoming main menu";
    wait(3000);
    ASSERT_EQ(main->currSection, "mainMenu");
    EXPECT_LT(main->headerFilters->y(), 0) << "the filter bar is in view over the main menu";
    EXPECT_EQ(bubbleUp(), nullptr);
}

// In the awards tour, back 0.4 s after a solve: the result panel ends its slide during the slide-out and takes
// the bubble.
TEST_F(NavigationFaults, BubbleStaysAwayAfterLeavingPlayJustAfterASolve) {
    launch({.firstTime = true, .tutorialFile = inPlayTour(1)});
    ASSERT_TRUE(tap("bPlay"));
    wait(3000);
    ASSERT_TRUE(solve());
    wait(400);
    back();
    EXPECT_FALSE(bubbleShowsWithin(2000)) << "the bubble showed over the incoming main menu";
    wait(3000);
    ASSERT_EQ(main->currSection, "mainMenu");
    EXPECT_EQ(bubbleUp(), nullptr);
}

// Stats from the header, then back within the 0.6 s slide-out: My Tolvo comes back with its list once.
TEST_F(NavigationFaults, MyTolvoPutBackWhileLeavingListsEachRiddleOnce) {
    myTolvoWithTwoRiddles();
    ASSERT_TRUE(headerMenu("btStats"));
    wait(300);
    back();
    wait(4000);
    ASSERT_EQ(main->currSection, "myTolvo");
    EXPECT_EQ(myTolvoRows().size(), 2u) << "every row once";
    EXPECT_FALSE(seen(*main->myTolvo->getChildByName("preloader"))) << "no preloader over the list";
}

// The same from the replay view: the replay does not come back, and no hidden row takes a tap.
TEST_F(NavigationFaults, MyTolvoPutBackWhileLeavingTheReplayShowsTheListAlone) {
    myTolvoWithTwoRiddles();
    ASSERT_TRUE(tap("bView"));
    wait(1500);
    ASSERT_TRUE(seen(*main->myTolvo->drawTolvo));
    ASSERT_TRUE(headerMenu("btStats"));
    wait(300);
    back();
    wait(4000);
    ASSERT_EQ(main->currSection, "myTolvo");
    EXPECT_FALSE(seen(*main->myTolvo->drawTolvo)) << "the replay view came back";
    EXPECT_LE(myTolvoRows().size(), 2u) << "every row at most once";
    for (auto* row : myTolvoRows()) {
        auto* view = row->getChildByName("bView");
        if (view && !seen(*view)) {
            EXPECT_FALSE(takesTapAtMiddle(*view)) << "a hidden row takes taps";
        }
    }
}

// Close, then a resize during the slide-out: the share screen's set-up must not turn its input on again, so
// neither a site button nor a second Close acts. Where each still shows depends on the screens: one case each.
TEST_F(NavigationFaults, ShareScreenTakesNoTapsAfterCloseThroughAResize) {
    struct Case {
        bool startPortrait;
        const char* button;
    };
    for (Case c : {Case{false, "bClose"}, Case{true, "bFacebook"}}) {
        SCOPED_TRACE(c.button);
        launch({.preset = "tablet", .portrait = c.startPortrait, .mine = {7}});
        ASSERT_TRUE(tap("bMyTolvos"));
        wait(4000);
        ASSERT_TRUE(tap("bView"));
        wait(1500);
        ASSERT_TRUE(tap("bShare"));
        wait(2500);
        ASSERT_EQ(main->currSection, "shareTolvo");
        const int shares = Data::data->sharedTolvo();
        ASSERT_TRUE(tap("bClose"));
        wait(100);
        resize("large-phone", false);
        wait(100);
        auto* button = main->shareTolvo->getChildByName(c.button);
        ASSERT_TRUE(button && tap(*button)) << "out of view";
        wait(3000);
        EXPECT_TRUE(host->urls().opened().empty()) << "a tap after Close opened an address";
        EXPECT_EQ(Data::data->sharedTolvo(), shares) << "a tap after Close counted a share";
        EXPECT_EQ(main->currSection, "myTolvo") << "a tap after Close went on past the section it closed to";
    }
}

// Found by the walks: the filter bar's pop-up (and the cover under it) is the play section's, so it never stays
// over another screen, whether the bar was tapped as it slid away or the pop-up was open when the player left.
TEST_F(NavigationFaults, FilterPopUpGoesWithThePlaySection) {
    for (bool openFirst : {false, true}) {
        SCOPED_TRACE(openFirst ? "open, then back" : "back, then a tap on the bar as it slides away");
        launch({.preset = "tablet"});
        ASSERT_TRUE(tap("bPlay"));
        wait(2500);
        if (openFirst) {
            ASSERT_TRUE(tap(*main->headerFilters));
            ASSERT_NE(main->headerFilters->filterPopup->stage(), nullptr) << "the pop-up opened";
        }
        back();
        wait(100);
        if (!openFirst) tap(*main->headerFilters);
        wait(4000);
        ASSERT_EQ(main->currSection, "mainMenu");
        EXPECT_EQ(main->headerFilters->filterPopup->stage(), nullptr) << "the filter pop-up stays over the main menu";
        EXPECT_EQ(main->headerFilters->tapa->stage(), nullptr) << "its cover stays over the main menu";
    }
}

}  // namespace
