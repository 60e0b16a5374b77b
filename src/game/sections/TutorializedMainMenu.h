#pragma once

#include <memory>

#include "game/sections/MainMenu.h"

namespace game {

class InteractiveTutorial;

// The main menu with the welcome: until Play has been pressed here, every
// completed slide-in greets the player with two pages and then points at Play.
class TutorializedMainMenu : public MainMenu {
public:
    // The bubble while the welcome holds it.
    std::shared_ptr<InteractiveTutorial> tutorial;

    void afterTweeningIn() override;
    void clic(platform::PointerEvent& e) override;
    void dispose(platform::Event& e) override;

private:
    void tutorialStep1();
    void tutorialStep2();
    void giveBack();
};

}  // namespace game
