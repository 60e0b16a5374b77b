/*
 * Drives the first create step, where a category, a subcategory and an answer are chosen, through
 * taps, keys and events on the scripted stage, and reads the outcome from the step's widgets and
 * from the model. step() puts a step on the root without calling init(); the set-up case calls it
 * itself. Picks go category first, because a category pick refills the subcategories, and typed
 * text needs the tap that gives the field its focus.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CreateFixture.h"
#include "game/Copies.h"
#include "game/Data.h"
#include "game/frontend/CustomComboBox.h"
#include "game/frontend/MultiLanguageButton.h"
#include "game/sections/create/CreateStep1.h"
#include "platform/display/Stage.h"
#include "platform/input/KeyEvent.h"
#include "platform/input/SoftKeyboard.h"
#include "platform/text/TextField.h"
#include "riddle/PublishDocument.h"

namespace {

using game::CreateStep1;
using game::CustomComboBox;

class CreateStep1Test : public testing_support::CreateFixture {
protected:
    std::shared_ptr<CreateStep1> step() { return put(std::make_shared<CreateStep1>()); }
    // The index is set before CHANGE goes out, so a listener that reads the combo finds the new
    // choice.
    static void pick(CustomComboBox& combo, int index) {
        combo.setSelectedIndex(index);
        combo.dispatchEvent(CustomComboBox::CHANGE);
    }
    // The tap gives the field the focus that host.type relies on, and the clearing makes the typed
    // text the whole answer, whatever stood there. A failed tap ends this helper, while the
    // calling test runs on.
    void type(CreateStep1& s, const std::string& text) {
        ASSERT_TRUE(host.tap(*s.inputBox));
        s.inputBox->setText("");
        host.type(text);
    }
};

TEST_F(CreateStep1Test, TheDrawRule) {
    const std::string def = game::Copies::getCopy("create1Default");
    struct Case {
        const char* what;
        std::string answer;
        int category;     // -1: none picked
        int subcategory;  // -1: none picked
        bool pickCategoryAgain;
        bool draw;
    };
    // Index 0 is a real choice, so the bad answers are paired with 0/0 to leave the answer as the
    // one reason for a hidden DRAW. In the case picked again, 1/2 is followed by category 0, which
    // puts the subcategory back to -1 and so takes DRAW away.
    const std::vector<Case> cases = {
        {"empty", "", 0, 0, false, false},
        {"the default text", def, 0, 0, false, false},
        {"white space only", " \t \r\n ", 0, 0, false, false},
        {"no category", "Eiffel", -1, -1, false, false},
        {"no subcategory", "Eiffel", 1, -1, false, false},
        {"category picked again", "Eiffel", 1, 2, true, false},
        {"valid", "Eiffel", 1, 2, false, true},
        {"valid with spaces around", "  Eiffel ", 2, 0, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto s = step();
        if (c.category >= 0) pick(*s->categoryCombo, c.category);
        if (c.subcategory >= 0) pick(*s->subcategoryCombo, c.subcategory);
        if (c.pickCategoryAgain) {
            pick(*s->categoryCombo, 0);
            EXPECT_EQ(s->subcategoryCombo->selectedIndex(), -1) << "the subcategories are refilled";
        }
        // The rule runs on every change of the answer.
        s->inputBox->setText(c.answer);
        platform::Event changed(platform::Event::CHANGE, true);
        s->inputBox->dispatchEvent(changed);
        EXPECT_EQ(s->bDraw->visible(), c.draw);
        // Without this the next case's step would stand on top of the old one.
        root->removeChild(s.get());
    }
}

TEST_F(CreateStep1Test, DrawWritesTheChoiceThenCompletes) {
    auto s = step();
    data->createdCards.push_back(std::make_shared<game::CreatedCard>());
    s->init();
    EXPECT_TRUE(data->createdCards.empty()) << "every set-up drops the cards of the last riddle";
    EXPECT_EQ(s->categoryCombo->length(), static_cast<int>(data->categoryArray().size()));
    EXPECT_FALSE(s->subcategoryCombo->visible());
    // Until a category is picked the subcategory combo is gone, but its label and background stay
    // on the screen, dimmed.
    EXPECT_DOUBLE_EQ(s->create1Subcategory->alpha(), 0.4);
    EXPECT_DOUBLE_EQ(s->create1SubcategoryBg->alpha(), 0.1);

    pick(*s->categoryCombo, 1);
    EXPECT_TRUE(s->subcategoryCombo->visible());
    EXPECT_EQ(s->subcategoryCombo->length(), static_cast<int>(data->subcategoryArray()[1].size()));
    pick(*s->subcategoryCombo, 2);
    type(*s, "Star & Stripes");
    std::vector<std::string> seen;
    // The listener notes the model at the moment the answer's change is sent, and a choice still
    // unset would read as -1. The single entry also shows that one DRAW sends one change.
    data->addListener(game::Data::CHANGE_NEW_SOLUTION, platform::Callback::keyed(s.get(), &seen, [&] {
                          seen.push_back(std::to_string(data->newCategory.value_or(-1)) + "/" +
                                         std::to_string(data->newSubcategory.value_or(-1)));
                      }));
    int completes = 0;
    // The answer is read inside the handler, so it has to be in the model before COMPLETE goes
    // out, with the & still unescaped.
    s->addListener(platform::Event::COMPLETE, platform::Callback::keyed(s.get(), &completes, [&] {
                       EXPECT_EQ(data->newSolution(), "Star & Stripes");
                       ++completes;
                   }));
    ASSERT_TRUE(host.tap(*s->bDraw));
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"1/2"})) << "category and subcategory come before the answer";

    // Enter in the answer acts as DRAW while it shows, and goes no further.
    ASSERT_TRUE(host.tap(*s->inputBox));
    EXPECT_FALSE(host.key(platform::Keyboard::ENTER, 13));
    EXPECT_EQ(completes, 2);
    ASSERT_TRUE(host.tap(*s->inputBox));
    // With the answer emptied, checkVisible() hides DRAW, so Enter must leave the count at 2. The
    // key is stopped here as well.
    s->inputBox->setText("");
    s->checkVisible();
    EXPECT_FALSE(host.key(platform::Keyboard::ENTER, 13));
    EXPECT_EQ(completes, 2);

    // Coming back leaves the step blank.
    root->removeChild(s.get());
    // No init() runs here: leaving the display and coming back is enough for the reset.
    root->addChild(s);
    EXPECT_EQ(s->inputBox->text(), game::Copies::getCopy("create1Default"));
    EXPECT_EQ(s->categoryCombo->selectedIndex(), -1);
    EXPECT_FALSE(s->bDraw->visible());
}

TEST_F(CreateStep1Test, DrawGivesUpTheKeyboard) {
    auto s = step();
    pick(*s->categoryCombo, 1);
    pick(*s->subcategoryCombo, 0);
    type(*s, "Moon");
    int completes = 0;
    s->addListener(platform::Event::COMPLETE, platform::Callback::keyed(s.get(), &completes, [&] { ++completes; }));
    ASSERT_TRUE(host.tap(*s->bDraw));
    ASSERT_EQ(completes, 1);
    // If the field kept its focus, the X typed below would turn the answer into MoonX and Enter
    // would complete a second time.
    EXPECT_EQ(host.stage().focus(), nullptr);
    EXPECT_FALSE(platform::SoftKeyboard::of(host.stage()).requested());

    // Keys while drawing: neither the answer nor DRAW hears them.
    host.type("X");
    host.key(platform::Keyboard::ENTER, 13);
    EXPECT_EQ(s->inputBox->text(), "Moon");
    EXPECT_EQ(data->newSolution(), "Moon");
    EXPECT_EQ(completes, 1);
}

TEST_F(CreateStep1Test, TheAnswerFieldTakesWhatTheServerTakes) {
    const std::string smile = "\xF0\x9F\x98\x80";
    struct Case {
        const char* what;
        std::string unit;
        // Two limits work together, and the one reached first wins. Sixty two-byte letters take
        // 120 bytes, so the 60 characters stop them; an emoji takes 4 bytes, so 200 bytes are full
        // after 50 of them.
        int typed;
        std::size_t kept;  // code points
    } cases[] = {
        {"letters stop at 60 characters", "a", 80, 60},
        {"two-byte letters at 60 too", "\xC3\xA9", 80, 60},
        {"emoji stop at 200 bytes", smile, 60, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto s = step();
        std::string all;
        for (int i = 0; i < c.typed; ++i) all += c.unit;
        type(*s, all);
        EXPECT_EQ(s->inputBox->length(), static_cast<int>(c.kept));
        std::string error;
        // The other parts of the document are fixed and acceptable, so a refusal points to the
        // answer.
        const riddle::PublishDocument doc{1, 5, riddle::PublishDocument::cleanAnswer(s->inputBox->text()), "en", "0A1,2"};
        EXPECT_TRUE(riddle::PublishDocument::parse(doc.text(), error)) << error;
        root->removeChild(s.get());
    }
}

// The default text acts as a prompt: the first tap clears it, while the second finds Moon and
// leaves it to be edited further.
TEST_F(CreateStep1Test, ATapOnTheAnswerEmptiesOnlyTheDefault) {
    auto s = step();
    ASSERT_TRUE(host.tap(*s->inputBox));
    EXPECT_EQ(s->inputBox->text(), "");
    host.type("Moon");
    ASSERT_TRUE(host.tap(*s->inputBox));
    EXPECT_EQ(s->inputBox->text(), "Moon");
}

}  // namespace
