/*
 * Plays the create tutorial with taps on a headless host and time moved on by hand. The three
 * create steps have a chain of bubbles each: pages 1 to 3, 4 and 5, then 6 and 7. Tapping away the
 * last page of a chain raises the stage by one and logs that step's event. The section's tutorial
 * pointer is the bubble on show and is null once a chain has ended.
 */
#include <gtest/gtest.h>

#include <string>

#include "ShellFixture.h"
#include "TutorialPages.h"
#include "game/Copies.h"
#include "game/InteractiveTutorial.h"
#include "game/sections/TutorializedCreateProcess.h"
#include "game/sections/create/CreateStep3.h"
#include "game/sections/main/OptionsInMain.h"
#include "game/utils/FileObject.h"
#include "platform/text/TextField.h"

using namespace testing_support;
using game::InteractiveTutorial;

namespace {

// A player past the welcome who makes a first riddle.
class CreateTutorialTest : public ShellFixture {
protected:
    void SetUp() override {
        // Set ahead of the base SetUp so that it already holds while that runs.
        tutorialDone = false;
        ShellFixture::SetUp();
        // pages keeps a plain pointer, so it is set again after every startHost() in these tests.
        pages.host = host.get();
        // There is no createProcess entry, which counts as stage 0.
        writeFile(privateFile("tutorial.txt"), R"({"main":1,"playProcess":3,"someFailed":true,"someHint":true})");
    }
    game::TutorializedCreateProcess& section() { return *main->createProcess; }
    InteractiveTutorial* bubble() { return section().tutorial.get(); }
    int stage() { return game::TutorializedCreateProcess::createStage(); }
    // The bubble is passed as a function, not a pointer, because it comes and goes during a test.
    TutorialPages pages{nullptr, [this] { return bubble(); }, [this](double ms) { advance(ms); }};
    bool showing(const char* key) { return pages.showing(key); }
    void tapBubble() { pages.tap(); }
    // Create from the main menu, as the player does.
    void create() {
        enterGame(0);
        ASSERT_TRUE(host->tap(*main->mainMenu->options->getChildByName("bCreate")));
        // Long enough for the section to slide in and show its first bubble.
        advance(1700);
    }
};

TEST_F(CreateTutorialTest, OneChainPerStepInOrder) {
    enterGame(0);
    // The slide-in the constructor started ended off the display: nothing.
    EXPECT_EQ(bubble(), nullptr);
    EXPECT_EQ(stage(), 0);
    ASSERT_TRUE(host->tap(*main->mainMenu->options->getChildByName("bCreate")));
    advance(1700);
    EXPECT_TRUE(showing("tutorialCreate_1"));
    tapBubble();
    EXPECT_TRUE(showing("tutorialCreate_2"));
    tapBubble();
    EXPECT_TRUE(showing("tutorialCreate_3"));
    tapBubble();
    EXPECT_EQ(bubble(), nullptr);
    EXPECT_EQ(stage(), 1);
    EXPECT_EQ(eventCount("tutorial/Create step 1"), 1);

    section().showStep2();
    advance(900);
    EXPECT_TRUE(showing("tutorialCreate_4"));
    tapBubble();
    EXPECT_TRUE(showing("tutorialCreate_5"));
    tapBubble();
    EXPECT_EQ(stage(), 2);
    EXPECT_EQ(eventCount("tutorial/Create step 2"), 1);

    section().showStep3();
    advance(900);
    EXPECT_TRUE(showing("tutorialCreate_6"));
    // Back to the drawing from the review: the bubble goes, the stage stays.
    auto held = section().tutorial;
    section().showStep2fromStep3();
    EXPECT_EQ(bubble(), nullptr);
    advance(1500);
    // held keeps the bubble alive after the section lets go of it, so a null parent can show that
    // it left the display.
    EXPECT_EQ(held->parent(), nullptr);
    EXPECT_EQ(stage(), 2);
    EXPECT_EQ(bubble(), nullptr) << "step 2's return starts no chain";
    section().showStep3();
    advance(900);
    // The stage is still 2, so the chain of step 3 begins again at its first page.
    EXPECT_TRUE(showing("tutorialCreate_6"));
    tapBubble();
    EXPECT_TRUE(showing("tutorialCreate_7"));
    tapBubble();
    EXPECT_EQ(bubble(), nullptr);
    EXPECT_EQ(stage(), 3);
    EXPECT_EQ(eventCount("tutorial/Create step 3"), 1);

    // Done: later slide-ins are the plain section's.
    section().restart();
    advance(1700);
    EXPECT_EQ(bubble(), nullptr);
}

TEST_F(CreateTutorialTest, LeavingMidChainWritesNothingAndStartsOverNextTime) {
    create();
    ASSERT_TRUE(showing("tutorialCreate_1"));
    // Moves on to the second page, so that finding page 1 later proves the chain started over.
    tapBubble();
    auto held = section().tutorial;
    main->backToLastSection();
    // The bubble stays until the section has left, then goes.
    EXPECT_EQ(bubble(), held.get());
    advance(1000);
    EXPECT_EQ(bubble(), nullptr);
    EXPECT_EQ(held->parent(), nullptr);
    EXPECT_EQ(stage(), 0);
    EXPECT_EQ(eventCount("tutorial/Create step 1"), 0);
    advance(700);  // the menu takes taps once it is in
    ASSERT_TRUE(host->tap(*main->mainMenu->options->getChildByName("bCreate")));
    advance(1700);
    EXPECT_TRUE(showing("tutorialCreate_1"));
}

TEST_F(CreateTutorialTest, AStoredStageOutsideTheChainsStartsNothing) {
    // A string, a number past the last stage, a negative one and a fraction. They are spliced in
    // as raw JSON, which is why the string carries its own quotes.
    for (const char* stored : {R"("x")", "7", "-1", "1.5"}) {
        SCOPED_TRACE(stored);
        startHost();
        pages.host = host.get();
        writeFile(privateFile("tutorial.txt"), std::string(R"({"main":1,"createProcess":)") + stored + "}");
        create();
        EXPECT_EQ(bubble(), nullptr);
        // Step 2 is tried as well, so that a bad value is not taken for a finished first step
        // either.
        section().showStep2();
        advance(900);
        EXPECT_EQ(bubble(), nullptr);
        // Takes this pass's game down before the next startHost(): the stage lets go of its
        // children, then the main object and the shared data go, so the next value meets a new
        // game.
        host->stage().removeChildren();
        main.reset();
        game::Data::data.reset();
    }
}

}  // namespace
