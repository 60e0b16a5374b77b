/*
 * Checks how LiquidComponent turns pixels and density into a virtual size and a root scale, how it
 * fits and centres contents, and when it lays itself out. Small subclasses serve as instruments:
 * one records the sizes handed to its layout hook and can be told to throw, the other answers
 * bounds queries with a single child. The size and lifecycle tests put components on a headless
 * stage, where adding or resizing triggers the layout. The fitting tests call the scaling methods
 * directly on components that are not on the stage.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/frontend/LiquidComponent.h"
#include "platform/core/Trace.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"

using game::LiquidComponent;
using platform::HeadlessHost;

namespace {

std::shared_ptr<platform::Shape> box(double x, double y, double w, double h, const std::string& name = {}) {
    auto s = std::make_shared<platform::Shape>();
    s->setName(name);
    s->graphics().beginFill(0x336699);
    s->graphics().drawRect(x, y, w, h);
    s->graphics().endFill();
    return s;
}

// Records every layout and what it saw when its own addition handler ran.
struct Probe : LiquidComponent {
    std::vector<std::pair<int, int>> sizes;
    // Stays -1 until the addition handler has run, so a handler that never ran cannot pass for a
    // stored width.
    int widthSeenOnAdd = -1;
    bool fail = false;
    // Listens to the same event that brings the first layout, which makes it possible to test
    // which of the two comes first.
    Probe() { addEventListener(platform::Event::ADDED_TO_STAGE, this, &Probe::onAdded); }
    void setScreenSize(int w, int h) override {
        sizes.emplace_back(w, h);
        // Thrown after the size is recorded, so a failed layout still leaves its entry in the
        // list.
        if (fail) throw std::runtime_error("boom");
    }
    void onAdded() { widthSeenOnAdd = currentWidth; }
};

// A panel whose bounds are one placed child's, whatever else it holds.
struct Panel : LiquidComponent {
    Panel() {
        // Far away on purpose: if the children's union were used instead of the override below,
        // the centring results would be far off.
        addChild(box(-500, -500, 20, 20, "stray"));
        addChild(box(10, 20, 100, 50, "frame"));
    }
    // Ignores the space asked for and answers in the panel's own coordinates.
    platform::Rect getBounds(const platform::DisplayObject*) const override {
        return getChildByName("frame")->getBounds(this);
    }
};

struct WorkedExample {
    int w, h;
    double dpi;
    bool small;
    // Pixels per virtual unit, which is also the scale expected on the root.
    double p;
    int vw, vh;
};

class LayoutWorkedExamples : public ::testing::TestWithParam<WorkedExample> {};

TEST_P(LayoutWorkedExamples, VirtualSizeRootScaleAndClass) {
    const auto& c = GetParam();
    HeadlessHost host(c.w, c.h, c.dpi);
    auto root = std::make_shared<Probe>();
    host.stage().addChild(root);
    EXPECT_EQ(root->onSmallScreen, c.small);
    EXPECT_NEAR(root->rootScaleFactor, c.p, 1e-4);
    EXPECT_NEAR(root->scaleX(), c.p, 1e-4);
    EXPECT_NEAR(root->scaleY(), c.p, 1e-4);
    EXPECT_EQ(root->currentWidth, c.vw);
    EXPECT_EQ(root->currentHeight, c.vh);
    // Adding to the stage must lay the component out exactly once.
    ASSERT_EQ(root->sizes.size(), 1u);
    EXPECT_EQ(root->sizes[0], (std::pair<int, int>{c.vw, c.vh}));
    // Laid out before the component's own handler for the same addition.
    EXPECT_EQ(root->widthSeenOnAdd, c.vw);
}

// The expected factors equal the density divided by 240 on small screens and by 120 on big ones:
// 320 / 240 = 4/3 turns 720 x 1280 into 540 x 960, and 160 / 120 = 4/3 turns 1280 x 800 into 960 x
// 600. The class comes from the diagonal: 720 x 1280 at 320 measures about 11.7 cm and is still
// small.
INSTANTIATE_TEST_SUITE_P(Screens, LayoutWorkedExamples,
                         ::testing::Values(WorkedExample{480, 800, 240, true, 1, 480, 800},
                                           WorkedExample{720, 1280, 320, true, 4.0 / 3, 540, 960},
                                           WorkedExample{1280, 800, 160, false, 4.0 / 3, 960, 600},
                                           // 1024 / 1.1 = 930.9: truncated.
                                           WorkedExample{1024, 768, 132, false, 1.1, 930, 698},
                                           // A small phone on its side stays small.
                                           WorkedExample{800, 480, 240, true, 1, 800, 480}),
                         [](const ::testing::TestParamInfo<WorkedExample>& i) {
                             const auto& c = i.param;
                             // Test names may hold only letters, digits and underscores, so the
                             // density is cut to a whole number to avoid a decimal point.
                             return std::to_string(c.w) + "x" + std::to_string(c.h) + "at" +
                                    std::to_string(static_cast<int>(c.dpi));
                         });

TEST(LayoutSmallScreen, TwelveCentimetresIsBig) {
    // 720 x 960 pixels have a diagonal of 1200; at 254 dpi that is 12 cm exactly.
    EXPECT_FALSE(LiquidComponent::isSmallScreen(720, 960, 254));
    // The density is chosen so that the same 1200 pixels measure 11.99 cm, just under the limit.
    EXPECT_TRUE(LiquidComponent::isSmallScreen(720, 960, 1200 * 2.54 / 11.99));
}

TEST(LayoutDensity, UnknownOrZeroDensityGivesRatioOne) {
    // NaN is neither above nor below zero, so a check for dpi <= 0 alone would let it through.
    // Without a usable density the screen counts as big.
    for (double dpi : {0.0, -5.0, std::nan("")}) {
        EXPECT_EQ(LiquidComponent::densityRatio(dpi, true), 1);
        EXPECT_EQ(LiquidComponent::densityRatio(dpi, false), 1);
        EXPECT_FALSE(LiquidComponent::isSmallScreen(480, 800, dpi));
    }
}

TEST(LayoutFit, ReduceIfNeeded) {
    HeadlessHost host(800, 600, 120);
    struct Case {
        double contentW, contentH;
        int areaW, areaH;
        double scale;
    };
    for (Case c : {Case{100, 50, 200, 200, 1},     // fits: left alone
                   Case{400, 50, 200, 200, 0.5},   // twice too wide
                   Case{100, 400, 200, 200, 0.5},  // twice too tall
                   Case{400, 50, 0, 200, 1},       // no area: scale 1
                   Case{400, 50, -10, -10, 1}}) {
        LiquidComponent c1;
        c1.addChild(box(0, 0, c.contentW, c.contentH));
        // Starting from 3 shows that the result is worked out from the natural size and replaces
        // the old scale: content that fits ends at 1, not 3, and content 400 wide in 200 ends at
        // 0.5, not at a sixth.
        c1.setScale(3);
        c1.reduceIfNeeded(c.areaW, c.areaH);
        EXPECT_DOUBLE_EQ(c1.scaleX(), c.scale) << c.contentW << "x" << c.contentH << " in " << c.areaW;
        EXPECT_DOUBLE_EQ(c1.scaleY(), c.scale);
    }
}

TEST(LayoutFit, ScaleToFit) {
    HeadlessHost host(800, 600, 120);
    struct Case {
        bool proportional, fillAll;
        double sx, sy;
    };
    // 200 x 100 of content into 400 x 400.
    for (Case c : {Case{true, true, 4, 4},      // cover
                   Case{true, false, 2, 2},     // contain
                   Case{false, true, 2, 4},     // stretch, whatever fillAll says
                   Case{false, false, 2, 4}}) {
        LiquidComponent c1;
        c1.addChild(box(0, 0, 200, 100));
        c1.scaleToFit(400, 400, c.proportional, c.fillAll);
        EXPECT_DOUBLE_EQ(c1.scaleX(), c.sx);
        EXPECT_DOUBLE_EQ(c1.scaleY(), c.sy);
    }
    LiquidComponent empty;
    empty.scaleToFit(400, 400, true, true);
    EXPECT_EQ(empty.scaleX(), 1) << "nothing to fit: no division by zero";
    LiquidComponent c2;
    c2.addChild(box(0, 0, 200, 100));
    // An area without width must leave the scale at 1 instead of shrinking the content to nothing.
    c2.scaleToFit(0, 400, true, true);
    EXPECT_EQ(c2.scaleX(), 1);
}

TEST(LayoutFit, CenterContentsFollowsTheBoundsQuery) {
    HeadlessHost host(800, 600, 120);
    Panel p;
    p.setScale(2);
    p.centerContents(400, 300);
    // The frame (10, 20, 100 x 50) at scale 2 is 200 x 100, centred in 400 x 300.
    EXPECT_DOUBLE_EQ(p.x(), (400 - 200) / 2.0 - 20);
    EXPECT_DOUBLE_EQ(p.y(), (300 - 100) / 2.0 - 40);
    // Unlike centerContents, this puts the component's origin in the middle whatever it contains,
    // and keeps the half unit.
    p.center(400, 301);
    EXPECT_DOUBLE_EQ(p.x(), 200);
    EXPECT_DOUBLE_EQ(p.y(), 150.5);
}

TEST(LayoutLifecycle, ReAddedComponentIsLaidOutAgainAndFollowsResizes) {
    HeadlessHost host(800, 600, 120);
    auto root = std::make_shared<Probe>();
    auto child = std::make_shared<Probe>();
    host.stage().addChild(root);
    root->addChild(child);
    EXPECT_EQ(child->sizes.size(), 1u);
    root->removeChild(child.get());
    root->addChild(child);
    EXPECT_EQ(child->sizes.size(), 2u) << "laid out again though nothing was resized";
    host.resize(1000, 500);
    EXPECT_EQ(child->sizes.back(), (std::pair<int, int>{1000, 500}));
    root->removeChild(child.get());
    host.resize(900, 500);
    // Three layouts in total: one for each of the two additions and one for the first resize.
    EXPECT_EQ(child->sizes.size(), 3u) << "off the display it no longer follows";
}

TEST(LayoutLifecycle, FailingLayoutIsTracedAndOthersStillLayOut) {
    HeadlessHost host(800, 600, 120);
    // In place before anything is added, since the failing component throws during its first
    // layout, when it joins the root.
    platform::TraceCapture trace;
    auto root = std::make_shared<Probe>();
    auto bad = std::make_shared<Probe>();
    auto good = std::make_shared<Probe>();
    bad->fail = true;
    host.stage().addChild(root);
    // The exception must be caught inside the layout. If it came out of addChild, the test would
    // end here.
    root->addChild(bad);
    root->addChild(good);
    host.resize(700, 500);
    EXPECT_EQ(good->sizes.back(), (std::pair<int, int>{700, 500}));
    // So the currentWidth of a component whose layout failed still matches the screen.
    EXPECT_EQ(bad->currentWidth, 700) << "the size is stored before the hook runs";
    EXPECT_TRUE(trace.contains(" resize error boom"));
    // The trace also names the class of the component that failed, not only the error.
    EXPECT_TRUE(trace.contains("Probe"));
}

}  // namespace
