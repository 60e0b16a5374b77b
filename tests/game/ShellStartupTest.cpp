/*
 * Follows the start-up from the first frame to the language screen, then checks that the splashes
 * take taps and fit the screen. startGame begins the run and advanceTo moves the clock to an
 * absolute time in milliseconds, so each check stands at a known second. The steps build on one
 * another: the model exists from 1 s and the sections from 2 s, and a test that reads them must
 * have passed that time. The last test sizes the two splashes alone, without the shell.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ShellFixture.h"
#include "game/BrislanSplash.h"
#include "game/PublisherSplash.h"
#include "game/frontend/Background.h"
#include "game/header/Header.h"
#include "game/sections/MainMenu.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"

using namespace testing_support;
using game::Data;

namespace {

class ShellStartupTest : public ShellFixture {
protected:
    // Gives -1 when the loader or its bar is missing, a value that none of the checks expects, so
    // the test fails instead of crashing. studioLogoAlpha does the same.
    double progress() const {
        auto* bar = main->loader ? main->loader->getChildByName("progress") : nullptr;
        return bar ? bar->scaleX() : -1;
    }
    bool loaderShown() const { return main->loader && main->loader->parent() == main.get(); }
    double studioLogoAlpha() const {
        auto* logo = main->splashScreen ? main->splashScreen->getChildByName("logo") : nullptr;
        return logo ? logo->alpha() : -1;
    }
};

TEST_F(ShellStartupTest, TimelineOneStepASecond) {
    startGame();
    // Just after each step (the delayed calls run on the frame tick at their second).
    const double eps = 40;

    EXPECT_DOUBLE_EQ(progress(), 0.1);
    EXPECT_FALSE(Data::data);
    EXPECT_EQ(host->stage().quality(), "medium");
    EXPECT_EQ(platform::Scheduler::main().frameRate(), 30);

    advanceTo(1000 - eps);
    EXPECT_FALSE(Data::data) << "the model comes at 1 s";
    advanceTo(1000 + eps);
    ASSERT_TRUE(Data::data);
    EXPECT_DOUBLE_EQ(progress(), 0.33);
    EXPECT_FALSE(main->backgroundClip);

    advanceTo(2000 + eps);
    EXPECT_DOUBLE_EQ(progress(), 0.66);
    ASSERT_TRUE(main->backgroundClip && main->selectLanguage && main->mainMenu && main->header);
    EXPECT_EQ(main->getChildIndex(main->backgroundClip.get()), 0);
    EXPECT_EQ(main->getChildIndex(main->selectLanguage.get()), 2);
    // Beneath both splashes.
    EXPECT_LT(main->getChildIndex(main->selectLanguage.get()), main->getChildIndex(main->splashScreen.get()));
    EXPECT_FALSE(main->awardsLayer->visible());
    EXPECT_EQ(eventCount("GameStart"), 0);

    advanceTo(3000 + eps);
    EXPECT_DOUBLE_EQ(progress(), 1);
    EXPECT_TRUE(game::Tolvo::numberF);
    EXPECT_EQ(eventCount("GameStart"), 1);

    advanceTo(4000 + eps);
    EXPECT_FALSE(loaderShown());
    // The studio splash is already there, but its logo stays invisible until the publisher splash
    // above has gone.
    EXPECT_DOUBLE_EQ(studioLogoAlpha(), 0);
    ASSERT_TRUE(main->publisherSplash);
    EXPECT_LT(main->publisherSplash->alpha(), 1) << "the publisher splash fades from 4 s";

    advanceTo(5000 + eps);
    EXPECT_FALSE(main->publisherSplash) << "removed and dropped at 5 s";
    // The quality is high only while the studio logo fades in, from 5 s to 6 s, and goes back to
    // medium after that.
    EXPECT_EQ(host->stage().quality(), "high");
    EXPECT_GT(studioLogoAlpha(), 0);
    EXPECT_LT(studioLogoAlpha(), 1);

    advanceTo(6000 + eps);
    EXPECT_DOUBLE_EQ(studioLogoAlpha(), 1);
    EXPECT_EQ(host->stage().quality(), "medium");

    // No eps here, because the logo begins to fade out at this very second.
    advanceTo(8000);
    EXPECT_DOUBLE_EQ(studioLogoAlpha(), 1) << "held for 2 s";
    advanceTo(9000 + eps);
    EXPECT_DOUBLE_EQ(studioLogoAlpha(), 0);
    ASSERT_TRUE(main->splashScreen);
    EXPECT_LT(main->splashScreen->alpha(), 1);

    advanceTo(10000 + eps);
    EXPECT_FALSE(main->splashScreen);
    EXPECT_EQ(main->selectLanguage->parent(), main.get());
    EXPECT_EQ(host->stage().quality(), "medium");

    // Long after the last step, to catch one that runs twice. No language was chosen, so no
    // section may have come in either.
    advanceTo(30000);
    EXPECT_EQ(eventCount("GameStart"), 1) << "once per run";
    EXPECT_TRUE(main->currSection.empty());
}

TEST_F(ShellStartupTest, SplashesTakeEveryTapUntilTheyAreGone) {
    startGame();
    advanceTo(6000);
    // Not button 0, since lan is 0 from the start and such a tap could not be told from none.
    auto* b = languageButton(3);
    ASSERT_NE(b, nullptr);
    // The button lies under the studio splash: the tap lands on the splash.
    platform::Rect r = b->getBounds(nullptr);
    // Taps a point rather than the button, so whatever lies on top there takes it. The same point
    // is used again once the splash is gone.
    host->tap(r.x + r.width / 2, r.y + r.height / 2);
    advance(600);
    EXPECT_EQ(Data::data->lan, 0);
    EXPECT_DOUBLE_EQ(main->selectLanguage->alpha(), 1);

    advanceTo(10100);
    host->tap(r.x + r.width / 2, r.y + r.height / 2);
    EXPECT_EQ(Data::data->lan, 3);
}

TEST_F(ShellStartupTest, ResizeDuringStartUpKeepsSplashAndLoaderFitted) {
    startGame();
    advanceTo(500);
    host->resize(800, 1280);  // 600 x 960 units
    EXPECT_EQ(game::Tolvo::WIDTH, 600);
    EXPECT_EQ(game::Tolvo::HEIGHT, 960);
    // A margin of 11 on either side leaves 578 of the 600 units, and the same margin below puts y
    // at 949.
    platform::Rect loader = main->loader->getBounds(main.get());
    EXPECT_NEAR(loader.width, 600 - 22, 1);
    EXPECT_NEAR(main->loader->y(), 960 - 11, 1e-9);
    for (platform::DisplayObject* splash :
         {static_cast<platform::DisplayObject*>(main->splashScreen.get()),
          static_cast<platform::DisplayObject*>(main->publisherSplash.get())}) {
        // A splash must cover the whole screen, so its edges may lie outside but not more than
        // half a unit inside.
        platform::Rect b = splash->getBounds(main.get());
        EXPECT_LE(b.x, 0.5);
        EXPECT_LE(b.y, 0.5);
        EXPECT_GE(b.right(), 599.5);
        EXPECT_GE(b.bottom(), 959.5);
    }
}

// The studio logo keeps the splash's cover scale unless that would make it
// wider than the screen less 150; the publisher's keeps its own size.
TEST_F(ShellStartupTest, SplashLogosShrinkOnlyWhenTooWide) {
    struct Case {
        int w, h;
    };
    // The room for a logo is 810, 180 and 1850 units in turn; the narrow case is the one meant to
    // press it.
    for (Case c : {Case{960, 600}, Case{330, 600}, Case{2000, 600}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        game::BrislanSplash studio;
        game::PublisherSplash publisher;
        studio.setScreenSize(c.w, c.h);
        publisher.setScreenSize(c.w, c.h);
        for (game::LiquidComponent* s : {static_cast<game::LiquidComponent*>(&studio),
                                         static_cast<game::LiquidComponent*>(&publisher)}) {
            auto* logo = s->getChildByName("logo");
            // Dividing by the logo's own scale gives its natural width, whatever shrinking has
            // been applied.
            double natural = logo->width() / logo->scaleX();
            double onScreen = natural * logo->scaleX() * s->scaleX();
            double room = c.w - 150.0;
            if (s == &studio) {
                double atCover = natural * s->scaleX();
                EXPECT_NEAR(onScreen, std::min(atCover, room), 1e-6);
            } else {
                // The divisor never falls below 1, so the logo is not enlarged. With a natural
                // width of 300, a splash scale of 2 and room for 810, 600 / 810 is under 1 and the
                // logo shows at 300, not at 600.
                double ac = std::max(1.0, natural * s->scaleX() / room);
                EXPECT_NEAR(onScreen, natural / ac, 1e-6);
            }
        }
    }
}

}  // namespace
