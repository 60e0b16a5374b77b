// A screen that shows no change presents no frame and lets the window's
// loop sleep: counted over an idle virtual minute on the headless host.

#include "ShellFixture.h"
#include "game/Hand.h"
#include "game/sections/MainMenu.h"
#include "game/sections/main/OptionsInMain.h"
#include "game/sections/PlayProcess.h"
#include "game/sections/play/NoTolvo.h"

namespace {

class IdleFramesTest : public testing_support::ShellFixture {
protected:
    struct Counts {
        std::uint64_t wakes, presented;
    };
    Counts runLoop(double ms) {
        auto w = host->wakes(), p = host->presentedFrames();
        host->runLoop(ms);
        return {host->wakes() - w, host->presentedFrames() - p};
    }
};

// Without work the loop wakes about once a second (kMaxSleepMs).
constexpr std::uint64_t kIdleWakesPerMinute = 70;

TEST_F(IdleFramesTest, NoRiddlePanelPresentsNothing) {
    enterGame();
    game::Data::data->setFilterArray({false, false, false});
    go("playProcess");
    auto play = main->playProcess;
    ASSERT_NE(play, nullptr);
    runLoop(5000);
    ASSERT_TRUE(play->noTolvo && play->noTolvo->visible());
    Counts minute = runLoop(60000);
    EXPECT_EQ(minute.presented, 0u);
    EXPECT_LE(minute.wakes, kIdleWakesPerMinute);
}

TEST_F(IdleFramesTest, MainMenuPresentsOnlyWhileTheHandMoves) {
    enterGame();
    runLoop(2000);
    auto* hand = main->mainMenu->options.get()->child<game::Hand>("hand");
    ASSERT_NE(hand, nullptr);
    auto moving = [&] {
        auto* a = hand->animation();
        return a && a->isPlaying() && a->totalFrames() > 1;
    };
    // In steps of a frame: a frame is presented only in a step in which the hand moved.
    std::uint64_t stillSteps = 0, stillPresented = 0, movingPresented = 0;
    for (int i = 0; i < 1800; ++i) {
        bool before = moving();
        Counts c = runLoop(1000.0 / 30);
        if (before || moving())
            movingPresented += c.presented;
        else {
            ++stillSteps;
            stillPresented += c.presented;
        }
    }
    EXPECT_GT(stillSteps, 0u) << "the hand rests between its moves";
    EXPECT_GT(movingPresented, 0u) << "the hand still moves";
    EXPECT_EQ(stillPresented, 0u) << "nothing is drawn while the hand rests";

    // Over a minute the loop wakes for the frames it shows and little else.
    Counts minute = runLoop(60000);
    EXPECT_LE(minute.wakes, minute.presented + kIdleWakesPerMinute + 10 * 6);
}

}  // namespace
