/*
 * Checks the drawn parts of the game on a headless host: buttons, the hand, the background, the
 * language buttons and the shapes that redraw themselves. The ArtTest fixture puts a model into
 * the static Data::data, from which widgets take language and sound. Most tests add a widget to
 * the stage, drive it with pointer input, frames or method calls, and compare its frame, labels,
 * scale or sound with what is expected. The redrawn shapes need neither host nor model and are
 * tested on their own through one template.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <set>

#include "ShellFixture.h"
#include "game/Constants.h"
#include "game/Hand.h"
#include "game/art/BackgroundArt.h"
#include "game/art/ButtonArt.h"
#include "game/art/Captions.h"
#include "game/art/HandArt.h"
#include "game/art/LanguageArt.h"
#include "game/art/Shapes.h"
#include "game/frontend/AudioButton.h"
#include "game/frontend/Background.h"
#include "game/frontend/LanguageButton.h"
#include "game/frontend/LogoInBackground.h"
#include "game/frontend/MultiLanguageButton.h"
#include "game/frontend/TolvoBG.h"
#include "platform/core/Random.h"
#include "platform/display/Stage.h"
#include "platform/text/TextField.h"

using namespace testing_support;
using game::Data;
using game::MultiLanguageButton;

namespace {

// The model on a scripted connection, with the host already there.
class ArtTest : public ShellFixture {
protected:
    void SetUp() override {
        // The base class goes first, because the model below needs its host and its scripted
        // connection.
        ShellFixture::SetUp();
        Data::data = std::make_shared<Data>(&host->stage(), conn);
    }
    // A running total for the host, so the tests compare it with 1, 2, 3 rather than with the
    // plays since the last check.
    int beeps() { return host->sound().playCount(MultiLanguageButton::BEEP_ASSET); }
    static std::shared_ptr<MultiLanguageButton> captioned(const std::string& name, game::art::Color c) {
        auto b = std::make_shared<MultiLanguageButton>();
        b->setName(name);
        game::art::button::fillCaption(*b, name, c);
        return b;
    }
    std::string baseLabel(platform::MovieClip& b) { return b.child<platform::MovieClip>("base")->currentLabel(); }
};

TEST_F(ArtTest, CaptionButtonShowsTheCurrentLanguage) {
    Data::data->init(3);
    auto b = captioned("bNext", game::art::palette::blue);
    EXPECT_EQ(b->totalFrames(), game::Constants::LANGUAGE_COUNT);
    host->stage().addChild(b);
    // Frames count from 1 and languages from 0, so language 3 is shown on frame 4.
    EXPECT_EQ(b->currentFrame(), 4);
    EXPECT_EQ(b->child<platform::TextField>("caption")->text(), game::art::Captions::text("bNext", 3));

    auto single = std::make_shared<MultiLanguageButton>();
    // The icon callback draws nothing, because only the number of frames matters here.
    game::art::button::fillRound(*single, game::art::palette::pink, 20, [](auto&, double, double, double) {});
    host->stage().addChild(single);
    EXPECT_EQ(single->currentFrame(), 1) << "a single frame never follows the language";
}

TEST_F(ArtTest, ButtonStatesClickAndDisabledLook) {
    auto b = captioned("bOk", game::art::palette::green);
    host->stage().addChild(b);
    b->setPosition(200, 200);
    // The middle of the button's bounds serves as the pointer position for all the input below.
    platform::Rect r = b->getBounds(nullptr);
    double cx = r.x + r.width / 2, cy = r.y + r.height / 2;
    host->move(cx, cy);
    EXPECT_EQ(baseLabel(*b), "_over");
    host->down(cx, cy);
    EXPECT_EQ(baseLabel(*b), "_down");
    host->up(cx, cy);
    // The pointer has not left the button, yet after the release it shows _up and not _over.
    EXPECT_EQ(baseLabel(*b), "_up");
    EXPECT_EQ(beeps(), 1);

    b->disable();
    // The button dims to 0.4 when disabled, and enable() has to bring it back to full opacity.
    EXPECT_DOUBLE_EQ(b->alpha(), 0.4);
    host->tap(cx, cy);
    EXPECT_EQ(beeps(), 1) << "a disabled button takes no taps";
    b->enable();
    EXPECT_DOUBLE_EQ(b->alpha(), 1);
    host->tap(cx, cy);
    EXPECT_EQ(beeps(), 2);

    // A silenced button stays silent through enable().
    b->setSilent(true);
    b->disable();
    b->enable();
    host->tap(cx, cy);
    EXPECT_EQ(beeps(), 2);
    b->setSilent(false);
    host->tap(cx, cy);
    EXPECT_EQ(beeps(), 3);
}

TEST_F(ArtTest, SoundOffMutesTheClick) {
    auto main = std::make_shared<game::Tolvo>();
    host->stage().addChild(main);
    advance(3100);  // the settings are applied from 3 s
    Data::data->setSound(false);
    MultiLanguageButton::playBeep();
    ASSERT_FALSE(host->sound().records().empty());
    // Turning the sound off does not stop the beep from being played; it is played at volume 0, so
    // a record exists all the same.
    EXPECT_DOUBLE_EQ(host->sound().records().back().volume, 0);
    // Takes main off the stage while the model is still there.
    host->stage().removeChildren();
}

TEST_F(ArtTest, HandPoses) {
    auto hand = std::make_shared<game::Hand>();
    EXPECT_EQ(hand->totalFrames(), game::art::hand::FRAMES);
    EXPECT_EQ(hand->currentFrame(), 1);
    host->stage().addChild(hand);
    std::set<int> seen;
    // Poses are picked at random, so many tries are made for each of the four frames to turn up.
    // Frame 1, the resting one, must not be among them.
    for (int i = 0; i < 200; ++i) {
        hand->doDiverseThings();
        seen.insert(hand->currentFrame());
        ASSERT_NE(hand->animation(), nullptr);
    }
    EXPECT_EQ(seen, (std::set<int>{3, 4, 5, 6}));
    hand->doWait();
    EXPECT_EQ(hand->currentFrame(), 3);
    host->runFrames(5);
    // The hand itself stays on frame 3 while the animation inside it runs: from frame 1, five
    // frames on is 6.
    EXPECT_EQ(hand->animation()->currentFrame(), 6) << "the waiting animation plays inside its frame";
    host->stage().removeChild(hand.get());
    // Leaving the stage puts the hand back on its first frame.
    EXPECT_EQ(hand->currentFrame(), 1);
}

TEST_F(ArtTest, AudioButtonTogglesTheSound) {
    // Counts the sound events. It lives on the stack of the test and derives from EventDispatcher
    // so that its method can be registered as a listener.
    struct Count : platform::EventDispatcher {
        int n = 0;
        void on() { ++n; }
    } count;
    Data::data->addEventListener(Data::SET_SOUND, &count, &Count::on);
    auto b = std::make_shared<game::AudioButton>();
    host->stage().addChild(b);
    // Frame 1 stands for sound on and frame 2 for sound off, so the frame has to follow the model
    // after each tap.
    EXPECT_EQ(b->currentFrame(), 1);
    auto* base = b->getChildByName("base");
    ASSERT_TRUE(host->tap(*base));
    EXPECT_FALSE(Data::data->sound());
    EXPECT_EQ(b->currentFrame(), 2);
    ASSERT_TRUE(host->tap(*base));
    EXPECT_TRUE(Data::data->sound());
    EXPECT_EQ(b->currentFrame(), 1);
    EXPECT_EQ(count.n, 2);
}

TEST_F(ArtTest, BackgroundPatternAndLayout) {
    // A fixed seed makes the pattern the same on each run, so the comparison with the second one
    // below is repeatable.
    platform::Random::main().seed(1);
    auto bg = std::make_shared<game::Background>();
    host->stage().addChild(bg);
    EXPECT_TRUE(bg->patternDrawn());
    EXPECT_EQ(Data::data->totalBg, game::art::background::count());
    auto* tint = bg->child<game::TolvoBG>("bg")->child<platform::Sprite>("bgTint");
    ASSERT_EQ(tint->numChildren(), 1) << "the cards are gone, one bitmap shows them";
    EXPECT_EQ(tint->getChildAt(0), bg->bgBitmap.get());
    EXPECT_EQ(bg->bgBitmapData->width(), 1024);
    EXPECT_EQ(bg->bgBitmapData->height(), 768);

    // Another start draws another pattern.
    platform::Random::main().seed(2);
    auto other = std::make_shared<game::Background>();
    host->stage().addChild(other);
    // Compares every 16th pixel in both directions, 64 x 48 = 3072 samples, of which more than 100
    // must differ.
    int differing = 0;
    for (int y = 0; y < 768; y += 16)
        for (int x = 0; x < 1024; x += 16)
            differing += bg->bgBitmapData->getPixel32(x, y) != other->bgBitmapData->getPixel32(x, y);
    EXPECT_GT(differing, 100);

    // The bottom logo: full size from 640 units wide, half at 320.
    auto* logo = bg->getChildByName("logo");
    bg->setScreenSize(640, 500);
    // Full size is a scale of 0.4, with the logo 30 above the bottom edge. At a width of 320 both
    // halve, to 0.2 and 15, and the logo stays centred at 320 / 2 = 160.
    EXPECT_DOUBLE_EQ(logo->scaleX(), 0.4);
    EXPECT_DOUBLE_EQ(logo->y(), 500 - 30);
    bg->setScreenSize(320, 500);
    EXPECT_DOUBLE_EQ(logo->scaleX(), 0.2);
    EXPECT_DOUBLE_EQ(logo->y(), 500 - 15);
    EXPECT_DOUBLE_EQ(logo->x(), 160);

    bg->changeBg(2);
    EXPECT_EQ(bg->child<game::TolvoBG>("bg")->currentFrame(), 2);
}

TEST_F(ArtTest, BackgroundEntryEndsCachedOnItsLastFrame) {
    auto bg = std::make_shared<game::Background>();
    host->stage().addChild(bg);
    auto* logo = bg->child<game::LogoInBackground>("tolvo");
    host->runFrames(10);
    // Ten frames are enough to finish the intro, after which the logo has to stay on its last
    // frame instead of starting over.
    EXPECT_EQ(logo->currentFrame(), game::art::background::LOGO_INTRO_LAST) << "the intro plays once";
    bg->goIn();
    host->runFrames(40);
    EXPECT_EQ(bg->currentFrame(), game::art::background::ENTRY_LAST);
    EXPECT_EQ(logo->currentFrame(), game::art::background::LOGO_EXIT_LAST);
    // Once the entry has ended the background no longer changes by itself, and it is then expected
    // to be cached as a bitmap.
    EXPECT_TRUE(bg->cacheAsBitmap());
    // Going back to frame 1 must keep the same logo in its state; a rebuilt one would play the
    // intro again.
    bg->gotoAndStop(1);
    host->runFrames(10);
    EXPECT_EQ(logo->currentFrame(), game::art::background::LOGO_EXIT_LAST)
        << "back behind the language screen, no replay of its intro";
}

TEST_F(ArtTest, LanguageButtonArt) {
    for (int i = 0; i < game::Constants::LANGUAGE_COUNT; ++i) {
        auto b = std::make_shared<game::LanguageButton>();
        game::art::language::fillButton(*b, i);
        // The art sets the name itself, and buttons are looked up by it on the language screen.
        EXPECT_EQ(b->name(), "b" + std::to_string(i));
        EXPECT_EQ(b->totalFrames(), game::Constants::LANGUAGE_COUNT);
        auto* base = b->child<platform::MovieClip>("base");
        ASSERT_NE(base, nullptr);
        // Frames count from 1, so a number above 0 means that the label exists.
        for (const char* label : {"_up", "_over", "_down"}) EXPECT_GT(base->frameOfLabel(label), 0);
        EXPECT_EQ(b->child<platform::MovieClip>("flag")->totalFrames(), game::Constants::LANGUAGE_COUNT);
        EXPECT_NE(b->child<platform::TextField>("lanLabel"), nullptr);
    }
}

// Both kinds redraw at the size they are given and keep their corners round;
// a size of 0 draws nothing, a negative or non-finite one is ignored.
template <class Shape>
void checkRedrawn() {
    // Records each size the drawing callback is called with, which tells a redraw from mere
    // scaling.
    std::vector<std::pair<double, double>> drawn;
    auto s = std::make_shared<Shape>(100, 40, [&](platform::Graphics& g, double w, double h) {
        drawn.emplace_back(w, h);
        game::art::roundRect(g, 0, 0, w, h, 12, game::art::palette::white);
    });
    // The constructor draws once, at the size it was given.
    ASSERT_EQ(drawn.size(), 1u);
    s->setWidth(250);
    EXPECT_DOUBLE_EQ(s->boxWidth(), 250);
    // The measured width follows the new size while the scale stays at 1. Stretching the 100 wide
    // drawing would give the same width at a scale of 2.5, with distorted corners.
    EXPECT_DOUBLE_EQ(s->width(), 250) << "redrawn, not scaled";
    EXPECT_DOUBLE_EQ(s->scaleX(), 1);
    s->setHeight(60);
    EXPECT_EQ(drawn.back(), (std::pair<double, double>{250, 60}));
    // After each bad value the box must still be 250 by 60, the last good size.
    for (double bad : {-5.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
        s->setWidth(bad);
        s->setHeight(bad);
        EXPECT_DOUBLE_EQ(s->boxWidth(), 250) << bad;
        EXPECT_DOUBLE_EQ(s->boxHeight(), 60) << bad;
    }
    const auto calls = drawn.size();
    s->setWidth(0);
    EXPECT_DOUBLE_EQ(s->boxWidth(), 0);
    EXPECT_TRUE(s->graphics().empty());
    // At a width of 0 the old drawing is cleared without calling the callback, so the number of
    // calls stays the same.
    EXPECT_EQ(drawn.size(), calls) << "nothing to draw at a width of 0";
    // A shape has to come back from 0, which a scale factor applied to an empty drawing could not
    // do.
    s->setWidth(80);
    EXPECT_DOUBLE_EQ(s->width(), 80);
}

// Both kinds of shape take the same constructor arguments, so one template checks them against the
// same rules.
TEST(RedrawnShape, RedrawsAtEverySizeItIsGiven) {
    checkRedrawn<game::art::Resizable>();
    checkRedrawn<game::art::ResizableShape>();
}

}  // namespace
