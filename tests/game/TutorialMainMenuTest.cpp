/*
 * Plays the main menu through a headless host and checks the welcome bubble: two pages turned by
 * taps, then a third that points at Play and waits for it to be pressed. The tests move the clock
 * by hand, and TutorialPages tells the pages apart by comparing the bubble's text with the copy of
 * a key. The saved status "main" links the tests: at 0 the welcome is given, and pressing Play
 * sets it to 1, after which no bubble comes.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ShellFixture.h"
#include "TutorialPages.h"
#include "game/Copies.h"
#include "game/InteractiveTutorial.h"
#include "game/sections/TutorializedMainMenu.h"
#include "game/sections/main/OptionsInMain.h"
#include "game/utils/FileObject.h"
#include "platform/input/PointerEvent.h"
#include "platform/text/TextField.h"

using namespace testing_support;
using game::InteractiveTutorial;

namespace {

// A first-time player, whom the welcome greets in the main menu.
class WelcomeTest : public ShellFixture {
protected:
    // The raw host pointer can be taken only after the base set-up has made the host; a test that
    // starts another host must set it again.
    void SetUp() override {
        tutorialDone = false;
        ShellFixture::SetUp();
        pages.host = host.get();
    }
    game::TutorializedMainMenu& menu() { return *main->mainMenu; }
    InteractiveTutorial* bubble() { return menu().tutorial.get(); }
    void tapBubble() { pages.tap(); }
    platform::DisplayObject* button(const char* name) { return menu().options->getChildByName(name); }
    int status() { return static_cast<int>(game::Data::data->tutorialStatus->get("main").get<double>()); }
    // The bubble is looked up at each call, because the menu borrows it and gives it back in the
    // course of a test.
    TutorialPages pages{nullptr, [this] { return bubble(); }, [this](double ms) { advance(ms); }};
};

TEST_F(WelcomeTest, TwoPagesThenPlayIsPointedAtUntilItIsPressed) {
    enterGame(0);
    advance(200);
    ASSERT_NE(bubble(), nullptr);
    EXPECT_TRUE(pages.showing("tutorialMain1"));
    EXPECT_TRUE(bubble()->coverUp());
    tapBubble();
    EXPECT_TRUE(pages.showing("tutorialMain2"));
    tapBubble();
    advance(100);
    EXPECT_TRUE(pages.showing("tutorialMain3"));
    EXPECT_TRUE(bubble()->eventMode());
    EXPECT_FALSE(bubble()->coverUp());
    EXPECT_EQ(bubble()->target(), button("bPlay"));
    // Tablet: the wide block, offsets (125, 0).
    EXPECT_EQ(bubble()->offx, 125);
    EXPECT_EQ(bubble()->offy, 0);
    // A second owner keeps the bubble within reach after the menu has let go of it.
    auto held = menu().tutorial;
    host->tap(*button("bPlay"));
    EXPECT_EQ(status(), 1);
    // Taken back with the section that borrowed it.
    EXPECT_TRUE(held->disappearing());
    EXPECT_EQ(main->currSection, "playProcess");
    advance(300);
    EXPECT_EQ(held->parent(), nullptr);
}

TEST_F(WelcomeTest, ATallMenuShiftsThePlayPageDown) {
    startHost(480, 800, 240);
    // The host was replaced, so the pointer taken in SetUp no longer fits.
    pages.host = host.get();
    enterGame(0);
    tapBubble();
    tapBubble();
    ASSERT_EQ(menu().options->currentFrame(), game::OptionsInMain::TALL);
    EXPECT_EQ(bubble()->offx, 20);
    EXPECT_EQ(bubble()->offy, 85);
}

TEST_F(WelcomeTest, NoWelcomeOncePlayWasPressed) {
    // Written before the game is entered, so that the menu finds the welcome already done.
    writeFile(privateFile("tutorial.txt"), R"({"main":1})");
    enterGame(0);
    EXPECT_EQ(bubble(), nullptr);
    EXPECT_TRUE(menu().tim->running());
}

TEST_F(WelcomeTest, PlayDuringTheSlideInSkipsTheWelcomeForGood) {
    startToLanguageScreen();
    ASSERT_TRUE(host->tap(*languageButton(0)));
    advance(2000);  // the menu is still sliding in
    // The click is sent straight to the button, so it does not depend on where the sliding menu
    // has got to.
    platform::PointerEvent click(platform::PointerEvent::CLICK, {0, 0}, false);
    button("bPlay")->dispatchEvent(click);
    EXPECT_EQ(status(), 1);
    advance(3000);
    EXPECT_EQ(bubble(), nullptr);
}

TEST_F(WelcomeTest, LeavingAnotherWayGivesTheBubbleBackAndStartsOverNextTime) {
    enterGame(0);
    tapBubble();
    tapBubble();
    auto held = menu().tutorial;
    host->tap(*button("bMyTolvos"));
    // Still pointing while the menu slides out; gone when it has left.
    EXPECT_EQ(bubble(), held.get());
    advance(1000);
    EXPECT_EQ(bubble(), nullptr);
    EXPECT_EQ(held->parent(), nullptr);
    EXPECT_FALSE(held->coverUp());
    EXPECT_EQ(status(), 0);
    // With the status still 0, the return begins at the first page and not at the third, where the
    // player left.
    main->backToLastSection();
    advance(2000);
    ASSERT_NE(bubble(), nullptr);
    EXPECT_TRUE(pages.showing("tutorialMain1"));
}

}  // namespace
