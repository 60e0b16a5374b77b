#pragma once

#include <memory>
#include <vector>

#include "game/sections/CreateProcess.h"
#include "platform/core/Callback.h"

namespace game {

class InteractiveTutorial;

// The create section with its tutorial: the first time each step comes into
// place while the section is shown, the bubble explains it. The number of
// chains finished is kept in the tutorial file.
class TutorializedCreateProcess : public CreateProcess {
public:
    // The bubble while one of the section's chains holds it.
    std::shared_ptr<InteractiveTutorial> tutorial;

    void step1InPlace() override;
    void step2InPlace() override;
    void showStep2fromStep3() override;
    void step3InPlace() override;
    void dispose() override;

    // Chains finished: 0 to 3.
    static int createStage();

private:
    // Starts a chain when the section is shown and the stage is `at`.
    void start(int at, std::vector<const char*> keys, void (TutorializedCreateProcess::*next)());
    void show(std::vector<const char*> keys, platform::Callback next);
    // Ends a chain: the stage, the bubble back, the analytics event.
    void finish(int stage, const char* event);
    void giveBack();

    void firstTutorialStep1();
    void firstTutorialStep2();
    void secondTutorialStep1();
    void thirdTutorialStep1();
    void thirdTutorialStep3();
};

}  // namespace game
