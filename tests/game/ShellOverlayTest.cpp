#include <gtest/gtest.h>

#include <limits>

#include "ShellFixture.h"
#include "game/InteractiveTutorial.h"
#include "game/frontend/CustomCellRenderer.h"
#include "game/frontend/CustomComboBox.h"
#include "game/sections/create/CreateStep1.h"
#include "game/sections/play/Filters.h"
#include "game/sections/play/SolveBox.h"
#include "platform/display/Stage.h"
#include "platform/input/SoftKeyboard.h"
#include "platform/text/TextField.h"

using namespace testing_support;

namespace {

// The display root's services a section asks of the main class: the pop-up
// layer and the keyboard lift.
class ShellOverlayTest : public ShellFixture {
protected:
    platform::Container& overlay() { return *main->overlayLayer(); }
    bool onTop(const platform::DisplayObject& o) { return main->getChildIndex(&o) == main->numChildren() - 1; }
};

TEST_F(ShellOverlayTest, AComboListOpensOnTheOverlayAndGoesWithItsSection) {
    enterGame();
    main->restartCreate();
    go("createProcess");
    auto* combo = main->createProcess->step1->categoryCombo;
    ASSERT_NE(combo, nullptr);
    ASSERT_TRUE(host->tap(*combo));
    ASSERT_TRUE(combo->isOpen());
    auto* list = overlay().getChildByName("comboList");
    ASSERT_NE(list, nullptr) << "the list lies on the main class's pop-up layer";
    EXPECT_NE(overlay().getChildByName("comboCover"), nullptr);
    EXPECT_TRUE(onTop(overlay())) << "over the sections and the header";
    EXPECT_EQ(main->getChildByName("comboList"), nullptr) << "not hung on the root by the combo itself";
    // The list still picks.
    ASSERT_TRUE(host->tap(*combo->rows()[1]));
    EXPECT_EQ(combo->selectedIndex(), 1);
    EXPECT_EQ(overlay().numChildren(), 0);

    // Open when its section starts to leave: it goes at once, and its rows take no tap meanwhile.
    ASSERT_TRUE(host->tap(*combo));
    ASSERT_TRUE(combo->isOpen());
    auto* row = combo->rows()[2];
    main->putSection("mainMenu");
    EXPECT_EQ(overlay().numChildren(), 0);
    EXPECT_FALSE(host->tap(*row));
    EXPECT_EQ(combo->selectedIndex(), 1);
    advance(1700);
    EXPECT_FALSE(combo->isOpen());
    EXPECT_EQ(overlay().numChildren(), 0);
    // Back again: it opens as before.
    main->putSection("createProcess");
    advance(1700);
    ASSERT_TRUE(host->tap(*combo));
    EXPECT_TRUE(combo->isOpen());
    EXPECT_NE(overlay().getChildByName("comboList"), nullptr);
}

TEST_F(ShellOverlayTest, TheFilterListClosesWithItsBarWhenThePlaySectionLeaves) {
    enterGame();
    go("playProcess");
    auto& bar = *main->headerFilters;
    bar.setY(48);
    ASSERT_TRUE(host->tap(bar));
    ASSERT_TRUE(bar.isOpen());
    EXPECT_EQ(bar.filterPopup->parent(), &overlay());
    // The back key, or any way out: the bar goes up and its list with it.
    main->backToLastSection();
    EXPECT_FALSE(bar.isOpen());
    EXPECT_EQ(overlay().numChildren(), 0);
}

TEST_F(ShellOverlayTest, TheOverlayStaysOverWhatCameBeforeItOpens) {
    enterGame();
    auto bubble = main->getTutorial(*main->mainMenu);
    ASSERT_NE(bubble, nullptr);
    EXPECT_TRUE(onTop(*bubble)) << "the bubble goes over everything shown";
    main->overlayLayer();
    EXPECT_TRUE(onTop(overlay())) << "what opens after it lies over it, as on the root";
    main->removeTutorial(*main->mainMenu);
}

TEST_F(ShellOverlayTest, TheKeyboardLiftMovesTheWholeDocument) {
    enterGame();
    main->liftForKeyboard(300);
    EXPECT_EQ(main->y(), -300);
    EXPECT_EQ(main->contentsHolder->y(), 0) << "the sections stay where they are in it";
    main->liftForKeyboard(0);
    EXPECT_EQ(main->y(), 0);
    main->liftForKeyboard(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(main->y(), 0);
}

// The first riddle of a first-time player comes from the built-in ones.
class ShellKeyboardTest : public ShellFixture {
protected:
    void SetUp() override {
        tutorialDone = false;
        ShellFixture::SetUp();
        writeFile(privateFile("tutorial.txt"), R"({"main":1})");
    }
};

TEST_F(ShellKeyboardTest, TheAnswerFieldLiftsTheDocumentThroughTheMainClass) {
    enterGame();
    go("playProcess");
    advance(1500);
    auto& box = *main->playProcess->solveBox;
    ASSERT_TRUE(box.visible());
    const double sectionY = main->playProcess->y();
    host->emulateSoftKeyboard(300);
    ASSERT_TRUE(host->tap(*box.inputBox));
    EXPECT_EQ(main->y(), -300);
    EXPECT_EQ(main->playProcess->y(), sectionY) << "the section itself does not move";
    platform::SoftKeyboard::of(host->stage()).hide();
    platform::SoftKeyboard::of(host->stage()).dispatchEvent(platform::SoftKeyboard::DEACTIVATE);
    EXPECT_EQ(main->y(), 0);

    // Leaving while typing: the field lets go of the keyboard and the document comes down at once.
    host->stage().setFocus(nullptr);
    ASSERT_TRUE(host->tap(*box.inputBox));
    ASSERT_EQ(main->y(), -300);
    main->putSection("mainMenu");
    EXPECT_EQ(main->y(), 0);
    EXPECT_EQ(host->stage().focus(), nullptr);
    EXPECT_EQ(platform::SoftKeyboard::of(host->stage()).area().height, 0);
}

}  // namespace
