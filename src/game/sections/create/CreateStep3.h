#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/frontend/LiquidComponent.h"

namespace platform {
class Sprite;
class TextField;
}  // namespace platform

namespace game {

class MultiLanguageButton;
struct CreatedCard;

// The review step: the riddle's subcategory and answer with the thumbnails
// of its cards, and a confirmation. Accept publishes after a short saving
// pause ("Main/put_tolvo"); the Published panel offers sharing and a new
// riddle, the Error panel a retry with the same cards. Cancel sends
// "cancelPublish", the new-riddle button "complete".
class CreateStep3 : public LiquidComponent {
public:
    static constexpr const char* CANCEL_PUBLISH = "cancelPublish";
    static constexpr double SAVING_PAUSE = 2;
    static constexpr int ERROR_MESSAGE = 3;

    CreateStep3();
    ~CreateStep3() override;

    // --- placed in the artwork ---
    platform::DisplayObject* background = nullptr;
    platform::DisplayObject* titleBoxBg = nullptr;
    platform::TextField* titleBox = nullptr;
    platform::Sprite* cards = nullptr;
    platform::Sprite* panels = nullptr;
    platform::MovieClip* tolvoConfirm = nullptr;
    platform::MovieClip* tolvoSaving = nullptr;
    platform::MovieClip* tolvoPublished = nullptr;
    platform::MovieClip* tolvoError = nullptr;
    MultiLanguageButton* bAccept = nullptr;
    MultiLanguageButton* bCancel = nullptr;
    MultiLanguageButton* bShare = nullptr;
    MultiLanguageButton* bNew = nullptr;
    MultiLanguageButton* bRetry = nullptr;

    // The cards under review: publishing, retries included, writes exactly these.
    std::vector<std::shared_ptr<CreatedCard>> reviewCards;
    std::int32_t tolvoId = 0;
    std::string tolvoShare;

    virtual void init();
    void setScreenSize(int width, int height) override;
    virtual void initCards();
    virtual void showPanel(const std::string& name);
    virtual void clicPublish();
    virtual void startPublish();
    void savingPauseEnded();
    virtual void onPublish(std::uint64_t token, const nlohmann::json& result);
    virtual void onPublishError(std::uint64_t token, const nlohmann::json& fault);
    virtual void clicCancel();
    virtual void clicShare();
    virtual void clicNew();
    virtual void dispose();

    // The text sent for the review cards with the model's current choices.
    std::string publishText() const;
    // The name of the panel in view ("Confirm", "Saving", "Published", "Error").
    const std::string& panelShown() const { return panel_; }
    // Whether a publish call is out and not yet answered.
    bool publishing() const { return callOut_; }

private:
    void wire(bool on);
    // An answer of the current publish while its Saving panel shows.
    bool current(std::uint64_t token) const;

    std::string panel_ = "Confirm";
    std::uint64_t token_ = 0;
    bool callOut_ = false;
};

}  // namespace game
