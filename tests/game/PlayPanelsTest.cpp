/*
 * Drives the play screen's reaction hands, message panels and confetti bursts on a headless host
 * and checks their timing, scale and clean-up. Objects are added under a shared root on the host's
 * stage when a test needs the display, and `runFrames` then moves them on one frame at a time, so
 * results are counted in frames and not in real time. Confetti gets its pieces when it joins the
 * display, and it disposes itself once they have ended or when it is removed. The panel tests run
 * no frames: they set a screen size and read back scale and position.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "game/art/PlayHandsArt.h"
#include "game/frontend/LiquidComponent.h"
#include "game/sections/play/Confetti.h"
#include "game/sections/play/LoadTolvo.h"
#include "game/sections/play/NoHintPoints.h"
#include "game/sections/play/NoTolvo.h"
#include "game/sections/play/SquareConfetti.h"
#include "platform/core/Random.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"

namespace {

using platform::Event;
using platform::MovieClip;

class PlayPanelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed seed gives the confetti's random values the same start in each test, so a
        // failing run can be repeated.
        platform::Random::main().seed(3);
        root = std::make_shared<game::LiquidComponent>();
        host.stage().addChild(root);
    }
    platform::HeadlessHost host{1280, 800, 160.0};
    std::shared_ptr<platform::Sprite> root;
    std::shared_ptr<platform::EventDispatcher> owner = std::make_shared<platform::EventDispatcher>();
};

// Each reaction tells its hand "complete" once, at its frame, and then rests there.
TEST_F(PlayPanelsTest, ReactionsSignalOnceAtTheirFrame) {
    struct Hand {
        std::shared_ptr<MovieClip> clip;
        int firstFrame;
        std::vector<int> completes;
    };
    // The numbers count frames from 1, the frame a reaction is on when shown: 33 means the signal
    // comes after 32 further frames.
    const std::vector<Hand> hands = {
        {game::art::play::failureHand(), game::art::play::FAILURE_FIRST_FRAME, {33, 32, 36, 23, 45}},
        {game::art::play::successHand(), game::art::play::SUCCESS_FIRST_FRAME, {27, 20, 30}},
    };
    for (const auto& h : hands) {
        root->addChild(h.clip);
        int signals = 0;
        h.clip->addListener(Event::COMPLETE, platform::Callback::keyed(owner.get(), &signals, [&] { ++signals; }));
        for (std::size_t i = 0; i < h.completes.size(); ++i) {
            // The second showing proves that a reaction starts over from its first frame after
            // having rested at its last.
            for (int showing = 0; showing < 2; ++showing) {
                // Leaving the reaction's frame first makes the next jump a real change of frame;
                // the counter is cleared after it, so only the new showing is counted.
                h.clip->gotoAndStop(1);
                signals = 0;
                h.clip->gotoAndStop(h.firstFrame + static_cast<int>(i));
                auto* reaction = dynamic_cast<MovieClip*>(h.clip->getChildAt(0));
                ASSERT_NE(reaction, nullptr);
                EXPECT_EQ(reaction->currentFrame(), 1);
                int frames = 1;
                while (signals == 0 && frames < 200) {
                    host.runFrames(1);
                    ++frames;
                }
                EXPECT_EQ(signals, 1);
                EXPECT_EQ(frames, h.completes[i]) << "reaction " << i;
                EXPECT_EQ(reaction->currentFrame(), h.completes[i]);
                // Running on well past the signal would expose a second "complete" or a clip that
                // loops.
                host.runFrames(30);
                EXPECT_EQ(signals, 1);
                EXPECT_EQ(reaction->currentFrame(), h.completes[i]);
            }
        }
        root->removeChild(h.clip.get());
    }
}

TEST_F(PlayPanelsTest, PanelsShrinkToFitAndNeverGrow) {
    auto loading = std::make_shared<game::LoadTolvo>();
    auto none = std::make_shared<game::NoTolvo>();
    for (game::LiquidComponent* panel : {static_cast<game::LiquidComponent*>(loading.get()),
                                          static_cast<game::LiquidComponent*>(none.get())}) {
        panel->setScreenSize(2000, 2000);
        EXPECT_EQ(panel->scaleX(), 1);
        // 380 wide leaves 300 for the content, so 80 is kept free across the width; the height is
        // ample and doesn't limit the scale.
        panel->setScreenSize(380, 2000);
        auto e = panel->contentExtent();
        EXPECT_NEAR(e.width * panel->scaleX(), 300, 1e-6);
    }
}

TEST_F(PlayPanelsTest, TheNoHintPointsPopUpIsCentredAndNeverAboveItsDesignSize) {
    auto popup = std::make_shared<game::NoHintPoints>();
    root->addChild(popup);
    auto* bg = popup->getChildByName("background");
    // The sizes cover roomy, narrow, tiny, huge and empty screens. At 300 x 200 the background may
    // take at most 270 x 200; at 0 x 0 nothing can fit, yet the scale must stay above zero.
    for (auto [w, h] : std::vector<std::pair<int, int>>{{960, 600}, {400, 700}, {300, 200}, {5000, 5000}, {0, 0}}) {
        popup->setScreenSize(w, h);
        EXPECT_EQ(popup->x(), w / 2.0);
        EXPECT_EQ(popup->y(), h / 2.0);
        EXPECT_LE(popup->scaleX(), 1);
        EXPECT_GT(popup->scaleX(), 0);
        if (w > 30 && h > 0) {
            EXPECT_LE(bg->width() * popup->scaleX(), w - 30 + 1e-6);
            EXPECT_LE(bg->height() * popup->scaleX(), h + 1e-6);
        }
    }
}

TEST_F(PlayPanelsTest, ABurstRisesFallsAndEmptiesItself) {
    auto burst = std::make_shared<game::Confetti>();
    EXPECT_NE(burst->getChildByName("guide"), nullptr);
    root->addChild(burst);
    EXPECT_EQ(burst->getChildByName("guide"), nullptr);
    ASSERT_EQ(burst->list().size(), 75u);
    std::map<const game::SquareConfetti*, double> lowest, highest;
    for (auto& p : burst->list()) {
        EXPECT_GE(p->x(), -70);
        EXPECT_LE(p->x(), 70);
        EXPECT_EQ(p->y(), 0);
        EXPECT_GE(p->delay, 1);
        EXPECT_LE(p->delay, 2);
        // The small tolerance lets a speed of exactly -15 pass. Negative is upwards, as y grows
        // down the screen.
        EXPECT_LT(p->vy, -15 + 1e-9);
        EXPECT_GE(p->vy, -55);
        lowest[p.get()] = highest[p.get()] = 0;
    }
    // A copy of the list, so the pieces can still be examined after the burst has emptied itself.
    auto pieces = burst->list();
    int frames = 0;
    // The cap turns a burst that never ends into a failed assertion, not an endless loop.
    while (!burst->disposed() && frames < 400) {
        host.runFrames(1);
        ++frames;
        for (auto& p : pieces) {
            // Lowest on the screen is the largest y, hence `max` here and `min` for the highest
            // point.
            lowest[p.get()] = std::max(lowest[p.get()], p->y());
            highest[p.get()] = std::min(highest[p.get()], p->y());
        }
    }
    ASSERT_TRUE(burst->disposed());
    EXPECT_EQ(burst->numChildren(), 0);
    EXPECT_EQ(burst->ctrl, 0);
    for (auto& p : pieces) {
        EXPECT_TRUE(p->ended());
        EXPECT_LT(highest[p.get()], -50);  // each rose first
        EXPECT_GT(lowest[p.get()], game::SquareConfetti::END_Y);
    }
    // The empty burst stays where it was added.
    EXPECT_EQ(burst->parent(), root.get());
}

TEST_F(PlayPanelsTest, RemovingABurstEndsEachPieceOnce) {
    auto burst = std::make_shared<game::Confetti>(20, 30, 20);
    root->addChild(burst);
    host.runFrames(5);
    auto pieces = burst->list();
    // A few pieces end on their own first; then the burst leaves the display.
    pieces[0]->end();
    pieces[1]->end();
    // Ending the same piece again must not count twice: 20 pieces less two ended leaves 18, not
    // 17.
    pieces[1]->end();
    EXPECT_EQ(burst->ctrl, 18);
    root->removeChild(burst.get());
    EXPECT_TRUE(burst->disposed());
    EXPECT_EQ(burst->numChildren(), 0);
    for (auto& p : pieces) EXPECT_TRUE(p->ended());
    // Removal has already disposed the burst, so repeated calls must not take the count below
    // zero.
    burst->dispose();
    burst->dispose();
    EXPECT_GE(burst->ctrl, 0);
    // Back on the display it starts nothing again.
    root->addChild(burst);
    EXPECT_EQ(burst->numChildren(), 0);
}

TEST_F(PlayPanelsTest, PiecesTakeOneOfFourColoursAndShapes) {
    const std::vector<std::uint32_t> colors = {0xE64B9C, 0x4BAB88, 0xFAC800, 0x91C8FF};
    for (int i = 0; i < 200; ++i) {
        game::SquareConfetti p(40);
        EXPECT_NE(std::find(colors.begin(), colors.end(), p.color), colors.end());
        auto* shapes = p.child<MovieClip>("shapes");
        ASSERT_NE(shapes, nullptr);
        EXPECT_GE(shapes->currentFrame(), 1);
        EXPECT_LE(shapes->currentFrame(), 4);
        EXPECT_EQ(shapes->colorTransform().redMultiplier, 0);
        // With the multiplier at 0 the artwork's own red drops out and the offset alone sets it:
        // 0xE64B9C gives 0xE6, or 230.
        EXPECT_EQ(shapes->colorTransform().redOffset, (p.color >> 16) & 0xFF);
        EXPECT_GE(p.spin, 1);
        EXPECT_LE(p.spin, 4);
        EXPECT_GE(p.swayPeriod, 500);
        EXPECT_LE(p.swayPeriod, 1500);
    }
}

TEST_F(PlayPanelsTest, AnEmptyBurstEndsAtOnce) {
    // With no pieces there is no last one whose end could finish the burst, so adding it must
    // dispose it without a frame being run.
    auto burst = std::make_shared<game::Confetti>(0);
    root->addChild(burst);
    EXPECT_TRUE(burst->disposed());
}

}  // namespace
