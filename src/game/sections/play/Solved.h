#pragma once

#include <string>

#include "game/art/PlayPanelsArt.h"
#include "game/frontend/LiquidComponent.h"

namespace platform {
class Sprite;
class TextField;
}  // namespace platform

namespace game {

class MultiLanguageButton;

// The result panel that slides in over the finished drawing after a solve:
// the solution in capitals and the score breakdown the play section fills in.
// Its Next button asks for the next riddle.
class Solved : public LiquidComponent {
public:
    static constexpr const char* NEXT_TOLVO = "nextTolvo";
    // Report was tapped: the riddle just solved is to be reported (once per showing).
    static constexpr const char* REPORT_TOLVO = "reportTolvo";

    ~Solved() override;

    platform::TextField* solvedTitle = nullptr;
    platform::DisplayObject* solvedBg = nullptr;
    platform::TextField* answerBox = nullptr;
    // Holds cScore, cBonus, cHints and hintBar.
    platform::Sprite* scores = nullptr;
    platform::MovieClip* tolvobg = nullptr;
    MultiLanguageButton* bNext = nullptr;
    MultiLanguageButton* bReport = nullptr;
    MultiLanguageButton* bShare = nullptr;

    bool compact = false;

    void setScreenSize(int width, int height) override;
    // Title, its backing and the answer in capitals.
    virtual void init(const std::string& s);
    virtual void dispose();

    platform::TextField* cScore() const;
    platform::TextField* cBonus() const;
    platform::TextField* cHints() const;
    platform::DisplayObject* hintBar() const;

protected:
    Solved();
    // The panel's buttons, for the artwork to dress and place.
    static art::play::ResultButtons makeButtons();
    void bindArtwork();
    platform::Rect backgroundBounds() const;

private:
    void clicNext();
    void clicReport();
};

}  // namespace game
