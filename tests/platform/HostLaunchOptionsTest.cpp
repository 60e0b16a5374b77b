/*
 * Checks how command lines become LaunchOptions, using plain argument lists, with no window or
 * host involved. The tests use two forms of parse. Given only the arguments, it keeps options it
 * does not know, so the caller can look them up by name. Given a list of program options too, it
 * reports anything outside that list and the built-in options as an error. In both forms mistakes
 * are gathered in the errors list of the result, and the faulty option leaves its field at the
 * default.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/LaunchOptions.h"

using namespace platform;

namespace {
// Uses the form without a program option list, so an unknown option in these tests is kept and is
// not an error.
LaunchOptions parse(std::vector<std::string> args) { return LaunchOptions::parse(args); }
}  // namespace

TEST(LaunchOptionsTest, ExplicitSizeAndDensityWinOverThePresetInAnyOrder) {
    // Both orders must give the same result: the tablet preset supplies 1280x800 and --dpi
    // replaces only its density, whether it is read before or after the preset.
    for (auto args : {std::vector<std::string>{"--preset", "tablet", "--dpi", "200"},
                      std::vector<std::string>{"--dpi", "200", "--preset", "tablet"}}) {
        auto o = parse(args);
        EXPECT_TRUE(o.errors.empty());
        EXPECT_EQ(o.screen, (ScreenOverride{1280, 800, 200.0}));
        EXPECT_EQ(o.preset, "tablet");
    }
    // The reverse case: the explicit size replaces the preset's size, and the density of 240 still
    // comes from small-phone.
    auto o = parse({"--size=720x1280", "--preset=small-phone"});
    EXPECT_EQ(o.screen, (ScreenOverride{720, 1280, 240.0}));
}

TEST(LaunchOptionsTest, RunOptions) {
    auto o = parse({"--headless", "--frames", "12", "--snapshot", "out/a.png", "--back-key"});
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 12);
    ASSERT_TRUE(o.snapshot);
    EXPECT_EQ(o.snapshot->string(), "out/a.png");
    EXPECT_EQ(o.backKey, true);
    EXPECT_EQ(parse({"--no-back-key"}).backKey, false);
    EXPECT_FALSE(parse({}).backKey);
    EXPECT_TRUE(parse({"--help"}).help);
}

TEST(LaunchOptionsTest, UnknownOptionsAreKeptForTheGame) {
    // --gateway takes the next word as its value, while --verbose has none because the next word
    // starts with dashes. "extra" is positional because --size has already used 640x480.
    auto o = parse({"--gateway", "http://127.0.0.1:8642/php/fgateway.php", "--host=127.0.0.1", "--verbose",
                    "--size", "640x480", "extra"});
    EXPECT_EQ(o.option("gateway"), "http://127.0.0.1:8642/php/fgateway.php");
    EXPECT_EQ(o.option("host"), "127.0.0.1");
    EXPECT_TRUE(o.hasOption("verbose"));
    // An option given without a value yields an empty string. The fallback is only for an option
    // that is absent, as on the next line.
    EXPECT_EQ(o.option("verbose", "x"), "");
    EXPECT_EQ(o.option("missing", "fallback"), "fallback");
    EXPECT_EQ(o.screen.width, 640);
    EXPECT_EQ(o.positional, std::vector<std::string>{"extra"});
}

TEST(LaunchOptionsTest, MistakesAreListedAndLeftOut) {
    struct Case {
        std::vector<std::string> args;
        const char* fragment;
    } cases[] = {
        {{"--size"}, "--size needs a value"},
        {{"--size", "--headless"}, "--size needs a value"},
        {{"--size", "big"}, "WIDTHxHEIGHT"},
        {{"--dpi", "-3"}, "--dpi"},
        {{"--preset", "watch"}, "small-phone, large-phone, tablet"},
        {{"--frames", "0"}, "--frames"},
        {{"--frames", "10x"}, "--frames"},
        {{"--frames", "99999999999"}, "--frames"},
        {{"--snapshot="}, "--snapshot"},
    };
    for (auto& c : cases) {
        auto o = parse(c.args);
        // This must be an ASSERT, since errors[0] is read right after it.
        ASSERT_EQ(o.errors.size(), 1u) << c.args[0];
        EXPECT_NE(o.errors[0].find(c.fragment), std::string::npos) << o.errors[0];
        EXPECT_EQ(o.screen, ScreenOverride{});
        // 0 is the value of frames when none was set, which a refused "--frames 0" or "10x" must
        // leave in place.
        EXPECT_EQ(o.frames, 0);
        EXPECT_FALSE(o.snapshot);
    }
    // The option after a value-less one still counts.
    EXPECT_TRUE(parse({"--size", "--headless"}).headless);
}

TEST(LaunchOptionsTest, WithTheProgramsOptionsAnyOtherIsAMistake) {
    // The flag in the middle says whether the option takes a value: gateway without one is an
    // error, and so is verbose with one.
    const std::vector<LaunchOptions::ProgramOption> program = {{"gateway", true, "--gateway URL"}, {"verbose", false, "--verbose"}};
    auto o = LaunchOptions::parse({"--gateway", "http://h/g", "--verbose", "--size", "640x480"}, program);
    EXPECT_TRUE(o.errors.empty());
    EXPECT_EQ(o.option("gateway"), "http://h/g");
    EXPECT_TRUE(o.hasOption("verbose"));
    EXPECT_EQ(o.screen.width, 640);

    struct Case {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--gatway", "http://h/g"}, "unknown option --gatway (did you mean --gateway?)"},
        {{"--gatway=http://h/g"}, "unknown option --gatway (did you mean --gateway?)"},
        {{"--stand-in"}, "unknown option --stand-in"},
        {{"--sise", "640x480"}, "unknown option --sise (did you mean --size?)"},
        {{"--gateway"}, "--gateway needs a value"},
        {{"--gateway", "--headless"}, "--gateway needs a value"},
        {{"--verbose=yes"}, "--verbose takes no value"},
    };
    for (const auto& c : cases) {
        auto bad = LaunchOptions::parse(c.args, program);
        ASSERT_EQ(bad.errors.size(), 1u) << c.args[0];
        EXPECT_EQ(bad.errors[0], c.error);
        EXPECT_TRUE(bad.positional.empty()) << "the mistyped option's value goes with it";
        EXPECT_TRUE(bad.extra.empty());
    }
    // Each program option's help text appears on its own usage line, indented by two spaces.
    EXPECT_NE(LaunchOptions::usage(program).find("  --gateway URL\n"), std::string::npos);
}
