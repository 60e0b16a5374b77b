#pragma once

#include <string_view>

#include "game/frontend/LiquidComponent.h"

namespace platform {
class KeyEvent;
class TextField;
}  // namespace platform

namespace game {

class CustomComboBox;
class MultiLanguageButton;

// The first step of a new riddle: a category, one of its subcategories and
// the answer. DRAW shows once all three are given; it writes them into the
// model and sends "complete". Every set-up starts blank.
class CreateStep1 : public LiquidComponent {
public:
    // Narrower screens (in units, standing upright) stack the drop-downs.
    static constexpr int STACKED_MAX_WIDTH = 620;
    // How much larger than its artwork the step is drawn, at most, on a phone.
    static constexpr double MAX_PHONE_SCALE = 1.3;

    CreateStep1();
    ~CreateStep1() override;

    // --- placed in the artwork ---
    CustomComboBox* categoryCombo = nullptr;
    CustomComboBox* subcategoryCombo = nullptr;
    platform::TextField* create1Title = nullptr;
    platform::TextField* create1Category = nullptr;
    platform::TextField* create1Subcategory = nullptr;
    platform::DisplayObject* create1CategoryBg = nullptr;
    platform::DisplayObject* create1SubcategoryBg = nullptr;
    platform::TextField* inputBox = nullptr;
    MultiLanguageButton* bDraw = nullptr;

    // Indexes of the picks: the category in Data::categoryArray, the
    // subcategory within that category's list.
    int currCat = 0;
    int currSubCat = 0;

    // Whether the answer is missing for DRAW: empty or white space only, or the default text.
    static bool answerMissing(std::string_view answer, std::string_view defaultText);

    virtual void init();
    void setScreenSize(int width, int height) override;
    virtual void checkVisible();
    virtual void initCategoryCombo();
    virtual void initSubcategoryCombo();
    virtual void categorySelected();
    virtual void subcategorySelected();
    virtual void focusInput();
    virtual void keyHandler(platform::KeyEvent& e);
    virtual void clicDraw();
    virtual void dispose();
};

}  // namespace game
