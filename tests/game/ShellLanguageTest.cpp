/*
 * Tests the language screen, first its layout alone at several sizes, then in the running game:
 * what a choice does to the model, the sound and the connection, when the screen reports it, and
 * how the buttons look on return. Timing is checked by advancing the virtual clock around the end
 * of the fade.
 */
#include <gtest/gtest.h>

#include "riddle/RemoteMethods.h"
#include "ShellFixture.h"
#include "game/Constants.h"
#include "platform/text/TextField.h"

using namespace testing_support;
using game::Data;
using game::SelectLanguage;

namespace {

class ShellLanguageTest : public ShellFixture {
protected:
    struct Selected : platform::EventDispatcher {
        int count = 0;
        void on() { ++count; }
    };
};

TEST(ShellLanguageLayout, FrameFitAndPlace) {
    platform::HeadlessHost host(800, 600, 120);
    struct Case {
        int w, h, frame;
    };
    for (Case c : {Case{960, 600, 1}, Case{600, 600, 2}, Case{600, 960, 2}, Case{661, 600, 1}, Case{660, 600, 2},
                   Case{300, 600, 2}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        SelectLanguage s;
        // Starts from a wrong scale to show that the layout sets its own instead of building on
        // the old one.
        s.setScale(2);
        s.setScreenSize(c.w, c.h);
        EXPECT_EQ(s.currentFrame(), c.frame);
        EXPECT_LE(s.scaleX(), 1) << "never enlarged";
        // At scale 1 the width is the natural one of the frame just chosen. The expected scale
        // leaves 20 units free at either side, so a 300 wide screen gives the frame 260.
        s.setScale(1);
        double natural = s.width();
        s.setScreenSize(c.w, c.h);
        double expected = std::min(1.0, (c.w - 40) / natural);
        EXPECT_NEAR(s.scaleX(), expected, 1e-3);
        EXPECT_DOUBLE_EQ(s.x(), c.w / 2.0);
        EXPECT_DOUBLE_EQ(s.y(), c.h - 144 * s.scaleY());
    }
}

TEST_F(ShellLanguageTest, ChoiceGivesTheLanguageOnceAndFades) {
    startToLanguageScreen();
    Selected seen;
    main->selectLanguage->addEventListener(SelectLanguage::LANGUAGE_SELECTED, &seen, &Selected::on);
    host->sound().clearRecords();
    ASSERT_TRUE(host->tap(*languageButton(2)));
    EXPECT_EQ(Data::data->lan, 2);
    EXPECT_EQ(host->sound().playCount(game::MultiLanguageButton::BEEP_ASSET), 1);
    EXPECT_EQ(conn->callsTo(riddle::RemoteMethods::GET_TOLVOS).size(), 3u) << "the new language's buffers ask for riddles";
    // A second tap during the fade does nothing.
    EXPECT_FALSE(host->tap(*languageButton(5)));
    EXPECT_EQ(Data::data->lan, 2);
    EXPECT_EQ(host->sound().playCount(game::MultiLanguageButton::BEEP_ASSET), 1);
    // Brackets the fade: nothing is reported at 380 ms, and exactly one event has come by 440.
    advance(380);
    EXPECT_EQ(seen.count, 0);
    advance(60);
    EXPECT_EQ(seen.count, 1);
    EXPECT_DOUBLE_EQ(main->selectLanguage->alpha(), 0);
}

TEST_F(ShellLanguageTest, ComingBackShowsThePreviousLanguageOnEveryButton) {
    enterGame(3);
    main->goToLanguageScreen();
    advance(3100);
    for (int i = 0; i < game::Constants::LANGUAGE_COUNT; ++i) {
        auto* b = languageButton(i);
        SCOPED_TRACE(i);
        // Language 3 is frame 4 on all the buttons, while the flag inside differs, i + 1 for
        // button i.
        EXPECT_EQ(b->currentFrame(), 4) << "the button's own frame: the language chosen before";
        EXPECT_EQ(b->child<platform::MovieClip>("flag")->currentFrame(), i + 1);
        EXPECT_EQ(b->child<platform::TextField>("lanLabel")->text(),
                  game::Constants::lanLabelsArray[static_cast<std::size_t>(i)]);
        EXPECT_TRUE(b->enabled());
    }
    EXPECT_TRUE(host->tap(*languageButton(0)));
    EXPECT_EQ(Data::data->lan, 0);
}

}  // namespace
