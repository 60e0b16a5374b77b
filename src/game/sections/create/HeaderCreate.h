#pragma once

#include "game/frontend/LiquidComponent.h"

namespace platform {
class TextField;
}

namespace game {

class MultiLanguageButton;

// The bar under the header while a riddle is drawn: the chosen subcategory
// and answer, and a change button that sends "resetCreate" to go back to the
// first step. Built once and kept for the whole run.
class HeaderCreate : public LiquidComponent {
public:
    static constexpr const char* RESET_CREATE = "resetCreate";

    HeaderCreate();
    ~HeaderCreate() override;

    // --- placed in the artwork ---
    MultiLanguageButton* bChange = nullptr;
    platform::DisplayObject* bg1 = nullptr;
    platform::DisplayObject* bg2 = nullptr;
    platform::TextField* categoryBox = nullptr;
    platform::TextField* titleBox = nullptr;

    void setScreenSize(int width, int height) override;
    virtual void init();
    virtual void applyContents();
    virtual void arrange();
    virtual void clicChange();

private:
    // The model listened to; added once however often the bar is added.
    const void* listenedModel_ = nullptr;
};

}  // namespace game
