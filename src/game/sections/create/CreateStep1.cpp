/*
 * Collects a category, a subcategory and an answer, and hands them to Data once all three are
 * present. Being added to the stage runs init, which blanks the controls and connects the
 * handlers; leaving it runs dispose, which disconnects them. The handlers end in checkVisible or
 * lead back to it, and the visibility of bDraw is the one sign that the choice is complete: both
 * the click and the Enter key test it. clicDraw writes the model first and then sends COMPLETE, so
 * a listener finds the values ready.
 */
#include "game/sections/create/CreateStep1.h"

#include "game/Copies.h"
#include "game/Data.h"
#include "game/art/CreateArt.h"
#include "game/art/Type.h"
#include "game/frontend/CustomComboBox.h"
#include "game/frontend/MultiLanguageButton.h"
#include "riddle/Limits.h"
#include "riddle/PublishDocument.h"
#include "platform/display/Stage.h"
#include "platform/input/KeyEvent.h"
#include "platform/input/PointerEvent.h"
#include "platform/text/TextField.h"

namespace game {

using platform::Event;
using riddle::PublishDocument;
using platform::KeyEvent;
using platform::PointerEvent;
using platform::TextField;

CreateStep1::CreateStep1() {
    setName("step1");
    auto cat = std::make_shared<CustomComboBox>(art::create::COMBO_WIDTH, art::create::COMBO_HEIGHT);
    cat->setName("categoryCombo");
    auto sub = std::make_shared<CustomComboBox>(art::create::COMBO_WIDTH, art::create::COMBO_HEIGHT);
    sub->setName("subcategoryCombo");
    auto draw = std::make_shared<MultiLanguageButton>();
    art::create::buttonLook(*draw, "bDraw");
    art::create::buildStep1(*this, {cat, sub, draw});
    // These pointers do not own the controls, so the controls have to stay in the step's display
    // tree for as long as the step uses them.
    categoryCombo = cat.get();
    subcategoryCombo = sub.get();
    bDraw = draw.get();
    // Looked up by name after the artwork is built. init and the handlers use these fields without
    // a null test, so the artwork has to contain every one of them.
    create1Title = child<TextField>("create1Title");
    create1Category = child<TextField>("create1Category");
    create1Subcategory = child<TextField>("create1Subcategory");
    create1CategoryBg = getChildByName("create1CategoryBg");
    create1SubcategoryBg = getChildByName("create1SubcategoryBg");
    inputBox = child<TextField>("inputBox");
    // The answer field takes no more than the server stores.
    inputBox->setMaxBytes(riddle::Limits::ANSWER_BYTES);
    addEventListener(Event::ADDED_TO_STAGE, this, &CreateStep1::init);
    addEventListener(Event::REMOVED_FROM_STAGE, this, &CreateStep1::dispose);
}

CreateStep1::~CreateStep1() = default;

bool CreateStep1::answerMissing(std::string_view answer, std::string_view defaultText) {
    // The default text counts as missing even if the player typed it, since only the wording is
    // compared.
    return answer == defaultText || PublishDocument::blank(answer);
}

void CreateStep1::setScreenSize(int width, int height) {
    // A narrow screen stacks the two drop-downs and draws the step larger, so
    // on a phone it uses the room it has and its controls take a finger.
    const bool stacked = width < STACKED_MAX_WIDTH && height > width;
    art::create::arrangeStep1(*this, stacked);
    const auto panel = art::create::step1Panel(stacked);
    const double most = onSmallScreen ? MAX_PHONE_SCALE : 1;
    // The step takes the tightest of the limits. With a panel 300 wide and ample height, a phone
    // 400 wide gives 390 / 300 = 1.3, while a larger screen stops at 1. The floor of 0.05 keeps
    // the scale positive on a tiny screen.
    setScale(std::max(0.05, std::min({most, (width - 10) / panel.width, (height - 90) / panel.height})));
}

void CreateStep1::init() {
    art::setFittedText(*create1Title, Copies::getCopy("create1Title"), art::TITLE.size, 20);
    art::setFittedText(*create1Category, Copies::getCopy("create1Category"), 20, 13);
    art::setFittedText(*create1Subcategory, Copies::getCopy("create1Subcategory"), 20, 13);
    // The cards of an earlier riddle are dropped here, so a new one does not begin with them.
    if (Data::data) Data::data->createdCards.clear();
    inputBox->setText(Copies::getCopy("create1Default"));
    art::create::centerInput(*this);
    initCategoryCombo();
    subcategoryCombo->close();
    // The subcategory list means nothing before a category is picked, so it stays hidden and its
    // label dimmed until categorySelected. checkVisible relies on this: currCat and currSubCat may
    // still hold old picks, but DRAW cannot show while the list is hidden.
    subcategoryCombo->setVisible(false);
    create1Subcategory->setAlpha(0.4);
    create1SubcategoryBg->setAlpha(0.1);
    bDraw->setVisible(false);
    // Connected after the controls are blanked, so changes made by the set-up do not reach the
    // handlers. The closing checkVisible does their work once.
    inputBox->addEventListener(Event::CHANGE, this, &CreateStep1::checkVisible);
    inputBox->addEventListener(PointerEvent::CLICK, this, &CreateStep1::focusInput);
    addEventListener(KeyEvent::KEY_DOWN, this, &CreateStep1::keyHandler);
    bDraw->addEventListener(PointerEvent::CLICK, this, &CreateStep1::clicDraw);
    categoryCombo->addEventListener(CustomComboBox::CHANGE, this, &CreateStep1::categorySelected);
    subcategoryCombo->addEventListener(CustomComboBox::CHANGE, this, &CreateStep1::subcategorySelected);
    checkVisible();
}

void CreateStep1::initCategoryCombo() {
    categoryCombo->close();
    categoryCombo->removeAll();
    if (Data::data)
        for (const auto& c : Data::data->categoryArray()) categoryCombo->addItem({c.name, c.id});
    categoryCombo->setPrompt(Copies::getCopy("create1Select"));
    // Index -1 means no pick, which checkVisible tests for.
    categoryCombo->setSelectedIndex(-1);
}

void CreateStep1::initSubcategoryCombo() {
    subcategoryCombo->close();
    subcategoryCombo->removeAll();
    if (Data::data) {
        const auto& subs = Data::data->subcategoryArray();
        // currCat can be -1, and the two lists in Data may differ in length. In either case the
        // drop-down stays empty and DRAW stays hidden.
        if (currCat >= 0 && static_cast<std::size_t>(currCat) < subs.size())
            for (const auto& s : subs[static_cast<std::size_t>(currCat)]) subcategoryCombo->addItem({s.name, s.id});
    }
    subcategoryCombo->setPrompt(Copies::getCopy("create1Select"));
    subcategoryCombo->setSelectedIndex(-1);
}

void CreateStep1::checkVisible() {
    const bool missing = answerMissing(inputBox->text(), Copies::getCopy("create1Default"));
    bDraw->setVisible(!missing && categoryCombo->selectedIndex() >= 0 && subcategoryCombo->visible() &&
                      subcategoryCombo->selectedIndex() >= 0);
}

void CreateStep1::categorySelected() {
    bDraw->setVisible(false);
    if (!subcategoryCombo->visible()) {
        subcategoryCombo->setVisible(true);
        create1Subcategory->setAlpha(1);
        create1SubcategoryBg->setAlpha(1);
    }
    // Has to be set before initSubcategoryCombo, which reads it to choose the list. The refill
    // clears the old subcategory, so a new category asks for a new pick before DRAW returns.
    currCat = categoryCombo->selectedIndex();
    initSubcategoryCombo();
    checkVisible();
}

void CreateStep1::subcategorySelected() {
    currSubCat = subcategoryCombo->selectedIndex();
    checkVisible();
}

void CreateStep1::focusInput() {
    // The first click clears the hint text; an answer the player has already typed is kept.
    if (inputBox->text() == Copies::getCopy("create1Default")) inputBox->setText("");
}

void CreateStep1::keyHandler(KeyEvent& e) {
    if (e.keyCode() != 13 && e.charCode() != 13) return;
    // Enter is consumed even when DRAW is hidden, so it goes no further than this step.
    e.stopPropagation();
    e.preventDefault();
    if (bDraw->visible()) clicDraw();
}

void CreateStep1::clicDraw() {
    // Only a complete choice goes on (a stray tap on a hidden button does nothing).
    if (!bDraw->visible() || !Data::data) return;
    auto& data = *Data::data;
    // Both indexes are current here: DRAW is visible only with a subcategory picked from the list
    // of currCat.
    data.newCategory = currCat;
    data.newSubcategory = currSubCat;
    data.setNewSolution(inputBox->text());
    // The step is only hidden while the player draws: without this its answer would still take the keys
    // (and Enter would run DRAW again), and a phone's keyboard would stay up over the surface.
    if (auto* s = stage()) s->setFocus(nullptr);
    dispatchEvent(Event::COMPLETE);
}

void CreateStep1::dispose() {
    // Mirrors the listeners added in init, which adds them again at the next set-up. The two stage
    // listeners from the constructor stay, because they are what starts init and dispose.
    inputBox->removeEventListener(Event::CHANGE, this, &CreateStep1::checkVisible);
    inputBox->removeEventListener(PointerEvent::CLICK, this, &CreateStep1::focusInput);
    removeEventListener(KeyEvent::KEY_DOWN, this, &CreateStep1::keyHandler);
    bDraw->removeEventListener(PointerEvent::CLICK, this, &CreateStep1::clicDraw);
    categoryCombo->removeEventListener(CustomComboBox::CHANGE, this, &CreateStep1::categorySelected);
    subcategoryCombo->removeEventListener(CustomComboBox::CHANGE, this, &CreateStep1::subcategorySelected);
}

}  // namespace game
