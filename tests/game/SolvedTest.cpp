/*
 * Exercises the two solved panels, SolvedBig and SolvedSmall, on a headless stage. The fixture
 * hangs a holder sprite under the stage root, and each test adds its own panel there and drives it
 * through init() or setScreenSize(). Results are read from the panel's children: texts, frames,
 * scales and visibility. The mascot's timing is checked by moving the host forward in milliseconds
 * or in frames.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "StageFixture.h"
#include "game/Copies.h"
#include "game/frontend/MultiLanguageButton.h"
#include "game/sections/play/SolvedBig.h"
#include "game/sections/play/SolvedSmall.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"
#include "platform/text/TextField.h"
#include "platform/tween/Tweener.h"

namespace {

using game::Solved;

class SolvedTest : public testing_support::StageFixture {
protected:
    void SetUp() override {
        // Creates root, which the holder is added to below, so it has to run first.
        StageFixture::SetUp();
        holder = std::make_shared<platform::Sprite>();
        // The middle of the 960 by 600 screen that the tap test gives its panel.
        holder->setPosition(480, 300);
        root->addChild(holder);
    }

    // The panel's drawn width and height at its scale, leaving out the decoration.
    platform::Rect fitted(game::SolvedBig& p) {
        // contentExtent() measures in the panel's own units, so the decoration must be out of the
        // child list meanwhile and the scale is applied afterwards. It goes back at index 0,
        // behind the other children.
        p.removeChild(p.colors.get());
        auto e = p.contentExtent();
        p.addChildAt(p.colors, 0);
        return {e.x, e.y, e.width * p.scaleX(), e.height * p.scaleY()};
    }

    std::shared_ptr<platform::Sprite> holder;
    std::shared_ptr<platform::EventDispatcher> owner = std::make_shared<platform::EventDispatcher>();
};

TEST_F(SolvedTest, TheAnswerShowsInCapitalsWithItsAccents) {
    auto panel = std::make_shared<game::SolvedSmall>();
    holder->addChild(panel);
    panel->init("crème brûlée à la niña");
    // Capitals must reach beyond ASCII: a bytewise toupper in the C locale would leave è and ñ as
    // they are.
    EXPECT_EQ(panel->answerBox->text(), "CRÈME BRÛLÉE À LA NIÑA");
    EXPECT_EQ(panel->solvedTitle->text(), game::Copies::getCopy("solvedTitle"));
    // The background follows the title's text, so a title 100 wide gets a background of 136.
    EXPECT_NEAR(panel->solvedBg->width(), panel->solvedTitle->textWidth() + 36, 0.5);
    EXPECT_FALSE(panel->bShare->visible());
}

TEST_F(SolvedTest, NextAsksForTheNextRiddle) {
    auto panel = std::make_shared<game::SolvedBig>();
    holder->addChild(panel);
    panel->setScreenSize(960, 600);
    int next = 0;
    panel->addListener(Solved::NEXT_TOLVO, platform::Callback::keyed(owner.get(), &next, [&] { ++next; }));
    ASSERT_TRUE(host.tap(*panel->bNext));
    EXPECT_EQ(next, 1);
    // The report button shows but does nothing of its own.
    EXPECT_TRUE(host.tap(*panel->bReport));
    EXPECT_EQ(next, 1);
}

TEST_F(SolvedTest, BigLayoutArrangements) {
    struct Case {
        int w, h;
        bool compact;
        double provisional;
    };
    auto panel = std::make_shared<game::SolvedBig>();
    holder->addChild(panel);
    for (auto c : std::vector<Case>{{600, 900, true, 6.0 / 7}, {900, 900, false, 7.0 / 9}, {600, 600, false, 2.0 / 3},
                                    {960, 600, false, 1}, {1400, 1000, false, 0.7}}) {
        panel->setScreenSize(c.w, c.h);
        EXPECT_EQ(panel->compact, c.compact) << c.w << "x" << c.h;
        EXPECT_EQ(panel->tolvobg->currentFrame(), c.compact ? 1 : 2);
        // In the compact layout the button undoes a panel scale of 6/7 with its own: 1 / (6/7) =
        // 7/6 at 600x900.
        EXPECT_NEAR(panel->bReport->scaleX(), c.compact ? 1 / c.provisional : 1, 1e-9);
        // The final fit leaves the decoration out and never enlarges.
        auto f = fitted(*panel);
        EXPECT_LE(panel->scaleX(), 1);
        EXPECT_LE(f.width, c.w - 10 + 1e-6);
        EXPECT_LE(f.height, c.h + 1e-6);
        // One of three must hold: unscaled, width at its limit, or height at its limit. At 600x900
        // the width limit is 590.
        EXPECT_TRUE(panel->scaleX() == 1 || std::abs(f.width - (c.w - 10)) < 1e-6 || std::abs(f.height - c.h) < 1e-6);
        EXPECT_EQ(panel->getChildIndex(panel->colors.get()), 0);
        // The background alone decides the panel's bounds; the decoration adds nothing to them.
        EXPECT_EQ(panel->getBounds(nullptr), panel->tolvobg->getBounds(panel.get()));
    }
}

TEST_F(SolvedTest, SmallLayoutArrangements) {
    struct Case {
        int w, h;
        bool compact;
    };
    auto panel = std::make_shared<game::SolvedSmall>();
    holder->addChild(panel);
    // At a height of 600 the switch to compact falls between widths 510 and 520.
    for (auto c : std::vector<Case>{{520, 600, false}, {510, 600, true}, {500, 600, true}, {800, 480, false}, {480, 800, true}}) {
        panel->setScreenSize(c.w, c.h);
        EXPECT_EQ(panel->compact, c.compact) << c.w << "x" << c.h;
        EXPECT_EQ(panel->tolvobg->currentFrame(), c.compact ? 1 : 2);
        auto e = panel->contentExtent();
        const double w = e.width * panel->scaleX(), h = e.height * panel->scaleY();
        // Contain: it fills one side exactly, larger or smaller as needed.
        EXPECT_TRUE(std::abs(w - (c.w - 10)) < 1e-6 || std::abs(h - c.h) < 1e-6) << c.w << "x" << c.h;
        EXPECT_LE(w, c.w - 10 + 1e-6);
    }
}

TEST_F(SolvedTest, TheMascotCheersWhileThePanelShows) {
    auto panel = std::make_shared<game::SolvedBig>();
    holder->addChild(panel);
    panel->init("cat");
    EXPECT_FALSE(panel->hand->visible());
    // The first cheer starts between 1300 and 1500 ms after init(), so the hand is still hidden
    // here.
    host.advance(1300);
    EXPECT_FALSE(panel->hand->visible());
    host.advance(200);
    ASSERT_TRUE(panel->hand->visible());
    int last = panel->hand->currentFrame();
    EXPECT_GE(last, 4);
    EXPECT_LE(last, 6);
    int changes = 0;
    // Goes one frame at a time, 1200 in all, so that no pick slips by between two reads.
    for (int i = 0; i < 40 * 30; ++i) {
        host.runFrames(1);
        int f = panel->hand->currentFrame();
        if (f != last) {
            ++changes;
            EXPECT_GE(f, 4);
            EXPECT_LE(f, 6);
        }
        last = f;
    }
    // Every cheer differs from the one before, so each new pick shows as a change of frame.
    EXPECT_GE(changes, 6);
    // Hidden: the cycle ends after the cheer in progress.
    panel->setVisible(false);
    // 200 frames let a cheer already under way finish; the 300 after them must bring no new one.
    host.runFrames(200);
    const int rest = panel->hand->currentFrame();
    host.runFrames(300);
    EXPECT_EQ(panel->hand->currentFrame(), rest);
}

TEST_F(SolvedTest, LeavingTheDisplayStopsTheCheers) {
    auto panel = std::make_shared<game::SolvedBig>();
    holder->addChild(panel);
    panel->init("cat");
    // Removal drops the pending first cheer, and adding the panel again without init() does not
    // bring it back. The 3000 ms wait is twice the time by which the hand shows in the test above.
    holder->removeChild(panel.get());
    holder->addChild(panel);
    host.advance(3000);
    EXPECT_FALSE(panel->hand->visible());
}

}  // namespace
