#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/art/PlayPanelsArt.h"
#include "game/frontend/LiquidComponent.h"
#include "platform/sound/Sound.h"

namespace platform {
class Event;
class KeyEvent;
class PointerEvent;
class Sprite;
class Stage;
class TextField;
}  // namespace platform

namespace game {

class MultiLanguageButton;

// The answer panel at the bottom of the play screen: the typed answer is
// compared with the riddle's solution, up to three hints can be bought, and
// the riddle can be passed or reported. The play section listens for its events.
class SolveBox : public LiquidComponent {
public:
    static constexpr const char* CARD_SOLVED = "cardSolved";
    static constexpr const char* CARD_FAILED = "cardFailed";
    static constexpr const char* CARD_PASSED = "cardPassed";
    static constexpr const char* CARD_BANNED = "cardBanned";
    static constexpr const char* SHOW_HINT = "showHint";
    static constexpr const char* NO_HINT_POINTS = "noHintPoints";

    static constexpr const char* GOOD_AUDIO = "sounds/good.wav";
    static constexpr const char* BAD_AUDIO[3] = {"sounds/bad1.wav", "sounds/bad2.wav", "sounds/bad3.wav"};
    static std::shared_ptr<platform::Sound> goodAudio;
    static std::shared_ptr<platform::Sound> badAudio1;
    static std::shared_ptr<platform::Sound> badAudio2;
    static std::shared_ptr<platform::Sound> badAudio3;

    // The cost of the next hint by level 1 to 3; level 4 buys nothing.
    static constexpr int HINT_COSTS[3] = {2, 5, 10};
    static constexpr int MAX_HINT_LEVEL = 4;

    ~SolveBox() override;

    // --- placed in the artwork ---
    platform::TextField* inputBox = nullptr;
    platform::TextField* categoryBox = nullptr;
    MultiLanguageButton* bOk = nullptr;
    MultiLanguageButton* bHint = nullptr;
    MultiLanguageButton* bPass = nullptr;
    MultiLanguageButton* bReport = nullptr;
    MultiLanguageButton* bShare = nullptr;
    // The similarity badge and the hint bubble live in the panel's parent while shown.
    std::shared_ptr<platform::MovieClip> matchBox;
    std::shared_ptr<platform::MovieClip> hintBox;
    platform::MovieClip* background = nullptr;

    bool compact = false;
    // The level of the next hint: 1 none bought yet, 4 all three bought.
    int hintLevel = 1;
    // The hint button's label by level 1 to 4.
    std::vector<std::string> hintCost = {"2", "5", "10", " "};

    void setScreenSize(int width, int height) override;
    virtual void placeHint();
    // Puts the match percentage, while it shows, back beside the OK button (after a resize).
    void placeMatchBox();
    // Prepares the panel for the current riddle.
    virtual void init();
    // The drawing has been replayed to its end.
    virtual void showSolveHand();
    virtual void animHand();
    virtual void hideHand();
    // Hint takes taps again at full alpha while a hint is left to buy; with
    // all three bought it stays as the label left it.
    void hintBack();

    // Whether the panel has sent its solved, passed or reported outcome since its last init.
    bool resolved() const { return resolved_; }
    // The bubble's text as shown (tests, the tutorial).
    std::string hintText() const;
    platform::MovieClip* space() const;

protected:
    SolveBox();
    // The panel's buttons, for the artwork to dress and place.
    static art::play::AnswerButtons makeButtons();
    // Looks up the placed children once the artwork has been built.
    void bindArtwork();
    // The panel's bounds: its background, in its own space, whatever space is asked for.
    platform::Rect backgroundBounds() const;

private:
    void fadeMatchBox();
    void onAdded();
    void onRemoved();
    void onKeyboardActivate();
    void onKeyboardDeactivate();
    // Asks the host to lift the display `dy` stage pixels (0: back down).
    void lift(double dy);
    void onKeyDown(platform::KeyEvent& e);
    void labelHintButton();
    void clicInput();
    void clicOk();
    void check();
    void clicPass();
    void clicReport();
    // Ends the riddle without a solve, sending `outcome`.
    void giveUp(const char* outcome);
    void clicHint();
    void fillHint();
    void cleanUp();
    void takeOut(platform::DisplayObject* o);
    void listenToStage(bool on);
    void playBad();
    bool canAct() const;

    bool resolved_ = false;
    platform::WeakRef listenedStage_;
    platform::WeakRef listenedKeyboard_;
};

}  // namespace game
