#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "game/Launch.h"
#include "platform/system/AppLifecycle.h"

using namespace testing_support;
using game::Data;

namespace {

class QuitTest : public ShellFixture {
protected:
    // The program's own quit when its host loop ends, then the host goes as the program's does.
    void quitLikeTheProgram() {
        std::weak_ptr<game::Tolvo> game = main;
        main.reset();  // only the stage holds the game, as in the program
        game::Launch::endGame(host->stage());
        EXPECT_TRUE(game.expired()) << "the game has gone while the host's runtime still stands";
        host.reset();
    }
};

TEST_F(QuitTest, AWriteOfTheLastFrameIsOnDiskAfterTheQuit) {
    platform::Capabilities::setHasBackKey(true);
    enterGame();
    Data::data->setScore(4321);
    Data::data->addSolvedTolvo(77);
    host->back();  // the main menu's back key quits
    ASSERT_TRUE(platform::AppLifecycle::main().quitRequested());
    ASSERT_EQ(readJsonFile(privateFile("stats.txt"))["score"], 0) << "written only at the next frame";

    quitLikeTheProgram();
    EXPECT_FALSE(Data::data) << "the model is gone before the host";
    EXPECT_EQ(readJsonFile(privateFile("stats.txt"))["score"], 4321);
    EXPECT_EQ(readJsonFile(privateFile("stats.txt"))["solved"], 1);
    EXPECT_EQ(readJsonFile(privateFile("history.txt"))["solvedTolvo"], nlohmann::json::array({77}));
}

TEST_F(QuitTest, QuittingDuringStartUpBeforeTheModelExists) {
    startGame();
    // Short enough that start-up has not made the model yet, which the next line confirms.
    advance(500);
    ASSERT_FALSE(Data::data);
    quitLikeTheProgram();
    EXPECT_FALSE(Data::data);
}

}  // namespace
