#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/sections/PlayProcess.h"
#include <cmath>

#include "platform/core/Callback.h"
#include "platform/tween/Ease.h"

namespace game {

class InteractiveTutorial;

// The play section with its tutorial: until the first solve the answer
// panel's other buttons are off and two pages explain how to answer once the
// drawing is replayed; the first solve is followed by a tour of the result
// panel and the next riddle by a tour of the buttons; the first miss and the
// first bought hint are explained once. Progress is kept in the tutorial file.
class TutorializedPlayProcess : public PlayProcess {
public:
    // An event nothing sends: the awards tour's last page waits for Next's handler.
    static constexpr const char* NEVER = "tutorialNever";

    // The bubble while one of the section's chains holds it.
    std::shared_ptr<InteractiveTutorial> tutorial;

    ~TutorializedPlayProcess() override;

    void init() override;
    void showSolveBox() override;
    void cardSolved() override;
    void cardPassed() override;
    void cardBanned() override;
    void solvedReady() override;
    void nextFromSolved() override;
    void cardFailed() override;
    void showHintBox() override;
    void dispose() override;

    // The play stage: 0 nothing solved, 1 awards tour due, 2 button tour due, 3 done.
    static int playStage();

private:
    static void setPlayStage(int stage);
    static bool flag(const char* key);
    static void setFlag(const char* key);
    static void track(const char* name);
    // Takes the bubble while the section is on the display.
    bool take();
    void giveBack();
    void show(std::vector<const char*> keys, platform::Callback next, platform::DisplayObject* target = nullptr,
              const std::string& event = "", int offx = 0, int offy = 0, double angle = std::nan(""));
    bool answering() const;
    void listenForReplay(bool on);

    void explainGame();
    void tutorialStep2();
    void solvedTutorialStep1();
    void solvedTutorialStep2();
    void solvedTutorialStep3();
    void solvedTutorialStep4();
    void solvedTutorialStep5();
    void solvedTutorialStep6();
    void secondTutorialStep1();
    void secondTutorialStep2();
    void secondTutorialStep3();
    void secondTutorialStep4();
    void secondTutorialStep5();
    void secondTutorialStep6();
    void secondTutorialStep7();
    void secondTutorialStep8();
    void failTutorialStep1();
    void failTutorialStep2();
    void failTutorialStep3();
    void hintTutorialStep0();
    void hintTutorialStep1();
    void hintTutorialStep2();
    void moveBadge(double dy, double alpha, platform::Ease ease);
};

}  // namespace game
