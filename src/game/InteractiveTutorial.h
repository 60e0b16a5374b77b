#pragma once

#include "game/frontend/LiquidComponent.h"

namespace game {

// Minimal stand-in for the tutorial bubble, so the main class can hand one
// out; the tutorial replaces this class with the real bubble. It parks
// itself off screen when added and shrinks away on disappear().
class InteractiveTutorial : public LiquidComponent {
public:
    InteractiveTutorial();
    void disappear();

private:
    void onAdded();
    void gone();
};

}  // namespace game
