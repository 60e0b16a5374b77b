#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DataFixture.h"
#include "game/frontend/LiquidComponent.h"
#include "game/frontend/MultiLanguageButton.h"
#include "game/sections/PlayProcess.h"
#include "game/sections/play/DrawTolvo.h"
#include "game/sections/play/Filters.h"
#include "game/sections/play/SolveBox.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"
#include "platform/tween/Tweener.h"

namespace {

using game::PlayProcess;

struct Preset {
    const char* name;
    int w, h;
    double dpi;
};
constexpr Preset kPresets[] = {{"small-phone", 480, 800, 240}, {"large-phone", 720, 1280, 320}, {"tablet", 1280, 800, 160}};

// n cards, each with a stroke from one corner of the recorded range to the other.
std::string cardsOf(int n) {
    std::string drawing;
    for (int i = 0; i < n; ++i) drawing += (i ? "X" : "") + std::string("0A-166,-195:0,0:162,186");
    return drawing;
}

class PlayLayoutTest : public testing_support::DataFixture {
protected:
    void TearDown() override {
        platform::Tweener::main().killAll();
        DataFixture::TearDown();
    }
    // Riddles of their own ids each time, so none counts as seen.
    void riddlesOf(int cards) {
        game::TutorialTolvoSet set;
        for (int i = 0; i < 8; ++i)
            set.category0.push_back({{"id", std::to_string(10000 + 8 * made_ + i)}, {"status", "accepted"}, {"subcategory", "10"},
                                     {"drawing", cardsOf(cards)}, {"solution", "cat"}, {"share", "ABC123"}});
        game::TutorialTolvos::replace("en", set);
        testing_support::freshStorage();
        makeData();
        data->init(0);
        data->setFilterArray({true, false, false});
        ++made_;
    }
    // The section alone on the host's stage, centred as the main class places it.
    static std::shared_ptr<PlayProcess> playOn(platform::HeadlessHost& host) {
        auto root = std::make_shared<game::LiquidComponent>();
        host.stage().addChild(root);
        auto section = std::make_shared<PlayProcess>();
        root->addChild(section);
        section->setPosition(section->currentWidth / 2.0, section->currentHeight / 2.0);
        return section;
    }
    int made_ = 0;
};

// Every finished row of 1 to 4 cards lies on the screen, below the header's
// band and above the answer panel.
TEST_F(PlayLayoutTest, TheCardRowFitsThePlayAreaAtEveryPreset) {
    for (const auto& p : kPresets) {
        for (int n = 1; n <= 4; ++n) {
            SCOPED_TRACE(std::string(p.name) + ", " + std::to_string(n) + " cards");
            riddlesOf(n);
            platform::HeadlessHost host(p.w, p.h, p.dpi);
            auto section = playOn(host);
            for (int t = 0; t < 20000 && section->drawTolvo->currCard() < n; t += 50) host.advance(50);
            host.advance(800);  // the last card's move into the row
            ASSERT_EQ(section->drawTolvo->currCard(), n);
            const double ratio = section->rootScaleFactor;
            const double top = 140 * ratio;
            // The panel reports its bounds in its own space; its background tells where it is.
            const auto panel = section->solveBox->background->getBounds(&host.stage());
            for (int i = 0; i < n; ++i) {
                const auto b = section->drawTolvo->card(i)->getBounds(&host.stage());
                EXPECT_GE(b.left(), 0) << i;
                EXPECT_LE(b.right(), p.w) << i;
                EXPECT_GE(b.top(), top) << i;
                EXPECT_LE(b.bottom(), panel.top()) << i;
            }
            section.reset();
            platform::Tweener::main().killAll();
            game::Data::data.reset();
        }
    }
}

// The hint button hangs past the answer panel's left end; it stays on the
// screen however the panel is centred (at 1000 x 700 it was cut by the edge).
TEST_F(PlayLayoutTest, TheAnswerPanelsHintButtonStaysOnTheScreen) {
    riddlesOf(1);
    for (const auto& p : {Preset{"window", 1000, 700, 160}, kPresets[0], kPresets[1], kPresets[2]}) {
        SCOPED_TRACE(p.name);
        platform::HeadlessHost host(p.w, p.h, p.dpi);
        auto section = playOn(host);
        host.advance(4000);
        ASSERT_TRUE(section->solveBox->visible());
        const auto hint = section->solveBox->bHint->getBounds(&host.stage());
        EXPECT_GE(hint.left(), 0);
        EXPECT_LE(hint.right(), p.w);
        EXPECT_LE(hint.bottom(), p.h);
        section.reset();
        platform::Tweener::main().killAll();
    }
}

// While a hint shows, its bubble above the answer panel takes its share of the
// room: the card stands above it (on the small phone it lay over the card's
// bottom strip), and the next riddle has the whole room again.
TEST_F(PlayLayoutTest, TheCardStandsAboveTheHintBubble) {
    for (const auto& p : kPresets) {
        SCOPED_TRACE(p.name);
        riddlesOf(1);
        platform::HeadlessHost host(p.w, p.h, p.dpi);
        auto section = playOn(host);
        host.advance(6000);
        game::Data::data->setHintPoints(100);
        ASSERT_TRUE(host.tap(*section->solveBox->bHint));
        host.advance(1500);
        auto& bubble = *section->solveBox->hintBox;
        ASSERT_TRUE(bubble.visible());
        const auto card = section->drawTolvo->card(0)->getBounds(&host.stage());
        EXPECT_LE(card.bottom(), bubble.getBounds(&host.stage()).top() + 1);
        EXPECT_GE(card.top(), 0);
        section.reset();
        platform::Tweener::main().killAll();
        game::Data::data.reset();
    }
}

// The filter pop-up lies on the screen at every preset, its pointer under the first indicator.
TEST_F(PlayLayoutTest, TheFilterPopUpFitsTheScreen) {
    riddlesOf(1);
    for (const auto& p : kPresets) {
        for (bool turned : {false, true}) {
            const int w = turned ? p.h : p.w, h = turned ? p.w : p.h;
            SCOPED_TRACE(std::string(p.name) + (turned ? " on its side" : ""));
            platform::HeadlessHost host(w, h, p.dpi);
            auto bar = std::make_shared<game::Filters>();
            host.stage().addChild(bar);
            ASSERT_TRUE(host.tap(*bar));
            ASSERT_TRUE(bar->isOpen());
            const auto b = bar->filterPopup->getBounds(&host.stage());
            EXPECT_GE(b.left(), 0);
            EXPECT_LE(b.right(), w);
            EXPECT_LE(b.bottom(), h);
            auto* f0 = bar->filterOptions->getChildByName("f0");
            auto* pointer = bar->filterPopup->getChildByName("pointer");
            ASSERT_NE(pointer, nullptr);
            const auto chip = f0->getBounds(&host.stage());
            const double tip = pointer->localToGlobal({0, 0}).x;
            EXPECT_GT(tip, chip.left());
            EXPECT_LT(tip, chip.right());
        }
    }
}

}  // namespace
