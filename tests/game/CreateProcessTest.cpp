/*
 * Drives the create section through its three steps, from category and answer through drawing to
 * publishing, and then tests the header bar by itself. Taps and clock advances stand in for the
 * user and the frame timer, so a test must let a slide end before it uses the next screen.
 * CountingCreate logs the overridable calls the section makes on itself, while the fixture
 * collects the show and hide events for the header in bars. The model, the analytics and the
 * scripted connection come from the base fixture.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CreateFixture.h"
#include "game/Copies.h"
#include "game/Data.h"
#include "game/art/CreateArt.h"
#include "game/frontend/CustomComboBox.h"
#include "game/frontend/MultiLanguageButton.h"
#include "game/sections/CreateProcess.h"
#include "game/sections/create/CreateStep1.h"
#include "game/sections/create/CreateStep2.h"
#include "game/sections/create/CreateStep3.h"
#include "game/sections/create/HeaderCreate.h"
#include "platform/text/TextField.h"
#include "riddle/RemoteMethods.h"

namespace {

using game::CreateProcess;
using Step = game::CreateProcess::Step;

// What a subclass (the tutorial's) relies on: slide ends, delayed steps and
// handlers reach its overrides.
class CountingCreate : public CreateProcess {
public:
    // Calls in order of arrival. The overrides log first and then run the base method, so the
    // section behaves as it would without them.
    std::vector<std::string> calls;
    void init() override {
        calls.push_back("init");
        CreateProcess::init();
    }
    void step1InPlace() override {
        calls.push_back("step1InPlace");
        CreateProcess::step1InPlace();
    }
    void step2InPlace() override {
        calls.push_back("step2InPlace");
        CreateProcess::step2InPlace();
    }
    void showStep2fromStep3() override {
        calls.push_back("showStep2fromStep3");
        CreateProcess::showStep2fromStep3();
    }
    void step3InPlace() override {
        calls.push_back("step3InPlace");
        CreateProcess::step3InPlace();
    }
    void dispose() override {
        calls.push_back("dispose");
        CreateProcess::dispose();
    }
    int count(const std::string& name) const { return static_cast<int>(std::count(calls.begin(), calls.end(), name)); }
};

class CreateProcessTest : public testing_support::CreateFixture {
protected:
    void SetUp() override {
        CreateFixture::SetUp();
        section = std::make_shared<CountingCreate>();
        section->addListener(CreateProcess::SHOW_CREATE,
                             platform::Callback::keyed(section.get(), &bars, [this] { bars.push_back("show"); }));
        section->addListener(CreateProcess::HIDE_CREATE,
                             platform::Callback::keyed(section.get(), &section, [this] { bars.push_back("hide"); }));
    }
    void TearDown() override {
        section.reset();
        CreateFixture::TearDown();
    }
    int tracked(const std::string& name) const {
        int n = 0;
        for (const auto& e : analytics->eventNames()) n += e == name;
        return n;
    }
    // The index is set before the event goes out, so a listener of CHANGE already reads the new
    // choice.
    static void pick(game::CustomComboBox& combo, int index) {
        combo.setSelectedIndex(index);
        combo.dispatchEvent(game::CustomComboBox::CHANGE);
    }
    // From step 1 in place to step 2 in place with a fresh card on its surface.
    void draw() {
        // Needs step 1 in place. Both choices and an answer are filled in before DRAW is tapped;
        // the first 1600 ms cover the change of steps, the second the arrival of the card, as in
        // drawingStep().
        auto& s1 = *section->step1;
        pick(*s1.categoryCombo, 0);
        pick(*s1.subcategoryCombo, 0);
        s1.inputBox->setText("Moon");
        s1.checkVisible();
        ASSERT_TRUE(host.tap(*s1.bDraw));
        advance(1600 + 1600);
        ASSERT_EQ(section->currentStep(), Step::Two);
    }
    void addCards(int n) {
        auto& s2 = *section->step2;
        for (int i = 0; i < n; ++i) {
            // The first card already lies on the surface; only the later ones have to be asked for
            // with bCard, and each needs 1600 ms to arrive before a stroke can land on it.
            if (i) {
                ASSERT_TRUE(host.tap(*s2.bCard));
                advance(1600);
            }
            addCard(s2);
            advance(800);
        }
    }
    std::shared_ptr<CountingCreate> section;
    std::vector<std::string> bars;
};

TEST_F(CreateProcessTest, ThreeStepsOneAfterAnother) {
    // Built: step 1 comes in 0.75 s later, off the display.
    advance(800);
    // 800 ms is just past the 0.75 s delay, so step 1 has become current but is still sliding; the
    // next 800 ms bring it into place.
    EXPECT_EQ(section->currentStep(), Step::One);
    EXPECT_EQ(tracked("Create/Step1"), 1);
    advance(800);
    EXPECT_EQ(section->count("step1InPlace"), 1);

    put(section);
    EXPECT_EQ(section->count("init"), 1);
    EXPECT_TRUE(bars.empty()) << "no create header with step 1";
    draw();
    EXPECT_EQ(bars, std::vector<std::string>{"show"});
    EXPECT_EQ(section->count("step2InPlace"), 1);
    EXPECT_FALSE(section->step1->visible());
    EXPECT_TRUE(section->step2->cardOnSurface());
    EXPECT_EQ(tracked("Create/Step2"), 1);

    addCards(2);
    ASSERT_TRUE(host.tap(*section->step2->bDone));
    // Checked with no clock advance after the tap, so Done itself has to send the hide event
    // rather than the end of a slide.
    EXPECT_EQ(bars.back(), "hide");
    advance(600 + 800);
    EXPECT_EQ(section->currentStep(), Step::Three);
    EXPECT_EQ(section->count("step3InPlace"), 1);
    EXPECT_EQ(section->step3->cards->numChildren(), 2);

    // Cancel: step 3 sinks, step 2 comes back with its cards and begins a third.
    ASSERT_TRUE(host.tap(*section->step3->bCancel));
    EXPECT_EQ(section->count("showStep2fromStep3"), 1);
    advance(450);
    // Step 2 is current again after 450 ms, but step 3 is only required to be hidden once another
    // 800 ms have passed.
    EXPECT_EQ(section->currentStep(), Step::Two);
    advance(800);
    EXPECT_FALSE(section->step3->visible());
    // Only added cards are listed; the third, just begun, is on the surface and not yet counted.
    EXPECT_EQ(section->step2->doneList.size(), 2u);
    EXPECT_TRUE(section->step2->cardOnSurface());
    EXPECT_EQ(section->count("step2InPlace"), 2);

    // Publish, then a new riddle: step 1, set up, comes back.
    advance(1600);
    ASSERT_TRUE(host.tap(*section->step2->bDone));
    advance(1400);
    ASSERT_TRUE(host.tap(*section->step3->bAccept));
    advance(2100);
    auto calls = conn->callsTo(riddle::RemoteMethods::PUT_TOLVO);
    ASSERT_EQ(calls.size(), 1u);
    // The connection answers only when told to, so the riddle counts as published from here on,
    // and bNew is tapped after the reply.
    conn->respond(calls[0], testing_support::FakeConnection::ok({{"id", 3}, {"share", "AB"}}));
    ASSERT_TRUE(host.tap(*section->step3->bNew));
    // Step 1 must be reset by the tap itself, before it slides back into view.
    EXPECT_EQ(section->step1->inputBox->text(), game::Copies::getCopy("create1Default"));
    advance(800);
    EXPECT_EQ(section->currentStep(), Step::One);
    advance(800);
    EXPECT_EQ(section->count("step1InPlace"), 2);
    // Step 3 was entered twice, once before the cancel and once before publishing.
    EXPECT_EQ(tracked("Create/Step3"), 2);

    root->removeChild(section.get());
    EXPECT_EQ(section->count("dispose"), 1);
}

TEST_F(CreateProcessTest, ComingBackToTheDrawingStepBringsTheHeader) {
    put(section);
    advance(1600);
    draw();
    root->removeChild(section.get());
    // Drops the show event from draw(), so that what follows can only come from adding the section
    // again.
    bars.clear();
    root->addChild(section);
    EXPECT_EQ(bars, std::vector<std::string>{"show"});
    EXPECT_EQ(section->currentStep(), Step::Two);
    // The step-1 set-up of the entry does not touch the drawing.
    EXPECT_TRUE(section->step2->visible());
}

TEST_F(CreateProcessTest, ChangeActsOnlyOnTheDrawingStep) {
    put(section);
    advance(1600);
    section->showStep1fromStep2();
    EXPECT_TRUE(bars.empty()) << "nothing on step 1";
    draw();
    addCards(1);
    ASSERT_TRUE(host.tap(*section->step2->bDone));
    // A tap on change while the header slides out after Done.
    advance(200);
    section->showStep1fromStep2();
    // Long enough for a step 1 started by the call above to have come into view, which makes the
    // check for its absence meaningful.
    advance(3000);
    EXPECT_EQ(section->currentStep(), Step::Three);
    EXPECT_FALSE(section->step1->visible()) << "two steps never come in at once";

    // On the drawing step it goes back to step 1 at once, and a later DRAW draws anew.
    ASSERT_TRUE(host.tap(*section->step3->bCancel));
    // Slightly more than the 450 + 800 ms the first test allows for the same way back.
    advance(1300);
    section->showStep1fromStep2();
    EXPECT_EQ(bars.back(), "hide");
    EXPECT_EQ(section->currentStep(), Step::One);
    advance(1600);
    EXPECT_FALSE(section->step2->visible());
    draw();
    // The card added before the change is gone: going back to step 1 gives up the drawing, unlike
    // the cancel on step 3, which keeps it.
    EXPECT_TRUE(section->step2->doneList.empty());
}

TEST_F(CreateProcessTest, RestartAlwaysStartsAtStepOne) {
    put(section);
    advance(1600);
    draw();
    section->restart();
    EXPECT_FALSE(section->step2->visible());
    // Between restart and the delayed entry of step 1 no step is current, just as after building.
    EXPECT_EQ(section->currentStep(), Step::None);
    advance(800);
    EXPECT_EQ(section->currentStep(), Step::One);
    EXPECT_TRUE(section->step1->visible());
}

class HeaderCreateTest : public testing_support::CreateFixture {};

// Counts how often the bar lays itself out, which shows how many times it listens to the model.
class CountingBar : public game::HeaderCreate {
public:
    int applied = 0;
    void applyContents() override {
        ++applied;
        HeaderCreate::applyContents();
    }
};

TEST_F(HeaderCreateTest, TheBarArrangesSubcategoryAnswerAndChange) {
    auto bar = std::make_shared<CountingBar>();
    root->addChild(bar);
    // Added again: still one listener of the model.
    root->removeChild(bar.get());
    root->addChild(bar);
    // Both are plain assignments that trigger no layout, so they must come before setNewSolution,
    // which does.
    data->newCategory = 0;
    data->newSubcategory = 1;
    const std::string sub = data->subcategoryArray()[0][1].name;
    struct Case {
        std::string answer;
        bool alone;
    };
    // The short answer leaves room for the subcategory. Sixty wide letters do not, so the
    // subcategory is hidden, its background gets width 0 and the answer moves left to 50.
    for (const Case& c : {Case{"Eiffel", false}, Case{std::string(60, 'W'), true}}) {
        SCOPED_TRACE(c.answer);
        data->setNewSolution(c.answer);
        EXPECT_EQ(bar->titleBox->text(), c.answer);
        EXPECT_EQ(bar->categoryBox->visible(), !c.alone);
        // The button's x is its centre, so half the width is added for the right edge; with W at
        // 960 the limit is 950.
        const double right = bar->bChange->x() + bar->bChange->width() / 2;
        EXPECT_LE(right, W - 10 + 1e-9) << "the change button never passes the right margin";
        if (c.alone) {
            EXPECT_DOUBLE_EQ(bar->titleBox->x(), 50);
            EXPECT_DOUBLE_EQ(bar->bg1->width(), 0);
            // textWidth is measured before scaling, so scaleX is needed to get the width the
            // shrunken answer takes up on screen.
            EXPECT_LE(bar->titleBox->x() + bar->titleBox->textWidth() * bar->titleBox->scaleX(), bar->bChange->x() - bar->bChange->width() / 2)
                << "the answer shrinks rather than go under the button";
        } else {
            EXPECT_EQ(bar->categoryBox->text(), sub);
            // The subcategory starts the row and pushes the answer along: with a text 100 wide the
            // answer stands at 88 + 100 + 44 = 232, and the button's left edge follows 20 after
            // its end.
            EXPECT_DOUBLE_EQ(bar->titleBox->x(), 88 + bar->categoryBox->textWidth() + 44);
            EXPECT_DOUBLE_EQ(bar->bChange->x() - bar->bChange->width() / 2,
                             bar->titleBox->x() + bar->titleBox->textWidth() + 20);
        }
        auto* box = dynamic_cast<game::art::ResizableShape*>(bar->bg2);
        ASSERT_NE(box, nullptr);
        EXPECT_NEAR(box->x() + box->boxWidth(), W, 1e-6) << "the answer's box reaches the right edge";
    }
    int resets = 0;
    bar->addListener(game::HeaderCreate::RESET_CREATE, platform::Callback::keyed(bar.get(), &resets, [&] { ++resets; }));
    ASSERT_TRUE(host.tap(*bar->bChange));
    EXPECT_EQ(resets, 1);
    // Two answers were set, so two layouts are due; a listener left over from the first time the
    // bar was added would make it four.
    EXPECT_EQ(bar->applied, 2) << "one listener of the model however often the bar was added";
}

}  // namespace
