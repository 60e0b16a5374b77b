#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// The game program itself, given a mistyped option: it ends at once with status 2, the mistake and the usage.
TEST(LaunchProcessTest, AMistypedOptionEndsTheProgramWithStatusTwo) {
    const auto log = std::filesystem::temp_directory_path() / ("tolvo-launch-" + std::to_string(::getpid()) + ".txt");
    const std::string command =
        std::string("'") + TOLVO_GAME_BIN + "' --gatway http://127.0.0.1:9/php/fgateway.php --headless 2>'" + log.string() + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("tolvo: unknown option --gatway (did you mean --gateway?)"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("usage: tolvo"), std::string::npos);
    std::filesystem::remove(log);
}

}  // namespace
