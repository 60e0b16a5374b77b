/*
 * Runs command lines through Launch::parse and Launch::exitBefore and checks whether the program
 * would stop, with which code and with what text. An empty result from exitBefore means play goes
 * on; a held number is the exit code. Only applySettings is checked for its effect on
 * game::Data::gatewayUrl, a static the tests share, so its old value has to be put back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Data.h"
#include "game/Launch.h"

namespace {

using game::Launch;

TEST(LaunchTest, MistakesEndTheRunWithTheirMessageAndTheUsage) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--gatway", "http://127.0.0.1:8642/php/fgateway.php"}, "unknown option --gatway (did you mean --gateway?)"},
        {{"--stand-in"}, "unknown option --stand-in"},
        {{"--headles"}, "unknown option --headles (did you mean --headless?)"},
        {{"--gateway"}, "--gateway needs a value"},
        {{"--gateway", "127.0.0.1:8642/php/fgateway.php"}, "--gateway wants an http:// or https:// address"},
        {{"--gateway", "http://"}, "--gateway wants an http:// or https:// address"},
        {{"--host", ""}, "--host wants HOST or HOST:PORT"},
        {{"--host", "ftp://127.0.0.1"}, "--host wants HOST or HOST:PORT"},
        {{"--studio-url", "javascript:alert(1)"}, "--studio-url wants an http:// or https:// address"},
        {{"--frames", "0"}, "--frames wants a count"},
        {{"--size", "big"}, "--size wants WIDTHxHEIGHT"},
        {{"http://127.0.0.1:8642"}, "unexpected argument \"http://127.0.0.1:8642\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        // Fresh strings for each case, so text left by an earlier one can't satisfy the searches
        // below.
        std::string out, err;
        const auto code = Launch::exitBefore(Launch::parse(c.args), out, err);
        // Must be fatal: the next line dereferences the optional, which is undefined when it is
        // empty.
        ASSERT_TRUE(code);
        EXPECT_EQ(*code, 2);
        EXPECT_NE(err.find(std::string("tolvo: ") + c.message), std::string::npos) << err;
        EXPECT_NE(err.find("usage: tolvo"), std::string::npos);
        EXPECT_NE(err.find("--gateway URL"), std::string::npos) << "the game's own options are in the usage";
        EXPECT_EQ(out, "");
    }
}

TEST(LaunchTest, GoodCommandLinesPlay) {
    const auto saved = game::Data::gatewayUrl;
    for (const auto& args : std::vector<std::vector<std::string>>{
             {},
             {"--gateway", "http://127.0.0.1:8642/php/fgateway.php", "--headless", "--frames", "3"},
             {"--host", "http://127.0.0.1:8642"},  // as scripts/play passes it
             {"--host=127.0.0.1:8642", "--preset", "tablet"},
             {"--publisher-url", "https://example.org/", "--no-back-key"},
         }) {
        std::string out, err;
        const auto o = Launch::parse(args);
        // Tests for an empty optional, not for zero: a held exit code of 0 would fail here too.
        EXPECT_FALSE(Launch::exitBefore(o, out, err)) << err;
        EXPECT_EQ(err, "");
    }
    // A host gets the gateway's path appended, while --gateway below is taken as written.
    Launch::applySettings(Launch::parse({"--host", "http://127.0.0.1:8642"}));
    EXPECT_EQ(game::Data::gatewayUrl, "http://127.0.0.1:8642/php/fgateway.php");
    Launch::applySettings(Launch::parse({"--gateway", "https://tolvo.example/g"}));
    EXPECT_EQ(game::Data::gatewayUrl, "https://tolvo.example/g");
    // Reached even when a check above fails, since EXPECT_EQ doesn't leave the test.
    game::Data::gatewayUrl = saved;

    std::string out, err;
    // An empty optional never equals 0, so this also proves that --help stops the run.
    EXPECT_EQ(Launch::exitBefore(Launch::parse({"--help"}), out, err), 0);
    EXPECT_NE(out.find("--publisher-url URL"), std::string::npos);
}

}  // namespace
