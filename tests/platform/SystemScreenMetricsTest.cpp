/*
 * Checks where the size and density of the screen come from and which values are believed. A
 * metrics object starts with defaults, takes reports from the host, and lets forced values win
 * over both, member by member. Presets give such forced values by name, and the two parsers read a
 * size or a density from text. The tests depend on the order of calls, because an object keeps its
 * accepted values until it is reset.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/system/ScreenMetrics.h"

using namespace platform;

namespace {

class ScreenMetricsTest : public ::testing::Test {
protected:
    ScreenMetrics m;  // a fresh one, not the process's
};

// For 480x800 at 240 dpi the diagonal is about 933 pixels, that is 3.89 inches or 9.9 cm.
double diagonalCm(const ScreenMetrics& s) { return s.diagonalInches() * 2.54; }

}  // namespace

TEST_F(ScreenMetricsTest, PresetsAreTheThreeDeviceClasses) {
    struct Case {
        const char* name;
        int w, h;
        double dpi;
        bool small;  // diagonal under 12 cm
    } cases[] = {
        {"small-phone", 480, 800, 240, true},
        {"large-phone", 720, 1280, 320, true},
        {"tablet", 1280, 800, 160, false},
    };
    for (auto& c : cases) {
        auto p = ScreenMetrics::preset(c.name);
        ASSERT_TRUE(p) << c.name;
        ScreenMetrics s;
        s.force(*p);
        EXPECT_EQ(s.resolutionX(), c.w);
        EXPECT_EQ(s.resolutionY(), c.h);
        EXPECT_DOUBLE_EQ(s.dpi(), c.dpi);
        // The large phone is the close case: about 1469 pixels at 320 dpi make 4.59 inches, or
        // 11.7 cm. The tablet comes to about 24 cm.
        EXPECT_EQ(diagonalCm(s) < 12, c.small) << c.name << " " << diagonalCm(s);
    }
    // Part of a preset's name is not enough to find it.
    EXPECT_FALSE(ScreenMetrics::preset("phone"));
    EXPECT_FALSE(ScreenMetrics::preset(""));
    EXPECT_EQ(ScreenMetrics::presetNames().size(), 3u);
}

TEST_F(ScreenMetricsTest, HostValuesWithADefaultDensity) {
    // Before any host report the object already holds a usable size.
    EXPECT_EQ(m.resolutionX(), 800);
    EXPECT_DOUBLE_EQ(m.dpi(), ScreenMetrics::DEFAULT_DPI);
    EXPECT_FALSE(m.dpiKnown());

    m.setHostScreen(1024, 768, 132);
    EXPECT_EQ(m.resolutionX(), 1024);
    EXPECT_DOUBLE_EQ(m.dpi(), 132);
    EXPECT_TRUE(m.dpiKnown());

    // Densities a host cannot really have count as unknown.
    for (double bad : {0.0, -96.0, 5.0, 1e6, std::nan(""), std::numeric_limits<double>::infinity()}) {
        m.setHostScreen(1024, 768, bad);
        // A bad density goes back to the default and not to the 132 reported before. A bad size,
        // further down, keeps the earlier one instead.
        EXPECT_DOUBLE_EQ(m.dpi(), ScreenMetrics::DEFAULT_DPI) << bad;
        EXPECT_FALSE(m.dpiKnown());
    }
    // A nonsense size keeps the last good one.
    m.setHostScreen(0, -5, std::nullopt);
    EXPECT_EQ(m.resolutionX(), 1024);
    EXPECT_EQ(m.resolutionY(), 768);
}

TEST_F(ScreenMetricsTest, ForcedValuesWinMemberByMember) {
    m.setHostScreen(1920, 1080, 96);
    // An empty member leaves that value to the host, so only the density is forced here.
    m.force({std::nullopt, std::nullopt, 240.0});
    EXPECT_EQ(m.resolutionX(), 1920);
    EXPECT_DOUBLE_EQ(m.dpi(), 240);
    m.force({480, 800, std::nullopt});
    EXPECT_EQ(m.resolutionX(), 480);
    EXPECT_EQ(m.resolutionY(), 800);
    EXPECT_DOUBLE_EQ(m.dpi(), 240);  // kept from the first force
    // A host report after forcing does not undo it.
    m.setHostScreen(640, 480, 120);
    EXPECT_EQ(m.resolutionX(), 480);
    EXPECT_DOUBLE_EQ(m.dpi(), 240);
    // Bad forced values are dropped.
    m.force({-1, 99999, -3.0});
    // Dropped means that the forced 480x800 stays; the host's 640x480 does not come back.
    EXPECT_EQ(m.resolutionX(), 480);
    EXPECT_EQ(m.resolutionY(), 800);
    m.reset();
    // The reset forgets the host report as well as the forced values: 800 is the starting width,
    // neither 480 nor 640.
    EXPECT_EQ(m.resolutionX(), 800);
    EXPECT_FALSE(m.dpiKnown());
}

TEST_F(ScreenMetricsTest, ParsingSizesAndDensities) {
    // A size is two positive whole numbers within a limit, with a single "x" or "X" between them
    // and nothing around them.
    struct Case {
        const char* text;
        bool ok;
        int w, h;
    } sizes[] = {
        {"1280x800", true, 1280, 800}, {"480X800", true, 480, 800}, {"1x1", true, 1, 1},
        {"0x800", false, 0, 0},        {"1280x", false, 0, 0},      {"x800", false, 0, 0},
        {"1280*800", false, 0, 0},     {"12a0x800", false, 0, 0},   {"-480x800", false, 0, 0},
        {"99999x800", false, 0, 0},    {"", false, 0, 0},           {"1280x800x2", false, 0, 0},
    };
    for (auto& c : sizes) {
        auto r = ScreenMetrics::parseSize(c.text);
        EXPECT_EQ(r.has_value(), c.ok) << c.text;
        // A text that was accepted by mistake has already failed above; its expected numbers are
        // only fillers, so they are not compared.
        if (r && c.ok) {
            EXPECT_EQ(*r->width, c.w);
            EXPECT_EQ(*r->height, c.h);
        }
    }
    EXPECT_EQ(ScreenMetrics::parseDpi("160"), 160.0);
    EXPECT_EQ(ScreenMetrics::parseDpi("132.5"), 132.5);
    // The whole text has to be a number, so "160dpi" is refused and not read as 160.
    for (const char* bad : {"", "abc", "0", "-160", "160dpi", "nan", "1e9"})
        EXPECT_FALSE(ScreenMetrics::parseDpi(bad)) << bad;
}
